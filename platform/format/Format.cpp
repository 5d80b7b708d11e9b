/*
 * Converts numbers to text and back, and fills composite patterns such as "{0,8:F2}". The
 * AppendNumber overloads lead to AppendFloating or AppendInteger, which read the format, choose a
 * form and append to the caller's string, going through the decimal Digits type where rounding or
 * layout needs it. Bad formats throw FormatException, while bad input to the parsers gives an
 * empty optional. Separators are fixed as ',' and '.', whatever the locale, and the functions
 * share no mutable state.
 */
#include "platform/format/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Exceptions.h"

namespace engine {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";

// [SECTION] Decimal digits of a value

// value = 0.d1 d2 ... dn x 10^scale; no digits means zero.
struct Digits {
    // Only the first count characters are set. The largest request is 100 digits, from an E format
    // with precision 99, so CheckPrecision must run before digits are produced for a standard
    // form.
    char d[128];
    int count = 0;
    // Place of the decimal point relative to the first digit: 123.45 is "12345" with scale 3, and
    // 0.001 is "1" with scale -2.
    int scale = 0;
    bool negative = false;

    // Gives zero one single form, count 0 and scale 0, which the appending functions test for.
    void TrimTrailingZeros() {
        while (count > 0 && d[count - 1] == '0') --count;
        if (count == 0) scale = 0;
    }
    // Positions outside the stored digits read as '0', so callers can pad on either side without
    // range checks.
    char At(int i) const { return i >= 0 && i < count ? d[i] : '0'; }
    // Rounds half up at `pos` digits from the start (pos may be <= 0).
    void RoundAt(int pos) {
        if (pos >= count) return;
        // The cut lies left of the first digit, where the deciding digit is an implied zero, so
        // the value rounds to zero.
        if (pos < 0) {
            count = 0;
            scale = 0;
            return;
        }
        // The sign plays no part, so halves move away from zero: -2.5 becomes -3. At pos 0 the
        // first digit decides, so 0.6 rounds to 1.
        bool up = d[pos] >= '5';
        count = pos;
        if (up) {
            // Carries past nines, which turn into zeros and are cut off. When 9.96 is rounded to
            // one decimal, both nines are used up, so the digits become "1" and scale goes from 1
            // to 2, giving 10.
            int i = count - 1;
            while (i >= 0 && d[i] == '9') --i;
            if (i < 0) {
                d[0] = '1';
                count = 1;
                ++scale;
            } else {
                ++d[i];
                count = i + 1;
            }
        }
        TrimTrailingZeros();
    }
};

// Reads "d[.ddd]e[+-]xx" as written by to_chars in scientific form.
void FromScientific(const char* p, const char* end, Digits& out) {
    out.count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') out.d[out.count++] = *p;
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // Scientific form has one digit before the point and Digits has none, hence the 1: "1.5e+02"
    // becomes "15" with scale 3.
    out.scale = exponent + 1;
    out.TrimTrailingZeros();
}

// A negative significant asks for the shortest digits that read back as the same value; otherwise
// the value is rounded to that many digits.
template <class F>
void FloatDigits(F value, int significant, Digits& out) {
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss; the
    // general form then prints "-0".
    out.negative = std::signbit(value);
    F mag = std::fabs(value);
    if (mag == 0) {
        out.count = 0;
        out.scale = 0;
        return;
    }
    char buf[128];
    // The precision given to to_chars counts digits after the point, so it is one less than the
    // significant digits.
    auto r = significant < 0 ? std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific)
                             : std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific,
                                             std::max(significant - 1, 0));
    FromScientific(buf, r.ptr, out);
}

void IntegerDigits(std::uint64_t mag, bool negative, Digits& out) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, mag);
    out.count = static_cast<int>(r.ptr - buf);
    std::memcpy(out.d, buf, static_cast<std::size_t>(out.count));
    // The scale is taken before trailing zeros go, so 1200 keeps scale 4 with the digits "12".
    out.scale = out.count;
    out.negative = negative;
    if (mag == 0) out.count = 0;
    out.TrimTrailingZeros();
}

// [SECTION] Standard forms

struct NumberFormat {
    char letter = 0;     // 0 for a custom pattern
    int precision = -1;  // -1 when none was given
};

// Tells standard formats from custom patterns. One letter with up to three digits is standard, so
// "F2" gives 'F' and 2, and an empty format means 'G'. "0.00" and "F2x" leave letter at 0, which
// sends the whole text to AppendCustom. A lone letter that has no form is still returned and is
// rejected by the callers' default case.
NumberFormat ReadNumberFormat(std::string_view f) {
    NumberFormat s;
    if (f.empty()) {
        s.letter = 'G';
        return s;
    }
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return s;
    if (f.size() == 1) {
        s.letter = c;
        return s;
    }
    int precision = 0;
    for (std::size_t i = 1; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9' || i > 3) return s;  // a custom pattern after all
        precision = precision * 10 + (f[i] - '0');
    }
    s.letter = c;
    s.precision = precision;
    return s;
}

// Pads to minDigits but never cuts: exponent 5 is "+05" with two digits and "+005" with three,
// while 100 keeps its three digits.
void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    char buf[8];
    auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
    for (int n = static_cast<int>(r.ptr - buf); n < minDigits; ++n) out += '0';
    out.append(buf, r.ptr);
}

// General form: fixed unless the exponent is past maxDigits or below -5.
void AppendGeneral(std::string& out, const Digits& n, int maxDigits, char expLetter) {
    if (n.negative) out += '-';
    // digPos counts the digits before the point; below zero it counts the zeros that follow the
    // point. Scale -3 is the smallest written out, as in 0.0001234, while 0.00001234 has scale -4
    // and becomes 1.234E-05.
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    int i = 0;
    if (digPos > 0) {
        // Once the stored digits run out, zeros fill up to the point, which restores those trimmed
        // earlier: "12" with scale 4 prints 1200.
        for (; digPos > 0; --digPos) out += i < n.count ? n.d[i++] : '0';
    } else {
        out += '0';
    }
    if (i < n.count || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        for (; i < n.count; ++i) out += n.d[i];
    }
    if (scientific) AppendExponent(out, n.scale - 1, expLetter, 2);
}

void AppendGrouped(std::string& out, std::string_view intDigits) {
    std::size_t n = intDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes where the number of digits left is a multiple of three: in 1234567 before
        // the digits at index 4 and index 1, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += intDigits[i];
    }
}

// Fixed and grouped forms from exact decimals; no sign when all digits are 0.
void AppendFixed(std::string& out, std::string_view text, bool negative, bool grouped) {
    // The test looks at the rounded text, so -0.001 with two decimals prints as 0.00 without a
    // sign.
    bool nonZero = text.find_first_of("123456789") != std::string_view::npos;
    if (negative && nonZero) out += '-';
    std::size_t dot = text.find('.');
    std::string_view intPart = text.substr(0, dot);
    if (grouped)
        AppendGrouped(out, intPart);
    else
        out += intPart;
    if (dot != std::string_view::npos) out += text.substr(dot);
}

// The cap also protects the fixed buffers: a double in fixed form needs at most 309 integer
// digits, a point and 99 decimals, which fits in 512 characters. An absent precision, -1, passes.
void CheckPrecision(int precision) {
    if (precision > 99) throw FormatException(kBadFormat);
}

void AppendScientific(std::string& out, const Digits& n, int decimals, char letter) {
    if (n.negative) out += '-';
    out += n.At(0);
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += n.At(i);
    }
    // Zero has scale 0, which would give exponent -1, so its exponent is set to 0 and E2 prints
    // 0.00E+000.
    AppendExponent(out, n.count == 0 ? 0 : n.scale - 1, letter, 3);
}

// [SECTION] Custom patterns

void AppendCustom(std::string& out, Digits& n, std::string_view f) {
    if (f.find(';') != std::string_view::npos) throw FormatException(kBadFormat);  // sections are not supported
    // Works in two passes over the pattern: the first counts placeholders, percent signs and
    // grouping, the second writes. Between them the value is rounded and split into integer and
    // fraction digits. For "#,##0.00" the first pass finds four integer placeholders with the
    // first zero at index 3, grouping on, and two decimals that are both required. Both passes
    // must skip quoted and escaped text alike, or the counts would not match what is written.
    int intPlaceholders = 0, firstZero = -1, fracPlaceholders = 0, lastFracZero = -1, percent = 0;
    bool inFraction = false, grouping = false, pendingComma = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\'' || c == '"') {
            std::size_t close = f.find(c, i + 1);
            i = close == std::string_view::npos ? f.size() : close;
        } else if (c == '\\') {
            ++i;
        } else if (c == '0' || c == '#') {
            if (inFraction) {
                if (c == '0') lastFracZero = fracPlaceholders;
                ++fracPlaceholders;
            } else {
                if (c == '0' && firstZero < 0) firstZero = intPlaceholders;
                // A comma switches grouping on only when it stands between integer placeholders,
                // so a leading or trailing one has no effect.
                if (pendingComma && intPlaceholders > 0) grouping = true;
                ++intPlaceholders;
            }
            pendingComma = false;
        } else if (c == '.') {
            inFraction = true;
        } else if (c == ',') {
            pendingComma = !inFraction;
        } else if (c == '%') {
            ++percent;
        }
    }
    // Moving the scale by 2 multiplies by 100 without touching the digits: 0.256 with "0.0%" gives
    // 25.6%. Zero keeps its scale of 0.
    if (n.count > 0) n.scale += 2 * percent;
    // Rounding comes before the split so that a carry reaches the integer part: 9.96 with "0.0"
    // gives 10.0, and n.scale read below is the updated one.
    n.RoundAt(n.scale + fracPlaceholders);

    std::string intDigits;
    for (int i = 0; i < n.scale; ++i) intDigits += n.At(i);
    // From the first '0' on, every integer placeholder demands a digit, so "00#" prints 7 as 007.
    int minInt = firstZero < 0 ? 0 : intPlaceholders - firstZero;
    if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
    // Trailing zeros are then removed back to the last '0' placeholder: with "0.0##", 1.5 stays
    // 1.5 and 1 becomes 1.0.
    std::string fracDigits;
    for (int k = 0; k < fracPlaceholders; ++k) fracDigits += n.At(n.scale + k);
    while (static_cast<int>(fracDigits.size()) > lastFracZero + 1 && fracDigits.back() == '0') fracDigits.pop_back();

    // The count is tested after rounding, so -0.3 with "0" prints 0 and not -0.
    if (n.negative && n.count > 0) out += '-';
    int intSeen = 0, fracSeen = 0;
    inFraction = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\'' || c == '"') {
            std::size_t close = f.find(c, i + 1);
            if (close == std::string_view::npos) close = f.size();
            out += f.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '\\') {
            if (i + 1 < f.size()) out += f[++i];
        } else if (c == '0' || c == '#') {
            if (inFraction) {
                if (fracSeen < static_cast<int>(fracDigits.size())) out += fracDigits[fracSeen];
                ++fracSeen;
            } else if (intSeen++ == 0) {
                // The first integer placeholder writes the entire integer part, so no digits are
                // lost when the value is longer than the pattern: 1234 with "0" prints 1234.
                if (grouping)
                    AppendGrouped(out, intDigits);
                else
                    out += intDigits;
            }
        } else if (c == '.') {
            // The point is left out when no fraction digits remain, so 5 with "0.##" prints 5.
            if (!inFraction && !fracDigits.empty()) out += '.';
            inFraction = true;
        } else if (c != ',') {
            out += c;
        }
    }
}

// [SECTION] Dispatch

template <class F>
void AppendFloating(std::string& out, F value, std::string_view format) {
    constexpr bool isDouble = std::is_same_v<F, double>;
    // NaN and the infinities have no digits to lay out and are written before the format is read,
    // so it has no influence on them.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    NumberFormat s = ReadNumberFormat(format);
    Digits n;
    char buf[512];
    switch (s.letter) {
        case 'R':
        case 'r':
        case 'G':
        case 'g': {
            CheckPrecision(s.precision);
            bool shortest = s.letter == 'R' || s.letter == 'r' || s.precision <= 0;
            FloatDigits(value, shortest ? -1 : s.precision, n);
            // The shortest form may need more than 15 or 7 digits, and the limit then grows with
            // it. For a float, 1234567 is written out, while 10000000 has scale 8 and becomes
            // 1E+07.
            int maxDigits = shortest ? std::max(n.count, isDouble ? 15 : 7) : s.precision;
            AppendGeneral(out, n, maxDigits, s.letter == 'g' ? 'e' : 'E');
            return;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            CheckPrecision(s.precision);
            int decimals = s.precision < 0 ? 2 : s.precision;
            // Works from the value itself and not from Digits, so the decimals are rounded once,
            // from the exact binary value.
            auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
            AppendFixed(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), std::signbit(value),
                        s.letter == 'N' || s.letter == 'n');
            return;
        }
        case 'E':
        case 'e': {
            CheckPrecision(s.precision);
            int decimals = s.precision < 0 ? 6 : s.precision;
            FloatDigits(value, decimals + 1, n);
            AppendScientific(out, n, decimals, s.letter);
            return;
        }
        case 0:
            // Custom patterns work on 15 (double) or 7 (float) significant digits.
            FloatDigits(value, isDouble ? 15 : 7, n);
            AppendCustom(out, n, format);
            return;
        default:
            throw FormatException("Format specifier was invalid.");
    }
}

// The decimal forms use mag and negative; the hexadecimal form uses rawBits and byteWidth, since
// it shows the two's complement bits.
void AppendInteger(std::string& out, std::uint64_t mag, bool negative, std::uint64_t rawBits, int byteWidth,
                   std::string_view format) {
    NumberFormat s = ReadNumberFormat(format);
    Digits n;
    IntegerDigits(mag, negative, n);
    char buf[24];
    switch (s.letter) {
        case 'G':
        case 'g':
        case 'D':
        case 'd': {
            CheckPrecision(s.precision);
            // Rounding below the number of digits leaves a scale larger than the precision, so the
            // result comes out scientific: 12345 with G3 becomes 1.23E+04.
            if ((s.letter == 'G' || s.letter == 'g') && s.precision > 0 && n.count > s.precision) {
                n.RoundAt(s.precision);
                AppendGeneral(out, n, s.precision, s.letter == 'g' ? 'e' : 'E');
                return;
            }
            auto r = std::to_chars(buf, buf + sizeof buf, mag);
            if (negative) out += '-';
            int width = static_cast<int>(r.ptr - buf);
            // Zeros go between the sign and the digits, and the sign does not count towards the
            // width: -5 with D3 is -005.
            if (s.letter == 'D' || s.letter == 'd')
                for (int k = width; k < s.precision; ++k) out += '0';
            out.append(buf, r.ptr);
            return;
        }
        case 'X':
        case 'x': {
            CheckPrecision(s.precision);
            // A negative value was widened to 64 bits, so the mask keeps the bits of its own type:
            // a one-byte -1 prints FF and not sixteen Fs. Width 8 skips the mask because shifting
            // a 64-bit value by 64 is undefined.
            std::uint64_t bits = byteWidth >= 8 ? rawBits : rawBits & ((std::uint64_t{1} << (8 * byteWidth)) - 1);
            auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
            for (int k = static_cast<int>(r.ptr - buf); k < s.precision; ++k) out += '0';
            for (char* p = buf; p < r.ptr; ++p) out += s.letter == 'X' && *p >= 'a' ? static_cast<char>(*p - 32) : *p;
            return;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            CheckPrecision(s.precision);
            auto r = std::to_chars(buf, buf + sizeof buf, mag);
            std::string text(buf, r.ptr);
            int decimals = s.precision < 0 ? 2 : s.precision;
            // An integer has no fraction, so the decimals are plain zeros: 1234567 with N gives
            // 1,234,567.00.
            if (decimals > 0) text += '.' + std::string(static_cast<std::size_t>(decimals), '0');
            AppendFixed(out, text, negative, s.letter == 'N' || s.letter == 'n');
            return;
        }
        case 'E':
        case 'e': {
            CheckPrecision(s.precision);
            int decimals = s.precision < 0 ? 6 : s.precision;
            n.RoundAt(decimals + 1);
            AppendScientific(out, n, decimals, s.letter);
            return;
        }
        case 0:
            AppendCustom(out, n, format);
            return;
        default:
            throw FormatException("Format specifier was invalid.");
    }
}

// [SECTION] Parsing

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Sign and magnitude of a decimal integer, or nothing.
bool ParseMagnitude(std::string_view text, bool& negative, std::uint64_t& mag) {
    text = Trim(text);
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Requires a digit right after the optional sign, so an empty text, a lone sign and "--5" are
    // refused.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), mag);
    // The whole text must be used up, so "12a" and "1,000" fail, as does a magnitude beyond 64
    // bits.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    bool negative;
    std::uint64_t mag;
    if (!ParseMagnitude(text, negative, mag)) return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
        // The negative range reaches one further than the positive: for an 8-bit type -128 is
        // accepted and 128 is not. The minimum is returned directly because negating its magnitude
        // would overflow at 64 bits.
        constexpr auto maxNeg = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
        if (negative) {
            if (mag > maxNeg) return std::nullopt;
            return mag == maxNeg ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<std::int64_t>(mag));
        }
        if (mag > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(mag);
    } else {
        // "-0" is accepted for unsigned types, while other negative numbers are not.
        if (negative && mag != 0) return std::nullopt;
        if (mag > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(mag);
    }
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity") || body == "\xE2\x88\x9E")
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    if (EqualsIgnoreCase(body, "NaN")) return std::numeric_limits<F>::quiet_NaN();

    // Copy without group separators into a clean "digits[.digits][e[+-]digits]".
    char small[256];
    std::string large;
    char* clean = small;
    // The cleaned text is never longer than body, since commas and a plus in the exponent are
    // dropped and nothing is added. Longer inputs move from the stack buffer to the heap.
    if (body.size() + 2 > sizeof small) {
        large.resize(body.size() + 2);
        clean = large.data();
    }
    std::size_t n = 0, i = 0;
    int intDigits = 0, fracDigits = 0, leadingZeros = 0;
    bool significant = false;
    for (; i < body.size(); ++i) {
        char c = body[i];
        if (c >= '0' && c <= '9') {
            if (c != '0')
                significant = true;
            else if (!significant)
                ++leadingZeros;
            clean[n++] = c;
            ++intDigits;
        } else if (c == ',' && intDigits > 0) {
            continue;
        } else {
            break;
        }
    }
    int fracLeadingZeros = 0;
    if (i < body.size() && body[i] == '.') {
        clean[n++] = '.';
        for (++i; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
            if (body[i] != '0')
                significant = true;
            else if (!significant)
                ++fracLeadingZeros;
            clean[n++] = body[i];
            ++fracDigits;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, "." does not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = j < body.size() && body[j] == '-';
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        if (j >= body.size()) return std::nullopt;
        for (std::size_t k = j; k < body.size(); ++k)
            if (body[k] < '0' || body[k] > '9') return std::nullopt;
        clean[n++] = 'e';
        if (negativeExponent) clean[n++] = '-';
        for (std::size_t k = j; k < body.size(); ++k) clean[n++] = body[k];
        auto er = std::from_chars(body.data() + j, body.data() + body.size(), exponent);
        // Far past any range either way; bounded so the sum below cannot overflow.
        if (er.ec != std::errc() || exponent > 1'000'000'000) exponent = 1'000'000'000;
        if (negativeExponent) exponent = -exponent;
        i = body.size();
    }
    if (i != body.size()) return std::nullopt;
    F value{};
    auto r = std::from_chars(clean, clean + n, value, std::chars_format::general);
    // Out of range is not a parse failure here; it becomes infinity or zero. from_chars reports
    // both cases with the same error, so the size must be worked out from the digit counts.
    // "1e400" has magnitude 1 and 1 + 400 is positive, giving infinity; "0.001e-400" has magnitude
    // -2, giving zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal magnitude.
        int magnitude = significant ? (intDigits - leadingZeros > 0 ? intDigits - leadingZeros : -fracLeadingZeros) : 0;
        bool overflow = significant && magnitude + exponent > 0;
        value = overflow ? std::numeric_limits<F>::infinity() : F{0};
    } else if (r.ec != std::errc() || r.ptr != clean + n) {
        return std::nullopt;
    }
    // The sign is applied last, so "-0" and a negative value too small to represent give negative
    // zero.
    return negative ? -value : value;
}

}  // namespace

void AppendNumber(std::string& out, double value, std::string_view format) { AppendFloating(out, value, format); }
void AppendNumber(std::string& out, float value, std::string_view format) { AppendFloating(out, value, format); }

void AppendNumber(std::string& out, std::int64_t value, std::string_view format, int byteWidth) {
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic avoids overflow for the smallest 64-bit value, whose
    // magnitude has no signed counterpart.
    std::uint64_t mag = value < 0 ? 0 - bits : bits;
    AppendInteger(out, mag, value < 0, bits, byteWidth, format);
}

void AppendNumber(std::string& out, std::uint64_t value, std::string_view format, int byteWidth) {
    AppendInteger(out, value, false, value, byteWidth, format);
}

namespace Parse {
std::optional<std::int8_t> SByte(std::string_view text) { return ParseInteger<std::int8_t>(text); }
std::optional<std::uint8_t> Byte(std::string_view text) { return ParseInteger<std::uint8_t>(text); }
std::optional<std::int16_t> Int16(std::string_view text) { return ParseInteger<std::int16_t>(text); }
std::optional<std::uint16_t> UInt16(std::string_view text) { return ParseInteger<std::uint16_t>(text); }
std::optional<std::int32_t> Int32(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::uint32_t> UInt32(std::string_view text) { return ParseInteger<std::uint32_t>(text); }
std::optional<std::int64_t> Int64(std::string_view text) { return ParseInteger<std::int64_t>(text); }
std::optional<std::uint64_t> UInt64(std::string_view text) { return ParseInteger<std::uint64_t>(text); }
std::optional<float> Float(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> Double(std::string_view text) { return ParseFloating<double>(text); }
std::optional<bool> Bool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return std::nullopt;
}
}  // namespace Parse

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside A to Z and stay
// as they are.
std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string ToUpperInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// [SECTION] Composite formatting

void FormatComposite(std::string& out, std::string_view pattern, const FormatArgument* args, std::size_t count) {
    // Text is appended as the pattern is read, so when an exception is thrown, out keeps what was
    // written before the faulty place.
    std::size_t i = 0, n = pattern.size();
    while (i < n) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException(kBadFormat);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        std::size_t index = 0;
        bool any = false;
        while (i < n && pattern[i] >= '0' && pattern[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(pattern[i++] - '0');
            any = true;
            // Checked after each digit, so the multiplication cannot overflow however long the
            // number is.
            if (index > 1'000'000) throw FormatException(kBadFormat);
        }
        if (!any) throw FormatException(kBadFormat);
        while (i < n && pattern[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && pattern[i] == ',') {
            ++i;
            while (i < n && pattern[i] == ' ') ++i;
            bool left = i < n && pattern[i] == '-';
            if (left) ++i;
            bool digits = false;
            while (i < n && pattern[i] >= '0' && pattern[i] <= '9') {
                alignment = alignment * 10 + (pattern[i++] - '0');
                digits = true;
                if (alignment > 1'000'000) throw FormatException(kBadFormat);
            }
            if (!digits) throw FormatException(kBadFormat);
            // The sign carries the side: negative pads on the right, positive on the left.
            if (left) alignment = -alignment;
            while (i < n && pattern[i] == ' ') ++i;
        }
        std::string_view itemFormat;
        if (i < n && pattern[i] == ':') {
            std::size_t start = ++i;
            // The item format ends at the first '}', quoted or not, so it cannot contain braces.
            while (i < n && pattern[i] != '}') {
                if (pattern[i] == '{') throw FormatException(kBadFormat);
                ++i;
            }
            itemFormat = pattern.substr(start, i - start);
        }
        if (i >= n || pattern[i] != '}') throw FormatException(kBadFormat);
        ++i;
        if (index >= count)
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of "
                "the argument list.");
        // The argument writes straight into out and its width is measured afterwards, in bytes.
        // With "{0,8:F2}" and 3.14159 it writes "3.14", so four spaces are inserted at start; with
        // -8 they would follow it.
        std::size_t start = out.size();
        args[index].append(out, args[index].value, itemFormat);
        std::size_t width = out.size() - start;
        std::size_t pad = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (width < pad) {
            if (alignment > 0)
                out.insert(start, pad - width, ' ');
            else
                out.append(pad - width, ' ');
        }
    }
}

}  // namespace engine
