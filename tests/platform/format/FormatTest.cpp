/*
 * Exercises turning numbers and other values into text and reading them back, composite patterns
 * with numbered placeholders, and the check for plain file names. Most tests are tables looped
 * over, so a new case is usually one more row. The two directions fail differently: parsing
 * returns an empty optional for bad text, while a bad format or pattern throws FormatException.
 * The number tables check both ways where the text is meant to restore the exact value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/format/Format.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

using namespace engine;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The default text is the shortest one that reads back as the same double.
TEST(FormatTest, ShortestRoundTripDoubles) {
    struct Case {
        double value;
        const char* text;
    };
    // Small values turn to an exponent below 0.0001. Among large ones 1e15 takes an exponent, yet
    // the larger 9007199254740992 stays plain, as its sixteen significant digits fill every place.
    // Exponents have a sign and at least two digits.
    const Case cases[] = {
        {0.1, "0.1"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {9007199254740992.0, "9007199254740992"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value), c.text);
        // Asking for "R" must give the same text as asking for no format.
        EXPECT_EQ(ToString(c.value, "R"), c.text);
        auto back = Parse::Double(c.text);
        ASSERT_TRUE(back) << c.text;
        // NaN is unequal even to itself, so it needs a check of its own.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(*back));
        } else {
            EXPECT_EQ(*back, c.value) << c.text;
            // Equality treats 0.0 and -0.0 as the same, so the sign is compared separately to
            // catch a lost minus.
            EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.text;
        }
    }
}

TEST(FormatTest, ShortestRoundTripFloats) {
    struct Case {
        float value;
        const char* text;
    };
    // Digits are counted for a float, not a double: 0.1f gives "0.1", where the same value widened
    // to double would need 0.10000000149011612.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {1.17549435e-38f, "1.1754944E-38"},
        {-2.5f, "-2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value), c.text);
        auto back = Parse::Float(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.value) << c.text;
    }
}

TEST(FormatTest, G17Doubles) {
    struct Case {
        double value;
        const char* text;
    };
    // Up to 17 significant digits without trailing zeros, so 0.1 shows its stored error while 0.5
    // stays short. 1e16 has 17 places and is written out; 1e17 has 18 and takes an exponent.
    const Case cases[] = {
        {0.1, "0.10000000000000001"},
        {0.3, "0.29999999999999999"},
        {1.0 / 3.0, "0.33333333333333331"},
        {0.5, "0.5"},
        {123.456, "123.456"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {1e20, "1E+20"},
        {-0.0, "-0"},
        {2.5e-5, "2.5000000000000001E-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value, "G17"), c.text);
        // An empty optional compares unequal to any value, so a failed parse fails here too.
        EXPECT_EQ(Parse::Double(c.text), c.value) << c.text;
    }
}

TEST(FormatTest, StandardAndCustomNumberFormats) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // A negative value that rounds to zero loses its sign, as -0.001 with "F2" does. Hexadecimal
    // of a negative number depends on the type's width: -1 gives eight digits as an int and
    // sixteen as a 64-bit integer. A percent sign multiplies by 100 first, so 0.256 becomes 25.6
    // and then "26%".
    const Case cases[] = {
        {ToString(3.14159, "F2"), "3.14"},
        {ToString(3.14159, "f"), "3.14"},
        {ToString(-0.001, "F2"), "0.00"},
        {ToString(0.1, "F17"), "0.10000000000000001"},
        {ToString(1.0f / 3.0f, "f10"), "0.3333333433"},
        {ToString(1234567.891, "N2"), "1,234,567.89"},
        {ToString(-1234.6, "N0"), "-1,235"},
        {ToString(12345.678, "E3"), "1.235E+004"},
        {ToString(0.0, "e2"), "0.00e+000"},
        {ToString(12345.678, "G3"), "1.23E+04"},
        {ToString(5, "D2"), "05"},
        {ToString(-5, "D2"), "-05"},
        {ToString(123, "D2"), "123"},
        {ToString(255, "X2"), "FF"},
        {ToString(255, "x4"), "00ff"},
        {ToString(-1, "X"), "FFFFFFFF"},
        {ToString(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF"},
        {ToString(std::int64_t{INT64_MIN}), "-9223372036854775808"},
        {ToString(UINT64_MAX), "18446744073709551615"},
        {ToString(1234567, "N0"), "1,234,567"},
        {ToString(42, "F1"), "42.0"},
        {ToString(12345, "G3"), "1.23E+04"},
        {ToString(59.7, "0."), "60"},
        {ToString(59.7f, "0"), "60"},
        {ToString(7, "00"), "07"},
        {ToString(0.5, "0.00"), "0.50"},
        {ToString(1234.5, "#,##0.#"), "1,234.5"},
        {ToString(0.256, "0%"), "26%"},
        {ToString(-0.001, "0.00"), "0.00"},
        {ToString(-3.5, "0.0"), "-3.5"},
        {ToString(12, "'#'0"), "#12"},
        {ToString(0.1 + 0.2, "0.###############"), "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
    // "D" and "X" are for integers only and "R" for floating-point values only; "Q" is no format
    // at all.
    EXPECT_THROW(ToString(1.5, "D2"), FormatException);
    EXPECT_THROW(ToString(1.5, "X"), FormatException);
    EXPECT_THROW(ToString(5, "R"), FormatException);
    EXPECT_THROW(ToString(5, "Q"), FormatException);
    EXPECT_EQ(ToString(true), "True");
}

TEST(FormatTest, IntegerParsing) {
    EXPECT_EQ(Parse::Int32("42"), 42);
    // Blanks around the number are skipped; inside it, as in "1 2" below, they make it invalid.
    EXPECT_EQ(Parse::Int32(" -17 \t"), -17);
    EXPECT_EQ(Parse::Int32("+5"), 5);
    EXPECT_EQ(Parse::Int32("2147483647"), INT32_MAX);
    EXPECT_EQ(Parse::Int32("-2147483648"), INT32_MIN);
    EXPECT_EQ(Parse::Int64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Parse::UInt64("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(Parse::UInt16("65535"), 65535);
    // A minus sign is accepted for an unsigned type as long as the value is zero; "-1" is refused
    // below.
    EXPECT_EQ(Parse::UInt16("-0"), 0);
    EXPECT_EQ(Parse::Byte("255"), 255);
    // Includes the numbers one past either end of the range, which must fail and not wrap around.
    // Group commas are refused too, although Parse::Double takes them.
    const char* badInt32[] = {"", " ", "+", "--1", "2147483648", "-2147483649", "1.0", "0x10", "1 2", "12a", "1,000"};
    for (const char* text : badInt32) EXPECT_FALSE(Parse::Int32(text)) << text;
    EXPECT_FALSE(Parse::UInt16("65536"));
    EXPECT_FALSE(Parse::UInt16("-1"));
    EXPECT_FALSE(Parse::SByte("128"));
    EXPECT_FALSE(Parse::Int64("9223372036854775808"));
    EXPECT_FALSE(Parse::UInt64("18446744073709551616"));
}

TEST(FormatTest, FloatingParsing) {
    struct Good {
        const char* text;
        double value;
    };
    // Too large an exponent gives infinity and too small a one gives zero, neither being a
    // failure. A zero stays zero whatever its exponent, as in "0.000e99999999999".
    const Good good[] = {
        {"0.10000000000000001", 0.1},
        {" 1,234.5 ", 1234.5},
        {"1e5", 1e5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"1E-05", 1e-5},
        {"+3", 3.0},
        {"Infinity", kInf},
        {"-infinity", -kInf},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"0.000e99999999999", 0.0},
        {"1e-99999999999", 0.0},
        // The largest exponent that still reads as a 64-bit number.
        {"1E+09223372036854775807", kInf},
        {"1e-9223372036854775807", 0.0},
    };
    for (const auto& c : good) EXPECT_EQ(Parse::Double(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isnan(*Parse::Double("NaN")));
    const char* bad[] = {"", "abc", "1e", "1e+", ".", "-", ",5", "1.2.3", "0x1p3", "1 000", "1.5f", "e5"};
    for (const char* text : bad) EXPECT_FALSE(Parse::Double(text)) << text;
    // Floats are rounded once, from the text, not through a double.
    EXPECT_EQ(Parse::Float("0.1"), 0.1f);
    // Just above the midpoint between 1 and the next float. A double would drop the final digits
    // and leave an exact tie, which rounds to even and gives 1.
    EXPECT_EQ(Parse::Float("1.00000005960464477539062500001"), 1.00000012f);
    EXPECT_EQ(Parse::Float("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Parse::Bool(" true "), true);
    EXPECT_EQ(Parse::Bool("False"), false);
    EXPECT_FALSE(Parse::Bool("1"));
}

TEST(FormatTest, InvariantCaseMapping) {
    EXPECT_EQ(ToLowerInvariant("IsUaBuild 42"), "isuabuild 42");
    EXPECT_EQ(ToUpperInvariant("snake_case"), "SNAKE_CASE");
    EXPECT_EQ(ToLowerInvariant("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // non-ASCII untouched
}

enum class Fruit { Apple, Pear };
// Stands in the same namespace as Fruit, so argument-dependent lookup finds it when Format
// converts one. Below this point it also hides the engine's ToString from unqualified calls in
// this namespace, so tests calling that for numbers belong above.
std::string ToString(Fruit f) { return f == Fruit::Apple ? "Apple" : "Pear"; }

TEST(FormatTest, CompositeFormatting) {
    EXPECT_EQ(Format("{0} and {1}", 1, "two"), "1 and two");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 2, 3, 4), "02:03:04");
    EXPECT_EQ(Format("{0:0.} FPS", 59.7), "60 FPS");
    EXPECT_EQ(Format("{0:0} MB USED / {1:0} MB FREE", 12, 0), "12 MB USED / 0 MB FREE");
    // Doubled braces stand for literal ones: this reads as "{{", then "{0}", then "}}".
    EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
    // The number after the comma is a minimum width, padded on the left when positive and on the
    // right when negative.
    EXPECT_EQ(Format("{0,5}|{0,-5}|", 42), "   42|42   |");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', std::string("b")), "bab");
    EXPECT_EQ(Format("+ {0}% ", 50), "+ 50% ");
    EXPECT_EQ(Format("{0} {1} {2}", true, 0.1f, 0.1), "True 0.1 0.1");
    EXPECT_EQ(Format("{0}/{1}", Fruit::Pear, Fruit::Apple), "Pear/Apple");
    // The text after the colon goes to the argument as its own format. The Guid is read without
    // dashes and written with them.
    EXPECT_EQ(Format("{0:yyyy-MM-dd} {1} {2}", DateTime(2024, 1, 2), TimeSpan(1, 2, 3),
                     Guid::Parse("3f2a0c1e9b4d4e7a8c2100ff10abcdef")),
              "2024-01-02 01:02:03 3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef");
    EXPECT_EQ(Format("no arguments"), "no arguments");

    const char* bad[] = {"{1}", "{0", "}", "{a}", "{0:D2", "{-1}", "{0,}", "{0:{1}}", "{ 0}"};
    // Only one argument is passed, so "{1}" fails for its index while the others fail for their
    // syntax.
    for (const char* pattern : bad) EXPECT_THROW(Format(pattern, 1), FormatException) << pattern;
    try {
        Format("{2}", 1, 2);
        // Reached only if nothing was thrown. With two arguments the valid indexes are 0 and 1.
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                     "list.");
    }
}

}  // namespace

#include "platform/serialization/Files.h"

// A leading dot is refused, which covers ".", ".." and hidden files, but dots further in are fine.
// Both kinds of slash and control characters are refused on every platform.
TEST(FileNamesTest, OnlyOnePlainComponentPasses) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"hero", true},         {"Dejavu Sans-Bold_2", true}, {"a..b", true},  {"", false},    {".", false},
        {"..", false},          {".hidden", false},           {"../x", false}, {"a/b", false}, {"a\\b", false},
        {"/etc/passwd", false}, {"tab\tname", false}};
    for (const auto& c : cases) EXPECT_EQ(engine::IsPlainFileName(c.name), c.plain) << c.name;
    // The explicit length keeps the zero byte and the x after it. Passed as a C string, the name
    // would end at "nul" and the zero would go untested.
    EXPECT_FALSE(engine::IsPlainFileName(std::string_view("nul\0x", 5)));
}
