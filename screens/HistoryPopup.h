#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"
#include "screens/GUIPopup.h"
#include "screens/HistoryPopupAnimationInfo.h"

enum class HistoryType : int { BeginHistory = 0, ResultHistory = 1 };

inline std::span<const engine::EnumEntry<HistoryType>> EnumNames(HistoryType) {
    static constexpr engine::EnumEntry<HistoryType> names[] = {{HistoryType::BeginHistory, "BeginHistory"},
                                                               {HistoryType::ResultHistory, "ResultHistory"}};
    return names;
}

// The popup of a story (the opening one or the one after the last league),
// played frame by frame: every part's animation of a frame, then the next
// frame once all of them completed. Each story is seen once: any hide clears
// its flag. While it plays the other sounds are silenced and the music is
// turned down.
class HistoryPopup : public GUIPopup {
public:
    static constexpr float IPHONE_X_GUI_WIDTH = 2690.0f;
    static constexpr float HISTORY_SPRITE_COLLECTION_UNLOAD_DELAY = 0.1f;
    static constexpr float MUSIC_IN_HISTORY_VOLUME = 0.4f;

    std::vector<engine::Ref<HistoryPopupAnimationInfo>> storyAnimationsInfos;
    int framesCount = 0;
    HistoryType historyType = HistoryType::BeginHistory;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("storyAnimationsInfos", storyAnimationsInfos);
        v("framesCount", framesCount);
        v("historyType", historyType);
    }

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    void HistoryPopupAnimationInfo_OnAnimationComplete(int frameNumber);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int CurrentPlayingFrame() const { return currentPlayingFrame; }
    // The story opened under the start-up splash waits, posed at its first
    // frame, until the splash has gone: else it would play out unseen.
    bool IsHeldBySplash() const { return isHeldBySplash; }

private:
    void PlayFrame();
    void HoldParts(bool hold);

    int currentPlayingFrame = 1;
    int neededFrameCallbackCount = 0;
    int currentFrameCallbackCount = 0;
    float musicVolume = 0.0f;
    std::vector<float> soundsVolumes;
    std::vector<std::string> soundsCategories;
    bool isSoundsSaved = false;
    bool isClosing = false;
    bool isHeldBySplash = false;
    std::vector<float> heldTimeScales;
};
