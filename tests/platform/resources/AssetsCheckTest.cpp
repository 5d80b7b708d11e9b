// Loads every file under assets/ and instantiates every template, so a typo
// in the game's data fails the suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "SourcePaths.h"
#include "platform/anim/SkeletonData.h"
#include "platform/graphics/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SettingsRegistry.h"
#include "platform/resources/TemplateText.h"
#include "platform/serialization/Files.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "support/EngineTest.h"
#include "support/TreeProbe.h"

namespace datatest {
namespace fs = std::filesystem;

class AssetsCheck : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::path(GAME_SOURCE_DIR) / "assets";
        engine::Application::SetDataPath(root.string());
    }

    // Files under assets/<folder>/, as paths relative to that folder. A
    // folder the game does not have yet is skipped, as is one that holds
    // only the description of its format; one that is there but holds
    // nothing fails, so a check that finds nothing never passes unnoticed.
    std::vector<fs::path> FilesIn(const char* folder) const {
        std::vector<fs::path> out;
        fs::path dir = root / folder;
        if (!fs::is_directory(dir)) return out;
        bool described = false;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            fs::path rel = fs::relative(e.path(), dir);
            if (rel.filename().string().front() == '.') continue;  // hidden files are no data
            if (rel == "README.md") {
                described = true;
                continue;
            }
            out.push_back(rel);
        }
        if (out.empty() && !described)
            ADD_FAILURE() << "assets/" << folder << "/ holds nothing: give it data or remove it";
        return out;
    }

    static std::string WithoutJson(const fs::path& rel) {
        std::string s = rel.generic_string();
        return s.substr(0, s.size() - 5);
    }

    void ExpectValidJson(const fs::path& file) {
        nlohmann::json j;
        EXPECT_TRUE(engine::detail::LoadJsonFile(file.string(), fs::relative(file, root).generic_string(), j));
    }

    void ExpectNoErrors() {
        for (const auto& e : log->messages(engine::LogType::Error)) ADD_FAILURE() << e;
        log->Clear();
    }

    fs::path root;
};

TEST_F(AssetsCheck, TheDataFolderIsThereAndHoldsTheGamesSettings) {
    ASSERT_TRUE(fs::is_directory(root / "resources")) << root;
    EXPECT_FALSE(FilesIn("resources").empty());
}

TEST_F(AssetsCheck, SettingsAssetsReadIntoTheirTypes) {
    for (const auto& rel : FilesIn("resources")) {
        SCOPED_TRACE(rel.generic_string());
        ASSERT_EQ(rel.extension(), ".json") << "resources/ holds JSON files only";
        nlohmann::json j;
        std::string file = (root / "resources" / rel).string();
        if (!engine::detail::LoadJsonFile(file, "resources/" + rel.generic_string(), j)) continue;
        ASSERT_TRUE(j.is_object());
        std::string type = rel.stem().string();
        if (auto it = j.find("$type"); it != j.end() && it->is_string()) type = it->get<std::string>();
        // Types not registered for the check are only checked as JSON.
        if (const auto* entry = engine::SettingsRegistry::Find(type)) {
            EXPECT_TRUE(entry->check(WithoutJson(rel)));
        }
    }
    ExpectNoErrors();
}

TEST_F(AssetsCheck, EveryTemplateLoadsAndInstantiates) {
    for (const auto& rel : FilesIn("templates")) {
        SCOPED_TRACE(rel.generic_string());
        ASSERT_EQ(rel.extension(), ".json") << "templates/ holds JSON files only";
        engine::GameObject* go = engine::Instantiate(WithoutJson(rel));
        EXPECT_NE(go, nullptr);
        if (go) engine::Object::DestroyImmediate(go);
    }
    ExpectNoErrors();
}

// A template node and everything under it, written out.
void DumpNode(const engine::TemplateNode& n, std::ostringstream& o) {
    o.precision(9);
    o << n.name << ' ' << n.active << ' ' << n.layer << ' ' << n.tag << ' ' << n.position.x << ',' << n.position.y
      << ',' << n.position.z << ' ' << n.rotation.x << ',' << n.rotation.y << ',' << n.rotation.z << ',' << n.rotation.w
      << ' ' << n.scale.x << ',' << n.scale.y << ',' << n.scale.z << '\n';
    for (const auto& c : n.components) {
        o << ' ' << c.type->name << ' ' << c.enabled << ' ' << c.location << ' ' << c.fieldsLocation << ' '
          << c.fields.dump() << '\n';
    }
    for (const auto& child : n.children) DumpNode(child, o);
    o << "end\n";
}

// The game's templates are read from their text in one pass; a member the
// loader owns ("$...") inside sends a file through its JSON tree. Both give
// the same checked form.
TEST_F(AssetsCheck, TemplatesReadTheSameInOnePassAsThroughTheTree) {
    const auto files = FilesIn("templates");
    ASSERT_FALSE(files.empty());
    for (const auto& rel : files) {
        if (rel.extension() != ".json") continue;
        SCOPED_TRACE(rel.string());
        auto text = engine::ReadAllText((root / "templates" / rel).string());
        ASSERT_TRUE(text);
        const std::string viaTree = testsupport::WithTreeProbe(*text);
        ASSERT_FALSE(viaTree.empty());
        const std::string name = fs::path(rel).replace_extension().generic_string();
        auto quick = engine::detail::ParseTemplateText(*text, name, "quick.json");
        auto tree = engine::detail::ParseTemplateText(viaTree, name, "tree.json");
        ASSERT_TRUE(quick);
        ASSERT_TRUE(tree);
        std::ostringstream a, b;
        DumpNode(quick->root, a);
        DumpNode(tree->root, b);
        EXPECT_EQ(a.str(), b.str());
    }
}

TEST_F(AssetsCheck, TextsLoadAndJsonFilesParse) {
    for (const auto& rel : FilesIn("texts")) {
        SCOPED_TRACE(rel.generic_string());
        EXPECT_NE(engine::Resources::Load<engine::TextAsset>(rel.generic_string()), nullptr);
        if (rel.extension() == ".json") ExpectValidJson(root / "texts" / rel);
    }
    // Folders with loaders of their own: at least their JSON must parse.
    for (const char* folder : {"streaming", "skeletons"}) {
        for (const auto& rel : FilesIn(folder)) {
            if (rel.extension() == ".json" || rel == "guids") ExpectValidJson(root / folder / rel);
        }
    }
    ExpectNoErrors();
}

TEST_F(AssetsCheck, SpriteCollectionsWithTheirSheetsAndTexturesLoad) {
    auto isPicture = [](const fs::path& rel) {
        std::string ext = rel.extension().string();
        return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
    };
    for (const auto& rel : FilesIn("sprites")) {
        SCOPED_TRACE(rel.generic_string());
        if (rel.extension() == ".json") {
            auto collection = engine::SpriteCollectionData::Load(WithoutJson(rel));
            ASSERT_NE(collection, nullptr);
            collection->InitPlatformData();
            if (!collection->textureName().empty()) {
                EXPECT_NE(collection->texture(), nullptr);
            }
            collection->ResetPlatformData();
        } else if (isPicture(rel)) {
            auto texture = engine::Texture2D::LoadFile((root / "sprites" / rel).string(), rel.generic_string());
            ASSERT_NE(texture, nullptr);
            texture->pixels();  // sheets decode when first read: a broken one logs its error here
        }
    }
    for (const auto& rel : FilesIn("textures")) {
        SCOPED_TRACE(rel.generic_string());
        EXPECT_TRUE(isPicture(rel)) << "textures/ holds PNG and JPEG pictures only";
        EXPECT_NE(engine::Texture2D::Load(rel.generic_string()), nullptr);
    }
    ExpectNoErrors();
}

// The game's skeletons draw their attachments from the "characters" sheet,
// the course's animals from "obstacles", its pick-ups from "money", the
// leaderboard's waiting ring from "leaderboard", the results board and its
// flag from "bigboard", the roulette's from
// "roulette" and the stories' from "history" (their templates name the
// collection): each loads, and every attachment a slot or skin puts up is a
// sprite of its sheet.
TEST_F(AssetsCheck, SkeletonsLoadAndNameOnlySpritesOfTheirSheets) {
    const std::map<std::string, std::string> sheetOf = {{"course_animal", "obstacles"},
                                                        {"killer_whale", "obstacles"},
                                                        {"piranha", "obstacles"},
                                                        {"ice_archer", "obstacles"},
                                                        {"moose", "obstacles"},
                                                        {"fir_tree", "obstacles"},
                                                        {"flag_castellan", "obstacles"},
                                                        {"snowman", "obstacles"},
                                                        {"bigboard", "bigboard"},
                                                        {"red_flag", "bigboard"},
                                                        {"coin", "money"},
                                                        {"gem", "money"},
                                                        {"chest", "money"},
                                                        {"leaderboard_loading", "leaderboard"},
                                                        {"roulette", "roulette"},
                                                        {"roulette_prize", "roulette"},
                                                        {"story_bear", "history"},
                                                        {"story_penguin", "history"}};
    for (const auto& rel : FilesIn("skeletons")) {
        SCOPED_TRACE(rel.generic_string());
        ASSERT_EQ(rel.extension(), ".json") << "skeletons/ holds JSON files only";
        const std::string name = WithoutJson(rel);
        const auto found = sheetOf.find(name);
        auto sheet = engine::SpriteCollectionData::Load(found == sheetOf.end() ? "characters" : found->second);
        ASSERT_NE(sheet, nullptr);
        auto data = engine::SkeletonData::Load(name);
        ASSERT_NE(data, nullptr);
        for (const auto& slot : data->slots()) {
            if (!slot.attachment.empty()) {
                EXPECT_TRUE(sheet->HasSprite(slot.attachment)) << slot.attachment;
            }
        }
        for (const auto& skin : data->skins()) {
            for (const auto& [slot, attachment] : skin.attachments) {
                EXPECT_TRUE(sheet->HasSprite(attachment)) << skin.name << ": " << attachment;
            }
        }
    }
    ExpectNoErrors();
}

}  // namespace datatest
