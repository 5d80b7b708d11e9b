#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Modules::General::Utilities {

// Digests as text: salted MD5 and SHA-1 in lower-case hexadecimal, and
// HMAC-SHA-256 in standard Base64.
class HashUtilities {
public:
    enum class Algorithm : int { MD5 = 0, SHA1 = 1 };

    // The digest of the bytes followed by the salt's UTF-8 bytes (the bytes
    // alone for an empty salt), two hexadecimal characters per byte.
    static std::string Hash(std::span<const std::uint8_t> bytes, std::string_view salt, Algorithm algorithm);
    static std::string Hash(std::string_view text, std::string_view salt, Algorithm algorithm);

    static std::string Md5Hash(std::string_view text, std::string_view salt = {});
    static std::string Md5Hash(std::span<const std::uint8_t> bytes, std::string_view salt = {});
    static std::string Sha1Hash(std::string_view text, std::string_view salt = {});
    static std::string Sha1Hash(std::span<const std::uint8_t> bytes, std::string_view salt = {});

    // HMAC-SHA-256 of the text keyed with the key, as Base64 (44 characters).
    static std::string SHA256HMAC(std::string_view text, std::string_view key);
};

}  // namespace Modules::General::Utilities
