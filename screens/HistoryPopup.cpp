/*
 * Plays a story as numbered frames and changes the game's sound while it is open. Show saves and
 * mutes the sound categories, then starts the current frame; PlayFrame asks the parts to play it
 * and counts those that do. Each part reports its end through one shared event, and the handler
 * starts the next frame when the reports reach that count, or hides the popup at the last frame.
 * Hide puts the volumes back and clears the story's flag.
 */
#include "screens/HistoryPopup.h"

#include "audio/SoundsManager.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/LoaderScreen.h"
#include "world/SpriteCollectionsManager.h"

ENGINE_REGISTER_COMPONENT(HistoryPopup);

namespace {
constexpr const char* MusicCategory = "Music";
constexpr const char* HistoryCategory = "History";

// Show and Hide must agree on this test, because soundsVolumes has entries only for the names that
// pass it.
bool IsSilenced(const std::string& name) { return name != MusicCategory && name != HistoryCategory; }

// A missing manager or loader screen counts as no splash, so the story is not held with nothing to
// release it.
bool IsSplashShowing() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    return screens && screens->loaderScreen && screens->loaderScreen->IsShowing();
}
}  // namespace

void HistoryPopup::OnEnable() {
    GUIPopup::OnEnable();
    HistoryPopupAnimationInfo::OnAnimationComplete() +=
        {this, &HistoryPopup::HistoryPopupAnimationInfo_OnAnimationComplete};
}

void HistoryPopup::OnDisable() {
    GUIPopup::OnDisable();
    HistoryPopupAnimationInfo::OnAnimationComplete() -=
        {this, &HistoryPopup::HistoryPopupAnimationInfo_OnAnimationComplete};
}

// [SECTION] Show and hide

void HistoryPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    if (SoundsManager* sounds = SoundsManager::InstanceIfExist()) {
        soundsCategories.clear();
        soundsVolumes.clear();
        for (SoundsCategory& category : sounds->AudioCategories) {
            // Every name is kept but only the silenced ones get a volume, so the two lists differ
            // in length; Hide repeats the filter to walk them in step.
            soundsCategories.push_back(category.Name);
            if (!IsSilenced(category.Name)) continue;
            soundsVolumes.push_back(category.Volume());
            category.SetVolume(0.0f);
        }
        if (SoundsCategory* music = sounds->GetCategory(MusicCategory)) {
            musicVolume = music->Volume();
            // Music that was at 0 stays silent instead of being raised to 0.4.
            music->SetVolume(musicVolume > 0.0f ? MUSIC_IN_HISTORY_VOLUME : 0.0f);
        }
        isSoundsSaved = true;
    }
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey("ambient");
    PlayFrame();
    // Held after PlayFrame, since the parts must have their animations and first pose before their
    // time scale drops to 0.
    if (IsSplashShowing()) HoldParts(true);
}

void HistoryPopup::Update() {
    if (isHeldBySplash && !IsSplashShowing()) HoldParts(false);
}

// The parts stand still at their first pose: no time, so no completion either.
void HistoryPopup::HoldParts(bool hold) {
    // A second hold in a row would save the zeros as the scales to restore.
    if (hold == isHeldBySplash) return;
    isHeldBySplash = hold;
    // Scales are matched to parts by position, and parts without an animation take no place, so
    // the list must not change before the release.
    if (hold) heldTimeScales.clear();
    std::size_t next = 0;
    for (const auto& part : storyAnimationsInfos) {
        engine::SkeletonAnimation* animation = part ? part->historyAnimation.get() : nullptr;
        if (!animation) continue;
        if (hold) {
            heldTimeScales.push_back(animation->timeScale);
            animation->timeScale = 0.0f;
        } else if (next < heldTimeScales.size()) {
            animation->timeScale = heldTimeScales[next++];
        }
    }
}

void HistoryPopup::PlayFrame() {
    // A width of 1345 with a multiplier of 1 gives 1345 / 2690 = 0.5.
    const float scale =
        GameManager::GameMultiplier() * static_cast<float>(ScreenDimensions::Width()) / IPHONE_X_GUI_WIDTH;
    neededFrameCallbackCount = 0;
    for (const auto& part : storyAnimationsInfos) {
        if (!part) continue;
        part->transform()->SetLocalScale({scale, scale, scale});
        if (part->TryPlayAnimationByFrame(currentPlayingFrame)) ++neededFrameCallbackCount;
    }
}

void HistoryPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
    SoundsManager* sounds = SoundsManager::InstanceIfExist();
    // The flag makes a repeated Hide leave the volumes alone, so later changes to them are not
    // overwritten.
    if (sounds && isSoundsSaved) {
        isSoundsSaved = false;
        if (SoundsCategory* music = sounds->GetCategory(MusicCategory)) music->SetVolume(musicVolume);
        // The silenced categories get their volumes back in the order they were saved.
        std::size_t next = 0;
        for (const std::string& name : soundsCategories) {
            if (!IsSilenced(name) || next >= soundsVolumes.size()) continue;
            SoundsManager::SetCategoryVolume(name, soundsVolumes[next++]);
        }
    }
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    switch (historyType) {
        case HistoryType::ResultHistory:
            statistics->SetIsResultHistoryAvailable(false);
            break;
        case HistoryType::BeginHistory:
            statistics->SetIsHistoryAvailable(false);
            break;
    }
}

// [SECTION] Frames

void HistoryPopup::HistoryPopupAnimationInfo_OnAnimationComplete(int frameNumber) {
    ++currentFrameCallbackCount;
    // With three parts in the frame, the first two reports only raise the counter and the third
    // starts the next frame.
    if (currentFrameCallbackCount == neededFrameCallbackCount && frameNumber < framesCount &&
        frameNumber == currentPlayingFrame) {
        currentPlayingFrame = frameNumber + 1;
        PlayFrame();
        currentFrameCallbackCount = 0;
    } else if (frameNumber == framesCount && !isClosing) {
        // Other parts of the last frame may still be playing: the first end closes the story.
        isClosing = true;
        Hide(
            [](GUIControl*) {
                if (SpriteCollectionsManager* collections = SpriteCollectionsManager::InstanceIfExist())
                    collections->UnloadGeneralSpriteCollection(SpriteCollectionType::History,
                                                               HISTORY_SPRITE_COLLECTION_UNLOAD_DELAY);
            },
            true, true);
    }
}
