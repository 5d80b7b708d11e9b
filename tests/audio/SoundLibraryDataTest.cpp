// The game's own sound data: every key the game plays names one item.
#include <fstream>
#include <regex>
#include <sstream>

#include "audio/AudioManager.h"
#include "audio/SoundsManager.h"
#include "platform/Engine.h"
#include "support/EngineTest.h"

namespace {

class SoundLibraryDataTest : public testsupport::EngineTest {};

std::vector<std::string> KeysOfAudioKeys() {
    std::ifstream in(GAME_SOURCE_DIR "/audio/AudioKeys.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    std::vector<std::string> keys;
    const std::regex constant(R"re(constexpr const char\* (\w+) = "([^"]*)";)re");
    bool inCategory = false;
    std::istringstream lines(src);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("class Category") != std::string::npos) inCategory = true;
        if (line.find("class Music") != std::string::npos) inCategory = false;
        std::smatch m;
        if (!inCategory && std::regex_search(line, m, constant)) keys.push_back(m[2]);
    }
    return keys;
}

TEST_F(SoundLibraryDataTest, EveryKeyButTheEmptyOneNamesOneItem) {
    engine::Application::SetDataPath(GAME_SOURCE_DIR "/assets");
    auto* go = engine::Instantiate("Audio/SoundsManager");
    ASSERT_NE(go, nullptr);
    auto* manager = go->GetComponent<SoundsManager>();
    ASSERT_NE(manager, nullptr);
    const auto keys = KeysOfAudioKeys();
    ASSERT_EQ(keys.size(), 108u);
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        SoundItem* item = manager->GetAudioItem(key);
        ASSERT_NE(item, nullptr) << key;
        EXPECT_FALSE(item->subItems.empty()) << key;
    }
    EXPECT_EQ(manager->AllSoundItems().size(), keys.size() - 1);
    for (const char* category : {"Music", "InGame", "UI", "History"})
        EXPECT_NE(manager->GetCategory(category), nullptr);
    // Every item plays from the shipped templates.
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        EXPECT_NE(SoundsManager::Play(key, engine::Vector3{0, 0, 0}), nullptr) << key;
    }
    EXPECT_NE(engine::Instantiate("Audio/AudioManager"), nullptr);
    EXPECT_NE(engine::Instantiate("Audio/SoundManager"), nullptr);
}

}  // namespace
