// The game's own sound data: every key the game plays names one item, and
// every item plays a clip shipped in assets/audio/.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "SourcePaths.h"
#include "audio/SoundsManager.h"
#include "flight/AudioManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "support/EngineTest.h"

namespace {

// Adds nothing to the engine fixture; each test points the data path at the shipped assets itself,
// before it instantiates the sound manager.
class SoundLibraryDataTest : public testsupport::EngineTest {};

// Reads the key constants out of the header's text, as C++ cannot list them at run time. The
// values come back in file order, the empty one included. A header that cannot be opened gives an
// empty list, which the caller's count check catches.
std::vector<std::string> KeysOfAudioKeys() {
    std::ifstream in(GAME_SOURCE_DIR "/audio/AudioKeys.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    std::vector<std::string> keys;
    // Group 1 is the constant's name and group 2 its value, which may be empty. The raw string
    // needs its own delimiter because the pattern itself contains a parenthesis followed by a
    // quote.
    const std::regex constant(R"re(constexpr const char\* (\w+) = "([^"]*)";)re");
    bool inCategory = false;
    std::istringstream lines(src);
    for (std::string line; std::getline(lines, line);) {
        // Lines from "class Category" up to "class Music" are skipped, since those constants name
        // categories and not items. This relies on the two classes standing in that order in the
        // header.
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
    // An exact count, so that a constant the pattern misses shows up. It has to change together
    // with the header whenever a key is added or removed.
    ASSERT_EQ(keys.size(), 108u);
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        SoundItem* item = manager->GetAudioItem(key);
        ASSERT_NE(item, nullptr) << key;
        EXPECT_FALSE(item->subItems.empty()) << key;
    }
    // One key is the empty one, so 108 keys go with 107 items; an item that no key names would
    // raise the count.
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

// Keys that templates name: a key with no item plays nothing and only warns.
// A bat's hit sound may be empty (the bear then plays none).
TEST_F(SoundLibraryDataTest, EverySoundKeyATemplateNamesIsAnItem) {
    engine::Application::SetDataPath(GAME_SOURCE_DIR "/assets");
    auto* go = engine::Instantiate("Audio/SoundsManager");
    ASSERT_NE(go, nullptr);
    auto* manager = go->GetComponent<SoundsManager>();
    ASSERT_NE(manager, nullptr);
    // Matches just these two fields, with any spacing around the colon: group 1 is the field's
    // name and group 2 the key it holds.
    const std::regex field(R"re("(collideSoundName|audioName)"\s*:\s*"([^"]*)")re");
    int named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_SOURCE_DIR "/assets/templates")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string src = text.str();
        // The iterator points into src, so the text has to be a named string that lives as long as
        // the loop.
        for (auto it = std::sregex_iterator(src.begin(), src.end(), field); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1], key = (*it)[2];
            SCOPED_TRACE(entry.path().filename().string() + ": " + name);
            // Only audioName may be empty; an empty collideSoundName fails here. Empty keys are
            // not looked up and do not count as named.
            if (key.empty()) {
                EXPECT_EQ(name, "audioName");
                continue;
            }
            ++named;
            EXPECT_NE(manager->GetAudioItem(key), nullptr) << key;
        }
    }
    // Guards against a pattern or folder that matches nothing, with which the loop would pass
    // without a check.
    EXPECT_GT(named, 10);
}

// The clips are made by tools/make-sounds.sh; a stale or missing file, a
// silent placeholder left in the library or a loop that clicks shows here.
TEST_F(SoundLibraryDataTest, EveryItemPlaysShippedClipsAndLoopsJoinCleanly) {
    engine::Application::SetDataPath(GAME_SOURCE_DIR "/assets");
    auto* go = engine::Instantiate("Audio/SoundsManager");
    ASSERT_NE(go, nullptr);
    auto* manager = go->GetComponent<SoundsManager>();
    ASSERT_NE(manager, nullptr);
    for (const SoundsCategory& category : manager->AudioCategories) {
        for (const SoundItem& item : category.AudioItems) {
            const std::string& key = item.Name;
            // Only this loop mode gets the length and seam checks below.
            const bool loops = item.Loop == SoundLoopMode::LoopSubitem;
            const bool music = category.Name == "Music";
            std::vector<const engine::AudioClip*> seen;
            for (const SoundSubItem& sub : item.subItems) {
                ASSERT_NE(sub.clip, nullptr) << key;
                const std::string& name = sub.clip->name();
                SCOPED_TRACE(key + " -> " + name);
                // Clips made by AudioClip::Silent carry no encoded bytes, which tells them from
                // clips read from a file.
                EXPECT_FALSE(sub.clip->encodedData().empty()) << "a silent placeholder, not a file";
                const std::string base = GAME_SOURCE_DIR "/assets/audio/" + name;
                EXPECT_TRUE(std::filesystem::exists(base + ".wav") || std::filesystem::exists(base + ".mp3"));
                // Loads the clip again by name, so what is measured below is what the shipped file
                // decodes to.
                const auto loaded = engine::AudioClip::Load(name);
                ASSERT_NE(loaded, nullptr);
                EXPECT_GT(loaded->length(), 0.0f);
                const std::vector<float>& pcm = loaded->sampleData();
                // Has to stop the test here, because front() and back() below are undefined on an
                // empty vector.
                ASSERT_FALSE(pcm.empty());
                // The peak is the largest absolute sample and the step the largest jump between
                // neighbours. Samples 0, 0.3, 0.2 give a peak of 0.3 and a step of 0.3; played
                // round, the jump from 0.2 back to 0 is within that step, so the loop would pass.
                float peak = 0.0f, step = 0.0f;
                for (std::size_t i = 0; i < pcm.size(); ++i) {
                    peak = std::max(peak, std::abs(pcm[i]));
                    // The first sample has no neighbour before it, and i - 1 would wrap round at
                    // zero.
                    if (i > 0) step = std::max(step, std::abs(pcm[i] - pcm[i - 1]));
                }
                EXPECT_GT(peak, 0.1f) << "nearly silent";
                if (loops) {
                    EXPECT_GE(loaded->length(), 4.0f);
                    // Played round, the last sample runs into the first: that
                    // jump is no bigger than the clip's own steps.
                    EXPECT_LE(std::abs(pcm.back() - pcm.front()), step);
                }
                if (music) {
                    // Music has to begin and end close to silence, so that starting or ending a
                    // track makes no click.
                    EXPECT_LT(std::abs(pcm.front()), 0.01f);
                    EXPECT_LT(std::abs(pcm.back()), 0.01f);
                }
                // Variants of one item are different sounds, so a random pick varies.
                for (const engine::AudioClip* other : seen) {
                    // Both the name and the samples must differ, so a copy of one file under a
                    // second name is caught too.
                    EXPECT_NE(other->name(), name);
                    EXPECT_NE(other->sampleData(), pcm);
                }
                seen.push_back(loaded.get());
            }
        }
    }
}

}  // namespace
