/*
 * Turns dotted text or a list of integers into two parallel lists, the text and the int32 value of
 * each part, then compares, hashes and copies versions through them. Both ways in reject empty
 * input and negative numbers and fill the lists to the same length, so later code can index them
 * together. Ordering reads a part's number and then its text, while equality and hashing read the
 * texts alone.
 */
#include "host/ExtendedVersion.h"

#include <functional>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/text/Utf8.h"

namespace Modules::Trellis {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The integer parser's rules, culture-invariant: white space, one sign,
// decimal digits, white space. False when the text does not fit an int32.
bool TryParseInt32(std::string_view text, std::int64_t& out) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && IsWhite(text[i])) ++i;
    while (end > i && IsWhite(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) return false;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // The bound is one above the int32 maximum so that -2147483648 gets through as 2147483648
        // before negation. Checking after each digit also keeps the 64-bit value from overflowing
        // on long input.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
    }
    value = negative ? -value : value;
    // Stops 2147483648 written without a minus, which the loop let through.
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    out = value;
    return true;
}

// UTF-16 code units, the unit the texts are ordered by.
std::u16string CodeUnits(std::string_view text) {
    std::u16string units;
    for (char32_t cp : engine::DecodeUtf8(text)) {
        // Code points above 0xFFFF become a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

int CompareCodeUnits(std::string_view a, std::string_view b) {
    const std::u16string x = CodeUnits(a);
    const std::u16string y = CodeUnits(b);
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    // One text is a prefix of the other here, and the shorter sorts first.
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

// The result borrows from the object. Null means either a null pointer inside or another type,
// which HoldsVersion tells apart.
const ExtendedVersion* AsVersion(const std::any& object) {
    if (const auto* v = std::any_cast<ExtendedVersion>(&object)) return v;
    if (const auto* p = std::any_cast<const ExtendedVersion*>(&object)) return *p;
    if (const auto* p = std::any_cast<ExtendedVersion*>(&object)) return *p;
    if (const auto* s = std::any_cast<std::shared_ptr<ExtendedVersion>>(&object)) return s->get();
    if (const auto* s = std::any_cast<std::shared_ptr<const ExtendedVersion>>(&object)) return s->get();
    return nullptr;
}

// A version, or a pointer to one (null included).
bool HoldsVersion(const std::any& object) {
    // Must list the same types as AsVersion: one listed here alone would compare as a null
    // version, and one missing here would make CompareTo throw.
    const std::type_info& t = object.type();
    return t == typeid(ExtendedVersion) || t == typeid(const ExtendedVersion*) || t == typeid(ExtendedVersion*) ||
           t == typeid(std::shared_ptr<ExtendedVersion>) || t == typeid(std::shared_ptr<const ExtendedVersion>);
}

}  // namespace

ExtendedVersion::ExtendedVersion(std::string_view text) {
    bool blank = true;
    for (char c : text) blank = blank && IsWhite(c);
    if (blank) throw engine::ArgumentException("Empty version string is not allowed!");
    auto numbers = std::make_shared<std::vector<std::int32_t>>();
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find(VersionSeparator, start);
        // Without a further dot the count is npos, which takes the rest. After a trailing dot, as
        // in "1.", start equals the text's size, so the piece is empty and fails to parse.
        const std::string_view piece = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        std::int64_t value = 0;
        if (!TryParseInt32(piece, value)) {
            throw engine::ArgumentException("Can't parse version " + std::string(piece) + "!");
        }
        // "-0" parses to 0 and passes, with its text kept as "-0".
        if (value < 0) {
            throw engine::ArgumentOutOfRangeException("Negative version numbers like " + std::string(piece) +
                                                      " are not allowed! (Parameter 'subversion')");
        }
        numbers->push_back(static_cast<std::int32_t>(value));
        splitStringRepresentation.emplace_back(piece);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    intRepresentation = std::move(numbers);
}

ExtendedVersion::ExtendedVersion(std::vector<std::int32_t> versionNumbers)
    : ExtendedVersion(std::make_shared<const std::vector<std::int32_t>>(std::move(versionNumbers)), true) {}

// The pointer must not be null. The bool is not read.
ExtendedVersion::ExtendedVersion(std::shared_ptr<const std::vector<std::int32_t>> numbers, bool) {
    if (numbers->empty()) throw engine::ArgumentException("At least one version number must be specified!");
    for (std::int32_t n : *numbers) {
        if (n < 0) {
            throw engine::ArgumentOutOfRangeException("Negative version numbers like " + std::to_string(n) +
                                                      " are not allowed! (Parameter 'versionNumbers')");
        }
        splitStringRepresentation.push_back(std::to_string(n));
    }
    intRepresentation = std::move(numbers);
}

const std::string& ExtendedVersion::StringRepresentation() const {
    // Empty means not built yet: there is at least one part and no part's text is empty, so a
    // built text cannot be empty.
    if (stringRepresentation.empty()) {
        for (std::size_t i = 0; i < splitStringRepresentation.size(); ++i) {
            if (i > 0) stringRepresentation += VersionSeparator;
            stringRepresentation += splitStringRepresentation[i];
        }
    }
    return stringRepresentation;
}

int ExtendedVersion::CompareTo(const ExtendedVersion* version) const {
    if (!version) return 1;
    const auto& a = *intRepresentation;
    const auto& b = *version->intRepresentation;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        // This part's text decides before later numbers are seen: 1.01.5 sorts before 1.1.2
        // because "01" is less than "1".
        const std::string& x = splitStringRepresentation[i];
        const std::string& y = version->splitStringRepresentation[i];
        if (x == y) continue;
        if (int c = CompareCodeUnits(x, y)) return c;
    }
    // The shared parts agree, so the longer version is greater: 1.2 comes before 1.2.0.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ExtendedVersion::CompareTo(const std::any& object) const {
    if (!object.has_value()) return 1;
    // A null version pointer is a null version: this one is greater.
    if (HoldsVersion(object)) return CompareTo(AsVersion(object));
    throw engine::ArgumentException(std::string("Argument must be ") + FullTypeName + " instance!");
}

bool ExtendedVersion::Equals(const ExtendedVersion* version) const {
    return version && splitStringRepresentation == version->splitStringRepresentation;
}

// An empty object or another type becomes a null pointer here and gives false, with no exception.
bool ExtendedVersion::Equals(const std::any& object) const { return Equals(AsVersion(object)); }

std::int32_t ExtendedVersion::GetHashCode() const {
    // Unsigned, so the sum wraps instead of overflowing. Addition ignores order, so 1.2 and 2.1
    // share a hash although they are not equal.
    std::uint32_t sum = 0;
    for (const auto& part : splitStringRepresentation)
        sum += static_cast<std::uint32_t>(std::hash<std::string>{}(part));
    return static_cast<std::int32_t>(sum);
}

// A clone of 1.02 does not equal its source, since Equals reads the texts.
ExtendedVersion ExtendedVersion::Clone() const { return ExtendedVersion(intRepresentation, true); }

bool ExtendedVersion::Equal(const ExtendedVersion* v1, const ExtendedVersion* v2) {
    if (!v1) return !v2;
    return v1->Equals(v2);
}

bool ExtendedVersion::Less(const ExtendedVersion* v1, const ExtendedVersion* v2) {
    if (!v1) throw engine::ArgumentNullException("v1");
    // A null v2 makes CompareTo give 1, so the answer is false.
    return v1->CompareTo(v2) < 0;
}

bool ExtendedVersion::LessOrEqual(const ExtendedVersion* v1, const ExtendedVersion* v2) {
    if (!v1) throw engine::ArgumentNullException("v1");
    return v1->CompareTo(v2) <= 0;
}

}  // namespace Modules::Trellis
