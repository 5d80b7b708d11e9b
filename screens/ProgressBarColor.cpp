/*
 * Builds a stacked distance bar, matching the course's background sections with the bars set up
 * for their types. Initialize collects the sections, orders their bars in depth and settles the
 * goal distance, then has UpdateFill scale the fills to that goal. Later calls rescale them once
 * the distance has reached the goal.
 */
#include "screens/ProgressBarColor.h"

#include <algorithm>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/LeagueManager.h"
#include "world/BackgroundManager.h"

ENGINE_REGISTER_COMPONENT(ProgressBarColor);

void ProgressBarColor::Awake() { GUILayoutCell::Awake(); }

void ProgressBarColor::Initialize() {
    std::vector<BackgroundManager::BackgroundChangeInfo> sections;
    sections.push_back({BackgroundType::StartLocation, 0.0f});
    if (BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist()) {
        const auto& changes = backgrounds->BackgroundsChangeInfos();
        sections.insert(sections.end(), changes.begin(), changes.end());
    }
    progressBarDistanceInfos.clear();
    const std::size_t n = sections.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto bar = std::find_if(progressBarInfos.begin(), progressBarInfos.end(),
                                      [&](const ProgressBarInfo& b) { return b.backgroundType == sections[i].type; });
        // A section without a bar of its type is left out, but it still counts in n and i, so the
        // depths of the others keep their order.
        if (bar == progressBarInfos.end() || !bar->progressBar) continue;
        ProgressBarInfo entry;
        entry.backgroundType = sections[i].type;
        entry.progressBar = bar->progressBar;
        // The last section has no end, so its ratio in UpdateFill is clamped to 1 and its bar
        // fills up to maxFill.
        entry.nextDistance = i + 1 == n ? std::numeric_limits<float>::max() : sections[i].distanceForNextBackground;
        entry.progressBar->SetFillAmount(minFill);
        // An earlier section draws over the later ones.
        engine::Transform* t = entry.progressBar->transform();
        // With three sections the depths are -3, -2 and -1.
        t->SetLocalPosition({t->localPosition().x, 0.0f, -static_cast<float>(n - i)});
        progressBarDistanceInfos.push_back(entry);
    }
    LeagueManager* leagues = LeagueManager::InstanceIfExist();
    const float goal = leagues ? leagues->MaxDistance() : 0.0f;
    // A missing or non-positive goal becomes 1, which keeps topDistance positive. It must be set
    // before the call below, which passes the guard in UpdateFill because the two distances are
    // equal.
    topDistance = goal > 0.0f ? goal : 1.0f;
    UpdateFill(topDistance, false);
}

void ProgressBarColor::UpdateFill(float distance, bool isIntermediateValue) {
    (void)isIntermediateValue;
    // Below the goal the bars keep the scale they were given for it.
    if (distance < topDistance) return;
    for (const ProgressBarInfo& entry : progressBarDistanceInfos) {
        if (!entry.progressBar) continue;
        // With the default fills, a section ending at 500 and a distance of 999 give 500 / 1000 =
        // 0.5, so the bar is filled to 0.1 + 0.8 * 0.5 = 0.5.
        const float t = std::clamp(entry.nextDistance / (distance + 1.0f), 0.0f, 1.0f);
        entry.progressBar->SetFillAmount(minFill + (maxFill - minFill) * t);
    }
}
