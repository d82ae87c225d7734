// A tablet on the peer layer, for the transfer tests: it advertises as a tablet or invites the
// computer (found through loopback discovery only, on 127.0.0.1), answers invitations as told,
// runs a script of messages once connected and prints what happens, one line per event:
//   port N / fingerprint HEX / invitation NAME / state NAME N / data SIZE SHA256 /
//   message TEXT (a small message) / resource NAME SIZE SHA256 / closed / done
#include "platform/MainThreadHandOff.h"
#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerDigest.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerSession.h"
#include "platform/peer/PeerTimings.h"
#include "support/LoopbackPeerDiscovery.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
void say(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

QString digest(const QByteArray& bytes)
{
    // OpenSSL's, as the link's own: a tablet keeps up with the computer's sending.
    PeerDigest hash;
    hash.addData(bytes);
    return QString::fromLatin1(hash.result().toHex());
}

// Runs the script's lines one after another: "send FILE" (the file's bytes as one message),
// "text TEXT", "resource FILE NAME", "wait MS", "input" (until a line comes on standard input,
// so that a benchmark decides the moment), "disconnect", "quit".
class Script : public QObject {
public:
    Script(QStringList lines, PeerSession* session, PeerId peer)
        : m_lines(std::move(lines)), m_session(session), m_peer(std::move(peer)),
          m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        m_input.setEnabled(false);
        connect(&m_input, &QSocketNotifier::activated, this, [this] { readInput(); });
    }
    void run()
    {
        while (!m_lines.isEmpty()) {
            const QString line = m_lines.takeFirst();
            const QString command = line.section(u' ', 0, 0);
            const QString argument = line.section(u' ', 1);
            if (command == u"send" || command == u"text") {
                QByteArray bytes = argument.toUtf8();
                if (command == u"send")
                    bytes = fileBytes(argument);
                const auto error = m_session->send(bytes, m_peer);
                say(error ? QStringLiteral("send-failed ") + *error
                          : QStringLiteral("sent %1").arg(bytes.size()));
            } else if (command == u"resource") {
                m_session->sendResource(argument.section(u' ', 0, 0), argument.section(u' ', 1),
                                        m_peer, [](const std::optional<QString>& error) {
                                            say(error ? QStringLiteral("resource-failed ") + *error
                                                      : QStringLiteral("resource-sent"));
                                        });
            } else if (command == u"wait") {
                QTimer::singleShot(argument.toInt(), this, [this] { run(); });
                return;
            } else if (command == u"input") {
                if (!takeInputLine()) {
                    m_input.setEnabled(true);
                    m_lines.prepend(line);
                    return;
                }
            } else if (command == u"disconnect") {
                m_session->disconnect();
            } else if (command == u"quit") {
                say(QStringLiteral("done"));
                QTimer::singleShot(50, qApp, &QCoreApplication::quit);
                return;
            }
        }
    }

private:
    // Read once: a file sent again is not read again while the computer waits.
    QByteArray fileBytes(const QString& path)
    {
        if (!m_files.contains(path)) {
            QFile file(path);
            m_files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return m_files.value(path);
    }
    void readInput()
    {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input.setEnabled(false);
            return;
        }
        m_pendingInput.append(buffer, got);
        if (m_pendingInput.contains('\n')) {
            m_input.setEnabled(false);
            run();
        }
    }
    bool takeInputLine()
    {
        const qsizetype end = m_pendingInput.indexOf('\n');
        if (end < 0)
            return false;
        m_pendingInput.remove(0, end + 1);
        return true;
    }

    QStringList m_lines;
    PeerSession* m_session;
    PeerId m_peer;
    QSocketNotifier m_input;
    QByteArray m_pendingInput;
    QHash<QString, QByteArray> m_files;
};

// Writes the bytes of a file over a TLS connection made with this key, then reports the close.
int writeRaw(const PeerIdentity& identity, quint16 port, const QByteArray& bytes)
{
    auto* socket = new QSslSocket(qApp);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(QSslCertificate(identity.certificatePem));
    configuration.setPrivateKey(QSslKey(identity.privateKeyPem, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    QObject::connect(socket, &QSslSocket::encrypted, socket, [socket, bytes] {
        say(QStringLiteral("encrypted"));
        socket->write(bytes);
    });
    QObject::connect(socket, &QSslSocket::disconnected, qApp, [] {
        say(QStringLiteral("closed"));
        QCoreApplication::quit();
    });
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return QCoreApplication::exec();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption keyOption(u"key"_qs, u"key file"_qs, u"path"_qs);
    const QCommandLineOption nameOption(u"name"_qs, u"display name"_qs, u"name"_qs);
    const QCommandLineOption advertiseOption(u"advertise"_qs, u"advertise as a tablet"_qs);
    const QCommandLineOption answerOption(u"answer"_qs, u"accept, decline or ignore"_qs,
                                          u"answer"_qs, u"accept"_qs);
    const QCommandLineOption invitePortOption(u"invite-port"_qs, u"the computer's port"_qs,
                                              u"port"_qs);
    const QCommandLineOption inviteFpOption(u"invite-fp"_qs, u"its fingerprint"_qs, u"hex"_qs);
    const QCommandLineOption inviteNameOption(u"invite-name"_qs, u"its name"_qs, u"name"_qs);
    const QCommandLineOption scriptOption(u"script"_qs, u"script file"_qs, u"path"_qs);
    const QCommandLineOption folderOption(u"resource-folder"_qs, u"where resources go"_qs,
                                          u"path"_qs);
    const QCommandLineOption dropOption(u"drop-resource-after"_qs, u"bytes"_qs, u"bytes"_qs);
    const QCommandLineOption rawOption(u"raw"_qs, u"bytes to write over TLS"_qs, u"path"_qs);
    const QCommandLineOption rawPortOption(u"raw-port"_qs, u"port"_qs, u"port"_qs);
    const QCommandLineOption timeoutOption(u"timeout-ms"_qs, u"time limit"_qs, u"ms"_qs,
                                           u"30000"_qs);
    parser.addOptions({keyOption, nameOption, advertiseOption, answerOption, invitePortOption,
                       inviteFpOption, inviteNameOption, scriptOption, folderOption, dropOption,
                       rawOption, rawPortOption, timeoutOption});
    parser.process(app);

    QTimer::singleShot(parser.value(timeoutOption).toInt(), &app, [] {
        say(QStringLiteral("timeout"));
        QCoreApplication::exit(2);
    });
    QString error;
    const auto identity = PeerIdentity::loadOrCreate(
        parser.value(keyOption),
        parser.value(nameOption).isEmpty() ? u"iPad de prueba"_qs : parser.value(nameOption),
        &error);
    if (!identity) {
        say(QStringLiteral("error ") + error);
        return 1;
    }
    say(QStringLiteral("fingerprint ") + identity->fingerprint);

    if (parser.isSet(rawOption)) {
        QFile file(parser.value(rawOption));
        file.open(QIODevice::ReadOnly);
        return writeRaw(*identity, quint16(parser.value(rawPortOption).toUInt()), file.readAll());
    }

    QStringList script;
    if (parser.isSet(scriptOption)) {
        QFile file(parser.value(scriptOption));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            script = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    PeerSession session;
    session.setResourceFolder(parser.value(folderOption));
    const qint64 dropAfter = parser.isSet(dropOption) ? parser.value(dropOption).toLongLong() : -1;
    QObject::connect(&session, &PeerSession::resourceProgress, &app,
                     [dropAfter](const PeerId&, qint64 received, qint64) {
                         if (dropAfter >= 0 && received >= dropAfter) {
                             say(QStringLiteral("dropping"));
                             ::_exit(3); // the link ends as a vanished tablet's does
                         }
                     });
    QObject::connect(&session, &PeerSession::dataReceived, &app,
                     [](const QByteArray& data, const PeerId&) {
                         say(QStringLiteral("data %1 %2").arg(data.size()).arg(digest(data)));
                         // Small messages whole, for tests to read (compact JSON has no line
                         // breaks).
                         if (data.size() <= 64 * 1024 && !data.contains('\n'))
                             say(QStringLiteral("message ") + QString::fromUtf8(data));
                     });
    QObject::connect(&session, &PeerSession::resourceReceived, &app,
                     [](const QString& name, const QString& path, const PeerId&) {
                         // Read back on a thread of its own, from the file as it was received
                         // (opened here, before a later resource of that name replaces it), so
                         // that the check never holds up the next transfer, as it would not on a
                         // tablet.
                         auto file = std::make_shared<QFile>(path);
                         file->open(QIODevice::ReadOnly);
                         handOffToThreadPool([name, file] {
                             const QByteArray bytes = file->readAll();
                             const QString line = QStringLiteral("resource %1 %2 %3")
                                                      .arg(name)
                                                      .arg(bytes.size())
                                                      .arg(digest(bytes));
                             handOffToMainThread([line] { say(line); });
                         });
                     });
    Script* running = nullptr;
    QObject::connect(&session, &PeerSession::peerStateChanged, &app,
                     [&](const PeerId& peer, int state) {
                         say(QStringLiteral("state %1 %2").arg(peer.displayName).arg(state));
                         if (state == int(PeerState::connected) && !running) {
                             running = new Script(script, &session, peer);
                             running->setParent(&app);
                             running->run();
                         }
                     });

    LoopbackPeerDiscovery discovery;
    PeerAdvertiser advertiser(*identity, &discovery);
    PeerBrowser browser(*identity, &discovery);
    QList<PeerInvitationAnswer> ignored;
    if (parser.isSet(advertiseOption)) {
        advertiser.setListenAddress(u"127.0.0.1"_qs);
        const QString answer = parser.value(answerOption);
        QObject::connect(
            &advertiser, &PeerAdvertiser::invitationReceived, &app,
            // The answer by value: the handler outlives this block.
            [&, answer](const PeerId& peer, const QByteArray&, const PeerInvitationAnswer& handle) {
                say(QStringLiteral("invitation ") + peer.displayName);
                if (answer == u"ignore")
                    ignored.append(handle);
                else
                    handle(answer == u"accept", &session);
            });
        QObject::connect(&advertiser, &PeerAdvertiser::startFailed, &app,
                         [](const QString& text) { say(QStringLiteral("start-failed ") + text); });
        advertiser.start(u"ov-analysis"_qs,
                         {{u"role"_qs, u"ipad"_qs}, {u"app"_qs, u"orvendale"_qs}});
        say(QStringLiteral("port %1").arg(advertiser.port()));
    } else if (parser.isSet(invitePortOption)) {
        const PeerId computer{parser.value(inviteNameOption), parser.value(inviteFpOption)};
        QObject::connect(&browser, &PeerBrowser::peerFound, &app,
                         [&](const PeerId& peer, const QVariantMap&) {
                             say(QStringLiteral("found ") + peer.displayName);
                             browser.invite(peer, &session, "hello", 10000);
                         });
        browser.start(u"ov-analysis"_qs);
        discovery.addService(PeerServiceRecord{computer.displayName,
                                               u"127.0.0.1"_qs,
                                               quint16(parser.value(invitePortOption).toUInt()),
                                               {{u"role"_qs, "mac"},
                                                {u"app"_qs, "quillmere"},
                                                {u"name"_qs, computer.displayName.toUtf8()},
                                                {u"fp"_qs, computer.fingerprint.toLatin1()},
                                                {u"v"_qs, "1"}}});
    }
    return QCoreApplication::exec();
}
