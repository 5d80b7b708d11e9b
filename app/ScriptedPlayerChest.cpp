// The run's chest: its popup answered, the roulette's prize, the HUD's icon.
#include <string>

#include "app/ScriptedPlayer.h"
#include "app/ScriptedPlayerSteps.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIRouletteSlot.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/GameChestPopup.h"
#include "screens/RouletteScreen.h"
#include "screens/UniversalScreen.h"

using namespace scripted;

// Returns true as long as a chest popup is active, answered or not, so the caller can wait for it
// to go. The popup is answered once a run, because chestAnswer is set when a tap went out and
// PrintChestLine clears it.
bool ScriptedPlayer::TakeOrGiveUpChest() {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups) return false;
    GameChestPopup* chest = nullptr;
    for (const auto& popup : popups->ActivePopups()) {
        if (auto* found = dynamic_cast<GameChestPopup*>(popup.get())) chest = found;
    }
    if (!chest) return false;
    if (!chestAnswer.empty() || !chest->IsShown()) return true;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const float gems = statistics ? statistics->Gems() : 0.0f;
    if (chest->IsFreeChest()) {
        // A tap that could not be fed leaves the answer empty, so the next call tries again.
        if (Tap(chest->claimButton.get())) chestAnswer = "free";
    } else if (gems >= static_cast<float>(chest->GemsReward())) {
        if (Tap(chest->claimGemsButton.get())) chestAnswer = "gems " + std::to_string(chest->GemsReward());
    } else if (chest->closeButton && chest->closeButton->gameObject()->activeInHierarchy()) {
        if (Tap(chest->closeButton.get())) chestAnswer = "given up";
    }
    return true;
}

// Both findings stick: an icon seen on one frame stays noted, and the first prize is not
// overwritten.
void ScriptedPlayer::WatchChest() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return;
    if (auto* hud = screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal);
        hud && hud->chestTransform && hud->chestTransform->activeInHierarchy())
        chestIconShown = true;
    auto* roulette = screens->ScreenByType<RouletteScreen>(GUIScreenType::Roulette);
    if (chestPrize.empty() && roulette && roulette->RewardSlot())
        chestPrize = engine::EnumToString(roulette->RewardSlot()->RewardType());
}

void ScriptedPlayer::PrintChestLine() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    auto* hud = screens ? screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal) : nullptr;
    // Read at print time, unlike chestIconShown; a missing HUD counts as cleared.
    const bool iconCleared = !hud || !hud->chestTransform || !hud->chestTransform->activeInHierarchy();
    if (!chestAnswer.empty() || chestIconShown) {
        // After two ended runs, a free chest without a prize whose icon came and went gives "chest
        // 3: free icon shown cleared".
        std::string line = "chest " + std::to_string(endedRuns + 1) + ": " +
                           (chestAnswer.empty() ? std::string("no popup") : chestAnswer);
        if (!chestPrize.empty()) line += " roulette " + chestPrize;
        line += chestIconShown ? (iconCleared ? " icon shown cleared" : " icon shown kept") : " icon none";
        lines.push_back(std::move(line));
    }
    // Cleared even when no line was printed, so nothing carries over to the next run.
    chestAnswer.clear();
    chestPrize.clear();
    chestIconShown = false;
}
