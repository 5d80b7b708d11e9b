/*
 * Computes digests with OpenSSL and returns them as text. The MD5 and SHA-1 helpers all end in the
 * byte version of Hash, which feeds the data and then the salt to one context and writes the
 * result in hexadecimal. The keyed HMAC takes its own path and ends in Base64. An OpenSSL failure
 * surfaces as std::runtime_error, so a returned text is a complete digest.
 */
#include "framework/utilities/HashUtilities.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

namespace Modules::General::Utilities {
namespace {

// The span borrows the text's memory and must not outlive it.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string ToHex(const unsigned char* digest, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, and leading zeros stay: byte 0x0a gives "0a", so the length is fixed
        // per algorithm.
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 0x0f];
    }
    return out;
}

const EVP_MD* DigestOf(HashUtilities::Algorithm algorithm) {
    return algorithm == HashUtilities::Algorithm::MD5 ? EVP_md5() : EVP_sha1();
}

}  // namespace

std::string HashUtilities::Hash(std::span<const std::uint8_t> bytes, std::string_view salt, Algorithm algorithm) {
    // The owner frees the context on the normal return and on the throw alike.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The order matters: the || chain stops at the first failure, so a null context is never used,
    // and the salt follows the data.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), DigestOf(algorithm), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        (!salt.empty() && EVP_DigestUpdate(ctx.get(), salt.data(), salt.size()) != 1) ||
        EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) {
        throw std::runtime_error("HashUtilities: the digest could not be computed");
    }
    return ToHex(digest, size);
}

std::string HashUtilities::Hash(std::string_view text, std::string_view salt, Algorithm algorithm) {
    return Hash(BytesOf(text), salt, algorithm);
}

std::string HashUtilities::Md5Hash(std::string_view text, std::string_view salt) {
    return Hash(text, salt, Algorithm::MD5);
}
std::string HashUtilities::Md5Hash(std::span<const std::uint8_t> bytes, std::string_view salt) {
    return Hash(bytes, salt, Algorithm::MD5);
}
std::string HashUtilities::Sha1Hash(std::string_view text, std::string_view salt) {
    return Hash(text, salt, Algorithm::SHA1);
}
std::string HashUtilities::Sha1Hash(std::span<const std::uint8_t> bytes, std::string_view salt) {
    return Hash(bytes, salt, Algorithm::SHA1);
}

std::string HashUtilities::SHA256HMAC(std::string_view text, std::string_view key) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // HMAC() takes a null pointer as "nothing given"; empty texts still pass
    // a valid one.
    static const unsigned char kNothing = 0;
    const void* keyData = key.empty() ? static_cast<const void*>(&kNothing) : key.data();
    const unsigned char* data = text.empty() ? &kNothing : BytesOf(text).data();
    if (!HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data, text.size(), mac, &size)) {
        throw std::runtime_error("HashUtilities: the HMAC could not be computed");
    }
    // Base64 of 32 bytes: 44 characters and the terminating zero.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    // The returned length leaves out the terminating zero: 32 bytes make 11 groups of 4, so 44.
    const int length = EVP_EncodeBlock(encoded, mac, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
}

}  // namespace Modules::General::Utilities
