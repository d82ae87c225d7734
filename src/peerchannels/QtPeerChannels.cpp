// The peer layer's sockets over Qt Network, in a library of their own that the program opens when
// it first links to a tablet (platform/peer/PeerChannels.h).

#include "platform/peer/PeerChannels.h"

#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <utility>

namespace {

QSslConfiguration linkConfiguration(const QByteArray& certificatePem,
                                    const QByteArray& privateKeyPem)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(QSslCertificate(certificatePem, QSsl::Pem));
    configuration.setPrivateKey(QSslKey(privateKeyPem, QSsl::Ec, QSsl::Pem));
    // Certificates are self-signed: the chain tells nothing, the key is checked after the
    // handshake. VerifyPeer still makes both sides present one.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setCaCertificates({});
    return configuration;
}

class QtTlsChannel final : public QObject, public PeerTlsChannel {
public:
    QtTlsChannel(const QByteArray& certificatePem, const QByteArray& privateKeyPem)
        : m_socket(new QSslSocket(this))
    {
        m_socket->setSslConfiguration(linkConfiguration(certificatePem, privateKeyPem));
        // The link reads a mebibyte per turn of the loop; a peer that sends faster waits in TCP,
        // not in memory here: what it has sent and the link not read stays under 16 MiB
        // decrypted (and as much encrypted).
        m_socket->setReadBufferSize(16 * 1024 * 1024);
        connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) {
            if (!m_socket->peerCertificate().isNull())
                m_socket->ignoreSslErrors();
        });
        connect(m_socket, &QSslSocket::encrypted, this, [this] { call(m_handlers.encrypted); });
        connect(m_socket, &QSslSocket::disconnected, this,
                [this] { call(m_handlers.disconnected); });
        connect(m_socket, &QSslSocket::encryptedBytesWritten, this,
                [this] { call(m_handlers.encryptedBytesWritten); });
        connect(m_socket, &QSslSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError error) {
                    if (m_handlers.failed)
                        m_handlers.failed(error == QAbstractSocket::RemoteHostClosedError);
                });
    }

    QSslSocket& socket() { return *m_socket; }

    QIODevice& device() override { return *m_socket; }
    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    bool isEncrypted() const override { return m_socket->isEncrypted(); }
    QByteArray peerCertificateDer() const override
    {
        const QSslCertificate certificate = m_socket->peerCertificate();
        return certificate.isNull() ? QByteArray() : certificate.toDer();
    }
    qint64 encryptedBytesToWrite() const override { return m_socket->encryptedBytesToWrite(); }
    void abort() override { m_socket->abort(); }

    void closeAndRelease(int lingerMs) override
    {
        m_handlers = {};
        m_socket->disconnect(this);
        // What was written still goes; the channel lives until then, or until the linger passed.
        connect(m_socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
        QTimer::singleShot(lingerMs, this, [this] {
            m_socket->abort();
            deleteLater();
        });
        m_socket->disconnectFromHost();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    }

private:
    static void call(const std::function<void()>& handler)
    {
        if (handler)
            handler();
    }

    QSslSocket* m_socket;
    Handlers m_handlers;
};

class DescriptorServer final : public QTcpServer, public PeerTcpListener {
public:
    explicit DescriptorServer(std::function<void(qintptr)> onConnection)
        : m_onConnection(std::move(onConnection))
    {
    }

    bool listen(const QString& address, QString* error) override
    {
        const QHostAddress host =
            address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
        if (QTcpServer::listen(host, 0))
            return true;
        if (error)
            *error = errorString();
        return false;
    }
    quint16 port() const override { return serverPort(); }

protected:
    // Handed over as the descriptor, so that the TLS socket owns the connection from its first
    // byte.
    void incomingConnection(qintptr socketDescriptor) override
    {
        if (m_onConnection)
            m_onConnection(socketDescriptor);
    }

private:
    std::function<void(qintptr)> m_onConnection;
};

std::unique_ptr<PeerTlsChannel> acceptChannel(qintptr descriptor, const QByteArray& certificatePem,
                                              const QByteArray& privateKeyPem)
{
    auto channel = std::make_unique<QtTlsChannel>(certificatePem, privateKeyPem);
    if (!channel->socket().setSocketDescriptor(descriptor))
        return nullptr;
    channel->socket().startServerEncryption();
    return channel;
}

std::unique_ptr<PeerTlsChannel> connectChannel(const QString& host, quint16 port,
                                               const QByteArray& certificatePem,
                                               const QByteArray& privateKeyPem)
{
    auto channel = std::make_unique<QtTlsChannel>(certificatePem, privateKeyPem);
    channel->socket().connectToHostEncrypted(host, port);
    return channel;
}

std::unique_ptr<PeerTcpListener> makeListener(std::function<void(qintptr)> onConnection)
{
    return std::make_unique<DescriptorServer>(std::move(onConnection));
}

const PeerChannelFactory kFactory{&acceptChannel, &connectChannel, &makeListener};

} // namespace

extern "C" Q_DECL_EXPORT const PeerChannelFactory* quillmerePeerChannels()
{
    return &kFactory;
}
