/*
 * Loads settings, texts and templates by name from the fixture folder and checks both what comes
 * back and what is logged. Settings are filled through their Fields method, then cached, so
 * repeated loads give the same object and report a problem only once. A plain load of a missing
 * asset gives null, while LoadSettings falls back to an object with default values. The last tests
 * cover unloading, loading across a frame, loading without a type and checking a file through the
 * registry.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SettingsRegistry.h"
#include "support/EngineTest.h"

namespace datatest {

// The defaults differ from what the fixture files hold (minZoom 0.5 against 0.25, label "near"
// against "far"), so a test can tell a value that was read from one left alone.
struct TestSettings {
    float minZoom = 0.5f;
    float maxZoom = 1.0f;
    std::string label = "near";
    std::vector<int> steps;
    // Nested so that an error has a path of more than one step to report, as in 'inner.count'.
    struct Inner {
        int count = 2;
        template <class V>
        void Fields(V& v) {
            v("count", count);
        }
    } inner;
    // The strings are the keys expected in the file. A key not listed here is an error, as the
    // misspelt 'maxZom' shows.
    template <class V>
    void Fields(V& v) {
        v("minZoom", minZoom);
        v("maxZoom", maxZoom);
        v("label", label);
        v("steps", steps);
        v("inner", inner);
    }
};

// A settings type that is an engine object, so it can be unloaded.
struct ObjectSettings : engine::SettingsAsset {
    // Unlike the label in the file, so a fresh object that was never filled would be noticed.
    std::string label = "none";
    template <class V>
    void Fields(V& v) {
        v("label", label);
    }
};

// Lets SettingsRegistry find the type by its name. Loading by type does not need it:
// ObjectSettings is not registered and loads all the same.
ENGINE_REGISTER_SETTINGS(TestSettings);

class ResourcesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/resources/fixtures");
    }
    // The messages add up over a test, so a count that stays the same after another load means
    // nothing new was reported.
    std::vector<std::string> errors() const { return log->messages(engine::LogType::Error); }
};

TEST_F(ResourcesTest, PresentSettingsAssetIsReadAndCached) {
    TestSettings* s = engine::Resources::Load<TestSettings>("TestSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->minZoom, 0.25f);
    EXPECT_FLOAT_EQ(s->maxZoom, 1.0f);  // not in the file: the default
    EXPECT_EQ(s->label, "far");
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine::Resources::Load<TestSettings>("TestSettings"), s);
    // Without a name, LoadSettings uses the type's own name and shares the cache with Load.
    EXPECT_EQ(&engine::Resources::LoadSettings<TestSettings>(), s);
    // A field the file leaves out is no problem and is not logged.
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(ResourcesTest, SettingsByPathInASubfolder) {
    TestSettings* s = engine::Resources::Load<TestSettings>("Nested/PathSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->label, "by path");
}

TEST_F(ResourcesTest, MissingSettingsAssetGivesDefaultsWithOneWarning) {
    // A plain load of a missing asset is a silent null; the warning comes from LoadSettings alone.
    EXPECT_EQ(engine::Resources::Load<TestSettings>("Absent"), nullptr);
    EXPECT_TRUE(log->entries().empty());

    TestSettings& s = engine::Resources::LoadSettings<TestSettings>("Absent");
    EXPECT_FLOAT_EQ(s.minZoom, 0.5f);
    EXPECT_EQ(s.label, "near");
    // The default object is kept under that name, so the second call returns the same address and
    // adds no second warning.
    EXPECT_EQ(&engine::Resources::LoadSettings<TestSettings>("Absent"), &s);
    EXPECT_EQ(
        log->messages(engine::LogType::Warning),
        std::vector<std::string>{"No settings asset 'Absent' found (resources/Absent.json), using default values"});
}

TEST_F(ResourcesTest, BadFieldsAreErrorsAndTheAssetKeepsItsDefaults) {
    // A file with bad fields still gives an object, not null, but none of its values are taken
    // over.
    TestSettings* s = engine::Resources::Load<TestSettings>("TypoSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->minZoom, 0.5f);  // the good field is not half-applied either
    EXPECT_EQ(s->inner.count, 2);
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "Data error in 'resources/TypoSettings.json' at 'inner.count': expected a whole "
                            "number, found a text",
                            "Data error in 'resources/TypoSettings.json' at '(top)': unknown field 'maxZom'"}));
    // Served from the cache, so the file is not checked a second time.
    engine::Resources::Load<TestSettings>("TypoSettings");
    EXPECT_EQ(errors().size(), 2u);  // reported once
}

TEST_F(ResourcesTest, UnreadableJsonKeepsDefaults) {
    TestSettings* s = engine::Resources::Load<TestSettings>("Broken");
    // A file that is there but cannot be parsed gives an object with defaults, whereas a missing
    // file gives null.
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->minZoom, 0.5f);
    ASSERT_EQ(errors().size(), 1u);
    // Only the start of the message is compared, since the rest is the parser's own wording.
    EXPECT_NE(errors()[0].find("Data error in 'resources/Broken.json': not valid JSON"), std::string::npos);
}

TEST_F(ResourcesTest, AssetOfAnotherTypeCountsAsMissing) {
    EXPECT_EQ(engine::Resources::Load<TestSettings>("OtherTypeSettings"), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"Data error in 'resources/OtherTypeSettings.json' at '$type': "
                                                 "the asset is a 'SomethingElse', not a 'TestSettings'"});
    // The wrong type was reported by the first load; LoadSettings falls back to defaults without a
    // second error.
    EXPECT_FLOAT_EQ(engine::Resources::LoadSettings<TestSettings>("OtherTypeSettings").minZoom, 0.5f);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ResourcesTest, TextAssetsByNameWithOrWithoutExtension) {
    engine::TextAsset* notes = engine::Resources::Load<engine::TextAsset>("notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "line one\nline two\n");
    // The text is kept byte for byte, line ends included.
    EXPECT_EQ(notes->bytes().size(), notes->text().size());
    EXPECT_EQ(notes->name(), "notes");
    engine::TextAsset* info = engine::Resources::Load<engine::TextAsset>("build_info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), "{\"BuildNumber\": \"42\"}\n");
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("notes.txt")->text(), notes->text());
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("jenkins"), nullptr);
}

TEST_F(ResourcesTest, UnloadMakesRefsNullAndTheNextLoadReadsAgain) {
    auto* s = engine::Resources::Load<ObjectSettings>("Nested/PathSettings");
    ASSERT_NE(s, nullptr);
    // The name is the last part of the path, without its folder.
    EXPECT_EQ(s->name(), "PathSettings");
    engine::Ref<ObjectSettings> held(s);
    engine::Ref<engine::TextAsset> text(engine::Resources::Load<engine::TextAsset>("notes"));
    // The reference does not keep the asset alive: it turns null, and the plain pointer must not
    // be used from here on.
    engine::Resources::UnloadAsset(s);
    EXPECT_FALSE(held);
    EXPECT_TRUE(text);
    // Being held by a Ref does not count as use, so the notes are dropped as well.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_FALSE(text);
    auto* again = engine::Resources::Load<ObjectSettings>("Nested/PathSettings");
    ASSERT_NE(again, nullptr);
    // The default label is "none", so this value shows that the file was read again.
    EXPECT_EQ(again->label, "by path");
}

TEST_F(ResourcesTest, AsyncLoadCompletesInTheNextFrame) {
    auto request = engine::Resources::LoadAsync<engine::TextAsset>("notes");
    auto missing = engine::Resources::LoadAsync("nothing/here");
    // Nothing is handed out before a frame has run, even for a small file.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    engine->RunFrame();
    EXPECT_TRUE(request->isDone());
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(request->asset(), engine::Resources::Load<engine::TextAsset>("notes"));
    // A missing asset still completes its request, with a null result, so code waiting on it does
    // not hang.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourcesTest, UntypedLoadFindsTemplatesThenTexts) {
    EXPECT_NE(dynamic_cast<engine::Template*>(engine::Resources::Load("Coin")), nullptr);
    EXPECT_NE(dynamic_cast<engine::TextAsset*>(engine::Resources::Load("notes")), nullptr);
    // The settings file exists, but a load without a type does not look for settings.
    EXPECT_EQ(engine::Resources::Load("TestSettings"), nullptr);
}

TEST_F(ResourcesTest, RegisteredSettingsTypeChecksAFileByName) {
    const auto* entry = engine::SettingsRegistry::Find("TestSettings");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->check("TestSettings"));
    EXPECT_TRUE(errors().empty());
    // The check returns false and logs the same two errors as a load of this file.
    EXPECT_FALSE(entry->check("TypoSettings"));
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(engine::SettingsRegistry::Find("Unregistered"), nullptr);
}

}  // namespace datatest
