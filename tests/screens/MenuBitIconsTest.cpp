/*
 * Cross-checks two asset templates against a sprite sheet, without building the menu. From the
 * menu template it follows the button's icon reference to an object, then to that object's sprite
 * and its collection. It then looks up the icon name of each bat in the bat manager template in
 * that collection. The helpers return pointers into the parsed JSON, so the documents must outlive
 * them.
 */
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "SourcePaths.h"
#include "platform/core/Application.h"
#include "platform/serialization/Files.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "support/EngineTest.h"

namespace {

const std::string kTemplates = std::string(GAME_SOURCE_DIR) + "/assets/templates/";

// A missing file gives a null value and a parse error a discarded one, since exceptions are turned
// off. Neither is an object, so callers check `is_object()` before going on.
nlohmann::json ReadTemplate(const std::string& name) {
    const std::optional<std::string> text = engine::ReadAllText(kTemplates + name + ".json");
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// The list under `key`, or an empty one (never a copy: callers keep pointers into it).
const nlohmann::json& List(const nlohmann::json& object, const char* key) {
    // Static, so that the returned reference stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// Returns the first component of that type, or null if there is none.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : List(object, "components")) {
        if (component.value("type", "") == type) return &component;
    }
    return nullptr;
}

// The object at a template path such as "Content/BitsButton/Icon".
const nlohmann::json* FindObject(const nlohmann::json& root, const std::string& path) {
    // The walk starts among the root's children, so the path leaves out the root's own name. For
    // "Content/BitsButton/Icon" it takes three steps down, and a step without a match ends it with
    // null.
    const nlohmann::json* at = &root;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        const nlohmann::json* next = nullptr;
        for (const auto& child : List(*at, "children")) {
            // The loop does not stop at a match, so among children of the same name the last one
            // wins.
            if (child.value("name", "") == part) next = &child;
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

class MenuBitIconsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Points the engine at the real assets, from which the sprite collection is loaded.
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    }
};

// The menu's bats button shows the chosen bat's icon from the sheet its icon
// sprite draws: every bat's icon must be a sprite of that sheet, or the
// button keeps the last picture.
TEST_F(MenuBitIconsTest, EveryBatsMenuIconIsASpriteOfTheButtonsSheet) {
    const nlohmann::json menu = ReadTemplate("GUI/Screens/MenuScreen");
    ASSERT_TRUE(menu.is_object());
    const nlohmann::json* screen = FindComponent(menu, "MenuScreen");
    ASSERT_TRUE(screen);
    const std::string iconPath = screen->at("fields").at("bitsButtonIconSprite").value("ref", "");
    const nlohmann::json* icon = FindObject(menu, iconPath);
    ASSERT_TRUE(icon) << iconPath;
    const nlohmann::json* sprite = FindComponent(*icon, "Sprite");
    ASSERT_TRUE(sprite);
    const std::string collectionName = sprite->at("fields").value("collection", "");
    const auto collection = engine::SpriteCollectionData::Load(collectionName);
    ASSERT_TRUE(collection) << collectionName;

    const nlohmann::json bits = ReadTemplate("Bits/BitManager");
    ASSERT_TRUE(bits.is_object());
    int checked = 0;
    for (const auto& child : List(bits, "children")) {
        const nlohmann::json* info = FindComponent(child, "BitInfo");
        // Children without bat data are skipped and not counted.
        if (!info) continue;
        const nlohmann::json& fields = info->at("fields");
        const std::string name = fields.value("guiButtonIcon", "");
        EXPECT_TRUE(collection->HasSprite(name))
            << fields.value("type", "") << ": '" << name << "' is not in " << collectionName;
        ++checked;
    }
    // Without this check, a template in which no bat is found would pass with nothing compared.
    EXPECT_GT(checked, 0) << "no bat found in the bat manager";
}

}  // namespace
