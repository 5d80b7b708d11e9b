#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "flight/CollidableType.h"
#include "flight/LevelState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/MissionBase.h"
#include "progression/UpgradeType.h"

namespace engine {
class Engine;
class UIItem;
}  // namespace engine
class GUIScreen;
class Level;
class ObstacleGeneral;

// Plays the game headless: taps the menu's play button, swings at a seeded
// moment, closes the results, buys an upgrade between runs, and prints one
// line a run. Where a screen the flow needs is not in the GUI's templates it
// drives that step through the shell and the level instead, and says so once.
class ScriptedPlayer {
public:
    struct Options {
        int runs = 1;
        // Runs / days a day, the rest on the last; the clock moves on 24 h
        // at each later day's first menu visit.
        int days = 1;
        std::uint32_t seed = 1;
        // Share of swings aimed inside the hit window (all of them under a tutorial).
        float hitChance = 0.85f;
        // A run that takes longer than this (game seconds at 60 frames a second) is stuck.
        float maxRunSeconds = 600.0f;
        // The start is stuck after this much wall time spent waiting for the
        // start-up work on worker threads (or this much game time).
        float maxStartSeconds = 30.0f;
        // Called after every frame the player runs (the runner's frame capture).
        std::function<void()> afterFrame;
    };

    // The object names of the UI items the player taps, by screen.
    static constexpr const char* PlayButton = "PlayButton";
    static constexpr const char* MainButton = "MainButton";
    static constexpr const char* CrossButton = "CrossButton";
    // The always-present HUD's back button, by path: the whack-a-mole screen's way out.
    static constexpr const char* BackButton = "Back/Button";
    // Popups over the results, tapped in this order: the run's coins, then the rest.
    static constexpr const char* PopupButtons[] = {"ClaimButton", "OkButton", "CloseButton"};

    // What one ended run did.
    struct RunRecord {
        long long distance = 0;
        long long coins = 0;
        long long balance = 0;
        std::string end;
        int frames = 0;
        // Scaled seconds from the play tap to the rebuild.
        float gameSeconds = 0.0f;
        // Upgrade levels bought before this run.
        int upgradesBought = 0;
        // Coin and gem groups laid on the course, and coins and gems picked up.
        int coinsLaid = 0;
        int gemsLaid = 0;
        int coinsTaken = 0;
        int gemsTaken = 0;
        // Coins (pieces, not groups) laid on the course; scaled seconds from the kick to the finish.
        int coinPiecesLaid = 0;
        float flightSeconds = 0.0f;
    };

    explicit ScriptedPlayer(Options options);

    // Same seed, same runs: the wall clock starts at a fixed instant and moves
    // with the frames. Call before the scene is made.
    static void UseRepeatableClock();

    // Runs frames until every run ended or one is stuck; 0 when every run ended.
    int Play(engine::Engine& engine, std::FILE* out);

    // What one menu visit claimed and paid before its run.
    struct MenuRecord {
        int day = 1;
        int missions = 0;
        int claimed = 0;
        int bonus = 0;
        int gift = 0;
        int spins = 0;
        long long coins = 0;
        long long gems = 0;
        long long spent = 0;
        long long balance = 0;
        // Coins the claimed missions paid (the bonus aside), the cheapest
        // upgrade's price before the purchase, and upgrade levels left after it.
        long long missionCoins = 0;
        long long nextPrice = 0;
        int upgradesLeft = 0;
    };

    // One line per menu visit and per ended run, as printed.
    const std::vector<std::string>& Lines() const { return lines; }
    const std::vector<RunRecord>& Records() const { return records; }
    // The steps the player had to take around the GUI, once each.
    const std::vector<std::string>& Fallbacks() const { return fallbacks; }
    const std::vector<MenuRecord>& MenuRecords() const { return menuRecords; }

private:
    enum class Phase { Starting, InMenu, Swinging, Flying, Results, Ended };

    void Step(engine::Engine& engine);
    void WaitForStartUpWork();
    void InMenu(Level& level);
    void Swing(Level& level);
    void AfterRun(Level& level);
    void CountTouchedObstacles();
    std::string CourseLine() const;
    void PrintViewLine(Level& level);
    void EndRun(Level& level);
    // Closes the tutorial's popup, then taps for the dive while the ability tutorial holds the flight.
    void DiveForTutorial();
    void FlyingCharacter_OnCollide(CollidableType type, CollisionReactionType reaction);
    // Upgrades through the buy button of the cheapest slot the coins reach,
    // one after another while they reach one; true while a tap is on its way.
    bool BuyCheapestUpgrade(MenuRecord& record);
    enum class UpgradeStep { None, OpenSlot, Buy, Done };
    UpgradeStep upgradeStep = UpgradeStep::None;
    int upgradesBoughtThisVisit = 0;
    double spentThisVisit = 0.0;
    int upgradeStepFrame = 0;
    UpgradeType upgradeType = UpgradeType::None;
    int upgradeLevelBefore = 0;
    float upgradePrice = 0.0f;
    // A tap the panel did not take is tapped again for this long a step, then the visit buys nothing.
    static constexpr int kUpgradeStepFrames = 5 * 60;
    // The wall clock moves on to the day of the next visit while the run's
    // results show, so the menu finds that day's gift and subscriber reward due.
    void TurnTheDay();
    // Through the menu's missions button and the popup's buttons; true while the popup is on its way.
    bool ClaimMissions(MenuRecord& record);
    enum class MissionsStep { None, Open, Claim, Close };
    MissionsStep missionsStep = MissionsStep::None;
    int missionsStepFrame = 0;
    int missionsClosedFrame = -1;
    // The mission (or, with bonusTapped, the bonus) the last claim tap was for, and its reward.
    engine::Ref<MissionBase> claimingMission;
    long long claimingReward = 0;
    bool bonusTapped = false;
    // Once a visit each, whether or not the screens answered.
    bool missionsTried = false;
    bool freeChestTried = false;
    // The free chest the proposal slot offers, through the roulette; true while its screens are on their way.
    bool TakeFreeChest(MenuRecord& record);
    enum class FreeChestStep { None, OpenSlot, TapButton, Spin };
    FreeChestStep freeChestStep = FreeChestStep::None;
    int freeChestStepFrame = 0;
    float freeChestCoinsBefore = 0.0f;
    float freeChestGemsBefore = 0.0f;
    // The due gift through the menu's proposal slot and the gift screen (a
    // chest day through the roulette); true while its screens are on their way.
    bool ClaimGift(MenuRecord& record);
    // The subscriber's daily reward popup, when the menu opened it: its claim
    // button tapped; true while the popup is up.
    bool ClaimSubscriberReward(MenuRecord& record);
    bool IsSubscriberRewardOnItsWay();
    engine::Ref<engine::Component> subscriberRewardTapped;
    int subscriberRewardTapFrame = 0;
    bool subscriberRewardCounted = false;
    static constexpr int kSubscriberRewardWaitFrames = 120;
    int subscriberRewardWaitStart = -1;
    enum class GiftStep { None, OpenSlot, TapButton, Claim, Back };
    GiftStep giftStep = GiftStep::None;
    int giftStepFrame = 0;
    float giftCoinsBefore = 0.0f;
    float giftGemsBefore = 0.0f;
    bool giftIsChest = false;
    int giftWaitStart = -1;
    static constexpr int kGiftPopupWaitFrames = 3 * 60;
    // Seconds a step of the gift's screens may take before the player gives up.
    static constexpr int kGiftStepFrames = 20 * 60;
    // The visit under way: what it claimed so far.
    std::optional<MenuRecord> visit;
    // The run's chest popup: taken for free, for gems when the player holds
    // them, else given up once its close button shows; true while it is open.
    bool TakeOrGiveUpChest();
    // The roulette's prize and the HUD's chest icon, watched each frame after a run.
    void WatchChest();
    void PrintChestLine();
    void PrintMenuLine(const MenuRecord& record);
    // Taps the named item of the active screen of that type; false when there is none to tap.
    bool TapOnScreen(int screenType, const char* itemName);
    // Taps the named item of any shown popup.
    bool TapOnPopup(const char* itemName);
    bool Tap(engine::UIItem* item);
    // Whether the GUI has a template for the screen.
    static bool HasScreen(int screenType);
    static bool IsScreenShown(int screenType);
    void Fallback(const char* step);
    std::string StuckReport(Level* level) const;

    Options options;
    std::mt19937 random;
    Phase phase = Phase::Starting;
    int endedRuns = 0;
    int frame = 0;
    int runStartFrame = 0;
    int lastTapFrame = -1000;
    float coinsAtRunStart = 0.0f;
    float runDistance = 0.0f;
    std::string runEnd;
    // The swing of this kick: the height at which to swing, planned once.
    bool menuVisited = false;
    bool mapAppearanceRaised = false;
    bool viewPrinted = false;
    bool swingPlanned = false;
    bool swung = false;
    bool swingInWindow = true;
    float swingHeight = 0.0f;
    std::vector<std::string> lines;
    std::vector<RunRecord> records;
    std::vector<MenuRecord> menuRecords;
    int currentDay = 1;
    float runGameSeconds = 0.0f;
    int runUpgradesBought = 0;
    int runCoinsLaid = 0;
    int runGemsLaid = 0;
    int runCoinsTaken = 0;
    int runGemsTaken = 0;
    // Obstacles touched this run by kind (in enum order), and each placed
    // obstacle's last touchable state: one count a placement.
    std::map<int, int> runTouched;
    std::map<const ObstacleGeneral*, bool> obstacleTouchable;
    // Obstacles met by a fiery penguin (its flag as the frame began), swims, flight time.
    std::map<int, int> runFieryTouched;
    bool wasFiery = false;
    bool wasSwimming = false;
    int runSwims = 0;
    float runFlightSeconds = 0.0f;
    int runCoinPiecesLaid = 0;
    void CountUpgradesLeft(MenuRecord& record, bool beforePurchase) const;
    // For the closing "ledger:" line: coins paid for upgrades, story popups opened.
    long long coinsSpent = 0;
    int storiesShown = 0;
    engine::Ref<engine::Component> lastStory;
    int storyShownFrame = 0;
    // A story plays to its end, which closes it; one that stands this long is closed.
    static constexpr int kStoryWatchFrames = 30 * 60;
    // This run's chest: how the popup was answered, the roulette's prize, the HUD's icon.
    std::string chestAnswer;
    std::string chestPrize;
    bool chestIconShown = false;
    std::vector<std::string> fallbacks;
    bool stuck = false;
    // Wall seconds the start waited for the worker threads.
    double startWaitedSeconds = 0.0;
};
