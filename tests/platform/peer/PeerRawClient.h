#pragma once

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerIdentity.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <utility>

// A client that writes what a test tells it, over plain TCP or over TLS with a key of its own
// (or none), and says whether the server closed the connection.
struct PeerRawClient {
    std::unique_ptr<QSslSocket> socket = std::make_unique<QSslSocket>();
    bool closed = false;
    bool encrypted = false;
    QByteArray received;

    PeerRawClient()
    {
        QObject::connect(socket.get(), &QSslSocket::disconnected, socket.get(),
                         [this] { closed = true; });
        QObject::connect(socket.get(), &QSslSocket::errorOccurred, socket.get(),
                         [this] { closed = true; });
        QObject::connect(socket.get(), &QSslSocket::encrypted, socket.get(),
                         [this] { encrypted = true; });
        QObject::connect(socket.get(), &QSslSocket::readyRead, socket.get(),
                         [this] { received += socket->readAll(); });
    }
    void connectPlain(quint16 port)
    {
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        socket->waitForConnected(2000);
    }
    bool connectTls(quint16 port, const PeerIdentity* identity)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_3OrLater);
        if (identity) {
            configuration.setLocalCertificate(QSslCertificate(identity->certificatePem));
            configuration.setPrivateKey(QSslKey(identity->privateKeyPem, QSsl::Ec));
        }
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->setSslConfiguration(configuration);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        return QTest::qWaitFor([this] { return encrypted || closed; }, 3000) && encrypted;
    }
    void hello(const QByteArray& name)
    {
        write(encodePeerFrame(PeerFrameType::linkHello,
                              QByteArray(1, char(kPeerLinkVersion)) + name));
    }
    void write(const QByteArray& bytes)
    {
        socket->write(bytes);
        socket->flush();
    }
    bool waitClosed(int timeoutMs = 3000)
    {
        return QTest::qWaitFor([this] { return closed; }, timeoutMs);
    }
    // The whole frames received so far, in order; a malformed one ends the list.
    QList<std::pair<PeerFrameType, QByteArray>> frames() const
    {
        QList<std::pair<PeerFrameType, QByteArray>> found;
        PeerFrameReader reader;
        qsizetype offset = 0;
        while (offset < received.size()) {
            const QByteArray part = received.mid(offset, reader.wanted());
            offset += part.size();
            const auto status = reader.take(part);
            if (status == PeerFrameReader::Status::error)
                break;
            if (status == PeerFrameReader::Status::frame) {
                const PeerFrameType type = reader.type();
                found.append({type, reader.takePayload()});
            }
        }
        return found;
    }
};
