/*
 * Checks how dotted version texts are parsed, ordered, hashed and cloned, mainly by running tables
 * of inputs against expected results. A parsed version holds two views of itself, the integers
 * from Numbers() and the written text from ToString(), and both count: parts with equal numbers
 * but different text are neither equal nor tied. A version built from integers gets plain text,
 * which is why it can match a parsed one. The later tests pin the cases outside the tables: null
 * pointers, std::any wrappers and objects of another type.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "host/ExtendedVersion.h"
#include "platform/core/Exceptions.h"

using Modules::Trellis::ExtendedVersion;

namespace {

struct CompareRow {
    const char* a;
    const char* b;
    int order;
    bool equal;
};

TEST(ExtendedVersionTest, ComparesPartByPartByNumberThenByText) {
    // Numbers decide first: 1.2 is below 1.10 because 2 < 10. When they tie, the characters of the
    // part decide: in 1.01 against 1.1 both parts are 1, and "01" sorts before "1". By the same
    // rule "+1" and " 7" sort before "1" and "7", and "0" sorts after "-0". If one version runs
    // out of parts it is the smaller, so 1.0 is below 1.0.0.
    const CompareRow rows[] = {
        {"1.2", "1.10", -1, false}, {"1.0", "1.0.0", -1, false}, {"1.2", "1.2.0", -1, false},
        {"1.01", "1.1", -1, false}, {"1.+1", "1.1", -1, false},  {"2", "1.9.9", 1, false},
        {"01.5", "1.5", -1, false}, {" 7", "7", -1, false},      {"1.2.3", "1.2.3", 0, true},
        {"10.0", "9.99", 1, false}, {"1. 2", "1.2 ", -1, false}, {"1.2", "1.02", 1, false},
        {"0.0", "-0.0", 1, false},  {"3", "3", 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        ExtendedVersion a(row.a), b(row.b);
        EXPECT_EQ(a.CompareTo(b), row.order);
        // The swapped call must give the exact negated value, so CompareTo has to return -1, 0 or
        // 1 and not a difference such as 2 - 10.
        EXPECT_EQ(b.CompareTo(a), -row.order);
        EXPECT_EQ(a.Equals(&b), row.equal);
        EXPECT_EQ(a == b, row.equal);
        EXPECT_EQ(a < b, row.order < 0);
        EXPECT_EQ(a >= b, row.order >= 0);
    }
}

TEST(ExtendedVersionTest, KeepsEachPartsTextAsWritten) {
    struct Row {
        const char* text;
        std::vector<std::int32_t> numbers;
    };
    // Blanks and a sign are accepted around a number and survive in the text. "-0" passes because
    // its value is not negative, and 2147483647 is the largest value a 32-bit part can hold.
    const Row rows[] = {
        {" 1.02", {1, 2}}, {"+3.-0", {3, 0}}, {"\t4 .5\n", {4, 5}}, {"2147483647", {2147483647}}, {"0", {0}},
    };
    for (const auto& row : rows) {
        ExtendedVersion v(row.text);
        EXPECT_EQ(v.Numbers(), row.numbers) << row.text;
        EXPECT_EQ(v.ToString(), row.text);
    }
}

TEST(ExtendedVersionTest, RejectsWhatDoesNotParseWithItsTexts) {
    struct Row {
        const char* text;
        const char* message;
        bool outOfRange;
    };
    // Each message quotes the failing part, so an empty part leaves nothing before the "!". Parts
    // are checked from the left: in "1.-3.x" the -3 is reported and the x never is.
    const Row rows[] = {
        {"", "Empty version string is not allowed!", false},
        {" \t ", "Empty version string is not allowed!", false},
        {"1..2", "Can't parse version !", false},
        {"1.2.", "Can't parse version !", false},
        {"1.x", "Can't parse version x!", false},
        {"1.2147483648", "Can't parse version 2147483648!", false},
        {"1.+-2", "Can't parse version +-2!", false},
        {"1.1 1", "Can't parse version 1 1!", false},
        {"1.-3.x", "Negative version numbers like -3 are not allowed! (Parameter 'subversion')", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            ExtendedVersion v(row.text);
            // ADD_FAILURE does not leave the function, so the remaining rows still run.
            ADD_FAILURE() << "parsed";
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_TRUE(row.outOfRange);
            EXPECT_STREQ(e.what(), row.message);
        } catch (const engine::ArgumentException& e) {
            EXPECT_FALSE(row.outOfRange);
            EXPECT_STREQ(e.what(), row.message);
        }
    }
    // The integer constructor has its own checks: an empty list is refused, and a negative entry
    // is reported under 'versionNumbers' instead of 'subversion'.
    EXPECT_THROW(ExtendedVersion(std::vector<std::int32_t>{}), engine::ArgumentException);
    try {
        ExtendedVersion v(std::vector<std::int32_t>{1, -4});
        FAIL();
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Negative version numbers like -4 are not allowed! (Parameter 'versionNumbers')");
    }
}

TEST(ExtendedVersionTest, NumbersTextsCloneAndHash) {
    ExtendedVersion fromText("1.2.3");
    ExtendedVersion fromNumbers(std::vector<std::int32_t>{1, 2, 3});
    EXPECT_EQ(fromText.CompareTo(fromNumbers), 0);
    EXPECT_TRUE(fromText == fromNumbers);
    EXPECT_EQ(fromNumbers.ToString(), "1.2.3");
    EXPECT_EQ(fromText.GetHashCode(), fromNumbers.GetHashCode());

    ExtendedVersion padded("1.02");
    ExtendedVersion clone = padded.Clone();
    // Clone rebuilds the text from the numbers, so "02" becomes "2" and the clone no longer equals
    // its source.
    EXPECT_EQ(clone.ToString(), "1.2");
    EXPECT_FALSE(clone == padded);
    // Equal addresses mean that the clone shares the number list instead of copying it.
    EXPECT_EQ(&clone.Numbers(), &padded.Numbers());

    // The hash has to follow the text as equality does; "01.5" and "1.5" have the same numbers.
    EXPECT_NE(ExtendedVersion("01.5").GetHashCode(), ExtendedVersion("1.5").GetHashCode());
    EXPECT_FALSE(ExtendedVersion("01.5") == ExtendedVersion("1.5"));
}

TEST(ExtendedVersionTest, AbsentVersionsAndOtherObjects) {
    ExtendedVersion v("1.0");
    EXPECT_EQ(v.CompareTo(static_cast<const ExtendedVersion*>(nullptr)), 1);
    // An empty any, a null pointer and an empty shared_ptr all count as absent, and an absent
    // version sorts before a present one.
    EXPECT_EQ(v.CompareTo(std::any()), 1);
    EXPECT_EQ(v.CompareTo(std::any(static_cast<const ExtendedVersion*>(nullptr))), 1);
    EXPECT_EQ(v.CompareTo(std::any(std::shared_ptr<ExtendedVersion>())), 1);
    EXPECT_EQ(v.CompareTo(std::any(std::make_shared<ExtendedVersion>("1.1"))), -1);
    // Equals answers false for a foreign type, where CompareTo throws.
    EXPECT_FALSE(v.Equals(std::any(std::string("1.0"))));
    try {
        v.CompareTo(std::any(std::string("1.0")));
        FAIL();
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Argument must be Modules.Trellis.ExtendedVersion instance!");
    }

    EXPECT_TRUE(ExtendedVersion::Equal(nullptr, nullptr));
    EXPECT_FALSE(ExtendedVersion::Equal(nullptr, &v));
    EXPECT_FALSE(ExtendedVersion::Equal(&v, nullptr));
    // Less requires its left operand and Greater its right, as if Greater(a, b) were Less(b, a). A
    // null on the other side just counts as the smaller version.
    EXPECT_FALSE(ExtendedVersion::Less(&v, nullptr));
    EXPECT_FALSE(ExtendedVersion::Greater(nullptr, &v));  // only the right operand must be present
    EXPECT_THROW(ExtendedVersion::Less(nullptr, &v), engine::ArgumentNullException);
    EXPECT_THROW(ExtendedVersion::LessOrEqual(nullptr, &v), engine::ArgumentNullException);
    EXPECT_THROW(ExtendedVersion::Greater(&v, nullptr), engine::ArgumentNullException);
    EXPECT_THROW(ExtendedVersion::GreaterOrEqual(&v, nullptr), engine::ArgumentNullException);
}

}  // namespace
