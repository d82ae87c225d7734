#include "platform/peer/PeerIdentity.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {
struct OpenSslFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using CertificatePtr = std::unique_ptr<X509, OpenSslFree>;
using BioPtr = std::unique_ptr<BIO, OpenSslFree>;

QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

QString fingerprintOfKey(EVP_PKEY* key)
{
    unsigned char* der = nullptr;
    const int size = i2d_PUBKEY(key, &der);
    if (size <= 0)
        return {};
    const QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Through a context rather than EVP_EC_gen, whose variadic call cannot be forwarded to the
// library opened on first use.
EVP_PKEY* makeEcKey()
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
    EVP_PKEY* key = nullptr;
    if (context && EVP_PKEY_keygen_init(context) > 0 &&
        EVP_PKEY_CTX_set_group_name(context, "P-256") > 0)
        EVP_PKEY_generate(context, &key); // leaves no key when it fails
    EVP_PKEY_CTX_free(context);
    return key;
}

std::optional<PeerIdentity> makeIdentity(QString* error)
{
    KeyPtr key(makeEcKey());
    CertificatePtr certificate(X509_new());
    if (!key || !certificate) {
        *error = QStringLiteral("could not make a key");
        return std::nullopt;
    }
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        *error = QStringLiteral("could not make a key");
        return std::nullopt;
    }
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 100L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Quillmere peer"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) <= 0) {
        *error = QStringLiteral("could not sign the certificate");
        return std::nullopt;
    }
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    BioPtr certificateBio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ||
        !PEM_write_bio_X509(certificateBio.get(), certificate.get())) {
        *error = QStringLiteral("could not write the key");
        return std::nullopt;
    }
    PeerIdentity identity;
    identity.privateKeyPem = bioBytes(keyBio.get());
    identity.certificatePem = bioBytes(certificateBio.get());
    identity.fingerprint = fingerprintOfKey(key.get());
    return identity;
}

// The key and certificate of a file's text, when they belong together.
std::optional<PeerIdentity> readIdentity(const QByteArray& text)
{
    BioPtr keyBio(BIO_new_mem_buf(text.constData(), int(text.size())));
    KeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    BioPtr certificateBio(BIO_new_mem_buf(text.constData(), int(text.size())));
    CertificatePtr certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
    if (!key || !certificate || X509_check_private_key(certificate.get(), key.get()) != 1 ||
        EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_EC)
        return std::nullopt;
    BioPtr keyOut(BIO_new(BIO_s_mem()));
    BioPtr certificateOut(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_X509(certificateOut.get(), certificate.get());
    PeerIdentity identity;
    identity.privateKeyPem = bioBytes(keyOut.get());
    identity.certificatePem = bioBytes(certificateOut.get());
    identity.fingerprint = fingerprintOfKey(key.get());
    return identity;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Written into a new 0600 file beside the target, synced, then renamed over it.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("could not make the folder %1").arg(info.absolutePath());
        return false;
    }
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(temporary.constData());
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        *error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// The file's text when it is a regular file of a sane size, opened without following a link.
std::optional<QByteArray> readPrivateFile(const QString& path, bool* exists)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    *exists = fd >= 0 || errno != ENOENT;
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<QByteArray> text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size < 64 * 1024) {
        // Whatever made the file, only its owner may read the key.
        if ((status.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
        if (::read(fd, bytes.data(), size_t(bytes.size())) == ssize_t(bytes.size()))
            text = bytes;
    }
    ::close(fd);
    return text;
}
} // namespace

std::optional<PeerIdentity> PeerIdentity::loadOrCreate(const QString& keyFilePath,
                                                       const QString& displayName, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    bool exists = false;
    if (const auto text = readPrivateFile(keyFilePath, &exists)) {
        if (auto identity = readIdentity(*text)) {
            identity->displayName = displayName;
            return identity;
        }
    }
    if (exists) {
        const QString aside =
            keyFilePath + QStringLiteral(".unreadable-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (::rename(QFile::encodeName(keyFilePath).constData(),
                     QFile::encodeName(aside).constData()) != 0) {
            *error = QStringLiteral("could not read %1").arg(keyFilePath);
            return std::nullopt;
        }
    }
    auto identity = makeIdentity(error);
    if (!identity ||
        !writePrivateFile(keyFilePath, identity->privateKeyPem + identity->certificatePem, error))
        return std::nullopt;
    identity->displayName = displayName;
    return identity;
}

QString PeerIdentity::defaultKeyFilePath()
{
    QString parent = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (parent.isEmpty())
        parent = QDir::homePath();
    return QDir(parent).filePath(QStringLiteral("quillmere-link/identity.pem"));
}

QString peerFingerprintOfCertificateDer(const QByteArray& der)
{
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    CertificatePtr certificate(d2i_X509(nullptr, &data, long(der.size())));
    if (!certificate)
        return {};
    EVP_PKEY* key = X509_get0_pubkey(certificate.get());
    return key ? fingerprintOfKey(key) : QString();
}
