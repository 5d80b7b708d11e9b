/*
 * Builds small certificate chains in memory with OpenSSL and checks which of them the verifier
 * accepts for a given address. Make turns a name, a key and an optional issuer into DER bytes, the
 * form in which the verifier takes both its trusted roots and the chains to judge. The same root
 * is offered before and after it is added as trusted, so the acceptance can be traced to that
 * step.
 */
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>
#include <vector>

#include "online/HTTPCustomSertificateVerifier.h"
#include "support/EngineTest.h"

namespace {

using Certificate = HTTPCustomSertificateVerifier::Certificate;

struct Key {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), &EVP_PKEY_free};
};

// A certificate for `name` signed by `issuerKey` (itself when no issuer).
Certificate Make(const std::string& name, Key& key, Key* issuerKey, const std::string& issuerName, bool ca,
                 const std::string& dnsName) {
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    // The version field counts from zero, so 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(name.size()) + (ca ? 100 : 1));
    // Starting an hour in the past keeps a certificate made just now from counting as not yet
    // valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 30);
    X509_set_pubkey(cert.get(), key.key.get());
    auto setName = [](X509_NAME* n, const std::string& cn) {
        X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1,
                                   0);
    };
    setName(X509_get_subject_name(cert.get()), name);
    setName(X509_get_issuer_name(cert.get()), issuerName);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    auto add = [&](int nid, const std::string& value) {
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    };
    add(NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    add(NID_key_usage, ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    if (!ca) {
        add(NID_ext_key_usage, "serverAuth");
        add(NID_subject_alt_name, "DNS:" + dnsName);
    }
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above.
    X509_sign(cert.get(), (issuerKey ? issuerKey : &key)->key.get(), EVP_sha256());
    // The first call only measures. The second writes and moves its pointer past the end, which is
    // why out is separate from der.
    int length = i2d_X509(cert.get(), nullptr);
    Certificate der(static_cast<std::size_t>(length));
    unsigned char* out = der.data();
    i2d_X509(cert.get(), &out);
    return der;
}

TEST(HTTPCustomSertificateVerifierTest, OnlyAChainToATrustedRootForTheHostIsAccepted) {
    Key caKey, leafKey, selfKey;
    Certificate ca = Make("Test Root", caKey, nullptr, "Test Root", true, "");
    Certificate leaf = Make("server", leafKey, &caKey, "Test Root", false, "scores.example.test");
    Certificate self = Make("server", selfKey, nullptr, "server", false, "scores.example.test");

    HTTPCustomSertificateVerifier verifier;
    EXPECT_FALSE(verifier.IsValid("https://scores.example.test/api", {leaf, ca})) << "the root is not trusted yet";
    verifier.AddTrustedCertificate(ca);
    struct Case {
        const char* uri;
        std::vector<Certificate> chain;
        bool valid;
    };
    // The port, path and query play no part in the host match, and the leaf alone is enough
    // because the root comes from the trusted store. The self-signed certificate names the right
    // host but does not lead to that root. An empty chain, bytes that are no certificate and an
    // empty address are refused too.
    const Case cases[] = {
        {"https://scores.example.test/api", {leaf, ca}, true},
        {"https://scores.example.test:8443/x?y", {leaf}, true},
        {"https://other.example.test/api", {leaf, ca}, false},
        {"https://scores.example.test/api", {self}, false},
        {"https://scores.example.test/api", {}, false},
        {"https://scores.example.test/api", {Certificate{1, 2, 3}}, false},
        {"", {leaf}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(verifier.IsValid(c.uri, c.chain), c.valid) << c.uri;
}

}  // namespace
