#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A server-certificate check for secure connections: the chain (leaf
// first, DER) must lead to a certificate of the system trust store, or to
// one added here, and the leaf must name the address's host. Nothing
// installs it; the library's transfers verify certificates themselves.
class HTTPCustomSertificateVerifier {
public:
    using Certificate = std::vector<std::uint8_t>;

    bool IsValid(const std::string& serverUri, const std::vector<Certificate>& certificates) const;

    // Trusted besides the system store (PEM or DER).
    void AddTrustedCertificate(Certificate certificate) { trusted.push_back(std::move(certificate)); }

private:
    std::vector<Certificate> trusted;
};
