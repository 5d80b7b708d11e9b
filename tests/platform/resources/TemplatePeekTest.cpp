/*
 * Compares RootComponentStrings, which returns the string values of one field from a template's
 * root components, with known fixtures and with fully loaded templates. The first test fixes the
 * order and the edge cases; the second runs over the game's real popups, so both ways of reading
 * must agree on the actual data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplatePeek.h"
#include "support/EngineTest.h"

namespace {
namespace fs = std::filesystem;

class TemplatePeekTest : public testsupport::EngineTest {};

TEST_F(TemplatePeekTest, ReadsOnlyTheRootComponentsStringValuesInOrder) {
    engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/resources/fixtures");
    // Not the nested object's, nor the child's; a repeated key counts once, by its last value.
    EXPECT_EQ(engine::RootComponentStrings("PeekFields", "kind"), (std::vector<std::string>{"first", "late", "last"}));
    EXPECT_TRUE(engine::RootComponentStrings("PeekFields", "count").empty());
    // A missing template and one with broken syntax both give an empty list.
    EXPECT_TRUE(engine::RootComponentStrings("NoSuchTemplate", "kind").empty());
    EXPECT_TRUE(engine::RootComponentStrings("BadSyntax", "kind").empty());
}

// On the game's popups, whose type the popup manager reads this way: the
// same values as the loaded templates hold.
TEST_F(TemplatePeekTest, GivesWhatTheLoadedTemplatesHoldOnTheGamesPopups) {
    const fs::path root = fs::path(GAME_SOURCE_DIR) / "assets";
    engine::Application::SetDataPath(root.string());
    int popups = 0;
    for (const auto& e : fs::directory_iterator(root / "templates" / "GUI" / "Popups")) {
        if (e.path().extension() != ".json") continue;
        const std::string name = "GUI/Popups/" + e.path().stem().string();
        // The expected list is built from the loaded template's root components, in their order
        // and with string values only.
        std::vector<std::string> loaded;
        const engine::Template* t = engine::Resources::Load<engine::Template>(name);
        ASSERT_NE(t, nullptr) << name;
        for (const auto& component : t->data()->root.components) {
            auto it = component.fields.find("popupType");
            if (it != component.fields.end() && it->is_string()) loaded.push_back(it->get<std::string>());
        }
        EXPECT_EQ(engine::RootComponentStrings(name, "popupType"), loaded) << name;
        popups += loaded.empty() ? 0 : 1;
    }
    // Two empty lists are equal too, so without this floor the test would pass even if no popup
    // had the field.
    EXPECT_GE(popups, 30);
}

}  // namespace
