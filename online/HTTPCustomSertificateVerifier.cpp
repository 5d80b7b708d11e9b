/*
 * Checks a presented certificate chain against the host of the address it came from, leaving the
 * path building to OpenSSL. IsValid cuts the address down to its host, decodes the leaf and the
 * other certificates, and builds a trust store for this one call. The verification context then
 * ties these together, with the host as a further condition on the leaf. A presented certificate
 * that cannot be read, or a setup step that is seen to fail, gives false before verification
 * starts.
 */
#include "online/HTTPCustomSertificateVerifier.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

struct X509Free {
    void operator()(X509* c) const { X509_free(c); }
};
struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};
struct StackFree {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

using X509Ptr = std::unique_ptr<X509, X509Free>;

// DER is tried first, then PEM on the same bytes. d2i_X509 advances the pointer it is given, so it
// gets the copy p. Null stands for empty or unreadable input.
X509Ptr Decode(const HTTPCustomSertificateVerifier::Certificate& bytes) {
    if (bytes.empty()) return nullptr;
    const unsigned char* p = bytes.data();
    if (X509* der = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()))) return X509Ptr(der);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())),
                                                  &BIO_free);
    return X509Ptr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// The host of "scheme://[user@]host[:port]/...", brackets kept off IPv6 forms.
std::string HostOf(const std::string& uri) {
    std::size_t start = uri.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = uri.find_first_of("/?#", start);
    std::string authority = uri.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An authority of "me@host:8443" becomes "host:8443" here and "host" at the last line.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // "[::1]:443" gives "::1"; the cut at the first colon would leave just "[".
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool IsIpAddress(const std::string& host) {
    ASN1_OCTET_STRING* ip = a2i_IPADDRESS(host.c_str());
    if (!ip) return false;
    ASN1_OCTET_STRING_free(ip);
    return true;
}

}  // namespace

bool HTTPCustomSertificateVerifier::IsValid(const std::string& serverUri,
                                            const std::vector<Certificate>& certificates) const {
    const std::string host = HostOf(serverUri);
    if (certificates.empty() || host.empty()) return false;
    X509Ptr leaf = Decode(certificates.front());
    if (!leaf) return false;

    std::unique_ptr<STACK_OF(X509), StackFree> chain(sk_X509_new_null());
    for (std::size_t i = 1; i < certificates.size(); ++i) {
        X509Ptr c = Decode(certificates[i]);
        if (!c) return false;
        // The stack takes over the certificate, which is why its deleter frees the elements too.
        sk_X509_push(chain.get(), c.release());
    }
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store || X509_STORE_set_default_paths(store.get()) != 1) return false;
    for (const auto& bytes : trusted) {
        // The store takes its own reference, so c may be freed at once. An added certificate that
        // cannot be read is skipped and does not fail the check.
        if (X509Ptr c = Decode(bytes)) X509_STORE_add_cert(store.get(), c.get());
    }
    std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), chain.get()) != 1) return false;
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    // An IP address is matched against the certificate's IP entries, not its DNS names, so it
    // needs its own call.
    if (IsIpAddress(host)) {
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1) return false;
    } else if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1) {
        return false;
    }
    return X509_verify_cert(context.get()) == 1;
}
