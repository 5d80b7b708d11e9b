/*
 * Checks how sprite collections are loaded from JSON, shared, looked up, and held by the sprites
 * that draw them. Load finds a collection by name and keeps the outcome, good or bad, while Parse
 * turns a given text into a collection and logs an error with the place of the fault. Sprites add
 * and drop holds on a collection as they change what they show, and the static initialize and
 * reset events tell when its platform data comes and goes. The last test compares the two ways of
 * reading a file by dumping both results to text.
 */
#include <filesystem>
#include <sstream>
#include <string>

#include "SourcePaths.h"
#include "platform/serialization/Files.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "support/EngineTest.h"
#include "support/TreeProbe.h"

using namespace engine;

namespace {

class SpriteCollectionTest : public testsupport::EngineTest {
protected:
    // The data path is set after the base set-up, so it is the one in force when the tests load
    // "ui" and "icons" by name.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/sprites/data");
    }
};

TEST_F(SpriteCollectionTest, ReadsDefinitionsAndAnswersTheNameTest) {
    auto ui = SpriteCollectionData::Load("ui");
    ASSERT_TRUE(ui);
    EXPECT_EQ(SpriteCollectionData::Load("ui"), ui);  // read once, shared
    EXPECT_EQ(ui->Count(), 3);
    EXPECT_TRUE(ui->HasSprite("icon"));
    // Names are matched with their case.
    EXPECT_FALSE(ui->HasSprite("Icon"));
    EXPECT_EQ(ui->GetSpriteIdByName("tile"), 2);
    // Ids are positions from 0 to Count() - 1, so with three sprites 3 is the first one past the
    // end; it gives null.
    EXPECT_EQ(ui->GetSprite(3), nullptr);
    const SpriteDefinition* icon = ui->GetSprite(1);
    // Pivot at the bottom centre of a 40 x 40 box; the picture sits 5, 10 in.
    EXPECT_EQ(icon->untrimmedBounds(), (Rect{-20, 0, 40, 40}));
    // The trimmed box is the untrimmed one moved by the offset: -20 + 5 = -15 and 0 + 10 = 10,
    // with the picture's own size of 30 x 20.
    EXPECT_EQ(icon->bounds(), (Rect{-15, 10, 30, 20}));
    EXPECT_EQ(ui->GetSprite(0)->borderTop, 8.0f);
    EXPECT_FALSE(ui->Transient());
    EXPECT_TRUE(SpriteCollectionData::Load("icons")->Transient());
}

TEST_F(SpriteCollectionTest, BadDataIsReportedOnceAndGivesNoCollection) {
    // The error text holds the path to the faulty value, counted from 0, so 'sprites[1].name' is
    // the name of the second sprite.
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{\"sprites\": [{\"name\": \"a\", \"size\": [1, 2], \"sise\": 3}]}", "at 'sprites[0]': unknown field 'sise'"},
        {"{\"sprites\": [{\"name\": \"a\", \"size\": [-1, 2]}]}", "at 'sprites[0].size': sizes cannot be negative"},
        {"{\"sprites\": [{\"name\": \"a\", \"size\": \"big\"}]}",
         "at 'sprites[0].size': expected a list of 2 numbers, found a text"},
        {"{\"sprites\": [{\"name\": \"a\", \"size\": [1, 1]}, {\"name\": \"a\", \"size\": [1, 1]}]}",
         "at 'sprites[1].name': duplicate sprite name 'a'"},
        {"{\"sprites\": [{\"size\": [1, 1]}]}", "at 'sprites[0].name': expected a non-empty text"},
        {"{\"sprites\": [{\"name\": \"a\"}]}", "at 'sprites[0].size': missing"},
        {"{\"sprites\": [{\"name\": \"a\", \"size\": [1, 1], \"border\": [1, -1, 0, 0]}]}",
         "at 'sprites[0].border': borders cannot be negative"},
        {"{\"sprites\": 3}", "at 'sprites': expected a list, found number"},
        {"{\"texture\": {}}", "at 'sprites': missing"},
        {"{\"sprites\": [", ": not valid JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this an error left by an earlier case could satisfy the checks of this one.
        log->Clear();
        EXPECT_EQ(SpriteCollectionData::Parse(c.json, "bad", "test"), nullptr);
        // Must stop the test when the log is empty, because the failure message below reads the
        // first entry.
        ASSERT_FALSE(log->messages(LogType::Error).empty());
        // Errors with a place follow the source name after a space, as in "Data error in 'test' at
        // 'sprites': missing". A syntax error has no place and its colon follows directly, so no
        // space is added for it.
        EXPECT_TRUE(log->Contains(LogType::Error,
                                  std::string("Data error in 'test'") + (c.error[0] == ':' ? "" : " ") + c.error))
            << log->messages(LogType::Error)[0];
    }
    log->Clear();
    // Names with path parts are refused as names, so a collection can't be loaded from outside its
    // directory.
    for (const char* name : {"missing", "../sprites/ui", "/etc/passwd", ""}) {
        EXPECT_EQ(SpriteCollectionData::Load(name), nullptr) << name;
        EXPECT_EQ(SpriteCollectionData::Load(name), nullptr) << name;
    }
    // Eight calls but four errors: a failed load is remembered, and asking again gives null
    // without logging again.
    EXPECT_EQ(log->messages(LogType::Error).size(), 4u);
    EXPECT_TRUE(log->Contains(LogType::Error, "Sprite collection 'missing' not found: "));
    EXPECT_TRUE(log->Contains(LogType::Error, "Sprite collection name '../sprites/ui' is not a plain file name"));
}

TEST_F(SpriteCollectionTest, SpritesRetainTheirCollectionAndAnUnretainedOneCanBeUnloaded) {
    auto ui = SpriteCollectionData::Load("ui");
    auto icons = SpriteCollectionData::Load("icons");
    std::vector<std::string> events;
    // The handlers are added before any sprite takes a collection, so they see the first
    // initialize. They write to a local vector and are only good while this test runs.
    SpriteCollectionData::OnSpriteCollectionInitialize.Add(
        [&](SpriteCollectionData* c) { events.push_back("init " + c->name()); });
    SpriteCollectionData::OnSpriteCollectionReset.Add(
        [&](SpriteCollectionData* c) { events.push_back("reset " + c->name()); });

    auto* a = GameObject::Create("A")->AddComponent<Sprite>();
    auto* b = GameObject::Create("B")->AddComponent<Sprite>();
    ASSERT_TRUE(a->SetSprite(ui, "button"));
    ASSERT_TRUE(a->SetSprite("icon"));  // same collection: still one hold
    ASSERT_TRUE(b->SetSprite(ui, 2));
    // Two holders, although SetSprite was called three times: the count is of sprites holding the
    // collection, not of calls.
    EXPECT_EQ(ui->RetainCount(), 2);
    EXPECT_TRUE(ui->IsPlatformDataLoaded());
    // Both collections are loaded by now, but only "ui" has been initialized, because only it is
    // in use. Loading reads the definitions; the first hold brings the platform data.
    EXPECT_EQ(events, std::vector<std::string>{"init ui"});

    ui->AddRetainCount(a);               // a holder counts once
    ui->RemoveRetainCount(icons.get());  // never retained: no change
    EXPECT_EQ(ui->RetainCount(), 2);

    ASSERT_TRUE(b->SetSprite(icons, "coin"));  // swaps the hold
    EXPECT_EQ(ui->RetainCount(), 1);
    EXPECT_EQ(icons->RetainCount(), 1);
    // The object has to go at once, not later, as the next line already expects its hold to be
    // released.
    Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(ui->RetainCount(), 0);

    ui->ResetPlatformData();
    ui->ResetPlatformData();  // already unloaded: no second event
    EXPECT_FALSE(ui->IsPlatformDataLoaded());
    EXPECT_TRUE(ui->HasSprite("button"));  // definitions stay
    auto* c = GameObject::Create("C")->AddComponent<Sprite>();
    c->SetSprite(ui, "tile");  // drawing it again loads it again
    // In order: a takes "ui", b moves to "icons", "ui" is unloaded once, and c takes "ui" again.
    // The second ResetPlatformData adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"init ui", "init icons", "reset ui", "init ui"}));
}

TEST_F(SpriteCollectionTest, UnknownSpritesKeepTheCurrentOne) {
    auto* s = GameObject::Create("S")->AddComponent<Sprite>();
    // A sprite name alone is looked up in the sprite's current collection, and a new sprite has
    // none.
    EXPECT_FALSE(s->SetSprite("button"));
    EXPECT_TRUE(log->Contains(LogType::Error, "No sprite collection for the sprite on 'S'"));
    ASSERT_TRUE(s->SetSprite("ui", "button"));
    EXPECT_FALSE(s->SetSprite("nope"));
    // Valid ids in "ui" are 0 to 2. A failed SetSprite returns false and leaves both collection
    // and sprite as they were.
    EXPECT_FALSE(s->SetSprite(9));
    EXPECT_EQ(s->spriteName(), "button");
    EXPECT_TRUE(log->Contains(LogType::Error, "Sprite 'nope' is not in collection 'ui'"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Sprite id 9 is not in collection 'ui'"));
}

// Writes a collection as text so that two can be compared in one check, with a readable difference
// on failure. Only what is written here is compared, so a new field in SpriteDefinition has to be
// added here as well. The collection's name is left out, which lets differently named ones match.
std::string Dump(const SpriteCollectionData& c) {
    std::ostringstream o;
    // Nine significant digits are enough to tell any two different floats apart; the default of
    // six could hide a small difference between the two readers.
    o.precision(9);
    o << c.textureName() << ' ' << c.textureSize().x << ',' << c.textureSize().y << ' ' << c.Transient() << '\n';
    for (const auto& d : c.spriteDefinitions()) {
        o << d.name << ' ' << d.size.x << ',' << d.size.y << ' ' << d.untrimmedSize.x << ',' << d.untrimmedSize.y << ' '
          << d.trimOffset.x << ',' << d.trimOffset.y << ' ' << d.anchor.x << ',' << d.anchor.y << ' ' << d.uv.x << ','
          << d.uv.y << ',' << d.uv.width << ',' << d.uv.height << ' ' << d.flipped << ' ' << d.borderLeft << ','
          << d.borderRight << ',' << d.borderTop << ',' << d.borderBottom << '\n';
    }
    return o.str();
}

// The game's own files are read in one pass, without a tree; a member the
// loader owns ("$...") sends a file the usual way. Both give the same data.
TEST_F(SpriteCollectionTest, TheGamesFilesReadTheSameInOnePassAsThroughTheTree) {
    // Counts the files compared, since a directory without JSON files would otherwise pass without
    // testing anything.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/assets/sprites")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        auto text = ReadAllText(entry.path().string());
        ASSERT_TRUE(text);
        const std::string viaTree = testsupport::WithTreeProbe(*text);
        ASSERT_FALSE(viaTree.empty());
        auto quick = SpriteCollectionData::Parse(*text, "quick", "quick.json");
        ASSERT_TRUE(quick);
        auto tree = SpriteCollectionData::Parse(viaTree, "tree", "tree.json");
        ASSERT_TRUE(tree);
        // Two empty collections would also match, so the sprites must really have been read.
        EXPECT_GT(quick->Count(), 0);
        EXPECT_EQ(Dump(*quick), Dump(*tree));
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
