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
