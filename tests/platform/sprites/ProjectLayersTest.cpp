// The project's layer table from data, applied at start and after resets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SourcePaths.h"
#include "platform/core/LayerMask.h"
#include "platform/resources/Template.h"
#include "platform/sprites/ProjectLayers.h"
#include "platform/sprites/SortingLayer.h"
#include "platform/sprites/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The path is absolute and built from a compile-time macro, so the tests find their data whatever
// directory they are started from.
const std::string kFixture = std::string(GAME_TEST_DATA_DIR) + "/platform/sprites/data/layers";

class ProjectLayersTest : public testsupport::EngineTest {};

TEST_F(ProjectLayersTest, TheGamesTableIsInPlaceWhenTheEngineStarts) {
    // No Apply call comes first: the names must already be there when the test body begins.
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("FlyingCharacter"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("FirstSingleCollision"), 9);
    EXPECT_TRUE(SortingLayer::IsValid(SortingLayer::NameToID("GUI")));
    // The order is compared through the layer values, since an id only identifies a layer and says
    // nothing about what is drawn behind what.
    EXPECT_LT(SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("Background")),
              SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("Default")));
}

TEST_F(ProjectLayersTest, TemplatesNameLayersAndSortingLayersFromTheTable) {
    Application::SetDataPath(kFixture);
    // Apply reads from the current data path, so the path has to be set before it.
    ProjectLayers::Apply();
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), -1);  // the game's table is replaced, built-ins stay
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    GameObject* go = Instantiate("Cloud");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->layer(), 20);
    auto* sprite = go->GetComponent<Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingLayerName(), "Hud");
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(sprite->sortingLayerID()), 2);
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

TEST_F(ProjectLayersTest, TheTableIsBackAfterAStaticReset) {
    Application::SetDataPath(kFixture);
    ProjectLayers::Apply();
    // Both tables are spoiled by hand, so the right answers after the reset can only come from
    // reading the data again.
    LayerMask::SetLayerName(20, "Rain");
    SortingLayer::SetLayers({"Only"});
    testsupport::ResetWorld();
    // The path is set again after the reset and no Apply follows, so the lookups below must find
    // the fixture's table without being told to load it.
    Application::SetDataPath(kFixture);
    EXPECT_EQ(LayerMask::NameToLayer("Clouds"), 20);
    EXPECT_EQ(LayerMask::NameToLayer("Rain"), -1);
    EXPECT_EQ(SortingLayer::IDToName(SortingLayer::NameToID("Sky")), "Sky");
    // An unknown name gives id 0 and no error value, so 0 here means that "Only" is gone.
    EXPECT_EQ(SortingLayer::NameToID("Only"), 0);
}

TEST_F(ProjectLayersTest, ABadTableIsReportedAndTheBuiltInLayersStay) {
    const std::string dir = dataDir() + "/data";
    std::filesystem::create_directories(dir + "/resources");
    std::ofstream(dir + "/resources/ProjectLayers.json")
        << R"({"layers": [{"layer": 40, "name": "Far"}], "sortingLayers": ["Sky"]})";
    Application::SetDataPath(dir);
    // Drops the names applied at start, so that the checks below see the built-in layers and
    // nothing left over from the game's table.
    LayerMask::ResetLayerNames();
    ProjectLayers::Apply();
    // Layer numbers are bit positions in a 32-bit mask, which is why 40 is refused.
    EXPECT_TRUE(log->Contains(LogType::Error, "at 'layers[0]': a layer needs a number from 0 to 31 and a name"));
    EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // "Sky" is a good entry in the same table, yet it is unknown too: one bad layer keeps the
    // whole table from being applied, not just its own entry.
    EXPECT_EQ(SortingLayer::NameToID("Sky"), 0);
}

TEST_F(ProjectLayersTest, AnUnknownSortingLayerNameInATemplateIsADataError) {
    const std::string dir = dataDir() + "/data";
    std::filesystem::create_directories(dir + "/templates");
    std::ofstream(dir + "/templates/Odd.json")
        << R"({"name": "Odd", "components": [{"type": "Sprite", "fields": {"sortingLayer": "Nowhere"}}]})";
    Application::SetDataPath(dir);
    // The bad field fails the whole template; the caller gets null and not an object with a
    // default sorting layer.
    EXPECT_EQ(Instantiate("Odd"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "unknown sorting layer 'Nowhere'"));
}

}  // namespace
