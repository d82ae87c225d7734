#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;

// The peer layer's sockets: TLS connections and the TCP listener, made by a library of ours that
// brings Qt Network (libquillmere-peer-channels.so, next to the program's folder in "lib"). It is
// opened on first use: linked the usual way, Qt Network and the libraries it brings were mapped
// and bound before main() (about 2 ms of every start), for a link to tablets that begins once the
// window has been painted. Nothing here names a Qt Network type. Main thread only.

// One TLS 1.3 connection, both sides presenting certificates. A certificate that does not chain
// is let through once the peer showed one: the link checks the peer's key itself.
class PeerTlsChannel {
public:
    struct Handlers {
        std::function<void()> encrypted;
        std::function<void()> disconnected;
        // `peerClosed`: the peer closed the connection (disconnected follows); else any failure.
        std::function<void(bool peerClosed)> failed;
        std::function<void()> encryptedBytesWritten;
    };

    virtual ~PeerTlsChannel() = default;

    // The connection's bytes as they are read and written in the clear: read(), write(),
    // bytesAvailable(), bytesToWrite(), readyRead() and bytesWritten().
    virtual QIODevice& device() = 0;
    // Replaces the handlers; empty ones are not called.
    virtual void setHandlers(Handlers handlers) = 0;
    virtual bool isEncrypted() const = 0;
    // Empty until the peer presented a certificate.
    virtual QByteArray peerCertificateDer() const = 0;
    virtual qint64 encryptedBytesToWrite() const = 0;
    virtual void abort() = 0;
    // Given up by its owner: it closes once what was written is on the wire (or after
    // `lingerMs`), calls no handler any more and deletes itself.
    virtual void closeAndRelease(int lingerMs) = 0;
};

// Listens on an ephemeral port and hands each connection over as its descriptor, so that a TLS
// channel owns it from its first byte. Closes when destroyed.
class PeerTcpListener {
public:
    virtual ~PeerTcpListener() = default;
    // On any address when `address` is empty. `error` gets the reason when it fails.
    virtual bool listen(const QString& address, QString* error) = 0;
    virtual quint16 port() const = 0;
};

// The library's entry points.
struct PeerChannelFactory {
    // Null when the descriptor cannot be taken.
    std::unique_ptr<PeerTlsChannel> (*accept)(qintptr descriptor, const QByteArray& certificatePem,
                                              const QByteArray& privateKeyPem);
    std::unique_ptr<PeerTlsChannel> (*connectTo)(const QString& host, quint16 port,
                                                 const QByteArray& certificatePem,
                                                 const QByteArray& privateKeyPem);
    std::unique_ptr<PeerTcpListener> (*makeListener)(std::function<void(qintptr)> onConnection);
};

// The library's entry points, opening it on the first call; null (and said once on the error
// output, with the loader's reason) when it cannot be opened: no link to tablets is made then.
const PeerChannelFactory* peerChannels();
// What peerChannels() met when it gave none.
QString peerChannelsError();

// The entry point's name in the library.
inline constexpr char kPeerChannelsEntryPoint[] = "quillmerePeerChannels";
