/*
 * Checks by table which endpoint URLs are accepted: https with a host, or plain http when the host
 * is this machine.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/http/TrustedEndpoint.h"

using Modules::Http::IsTrustedEndpoint;

namespace {

TEST(TrustedEndpoint, HttpsOrPlainHttpToThisMachineOnly) {
    struct Case {
        const char* url;
        bool trusted;
    };
    const Case cases[] = {
        {"https://leaderboard.example.org/api", true},
        {"HTTPS://leaderboard.example.org", true},
        {"https://", false},
        {"https:///path", false},
        {"http://leaderboard.example.org/api", false},
        {"HTTP://leaderboard.example.org/api", false},
        {"http://127.0.0.1:8080/api", true},
        {"HTTP://127.0.0.1/api", true},
        {"http://127.1.2.3", true},
        {"http://localhost:9/x", true},
        {"http://LocalHost/x", true},
        {"http://[::1]:80/x", true},
        {"http://127.0.0.1@leaderboard.example.org/api", false},
        {"http://user:pw@127.0.0.1/api", true},
        {"http://127.0.0.1.example.org/api", false},
        {"http://localhost.example.org/api", false},
        {"http://128.0.0.1/api", false},
        {"http://127.0.0.256/api", false},
        {"http://127.0.0/api", false},
        {"http://[::2]/api", false},
        {"ftp://127.0.0.1/api", false},
        {"file:///etc/passwd", false},
        {"//127.0.0.1/api", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTrustedEndpoint(c.url), c.trusted) << c.url;
}

}  // namespace
