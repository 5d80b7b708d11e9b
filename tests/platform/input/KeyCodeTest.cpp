/*
 * Checks the table of key names and codes, then the way keys come in from JSON and are matched
 * against input. The two structs list their fields for the reader, which turns a key's name into
 * its KeyCode or records an error and leaves the field as it was.
 */
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/serialization/JsonReader.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A hot key as data gives it: a key by name and what it does.
struct HotKey {
    // This default is what remains when the data names a key that does not exist.
    KeyCode hotkey = KeyCode::None;
    std::string action;

    // The reader passes itself in as v and is called once per field; the string is the key looked
    // up in the JSON.
    template <class V>
    void Fields(V& v) {
        v("hotkey", hotkey);
        v("action", action);
    }
};

struct HotKeys {
    std::vector<HotKey> keys;

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
    }
};

class KeyCodeTest : public testsupport::EngineTest {};

TEST_F(KeyCodeTest, EveryKeyHasOneNameAndOneCode) {
    std::set<std::string_view> names;
    std::set<int> codes;
    for (const auto& e : EnumNameTable<KeyCode>()) {
        // insert reports false in second when the entry is already there, so a repeated name or
        // code fails and is printed.
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_TRUE(codes.insert(static_cast<int>(e.value)).second) << e.name;
        EXPECT_EQ(EnumFromString<KeyCode>(e.name), e.value);
    }
    struct Case {
        KeyCode key;
        int code;
        const char* name;
    };
    // Pins codes from different parts of the table, so that an entry added in the middle cannot
    // silently shift those after it.
    const Case cases[] = {{KeyCode::Escape, 27, "Escape"},    {KeyCode::Return, 13, "Return"},
                          {KeyCode::Alpha7, 55, "Alpha7"},    {KeyCode::Q, 113, "Q"},
                          {KeyCode::Keypad5, 261, "Keypad5"}, {KeyCode::UpArrow, 273, "UpArrow"},
                          {KeyCode::F15, 296, "F15"},         {KeyCode::LeftShift, 304, "LeftShift"},
                          {KeyCode::Delete, 127, "Delete"},   {KeyCode::Menu, 319, "Menu"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.key), c.code) << c.name;
        EXPECT_STREQ(ToString(c.key), c.name);
    }
    // A value with no name in the table is written as its number.
    EXPECT_EQ(EnumToString(static_cast<KeyCode>(999)), "999");
}

TEST_F(KeyCodeTest, HotKeysFromDataAreSeenWhenScriptedKeysGoDown) {
    HotKeys read;
    ReadContext ctx("hotkeys.json");
    ReadFields(nlohmann::json::parse(R"({"keys": [{"hotkey": "Escape", "action": "close"},
                                                   {"hotkey": "F5", "action": "reload"}]})"),
               read, ctx);
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[0].hotkey, KeyCode::Escape);
    EXPECT_EQ(read.keys[1].hotkey, KeyCode::F5);

    // Collects the actions of the hot keys that go down in the current frame, in the order of the
    // data.
    auto fired = [&] {
        std::vector<std::string> out;
        for (const HotKey& k : read.keys) {
            if (Input::GetKeyDown(k.hotkey)) out.push_back(k.action);
        }
        return out;
    };
    Input::FeedKey(KeyCode::F5, true);
    engine->RunFrame();
    EXPECT_EQ(fired(), std::vector<std::string>{"reload"});
    EXPECT_TRUE(Input::GetKey(KeyCode::F5));
    engine->RunFrame();
    EXPECT_EQ(fired(), std::vector<std::string>{});  // held, not going down again
    // The limit of one change per frame holds for each key by itself, so the release of one and
    // the press of another arrive together.
    Input::FeedKey(KeyCode::F5, false);
    Input::FeedKey(KeyCode::Escape, true);
    engine->RunFrame();
    EXPECT_EQ(fired(), std::vector<std::string>{"close"});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F5));
    EXPECT_FALSE(Input::GetKey(KeyCode::F5));
}

TEST_F(KeyCodeTest, AKeyNameThatDoesNotExistIsADataError) {
    HotKey read;
    ReadContext ctx("hotkeys.json");
    ReadFields(nlohmann::json::parse(R"({"hotkey": "Esc"})"), read, ctx);
    // The error goes to the context and reading goes on, so the caller has to check the context
    // before using the result.
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("'Esc' is not a member of KeyCode"), std::string::npos) << ctx.errors()[0];
    EXPECT_EQ(read.hotkey, KeyCode::None);
    // 27 is the code of Escape, so a reader that accepted numbers would set the key here.
    ReadFields(nlohmann::json::parse(R"({"hotkey": 27})"), read, ctx);
    EXPECT_EQ(read.hotkey, KeyCode::None);  // keys are named, not numbered, in data
}

}  // namespace
