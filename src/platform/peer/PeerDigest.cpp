#include "platform/peer/PeerDigest.h"

#include <openssl/evp.h>

struct PeerDigest::Context {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(context); }
};

PeerDigest::PeerDigest() : m_context(std::make_unique<Context>())
{
    EVP_DigestInit_ex(m_context->context, EVP_sha256(), nullptr);
}

PeerDigest::~PeerDigest() = default;

void PeerDigest::addData(const QByteArray& bytes)
{
    EVP_DigestUpdate(m_context->context, bytes.constData(), size_t(bytes.size()));
}

QByteArray PeerDigest::result()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_context->context, reinterpret_cast<unsigned char*>(digest.data()), &size);
    digest.resize(int(size));
    return digest;
}

PeerBackgroundDigest::PeerBackgroundDigest() = default;

PeerBackgroundDigest::~PeerBackgroundDigest()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PeerBackgroundDigest::addData(const QByteArray& bytes)
{
    // The thread starts with the first bytes: a refused resource never needs one.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(bytes);
    }
    m_wake.notify_all();
}

QByteArray PeerBackgroundDigest::result()
{
    if (!m_thread.joinable())
        return m_digest.result();
    std::unique_lock lock(m_mutex);
    m_finishing = true;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_done; });
    return m_result;
}

void PeerBackgroundDigest::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_finishing || !m_queue.empty(); });
        if (m_stopping)
            return;
        if (m_queue.empty()) {
            m_result = m_digest.result();
            m_done = true;
            m_wake.notify_all();
            return;
        }
        const QByteArray bytes = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        m_digest.addData(bytes);
        // After a failed write the rest is still hashed, so that the end comes as usual.
        const bool failed =
            m_output && !m_outputFailed && m_output->write(bytes) != bytes.size();
        lock.lock();
        m_outputFailed = m_outputFailed || failed;
    }
}
