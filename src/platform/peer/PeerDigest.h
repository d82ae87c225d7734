#pragma once

#include <QByteArray>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// SHA-256 through OpenSSL, which uses the processor's instructions for it.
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

// A digest taken on a thread of its own, so that hashing a large resource runs beside the
// encryption and the socket instead of after them on the main thread. The bytes are shared, not
// copied: they must not change once given.
class PeerBackgroundDigest {
public:
    PeerBackgroundDigest();
    ~PeerBackgroundDigest(); // what is still queued is dropped
    PeerBackgroundDigest(const PeerBackgroundDigest&) = delete;
    PeerBackgroundDigest& operator=(const PeerBackgroundDigest&) = delete;

    // Bytes given from now on are also written to `device`, on the digest's thread: the caller
    // leaves the device alone until result() has answered or the digest is gone.
    void setOutput(QIODevice* device) { m_output = device; }
    void addData(const QByteArray& bytes);
    // Waits for the bytes given so far; 32 bytes, and the digest is spent afterwards.
    QByteArray result();
    // After result(): whether a write to the output failed.
    bool outputFailed() const { return m_outputFailed; }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_queue;
    bool m_finishing = false;
    bool m_stopping = false;
    bool m_done = false;
    QByteArray m_result;
    QIODevice* m_output = nullptr;
    bool m_outputFailed = false;
    PeerDigest m_digest;
    std::thread m_thread;
};
