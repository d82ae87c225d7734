// OpenSSL's crypto library and Avahi's client library are opened when first called, not when the
// program starts.
//
// Linked the usual way they were mapped and bound before main(), a few milliseconds of every
// start, for a link to tablets that begins once the window has been painted. Each function the
// peer layer calls is defined here with the header's own prototype and forwards to the library's,
// found on the first call (which opens the library). A function of theirs that is not listed here
// does not link ("undefined reference"): add its line, with the prototype of its header. Variadic
// functions cannot be forwarded: call their fixed-argument forms.
//
// A library that cannot be opened is reported as platform/RuntimeLibrary.h says: the
// application shows what is missing and ends.
//
// Threading: any thread.

#include "platform/ForwardedSymbol.h"
#include "platform/RuntimeLibrary.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/timeval.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <mutex>

namespace {

// The names the build linked against (see src/CMakeLists.txt); Avahi's common library comes with
// its client library, and lookups in the client's handle find its functions too.
struct PeerLibrary {
    RuntimeLibraryFile file;
    std::once_flag opened;
    void* handle = nullptr;
};
PeerLibrary g_crypto{QM_RUNTIME_LIBRARY(CRYPTO)};
PeerLibrary g_avahi{QM_RUNTIME_LIBRARY(AVAHI_CLIENT)};

void* resolve(PeerLibrary& library, const char* name)
{
    std::call_once(library.opened,
                   [&library] { library.handle = loadRuntimeLibrary(library.file); });
    return runtimeLibraryFunction(library.handle, library.file, name);
}

} // namespace

#define QM_PEER_SYMBOL(library, result, name, parameters, arguments)                              \
    QM_FORWARDED_SYMBOL(resolve(g_##library, #name), result, name, parameters, arguments)

QM_PEER_SYMBOL(crypto, long, BIO_ctrl, (BIO *a0, int a1, long a2, void *a3), (a0, a1, a2, a3))
QM_PEER_SYMBOL(crypto, int, BIO_free, (BIO *a0), (a0))
QM_PEER_SYMBOL(crypto, BIO *, BIO_new, (const BIO_METHOD *a0), (a0))
QM_PEER_SYMBOL(crypto, BIO *, BIO_new_mem_buf, (const void *a0, int a1), (a0, a1))
QM_PEER_SYMBOL(crypto, const BIO_METHOD *, BIO_s_mem, (), ())
QM_PEER_SYMBOL(crypto, BIGNUM *, BN_bin2bn, (const unsigned char *a0, int a1, BIGNUM *a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, void, BN_free, (BIGNUM *a0), (a0))
QM_PEER_SYMBOL(crypto, ASN1_INTEGER *, BN_to_ASN1_INTEGER, (const BIGNUM *a0, ASN1_INTEGER *a1), (a0, a1))
QM_PEER_SYMBOL(crypto, void, CRYPTO_free, (void *a0, const char *a1, int a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, int, EVP_DigestFinal_ex, (EVP_MD_CTX *a0, unsigned char *a1, unsigned int *a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, int, EVP_DigestInit_ex, (EVP_MD_CTX *a0, const EVP_MD *a1, ENGINE *a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, int, EVP_DigestUpdate, (EVP_MD_CTX *a0, const void *a1, size_t a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, void, EVP_MD_CTX_free, (EVP_MD_CTX *a0), (a0))
QM_PEER_SYMBOL(crypto, EVP_MD_CTX *, EVP_MD_CTX_new, (), ())
QM_PEER_SYMBOL(crypto, void, EVP_PKEY_free, (EVP_PKEY *a0), (a0))
QM_PEER_SYMBOL(crypto, int, EVP_PKEY_get_base_id, (const EVP_PKEY *a0), (a0))
QM_PEER_SYMBOL(crypto, const EVP_MD *, EVP_sha256, (), ())
QM_PEER_SYMBOL(crypto, EVP_PKEY *, PEM_read_bio_PrivateKey, (BIO *a0, EVP_PKEY **a1, pem_password_cb *a2, void *a3), (a0, a1, a2, a3))
QM_PEER_SYMBOL(crypto, X509 *, PEM_read_bio_X509, (BIO *a0, X509 **a1, pem_password_cb *a2, void *a3), (a0, a1, a2, a3))
QM_PEER_SYMBOL(crypto, int, PEM_write_bio_PrivateKey, (BIO *a0, const EVP_PKEY *a1, const EVP_CIPHER *a2, const unsigned char *a3, int a4, pem_password_cb *a5, void *a6), (a0, a1, a2, a3, a4, a5, a6))
QM_PEER_SYMBOL(crypto, int, PEM_write_bio_X509, (BIO *a0, const X509 *a1), (a0, a1))
QM_PEER_SYMBOL(crypto, int, RAND_bytes, (unsigned char *a0, int a1), (a0, a1))
QM_PEER_SYMBOL(crypto, int, X509_NAME_add_entry_by_txt, (X509_NAME *a0, const char *a1, int a2, const unsigned char *a3, int a4, int a5, int a6), (a0, a1, a2, a3, a4, a5, a6))
QM_PEER_SYMBOL(crypto, int, X509_check_private_key, (const X509 *a0, const EVP_PKEY *a1), (a0, a1))
QM_PEER_SYMBOL(crypto, void, X509_free, (X509 *a0), (a0))
QM_PEER_SYMBOL(crypto, EVP_PKEY *, X509_get0_pubkey, (const X509 *a0), (a0))
QM_PEER_SYMBOL(crypto, ASN1_INTEGER *, X509_get_serialNumber, (X509 *a0), (a0))
QM_PEER_SYMBOL(crypto, X509_NAME *, X509_get_subject_name, (const X509 *a0), (a0))
QM_PEER_SYMBOL(crypto, ASN1_TIME *, X509_getm_notAfter, (const X509 *a0), (a0))
QM_PEER_SYMBOL(crypto, ASN1_TIME *, X509_getm_notBefore, (const X509 *a0), (a0))
QM_PEER_SYMBOL(crypto, ASN1_TIME *, X509_gmtime_adj, (ASN1_TIME *a0, long a1), (a0, a1))
QM_PEER_SYMBOL(crypto, X509 *, X509_new, (), ())
QM_PEER_SYMBOL(crypto, int, X509_set_issuer_name, (X509 *a0, const X509_NAME *a1), (a0, a1))
QM_PEER_SYMBOL(crypto, int, X509_set_pubkey, (X509 *a0, EVP_PKEY *a1), (a0, a1))
QM_PEER_SYMBOL(crypto, int, X509_set_version, (X509 *a0, long a1), (a0, a1))
QM_PEER_SYMBOL(crypto, int, X509_sign, (X509 *a0, EVP_PKEY *a1, const EVP_MD *a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, X509 *, d2i_X509, (X509 **a0, const unsigned char **a1, long a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, int, i2d_PUBKEY, (const EVP_PKEY *a0, unsigned char **a1), (a0, a1))
QM_PEER_SYMBOL(crypto, EVP_PKEY_CTX *, EVP_PKEY_CTX_new_from_name, (OSSL_LIB_CTX *a0, const char *a1, const char *a2), (a0, a1, a2))
QM_PEER_SYMBOL(crypto, int, EVP_PKEY_keygen_init, (EVP_PKEY_CTX *a0), (a0))
QM_PEER_SYMBOL(crypto, int, EVP_PKEY_CTX_set_group_name, (EVP_PKEY_CTX *a0, const char *a1), (a0, a1))
QM_PEER_SYMBOL(crypto, int, EVP_PKEY_generate, (EVP_PKEY_CTX *a0, EVP_PKEY **a1), (a0, a1))
QM_PEER_SYMBOL(crypto, void, EVP_PKEY_CTX_free, (EVP_PKEY_CTX *a0), (a0))
QM_PEER_SYMBOL(avahi, char *, avahi_address_snprint, (char *a0, size_t a1, const AvahiAddress *a2), (a0, a1, a2))
QM_PEER_SYMBOL(avahi, AvahiUsec, avahi_age, (const struct timeval *a0), (a0))
QM_PEER_SYMBOL(avahi, char *, avahi_alternative_service_name, (const char *a0), (a0))
QM_PEER_SYMBOL(avahi, int, avahi_client_errno, (AvahiClient *a0), (a0))
QM_PEER_SYMBOL(avahi, void, avahi_client_free, (AvahiClient *a0), (a0))
QM_PEER_SYMBOL(avahi, AvahiClient *, avahi_client_new, (const AvahiPoll *a0, AvahiClientFlags a1, AvahiClientCallback a2, void *a3, int *a4), (a0, a1, a2, a3, a4))
QM_PEER_SYMBOL(avahi, int, avahi_entry_group_add_service_strlst, (AvahiEntryGroup *a0, AvahiIfIndex a1, AvahiProtocol a2, AvahiPublishFlags a3, const char *a4, const char *a5, const char *a6, const char *a7, uint16_t a8, AvahiStringList *a9), (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9))
QM_PEER_SYMBOL(avahi, int, avahi_entry_group_commit, (AvahiEntryGroup *a0), (a0))
QM_PEER_SYMBOL(avahi, int, avahi_entry_group_free, (AvahiEntryGroup *a0), (a0))
QM_PEER_SYMBOL(avahi, AvahiEntryGroup *, avahi_entry_group_new, (AvahiClient *a0, AvahiEntryGroupCallback a1, void *a2), (a0, a1, a2))
QM_PEER_SYMBOL(avahi, int, avahi_entry_group_reset, (AvahiEntryGroup *a0), (a0))
QM_PEER_SYMBOL(avahi, void, avahi_free, (void *a0), (a0))
QM_PEER_SYMBOL(avahi, int, avahi_service_browser_free, (AvahiServiceBrowser *a0), (a0))
QM_PEER_SYMBOL(avahi, AvahiServiceBrowser *, avahi_service_browser_new, (AvahiClient *a0, AvahiIfIndex a1, AvahiProtocol a2, const char *a3, const char *a4, AvahiLookupFlags a5, AvahiServiceBrowserCallback a6, void *a7), (a0, a1, a2, a3, a4, a5, a6, a7))
QM_PEER_SYMBOL(avahi, int, avahi_service_resolver_free, (AvahiServiceResolver *a0), (a0))
QM_PEER_SYMBOL(avahi, AvahiServiceResolver *, avahi_service_resolver_new, (AvahiClient *a0, AvahiIfIndex a1, AvahiProtocol a2, const char *a3, const char *a4, const char *a5, AvahiProtocol a6, AvahiLookupFlags a7, AvahiServiceResolverCallback a8, void *a9), (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9))
QM_PEER_SYMBOL(avahi, const char *, avahi_strerror, (int a0), (a0))
QM_PEER_SYMBOL(avahi, AvahiStringList *, avahi_string_list_add_pair_arbitrary, (AvahiStringList *a0, const char *a1, const uint8_t *a2, size_t a3), (a0, a1, a2, a3))
QM_PEER_SYMBOL(avahi, void, avahi_string_list_free, (AvahiStringList *a0), (a0))
QM_PEER_SYMBOL(avahi, AvahiStringList *, avahi_string_list_get_next, (AvahiStringList *a0), (a0))
QM_PEER_SYMBOL(avahi, int, avahi_string_list_get_pair, (AvahiStringList *a0, char **a1, char **a2, size_t *a3), (a0, a1, a2, a3))
