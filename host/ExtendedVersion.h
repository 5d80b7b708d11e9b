#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::Trellis {

// A version of any number of non-negative parts separated by '.', which
// keeps the text of every part as written. Ordered part by part by number,
// and by text where equal numbers were written differently ("01", "+1",
// " 1"); equal only when every part's text is.
class ExtendedVersion {
public:
    static constexpr char VersionSeparator = '.';
    static constexpr const char* FullTypeName = "Modules.Trellis.ExtendedVersion";

    // Each piece parsed as a decimal 32-bit integer: white space around it
    // and one leading sign allowed. Throws ArgumentException for an empty
    // text or a piece that does not parse (an empty piece included), and
    // ArgumentOutOfRangeException for a negative number.
    explicit ExtendedVersion(std::string_view text);
    // Texts are the numbers' plain decimal forms. Throws ArgumentException
    // for no numbers and ArgumentOutOfRangeException for a negative one.
    explicit ExtendedVersion(std::vector<std::int32_t> versionNumbers);

    const std::string& StringRepresentation() const;
    const std::string& ToString() const { return StringRepresentation(); }
    const std::vector<std::int32_t>& Numbers() const { return *intRepresentation; }
    const std::vector<std::string>& Parts() const { return splitStringRepresentation; }

    // -1, 0 or 1; a null version is smaller than every version (answer 1).
    int CompareTo(const ExtendedVersion* version) const;
    int CompareTo(const ExtendedVersion& version) const { return CompareTo(&version); }
    // An empty object gives 1; an ExtendedVersion (value, pointer or shared
    // pointer) compares; anything else throws ArgumentException.
    int CompareTo(const std::any& object) const;
    // Same part count and equal part texts; numbers are not consulted.
    bool Equals(const ExtendedVersion* version) const;
    bool Equals(const std::any& object) const;
    std::int32_t GetHashCode() const;
    // Made from the numbers (shared, not copied), so its texts are plain:
    // the clone of 1.02 reads 1.2.
    ExtendedVersion Clone() const;

    // The operators over versions that may be absent: == is true for two
    // absent ones; the orderings throw ArgumentNullException("v1") when
    // their left operand (for > and >=, the right one) is absent.
    static bool Equal(const ExtendedVersion* v1, const ExtendedVersion* v2);
    static bool Less(const ExtendedVersion* v1, const ExtendedVersion* v2);
    static bool LessOrEqual(const ExtendedVersion* v1, const ExtendedVersion* v2);
    static bool Greater(const ExtendedVersion* v1, const ExtendedVersion* v2) { return Less(v2, v1); }
    static bool GreaterOrEqual(const ExtendedVersion* v1, const ExtendedVersion* v2) { return LessOrEqual(v2, v1); }

    friend bool operator==(const ExtendedVersion& a, const ExtendedVersion& b) { return a.Equals(&b); }
    friend bool operator<(const ExtendedVersion& a, const ExtendedVersion& b) { return a.CompareTo(&b) < 0; }
    friend bool operator<=(const ExtendedVersion& a, const ExtendedVersion& b) { return a.CompareTo(&b) <= 0; }
    friend bool operator>(const ExtendedVersion& a, const ExtendedVersion& b) { return b < a; }
    friend bool operator>=(const ExtendedVersion& a, const ExtendedVersion& b) { return b <= a; }

private:
    ExtendedVersion(std::shared_ptr<const std::vector<std::int32_t>> numbers, bool);

    std::vector<std::string> splitStringRepresentation;
    std::shared_ptr<const std::vector<std::int32_t>> intRepresentation;
    mutable std::string stringRepresentation;
};

}  // namespace Modules::Trellis
