#pragma once

#include <QByteArray>

#include <memory>

// SHA-256 through OpenSSL, which uses the processor's instructions for it: a 16 MiB resource is
// hashed on both sides of the link, on the main thread.
class PeerDigest {
public:
    PeerDigest();
    ~PeerDigest();
    PeerDigest(const PeerDigest&) = delete;
    PeerDigest& operator=(const PeerDigest&) = delete;

    void addData(const QByteArray& bytes);
    QByteArray result(); // 32 bytes; the digest is spent afterwards

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};
