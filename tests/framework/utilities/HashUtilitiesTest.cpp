/*
 * Compares the hash helpers with published digests, going through the general Hash function and
 * the shortcuts for one algorithm. Tables supply the inputs, and one loop runs each digest row
 * through the text and the byte overloads, which have to agree. Further tests cover how a salt
 * outside ASCII is turned into bytes and the Base64 form of the keyed hash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utilities/HashUtilities.h"

using Modules::General::Utilities::HashUtilities;

namespace {

// The digest is taken over text followed by salt: "ab" with salt "c" must give the digest of
// "abc".
struct DigestCase {
    HashUtilities::Algorithm algorithm;
    std::string text;
    std::string salt;
    std::string hex;
};

// RFC 1321 and FIPS 180 vectors; a salt splits the message, so the salted
// digest is the digest of the whole message.
const std::vector<DigestCase> kDigests = {
    {HashUtilities::Algorithm::MD5, "", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {HashUtilities::Algorithm::MD5, "abc", "", "900150983cd24fb0d6963f7d28e17f72"},
    {HashUtilities::Algorithm::MD5, "message digest", "", "f96b697d7cb7938d525a2f31aaf161d0"},
    {HashUtilities::Algorithm::MD5, "mess", "age digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {HashUtilities::Algorithm::MD5, "", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {HashUtilities::Algorithm::SHA1, "", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {HashUtilities::Algorithm::SHA1, "abc", "", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {HashUtilities::Algorithm::SHA1, "abcdbcdecdefdefgefghfghighijhijk", "ijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {HashUtilities::Algorithm::SHA1, "ab", "c", "a9993e364706816aba3e25717850c26c9cd0d89d"},
};

TEST(HashUtilities, SaltedDigestsAreLowerCaseHex) {
    for (const auto& c : kDigests) {
        // The bar shows where the text ends and the salt begins, which tells apart rows that hash
        // the same message.
        SCOPED_TRACE(c.text + "|" + c.salt);
        EXPECT_EQ(HashUtilities::Hash(c.text, c.salt, c.algorithm), c.hex);
        std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(HashUtilities::Hash(bytes, c.salt, c.algorithm), c.hex);
        // The shortcuts are tried with different argument types: MD5 with a string, SHA1 with a
        // byte vector.
        if (c.algorithm == HashUtilities::Algorithm::MD5) {
            EXPECT_EQ(HashUtilities::Md5Hash(c.text, c.salt), c.hex);
        } else {
            EXPECT_EQ(HashUtilities::Sha1Hash(bytes, c.salt), c.hex);
        }
    }
}

TEST(HashUtilities, SaltIsTakenAsUtf8) {
    // "é" is two bytes in UTF-8.
    EXPECT_EQ(HashUtilities::Md5Hash("x", "\xC3\xA9"), HashUtilities::Md5Hash("x\xC3\xA9"));
    // The single byte E9 is the same letter in Latin-1, so a salt converted to that encoding would
    // make these two equal.
    EXPECT_NE(HashUtilities::Md5Hash("x", "\xC3\xA9"), HashUtilities::Md5Hash("x\xE9"));
}

// Key and text are plain bytes. The 32-byte result takes 44 Base64 characters, with one "=" at the
// end.
struct HmacCase {
    std::string key;
    std::string text;
    std::string base64;
};

TEST(HashUtilities, HmacSha256IsBase64) {
    // RFC 4231 cases 1, 2 and 6 (a key longer than the block), and the empty key and text.
    const std::vector<HmacCase> cases = {
        {std::string(20, '\x0b'), "Hi There", "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c="},
        {"Jefe", "what do ya want for nothing?", "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM="},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "YOQxWR7gtn8Niiaqy/W3f44LxiE3KMUUBUYEDw7jf1Q="},
        {"", "", "thNnmggU2ex3L5XXeMNfxf8Wl8STcVZTxscSFEKSxa0="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text comes first and the key second; swapping them gives another result.
        EXPECT_EQ(HashUtilities::SHA256HMAC(c.text, c.key), c.base64);
    }
}

}  // namespace
