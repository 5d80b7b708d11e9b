#pragma once
#include <functional>
#include <string>

#include "SourcePaths.h"
#include "audio/SoundObject.h"
#include "audio/SoundsManager.h"
#include "platform/Engine.h"
#include "support/EngineTest.h"

namespace audiotest {

// A sound engine with a listener, the plain sound-object template and a
// library the test fills before it plays.
class AudioFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/audio/data");
        SetClockFollowsFrames();
        engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
        manager = engine::GameObject::Create("SoundsManager")->AddComponent<SoundsManager>();
        manager->SimpleSoundPrefab = engine::TemplateRef("Audio/SimpleSound");
        manager->StreamingSoundPrefab = engine::TemplateRef("Audio/StreamingSound");
        manager->NativeSoundPrefab = engine::TemplateRef("Audio/NativeSound");
        // Tests hold references to what they added.
        manager->AudioCategories.reserve(16);
    }

    SoundsCategory& AddCategory(const std::string& name, float volume = 1.0f) {
        SoundsCategory c(manager);
        c.Name = name;
        c.SetVolume(volume);
        c.AudioItems.reserve(32);
        manager->AudioCategories.push_back(std::move(c));
        return manager->AudioCategories.back();
    }

    // An item of `variants` silent clips of `seconds` each; no minimum time
    // unless the test sets one.
    SoundItem& AddItem(SoundsCategory& category, const std::string& name, int variants = 1, double seconds = 1.0) {
        SoundItem item;
        item.Name = name;
        item.MinTimeBetweenPlays = 0.0f;
        for (int i = 0; i < variants; ++i) {
            SoundSubItem sub;
            sub.clip = engine::AudioClip::Silent(seconds);
            item.subItems.push_back(std::move(sub));
        }
        category.AudioItems.push_back(std::move(item));
        return category.AudioItems.back();
    }

    static int VariantIndex(const SoundObject* so) {
        if (!so || !so->SubItem() || !so->SubItem()->Item) return -1;
        const auto& subs = so->SubItem()->Item->subItems;
        return static_cast<int>(so->SubItem() - subs.data());
    }

    static int PlayingCount(std::string_view id) {
        return static_cast<int>(SoundsManager::GetPlayingAudioObjects(id, false).size());
    }

    SoundsManager* manager = nullptr;
};

}  // namespace audiotest
