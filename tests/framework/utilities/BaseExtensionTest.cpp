/*
 * Checks two helpers that need no engine fixture: listing the values of an enum and parsing
 * version strings. The sample enum has a negative value and an alias and gives its entries out of
 * order, so the listing has to sort them itself.
 */
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "framework/utilities/BaseExtension.h"
#include "platform/core/Exceptions.h"

namespace basetest {

enum class Sample : int { Minus = -1, Zero = 0, One = 1, Two = 2, Alias = 2 };
// Argument-dependent lookup finds this through the enum type, so it belongs in the enum's
// namespace. The value passed in is not used.
inline std::span<const engine::EnumEntry<Sample>> EnumNames(Sample) {
    // Static, because the returned span points into this array and owns nothing.
    static constexpr engine::EnumEntry<Sample> names[] = {{Sample::Two, "Two"},
                                                          {Sample::Minus, "Minus"},
                                                          {Sample::Zero, "Zero"},
                                                          {Sample::Alias, "Alias"},
                                                          {Sample::One, "One"}};
    return names;
}

}  // namespace basetest

namespace {

using basetest::Sample;

TEST(BaseExtensionTest, EnumValuesInUnsignedOrderWithAliases) {
    // -1 read as unsigned is the largest value.
    EXPECT_EQ(BaseExtension::GetEnumValues<Sample>(),
              (std::vector<Sample>{Sample::Zero, Sample::One, Sample::Two, Sample::Alias, Sample::Minus}));
}

TEST(BaseExtensionTest, VersionsOfTwoToFourParts) {
    // A part that is not given is stored as -1, which keeps "1.2" distinct from "1.2.0".
    EXPECT_EQ(BaseExtension::ToVersion("1.2"), (BaseExtension::Version{1, 2, -1, -1}));
    EXPECT_EQ(BaseExtension::ToVersion("1.2.3"), (BaseExtension::Version{1, 2, 3, -1}));
    EXPECT_EQ(BaseExtension::ToVersion("10.0.30.4"), (BaseExtension::Version{10, 0, 30, 4}));
    // Parts are held as numbers, so the zero in 02 is lost, and the absent fourth part is not
    // printed.
    EXPECT_EQ(BaseExtension::ToVersion("1.02.3").ToString(), "1.2.3");
    // Parts compare as numbers; as plain text, "1.10" would sort before "1.9".
    EXPECT_LT(BaseExtension::ToVersion("1.9"), BaseExtension::ToVersion("1.10"));
    // 2147483648 is one more than a 32-bit signed integer holds. Spaces, signs, letters, empty
    // parts and a wrong number of parts are refused as well.
    for (const char* bad : {"", "1", "1.2.3.4.5", "1..2", "1.-2", "a.b", "1.2 ", " 1.2", "1.2147483648", "1.2."}) {
        EXPECT_THROW(BaseExtension::ToVersion(bad), engine::FormatException) << '"' << bad << '"';
    }
}

}  // namespace
