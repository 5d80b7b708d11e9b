/*
 * Checks how skeleton files become data: by name through the loader with its cache, and straight
 * from text through the parser with its error messages. The fixture points the data path at the
 * test files for the loading tests, while the parser tests need no engine and pass their text in
 * directly. The last test reads each of the game's own skeleton files by two routes and compares
 * the results as text, using a dump function that has to cover whatever the data holds.
 */
#include <filesystem>
#include <sstream>
#include <string>

#include "SourcePaths.h"
#include "platform/anim/SkeletonData.h"
#include "platform/serialization/Files.h"
#include "support/EngineTest.h"
#include "support/TreeProbe.h"

using namespace engine;

namespace {

class SkeletonDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Names are looked up as .json files in the "skeletons" folder below this path.
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/anim/data");
    }
};

TEST_F(SkeletonDataTest, LoadsBonesSlotsSkinsPartsEventsAndAnimations) {
    auto data = SkeletonData::Load("hero");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name(), "hero");

    ASSERT_EQ(data->bones().size(), 3u);
    const BoneData* hand = data->FindBone("hand");
    ASSERT_TRUE(hand);
    // Links between bones are kept as indices into the bone list, with -1 for a bone without a
    // parent.
    EXPECT_EQ(hand->parent, data->FindBone("body")->index);
    EXPECT_EQ(hand->position, Vector2(3, 0));
    EXPECT_FLOAT_EQ(hand->rotation, 90.0f);
    EXPECT_EQ(data->FindBone("root")->parent, -1);

    EXPECT_EQ(data->FindSlot("hand")->attachment, "hand");
    ASSERT_TRUE(data->FindSkin("naked"));
    // A skin maps slot indices, not slot names, to attachments, so the slot is looked up first.
    EXPECT_EQ(*data->FindSkin("naked")->AttachmentFor(data->FindSlot("body")->index), "body_naked");
    ASSERT_EQ(data->parts().size(), 2u);
    EXPECT_EQ(data->parts()[1].name, "front");

    const Animation* idle = data->FindAnimation("idle");
    ASSERT_TRUE(idle);
    EXPECT_FLOAT_EQ(idle->duration(), 1.0f);
    // Keys come sorted by time; a key's own values override the event's.
    ASSERT_EQ(idle->events().size(), 2u);
    EXPECT_EQ(idle->events()[0].name(), "Step");
    const SkeletonEvent& landing = idle->events()[1];
    EXPECT_EQ(landing.data(), data->FindEvent("Landing"));
    EXPECT_EQ(landing.intValue(), 2);
    EXPECT_FLOAT_EQ(landing.floatValue(), 0.5f);
    EXPECT_EQ(landing.stringValue(), "snow");
    // The values on the key do not write through to the shared definition: it still holds 7 while
    // the key holds 2.
    EXPECT_EQ(data->FindEvent("Landing")->intValue(), 7);

    EXPECT_EQ(data->FindAnimation("missing"), nullptr);
    EXPECT_EQ(data->FindEvent("missing"), nullptr);
}

// Both results are held at once and are the same object, so animations and events found through
// either can be compared by pointer, as handlers do to recognise an event.
TEST_F(SkeletonDataTest, CachedByNameSoLookupsAreIdentityComparable) {
    auto a = SkeletonData::Load("hero");
    auto b = SkeletonData::Load("hero");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->FindAnimation("idle"), b->FindAnimation("idle"));
    EXPECT_EQ(a->FindEvent("Landing"), b->FindEvent("Landing"));
}

TEST_F(SkeletonDataTest, MissingBadOrUnsafeFilesLogAnErrorNamingTheFile) {
    // The expected text is looked for inside the log message. It starts at "/skeletons/" because
    // the front of the path depends on where the test data lies. The name with "../" would lead
    // back to the existing hero file, so its error must come from the check of the name and not
    // from a failed read.
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"absent", "/skeletons/absent.json': cannot read the file"},
        {"truncated", "/skeletons/truncated.json': not valid JSON"},
        {"../skeletons/hero", "Skeleton data '../skeletons/hero': not a valid skeleton name"},
        {"", "not a valid skeleton name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier case could satisfy a later one.
        log->Clear();
        EXPECT_EQ(SkeletonData::Load(c.name), nullptr);
        EXPECT_TRUE(log->Contains(LogType::Error, c.expected));
    }
}

TEST(SkeletonDataParse, ErrorsNameTheFieldAndNeverCrash) {
    // The path in a message leads to the spot: 'bones[0].parent' is the parent field of the first
    // bone. Parents must be listed before their children, hence "no earlier bone". An event key
    // has to name a declared event and lie within the duration, so a time of 2 fails in an
    // animation of length 1.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"([])", "at '(top)': expected an object, found array"},
        {R"({"bone": []})", "at '(top)': unknown field 'bone'"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "at 'bones[0].parent': no earlier bone named 'b'"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "at 'bones[1]': a second bone named 'a'"},
        {R"({"bones": [{}]})", "at 'bones[0].name': missing"},
        {R"({"bones": [{"name": ""}]})", "at 'bones[0].name': must not be empty"},
        {R"({"bones": [{"name": "a", "position": [1]}]})",
         "at 'bones[0].position': expected a list of 2 numbers, found array"},
        {R"({"bones": [{"name": "a", "rotation": "NaN"}]})", "at 'bones[0].rotation': expected a finite number"},
        {R"({"slots": [{"name": "s", "bone": "x"}]})", "at 'slots[0].bone': no bone named 'x'"},
        {R"({"slots": [{"name": "s"}]})", "at 'slots[0].bone': missing"},
        {R"({"skins": {"k": {"nope": "a"}}})", "at 'skins.k.nope': no slot of that name"},
        {R"({"parts": [{"name": "p", "slots": ["z"]}]})", "at 'parts[0].slots[0]': no slot named 'z'"},
        {R"({"events": {"E": {"int": 1.5}}})", "at 'events.E.int': expected a whole number, found number"},
        {R"({"animations": {"a": {}}})", "at 'animations.a.duration': missing"},
        {R"({"animations": {"a": {"duration": "1"}}})", "at 'animations.a.duration': expected a number, found a text"},
        {R"({"animations": {"a": {"duration": -1}}})", "at 'animations.a.duration': must not be negative"},
        {R"({"animations": {"a": {"duration": 1, "events": [{"name": "E", "time": 0}]}}})",
         "at 'animations.a.events[0].name': no event named 'E'"},
        {R"({"events": {"E": {}}, "animations": {"a": {"duration": 1, "events": [{"name": "E", "time": 2}]}}})",
         "at 'animations.a.events[0].time': must lie within the animation's duration"},
        {R"({"events": {"E": {}}, "animations": {"a": {"duration": 1, "events": [{"name": "E"}]}}})",
         "at 'animations.a.events[0].time': missing"},
        {"{\"bones\": [", ": not valid JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.json, "test.json", error), nullptr);
        // Field errors begin with "at" and need a space after the file name; the one for
        // unreadable JSON begins with its own colon and takes none.
        const std::string expected =
            std::string("Data error in 'test.json'") + (c.expected[0] == ':' ? "" : " ") + c.expected;
        // Just the beginning is compared, since the message for invalid JSON goes on with details
        // after the colon. An error that is too short fails the comparison, as substr then returns
        // less.
        EXPECT_EQ(error.substr(0, expected.size()), expected);
    }
    // One pass reports every mistake, each on its line.
    std::string error;
    // The bad parent does not stop the reading, and bone 'a' still counts as known afterwards;
    // otherwise the second 'a' would not be reported as a duplicate.
    EXPECT_EQ(SkeletonData::Parse(R"({"bones": [{"name": "a", "parent": "x"}, {"name": "a"}]})", "test.json", error),
              nullptr);
    EXPECT_EQ(error,
              "Data error in 'test.json' at 'bones[0].parent': no earlier bone named 'x'\n"
              "Data error in 'test.json' at 'bones[1]': a second bone named 'a'");
}

// Everything the data holds, written out; floats to 9 digits, enough to
// tell any two apart.
std::string Dump(const SkeletonData& d) {
    // A field added to the skeleton data must be written here too, or the comparison of the two
    // reading routes will not notice when it differs.
    std::ostringstream o;
    o.precision(9);
    for (const auto& b : d.bones()) {
        // The cast puts the flags out as a number; a byte-sized type would go into the stream as a
        // character.
        o << "bone " << b.name << ' ' << b.index << ' ' << b.parent << ' ' << b.position.x << ',' << b.position.y << ' '
          << b.rotation << ' ' << b.scale.x << ',' << b.scale.y << ' ' << int(b.animatedProperties) << '\n';
    }
    for (const auto& s : d.slots())
        o << "slot " << s.name << ' ' << s.index << ' ' << s.bone << ' ' << s.attachment << '\n';
    for (const auto& s : d.skins()) {
        o << "skin " << s.name;
        for (const auto& [slot, name] : s.attachments) o << ' ' << slot << '=' << name;
        o << '\n';
    }
    for (const auto& p : d.parts()) {
        o << "part " << p.name;
        for (int slot : p.slots) o << ' ' << slot;
        o << '\n';
    }
    for (const auto& e : d.events()) {
        o << "event " << e.name() << ' ' << e.intValue() << ' ' << e.floatValue() << ' ' << e.stringValue() << '\n';
    }
    for (const auto& a : d.animations()) {
        o << "animation " << a.name() << ' ' << a.duration() << '\n';
        for (const auto& e : a.events()) {
            o << " key " << e.name() << ' ' << e.time() << ' ' << e.intValue() << ' ' << e.floatValue() << ' '
              << e.stringValue() << '\n';
        }
        for (const auto& t : a.boneTimelines()) {
            o << " timeline " << t.bone << ' ' << int(t.property);
            // A key is written as time:x,y:stepped, so two timelines with equal values but a
            // different stepped mark still come out different.
            for (const auto& k : t.keys) o << ' ' << k.time << ':' << k.value.x << ',' << k.value.y << ':' << k.stepped;
            o << '\n';
        }
    }
    return o.str();
}

// The game's own files are read in one pass, without a tree; a member the
// loader owns ("$...") sends a file the usual way. Both give the same data.
TEST(SkeletonDataParse, TheGamesFilesReadTheSameInOnePassAsThroughTheTree) {
    // Counted so that the test fails when the folder holds no skeleton files, instead of passing
    // without having compared one.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/assets/skeletons")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        auto text = ReadAllText(entry.path().string());
        ASSERT_TRUE(text);
        // The same text with a loader-owned member added, which forces the route through the tree.
        // An empty result means the member could not be added, and comparing would prove nothing.
        const std::string viaTree = testsupport::WithTreeProbe(*text);
        ASSERT_FALSE(viaTree.empty());
        std::string error;
        // The two routes get different file names, so an error message shows which of them failed.
        // A failed ASSERT ends the whole test, not just the current file.
        auto quick = SkeletonData::Parse(*text, "quick.json", error);
        ASSERT_TRUE(quick) << error;
        auto tree = SkeletonData::Parse(viaTree, "tree.json", error);
        ASSERT_TRUE(tree) << error;
        // Guards against two empty results being taken for a match.
        EXPECT_FALSE(quick->bones().empty());
        EXPECT_EQ(Dump(*quick), Dump(*tree));
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
