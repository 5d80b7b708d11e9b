#pragma once
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/sprites/UIProgressBar.h"
#include "platform/core/Object.h"
#include "world/BackgroundType.h"

// The run screen's distance bar: one bar per course section, each in its
// location's colour, so the bar shows where each location begins on the
// way to the distance goal.
class ProgressBarColor : public GUILayoutCell {
public:
    struct ProgressBarInfo {
        BackgroundType backgroundType = BackgroundType::StartLocation;
        engine::Ref<UIProgressBar> progressBar;
        float nextDistance = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("backgroundType", backgroundType);
            v("progressBar", progressBar);
            v("nextDistance", nextDistance);
        }
    };

    std::vector<ProgressBarInfo> progressBarInfos;
    float minFill = 0.1f;
    float maxFill = 0.9f;
    float fillTime = 0.0f;
    engine::Ref<engine::GameObject> cupEffectTransform;

    template <class V>
    void Fields(V& v) {
        GUILayoutCell::Fields(v);
        v("progressBarInfos", progressBarInfos);
        v("minFill", minFill);
        v("maxFill", maxFill);
        v("fillTime", fillTime);
        v("cupEffectTransform", cupEffectTransform);
    }

    void Awake() override;
    void Initialize();
    void UpdateFill(float distance, bool isIntermediateValue);

    const std::vector<ProgressBarInfo>& ProgressBarDistanceInfos() const { return progressBarDistanceInfos; }
    float TopDistance() const { return topDistance; }

private:
    std::vector<ProgressBarInfo> progressBarDistanceInfos;
    float topDistance = 1.0f;
};
