/*
 * Writes typed values through CustomPrefs and checks both the raw text or number kept in
 * PlayerPrefs and the value read back. The main suite runs over memory and over the file store,
 * where Reload saves and loads between writing and checking. Separate cases cover which calls
 * reach the disk by themselves, and number text under another locale. The preferences are shared
 * static state, so cases that reuse a key clear it first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/Exceptions.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::PlayerPrefs;

namespace {

// Seal is 3 although it is second in the name table, so reading a stored number as a position
// instead of a value would fail.
enum class Character : int { Penguin = 0, Seal = 3 };
inline std::span<const engine::EnumEntry<Character>> EnumNames(Character) {
    // The table is static because the returned span only points at it and must outlive the call.
    static constexpr engine::EnumEntry<Character> names[] = {{Character::Penguin, "Penguin"},
                                                             {Character::Seal, "Seal"}};
    return names;
}

// The one-argument constructor is implicit, which lets the list case below write an element as
// {Character::Seal}. The defaulted equality compares distance as a float, so two objects holding
// NaN are never equal.
struct DeadCharacter {
    Character type = Character::Penguin;
    float distance = 0;
    std::optional<std::string> note;
    bool operator==(const DeadCharacter&) const = default;
    DeadCharacter() = default;
    DeadCharacter(Character t, float d = 0, std::optional<std::string> n = {})
        : type(t), distance(d), note(std::move(n)) {}
    template <class V>
    void Fields(V& v) {
        // The visitor gets each member with its stored name. This order does not decide the order
        // of the text: the JSON expected below has distance, note, type.
        v("type", type);
        v("distance", distance);
        v("note", note);
    }
};

// Runs every case twice: over in-memory preferences, and over the file
// store read back from disk after the write.
class CustomPrefsTest : public testsupport::EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The parameter is true for the file store, hence the negation.
        PlayerPrefs::SetInMemory(!onDisk());
    }
    bool onDisk() const { return GetParam(); }
    // What the next launch sees.
    void Reload() {
        // Load replaces the values in memory with those on disk, so Save has to come first or
        // unflushed writes would be lost. In memory there is no disk copy to read back.
        if (!onDisk()) return;
        CustomPrefs::Save();
        PlayerPrefs::Load();
    }
};

TEST_P(CustomPrefsTest, StoredForms) {
    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<void()> check;
    };
    const DateTime utc(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    // The bool cases read with a default of -1, which is neither stored form, so a key that was
    // not written cannot pass as false.
    const std::vector<Case> cases = {
        {"bool true is 1", [] { CustomPrefs::SetBool("k", true); }, [] { EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 1); }},
        {"bool false is 0", [] { CustomPrefs::SetBool("k", false); },
         [] { EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 0); }},
        {"double in G17", [] { CustomPrefs::SetDouble("k", 0.1); },
         [] {
             // Seventeen significant digits are enough to bring any finite double back exactly,
             // which is why 0.1 shows its trailing 1.
             EXPECT_EQ(PlayerPrefs::GetString("k"), "0.10000000000000001");
             EXPECT_EQ(CustomPrefs::GetDouble("k"), 0.1);
         }},
        {"double extremes", [] { CustomPrefs::SetDouble("k", -1.7976931348623157e308); },
         [] { EXPECT_EQ(CustomPrefs::GetDouble("k"), -1.7976931348623157e308); }},
        {"UTC date-time as its binary form", [utc] { CustomPrefs::SetDateTime("k", utc); },
         [utc] {
             // The binary form keeps the kind in the top two bits of a 64-bit number. UTC adds
             // 2^62, so the ticks 639040752000000000 become 5250726770427387904. An unspecified
             // kind adds nothing: in the next case one day is plainly 86400 s times 10,000,000
             // ticks.
             EXPECT_EQ(PlayerPrefs::GetString("k"), "5250726770427387904");
             DateTime back = CustomPrefs::GetDateTime("k");
             EXPECT_EQ(back.Ticks(), utc.Ticks());
             EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
         }},
        {"unspecified date-time is its ticks", [] { CustomPrefs::SetDateTime("k", DateTime(1, 1, 2)); },
         [] { EXPECT_EQ(PlayerPrefs::GetString("k"), "864000000000"); }},
        {"object as JSON",
         [] {
             CustomPrefs::SetObjectValue("k", DeadCharacter{Character::Seal, 12.5f, "x"});
         },
         [] {
             // The enum is written by name, not as 3, and the keys come out in alphabetical order.
             EXPECT_EQ(PlayerPrefs::GetString("k"), R"({"distance":12.5,"note":"x","type":"Seal"})");
             EXPECT_EQ(CustomPrefs::GetObjectValue<DeadCharacter>("k"), (DeadCharacter{Character::Seal, 12.5f, "x"}));
         }},
        {"list of objects",
         [] {
             CustomPrefs::SetObjectValue("k", std::vector<DeadCharacter>{{}, {Character::Seal}});
         },
         [] {
             // The first element is all defaults, so its empty note has to survive the round trip
             // as empty too.
             EXPECT_EQ(CustomPrefs::GetObjectValue<std::vector<DeadCharacter>>("k"),
                       (std::vector<DeadCharacter>{{}, {Character::Seal}}));
         }},
        {"null object is the empty text", [] { CustomPrefs::SetObjectValue("k", std::optional<DeadCharacter>()); },
         [] {
             // The key exists but holds empty text. The "missing" default tells that apart from an
             // absent key, and reading it as an object yields the caller's fallback.
             EXPECT_TRUE(PlayerPrefs::HasKey("k"));
             EXPECT_EQ(PlayerPrefs::GetString("k", "missing"), "");
             auto fallback = DeadCharacter{Character::Seal};
             EXPECT_EQ(CustomPrefs::GetObjectValue("k", fallback), fallback);
         }},
        {"text unchanged", [] { CustomPrefs::SetString("k", " caf\xC3\xA9 "); },
         [] { EXPECT_EQ(CustomPrefs::GetString("k"), " caf\xC3\xA9 "); }},
        {"int and float",
         [] {
             CustomPrefs::SetInt("i", -5);
             CustomPrefs::SetFloat("f", 0.1f);
         },
         [] {
             EXPECT_EQ(CustomPrefs::GetInt("i"), -5);
             EXPECT_EQ(CustomPrefs::GetFloat("f"), 0.1f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the key "k", so a value left by the previous one could otherwise satisfy
        // the next check.
        CustomPrefs::DeleteAll();
        c.write();
        Reload();
        c.check();
    }
}

TEST_P(CustomPrefsTest, LocalTimeIsStoredAsUtcAndReadBackAsLocal) {
    const char* old = std::getenv("TZ");
    // The text is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TZ", "UTC+5", 1);  // five hours west of UTC
    ::tzset();
    DateTime local(2026, 7, 1, 8, 30, 0, DateTimeKind::Local);
    CustomPrefs::SetDateTime("k", local);
    Reload();
    // The local kind sets the top bit, which makes the signed number negative, so the sign alone
    // shows that the kind was stored.
    EXPECT_EQ(PlayerPrefs::GetString("k").front(), '-');
    DateTime back = CustomPrefs::GetDateTime("k");
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back, local);
    // 08:30 at five hours west of UTC is 13:30 UTC.
    EXPECT_EQ(back.ToUniversalTime(), DateTime(2026, 7, 1, 13, 30, 0, DateTimeKind::Utc));
    // An unset variable is not the same as an empty one, so the two cases are restored
    // differently. The tzset after them makes the C library pick the old zone up again.
    if (saved)
        ::setenv("TZ", saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_P(CustomPrefsTest, ReadersAndTheirDefaults) {
    CustomPrefs::SetInt("two", 2);
    CustomPrefs::SetString("letters", "abc");
    CustomPrefs::SetString("spaced", " 1.5e3 ");
    Reload();
    // A stored 2 is not true: the reader does not treat every non-zero number as set.
    EXPECT_FALSE(CustomPrefs::GetBool("two"));
    EXPECT_TRUE(CustomPrefs::GetBool("missing", true));
    EXPECT_FALSE(CustomPrefs::GetBool("missing"));
    EXPECT_EQ(CustomPrefs::GetInt("missing"), 0);
    EXPECT_EQ(CustomPrefs::GetInt("missing", 9), 9);
    EXPECT_EQ(CustomPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(CustomPrefs::GetString("missing"), "");
    EXPECT_EQ(CustomPrefs::GetString("missing", "d"), "d");
    EXPECT_EQ(CustomPrefs::GetDouble("missing"), 0.0);
    // Text that is no number gives the default here, whereas the date-time reader below throws on
    // the same text.
    EXPECT_EQ(CustomPrefs::GetDouble("letters", 4.5), 4.5);
    // Surrounding spaces and an exponent are accepted: " 1.5e3 " is 1.5 times 1000.
    EXPECT_EQ(CustomPrefs::GetDouble("spaced"), 1500.0);
    EXPECT_EQ(CustomPrefs::GetDateTime("missing"), DateTime::MinValue);
    EXPECT_THROW(CustomPrefs::GetDateTime("letters"), engine::FormatException);
    CustomPrefs::SetString("outside", "3155378976000000000");  // one tick past the last day
    // This text does parse as a number, so the failure is one of range and has a different
    // exception type from "letters".
    EXPECT_THROW(CustomPrefs::GetDateTime("outside"), engine::ArgumentException);
}

TEST_P(CustomPrefsTest, ObjectsTheGeneralLibraryRejectsAreReadBySmallJson) {
    // Bare number keys and enums as numbers are the small reader's own forms.
    CustomPrefs::SetString("bare", R"({1:"one",2:"two"})");
    CustomPrefs::SetString("numbers", R"({"type":3,"distance":1e5})");
    CustomPrefs::SetString("cut", "[1,2");
    Reload();
    EXPECT_EQ((CustomPrefs::GetObjectValue<std::map<int, std::string>>("bare")),
              (std::map<int, std::string>{{1, "one"}, {2, "two"}}));
    // The 3 is matched to the enumerator's value, giving Seal, and 1e5 reads as 100000. The absent
    // note stays empty.
    EXPECT_EQ(CustomPrefs::GetObjectValue<DeadCharacter>("numbers"), (DeadCharacter{Character::Seal, 100000.0f}));
    // The small reader's error reaches the caller.
    EXPECT_THROW(CustomPrefs::GetObjectValue<std::vector<int>>("cut"), PebbleJSON::JSONException);
    // So does its refusal of nesting too deep to read safely.
    CustomPrefs::SetString("deep", std::string(60000, '['));
    EXPECT_THROW(CustomPrefs::GetObjectValue<std::vector<int>>("deep"), PebbleJSON::JSONException);
}

TEST_P(CustomPrefsTest, NonFiniteFloatsInObjectsReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        CustomPrefs::SetObjectValue("k", DeadCharacter(Character::Seal, value));
        CustomPrefs::SetObjectValue("list", std::vector<float>{1, value});
        Reload();
        const auto back = CustomPrefs::GetObjectValue<DeadCharacter>("k");
        // The type is checked as well, to show that an unusual number does not spoil the fields
        // beside it.
        EXPECT_EQ(back.type, Character::Seal);
        const auto list = CustomPrefs::GetObjectValue<std::vector<float>>("list");
        // A fatal check, because list[1] is read below and must exist.
        ASSERT_EQ(list.size(), 2u);
        // NaN compares unequal even to itself, so equality cannot be used for it.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(back.distance));
            EXPECT_TRUE(std::isnan(list[1]));
        } else {
            EXPECT_EQ(back.distance, value);
            EXPECT_EQ(list[1], value);
        }
    }
}

TEST_P(CustomPrefsTest, NullStoredAsJsonReadsAsEmptyOptional) {
    CustomPrefs::SetString("k", "null");
    Reload();
    // The default passed in holds a value, so an empty result can only come from the stored null.
    // Empty text, in contrast, falls back to the default.
    EXPECT_FALSE(CustomPrefs::GetObjectValue<std::optional<DeadCharacter>>("k", DeadCharacter{}).has_value());
}

TEST_P(CustomPrefsTest, HasKeyAndDeleteKey) {
    CustomPrefs::SetDouble("k", 1.0);
    EXPECT_TRUE(CustomPrefs::HasKey("k"));  // before any flush
    CustomPrefs::DeleteKey("k");
    EXPECT_FALSE(CustomPrefs::HasKey("k"));
    PlayerPrefs::Load();  // DeleteKey already flushed
    EXPECT_FALSE(CustomPrefs::HasKey("k"));
}

// The parameter also names the runs, so a failure report shows which store it came from.
INSTANTIATE_TEST_SUITE_P(Store, CustomPrefsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

// Flushing is about the file, so these run over the file store only.
class CustomPrefsFlushTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::SetInMemory(false);
    }
};

TEST_F(CustomPrefsFlushTest, SettersFlushOnlyWhenAsked) {
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const std::vector<Case> cases = {
        {"int", [](bool now) { CustomPrefs::SetInt("k", 1, now); }},
        {"bool", [](bool now) { CustomPrefs::SetBool("k", true, now); }},
        {"float", [](bool now) { CustomPrefs::SetFloat("k", 1, now); }},
        {"double", [](bool now) { CustomPrefs::SetDouble("k", 1, now); }},
        {"date-time", [](bool now) { CustomPrefs::SetDateTime("k", DateTime::UnixEpoch, now); }},
        {"text", [](bool now) { CustomPrefs::SetString("k", "v", now); }},
        {"object", [](bool now) { CustomPrefs::SetObjectValue("k", DeadCharacter{}, now); }},
    };
    for (const auto& c : cases) {
        // Load drops whatever was not written to disk, so the key survives exactly when the flag
        // was true. DeleteAll flushes too, so the file holds no "k" from the round before.
        for (bool now : {false, true}) {
            CustomPrefs::DeleteAll();
            c.set(now);
            PlayerPrefs::Load();
            EXPECT_EQ(CustomPrefs::HasKey("k"), now) << c.what << (now ? " with" : " without") << " the flag";
        }
    }
}

TEST_F(CustomPrefsFlushTest, DeleteAllFlushes) {
    // "a" is put on disk and "b" stays in memory. Without the flushed "a" the file would have
    // nothing to delete, and the count of 0 would prove little.
    CustomPrefs::SetInt("a", 1, true);
    CustomPrefs::SetInt("b", 2);
    CustomPrefs::DeleteAll();
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::Count(), 0);
}

// Doubles are written and read with "." whatever the process's locale.
TEST(CustomPrefsLocale, DoubleReadsBackTheSameUnderAnotherLocale) {
    // There is no fixture here, so the shared state is reset by hand.
    testsupport::ResetWorld();
    // A null locale only queries the current one. The name is copied because a later setlocale
    // call may overwrite the returned buffer.
    std::string before = std::setlocale(LC_NUMERIC, nullptr);
    CustomPrefs::SetDouble("k", 0.1);
    // A failed setlocale returns null and leaves the locale as it was, so skipping needs no
    // restore. When it succeeds, "k" was written with a point and is read where the separator is a
    // comma; "k2" is written there as well.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed on this machine";
    }
    double back = CustomPrefs::GetDouble("k");
    CustomPrefs::SetDouble("k2", 2.5);
    std::string stored = PlayerPrefs::GetString("k2");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(back, 0.1);
    EXPECT_EQ(stored, "2.5");
}

}  // namespace
