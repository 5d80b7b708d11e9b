#pragma once
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/serialization/JsonEscape.h"

namespace engine::detail {

// The tokens of well-formed JSON text, read in one pass for the quick
// readers (JsonReader.cpp's tree reader, FormReader.h's typed one). Each
// step gives up (false) on anything it does not take, and its caller then
// leaves the text to the general parser, whose errors are the ones shown.
class JsonScanner {
public:
    explicit JsonScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // A number as the general parser keeps it: a float when it has a
    // fraction or exponent, else a signed (with '-') or unsigned integer.
    struct Number {
        enum Kind { Float, Integer, Unsigned } kind = Unsigned;
        double d = 0;
        std::int64_t i = 0;
        std::uint64_t u = 0;
    };

protected:
    const char* p_;
    const char* end_;

    // Character classes by table: one look-up a character in the long runs
    // of indentation and text.
    enum : unsigned char { kSpace = 1, kPlainInString = 2 };
    static constexpr std::array<unsigned char, 256> kClasses = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0x20; c < 0x80; ++c) {
            if (c != '"' && c != '\\') t[c] = kPlainInString;
        }
        t[' '] |= kSpace;
        t['\n'] = kSpace;
        t['\r'] = kSpace;
        t['\t'] = kSpace;
        return t;
    }();
    static bool Is(char c, unsigned char cls) { return (kClasses[static_cast<unsigned char>(c)] & cls) != 0; }

    void SkipSpace() {
        while (p_ < end_ && Is(*p_, kSpace)) ++p_;
    }

    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
            return false;
        }
        p_ += word.size();
        return true;
    }

    // Whether the next character is `c` (the caller skips spaces first).
    bool Next(char c) const { return p_ < end_ && *p_ == c; }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    static void PutUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The length of the well-formed UTF-8 sequence at p_ (lead byte 0x80 or
    // above), 0 when it is not one.
    size_t Utf8Length() const {
        auto at = [this](size_t i) { return static_cast<unsigned char>(p_[i]); };
        auto in = [&](size_t i, unsigned lo, unsigned hi) {
            return static_cast<size_t>(end_ - p_) > i && at(i) >= lo && at(i) <= hi;
        };
        const unsigned lead = at(0);
        if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
        if (lead == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (lead == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (lead == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (lead >= 0xF1 && lead <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (lead == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    // A string at the opening quote.
    bool String(std::string& out) {
        ++p_;  // the opening quote
        out.clear();
        for (;;) {
            const char* run = p_;
            while (p_ < end_ && Is(*p_, kPlainInString)) ++p_;
            out.append(run, p_);
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const size_t n = Utf8Length();
                if (n == 0) return false;
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash.
            if (++p_ == end_) return false;
            const char e = *p_++;
            if (const char plain = JsonSimpleEscape(e)) {
                out += plain;
                continue;
            }
            switch (e) {
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    PutUtf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool ReadNumber(Number& out) {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        bool fraction = false;
        if (p_ < end_ && *p_ == '.') {
            fraction = true;
            if (++p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            fraction = true;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        // Out of range, the parser's answers differ by kind (an integer too
        // big becomes a float): those texts are left to it.
        if (fraction) {
            out.kind = Number::Float;
            auto [at, ec] = std::from_chars(start, p_, out.d);
            return ec == std::errc() && at == p_;
        }
        if (*start == '-') {
            out.kind = Number::Integer;
            auto [at, ec] = std::from_chars(start, p_, out.i);
            return ec == std::errc() && at == p_;
        }
        out.kind = Number::Unsigned;
        auto [at, ec] = std::from_chars(start, p_, out.u);
        return ec == std::errc() && at == p_;
    }
};

}  // namespace engine::detail
