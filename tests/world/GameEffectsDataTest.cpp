// The game's own data against the names code asks for: every effect name
// has a template the factory can pool, and every location of the change
// table has a background.
#include <string>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "platform/core/Application.h"
#include "platform/resources/Template.h"
#include "support/EngineTest.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"
#include "world/ParticleSystemKeys.h"
#include "world/ParticleSystemManager.h"

using namespace engine;

namespace {

// Shares just the data path between the tests; each test instantiates the manager it checks from
// the game's templates. A failure here can therefore come from an edit to the assets with no
// change in code.
class GameEffectsDataTest : public testsupport::EngineTest {
protected:
    // The base class goes first because it prepares the engine that the tests run in. The path
    // follows, so it is the one in force when a test body loads its first template.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    }
};

// Asks the real manager for an effect under each listed name, the way the game would. The list is
// written out by hand: a constant added to ParticleSystemKeys is not covered until it is added
// here too, and one that is removed or renamed there stops this test from compiling. A failing
// name usually means that the key and the manager's template data no longer agree, so compare
// these two first.
TEST_F(GameEffectsDataTest, EveryEffectNameHasAPooledTemplate) {
    // The manager comes from its template and not from AddComponent, because the effect links
    // stored in that template are part of what is being tested.
    auto* manager = Instantiate<ParticleSystemManager>("World/ParticleSystemManager");
    // The test stops here if the template is missing or has no such component, since each step
    // below goes through this pointer.
    ASSERT_NE(manager, nullptr);
    // The event has to be raised after the manager exists and before the first CreateSystem call.
    // The manager fills its pools from its links at this point; raised earlier, the event would
    // find no manager to hear it.
    GameManager::OnGamePreLoad().Invoke();
    // The braced list needs a single element type, so a new key has to be a C string constant like
    // the others. The order of the names carries no meaning, as each pass checks its own name and
    // keeps nothing for the next.
    for (const char* name : {ParticleSystemKeys::FLYING_CHARACTER_COLLISION,
                             ParticleSystemKeys::FLYING_CHARACTER_EPIC_STICK,
                             ParticleSystemKeys::FLYING_CHARACTER_STICK,
                             ParticleSystemKeys::FLYING_CHARACTER_TRAIL,
                             ParticleSystemKeys::FLYING_CHARACTER_SLIDE,
                             ParticleSystemKeys::FLYING_CHARACTER_WHIPE,
                             ParticleSystemKeys::FLYING_CHARACTER_WATER_TRAIL,
                             ParticleSystemKeys::FLYING_CHARACTER_ICICLE_DESTROYED,
                             ParticleSystemKeys::FLYING_CHARACTER_ICICLE_TRAIL,
                             ParticleSystemKeys::FLYING_CHARACTER_ABILITY_TRAIL,
                             ParticleSystemKeys::FLYING_CHARACTER_SPEED_TRAIL,
                             ParticleSystemKeys::FLYING_CHARACTER_DROP_FEATHER,
                             ParticleSystemKeys::FLYING_CHARACTER_SKELETON_BUBBLES,
                             ParticleSystemKeys::FLYING_CHARACTER_FART,
                             ParticleSystemKeys::FLYING_CHARACTER_RAINBOW,
                             ParticleSystemKeys::CHARACTER_UPGRADE,
                             ParticleSystemKeys::TRAIL_SNOW_FULL,
                             ParticleSystemKeys::COLONY_TRAIL_SNOW_FULL,
                             ParticleSystemKeys::BACK_CHANGE,
                             ParticleSystemKeys::BACK_SNOW_GROUND,
                             ParticleSystemKeys::BACK_SNOW_START,
                             ParticleSystemKeys::BACK_SNOW_WATER,
                             ParticleSystemKeys::BACK_ICE_POLAR_LIGHTS,
                             ParticleSystemKeys::BACK_ICE_SEA_MIDDLE,
                             ParticleSystemKeys::BACK_ICE_SEA_BACK,
                             ParticleSystemKeys::BACK_TUNDRA_MOON_LIGHT,
                             ParticleSystemKeys::BACK_TUNDRA_STARS,
                             ParticleSystemKeys::BACK_COLONY_LEAVES_ORANGE,
                             ParticleSystemKeys::BACK_COLONY_LEAVES_RED,
                             ParticleSystemKeys::BACK_CASTELLAN_MELODY,
                             ParticleSystemKeys::ICE_HOLE_IN,
                             ParticleSystemKeys::ICE_HOLE_OUT,
                             ParticleSystemKeys::BEATING_CHARACTER_HIT_LOWER,
                             ParticleSystemKeys::BEATING_CHARACTER_HIT_MEDIUM,
                             ParticleSystemKeys::BEATING_CHARACTER_HIT_UPPER,
                             ParticleSystemKeys::BEATING_CHARACTER_MISS,
                             ParticleSystemKeys::BEATING_CHARACTER_IDEAL_KICK,
                             ParticleSystemKeys::BEATING_CHARACTER_HUMMER,
                             ParticleSystemKeys::BEATING_CHARACTER_EPIC_HUMMER_UI_FOOLISH,
                             ParticleSystemKeys::BEATING_CHARACTER_EPIC_HUMMER_UI_FIRST_LAUNCH,
                             ParticleSystemKeys::BEATING_CHARACTER_EPIC_HUMMER,
                             ParticleSystemKeys::BEATING_CHARACTER_EPIC_HUMMER_SNOW,
                             ParticleSystemKeys::BEATING_CHARACTER_EPIC_HUMMER_HIT,
                             ParticleSystemKeys::CHEST_COLLISION,
                             ParticleSystemKeys::COIN_COLLISION,
                             ParticleSystemKeys::GEM_COLLISION,
                             ParticleSystemKeys::SNOWBALL_DESTROYED,
                             ParticleSystemKeys::SNOWBALL_ROLL,
                             ParticleSystemKeys::SNOWMAN_DESTROYED,
                             ParticleSystemKeys::STONE_COLLISION,
                             ParticleSystemKeys::DAILY_GIFT_CURRENT_REWARD,
                             ParticleSystemKeys::DAILY_GIFT_SPARKLES,
                             ParticleSystemKeys::DAILY_GIFT_INCOME_ICON,
                             ParticleSystemKeys::DAILY_GIFT_GEMS_REWARD,
                             ParticleSystemKeys::INGAME_CHEST_OPENED,
                             ParticleSystemKeys::RESULT_CHEST_JUMP,
                             ParticleSystemKeys::RESULT_CHEST_IDLE,
                             ParticleSystemKeys::POPUP_RATE_US_SHINE,
                             ParticleSystemKeys::POPUP_RATE_US_STARS,
                             ParticleSystemKeys::POPUP_SECOND_CHEST_SHINE,
                             ParticleSystemKeys::POPUP_MINIBANK_SPARKLES,
                             ParticleSystemKeys::POPUP_DOUBLE_COINS_SPARKLE,
                             ParticleSystemKeys::POPUP_BITS_CHOOSING_IDLE,
                             ParticleSystemKeys::COINS_FLYING,
                             ParticleSystemKeys::COINS_COUNTER_ADD,
                             ParticleSystemKeys::RESULT_COINS_COUNTER_ADD,
                             ParticleSystemKeys::GEMS_FLYING,
                             ParticleSystemKeys::GEMS_COUNTER_ADD,
                             ParticleSystemKeys::GEMS_IDLE,
                             ParticleSystemKeys::MENU_SCREEN_SPARKLES,
                             ParticleSystemKeys::MENU_SCREEN_GIFT_SHINE,
                             ParticleSystemKeys::GAME_SCREEN_ABILITY_BAR_ICON,
                             ParticleSystemKeys::GAME_SCREEN_ABILITY_BAR_SHINE,
                             ParticleSystemKeys::GAME_SCREEN_PROGRESS_BAR_DISTANCE,
                             ParticleSystemKeys::RESULT_SCREEN_CONFETTI,
                             ParticleSystemKeys::ROULETTE_SCREEN_COINS_LARGE,
                             ParticleSystemKeys::ROULETTE_SCREEN_COINS_MEDUIM,
                             ParticleSystemKeys::ROULETTE_SCREEN_COINS_SMALL,
                             ParticleSystemKeys::ROULETTE_SCREEN_GEMS_MEDIUM,
                             ParticleSystemKeys::ROULETTE_SCREEN_GEMS_JACKPOT,
                             ParticleSystemKeys::LEADER_BOARD_STICK,
                             ParticleSystemKeys::LEADER_BOARD_CUP_SHINE,
                             ParticleSystemKeys::LEADER_BOARD_CELL_SHINE,
                             ParticleSystemKeys::LEADER_BOARD_COIN_SHINE,
                             ParticleSystemKeys::BEST_SCORE_BOARD_SHINE,
                             ParticleSystemKeys::BLOOD_PIRANHAS,
                             ParticleSystemKeys::TRAIL_PIRANHAS,
                             ParticleSystemKeys::BLOOD_SHARK,
                             ParticleSystemKeys::SLIDE_SHARK,
                             ParticleSystemKeys::FIR_TREE_BOTTOM,
                             ParticleSystemKeys::FIR_TREE_MIDDLE,
                             ParticleSystemKeys::FIR_TREE_TOP,
                             ParticleSystemKeys::FIR_TREE_SNOW,
                             ParticleSystemKeys::MUSHROOM_SNOW,
                             ParticleSystemKeys::GRAIL_GOLD,
                             ParticleSystemKeys::SCREEN_UPGRADE_ICON_UNLOCK,
                             ParticleSystemKeys::SCREEN_UPGRADE_BUTTON,
                             ParticleSystemKeys::SHADOW_FULL,
                             ParticleSystemKeys::BAT_UNLOCKED,
                             ParticleSystemKeys::DEATH_FLYING_CHARACTER_COLLISION,
                             ParticleSystemKeys::DM_FLYING_CHARACTER_BEAK,
                             ParticleSystemKeys::DM_FLYING_CHARACTER_SPLASH,
                             ParticleSystemKeys::DM_FLYING_CHARACTER_HIDE,
                             ParticleSystemKeys::DM_SPARKLES,
                             ParticleSystemKeys::DM_SPARKLES_VIP,
                             ParticleSystemKeys::DM_SPARKLES_FULL,
                             ParticleSystemKeys::BIT_CHOOSE,
                             ParticleSystemKeys::BIT_SELECTED_IDLE,
                             ParticleSystemKeys::DIAMOND_BIT_SPECIAL_IDLE,
                             ParticleSystemKeys::COMMON_BIT_IDLE,
                             ParticleSystemKeys::EMOJI_IDLE,
                             ParticleSystemKeys::PENGUIN_IDLE,
                             ParticleSystemKeys::UPGRADE_CLAIMING,
                             ParticleSystemKeys::MONEY_POPUP_SPARKLES,
                             ParticleSystemKeys::JACKPOT_IDLE,
                             ParticleSystemKeys::JACKPOT_RECEIVE,
                             ParticleSystemKeys::BEST_SCORE_LINE_IDLE,
                             ParticleSystemKeys::LEAGUE_LINE_IDLE,
                             ParticleSystemKeys::BEST_SCORE_LINE_IDLE_REFLECTION,
                             ParticleSystemKeys::LEAGUE_LINE_IDLE_REFLECTION,
                             ParticleSystemKeys::PENGUIN_LINE_REACHED,
                             ParticleSystemKeys::CHEST_TRAIL,
                             ParticleSystemKeys::CHEST_HIDE,
                             ParticleSystemKeys::CHEST_SHOW,
                             ParticleSystemKeys::MISSION_REACHED_IN_GAME,
                             ParticleSystemKeys::MAIN_REWARD_IDLE,
                             ParticleSystemKeys::MISSION_CLAIMING_ICON,
                             ParticleSystemKeys::MAIN_MISSION_REWARD_CLAIM,
                             ParticleSystemKeys::CLAIM_BUTTON_UNLOCK,
                             ParticleSystemKeys::MENU_PROPOSAL_EFFECT,
                             ParticleSystemKeys::MENU_SUBSCRIPTION_EFFECT,
                             ParticleSystemKeys::OFFERWALL_IDLE_EFFECT,
                             ParticleSystemKeys::OFFERWALL_POPUP_EFFECT,
                             ParticleSystemKeys::KILLER_WHALE_IN,
                             ParticleSystemKeys::KILLER_WHALE_OUT,
                             ParticleSystemKeys::GAME_CHEST_POPUP_SHINE,
                             ParticleSystemKeys::SUBSCRIPTION_POPUP_REWARD_ICON_EFFECT,
                             ParticleSystemKeys::SUBSCRIPTION_POPUP_REWARD_FRAME_EFFECT,
                             ParticleSystemKeys::ICE_ARCHER_DESTRUCTION,
                             ParticleSystemKeys::POPUP_SHINE_BACK,
                             ParticleSystemKeys::HISTORY_SNOW,
                             ParticleSystemKeys::HISTORY_SHINE,
                             ParticleSystemKeys::HISTORY_HEART,
                             ParticleSystemKeys::LEAGUE_CUP_UNLOCK,
                             ParticleSystemKeys::CHECKPOINT_UNLOCK,
                             ParticleSystemKeys::HEART_TRAIL,
                             ParticleSystemKeys::FLY_STAR_TRAIL,
                             ParticleSystemKeys::FIR_TREE_DESTRUCTION,
                             ParticleSystemKeys::TUBE_HEARTS,
                             ParticleSystemKeys::STONE_DESTRUCTION,
                             ParticleSystemKeys::RESULT_TEARS,
                             ParticleSystemKeys::HEARTS_UPGRADE,
                             ParticleSystemKeys::FIRE_TRAIL,
                             ParticleSystemKeys::FIRST_LAUNCH_POPUP_HEARTS,
                             ParticleSystemKeys::END_GAME_POPUP_HEARTS,
                             ParticleSystemKeys::RESULT_HISTORY_POPUP_HEARTS,
                             ParticleSystemKeys::SUBSCRIPTION_FOOLISH_POPUP_HEARTS,
                             ParticleSystemKeys::SPACE_BACKGROUND_START_EFFECT,
                             ParticleSystemKeys::POOP_SIT_EFFECT,
                             ParticleSystemKeys::MILKY_WAY_SPACE_EFFECT,
                             ParticleSystemKeys::STARS_SPACE_EFFECT}) {
        // The name is the one argument that changes between passes. The effect gets a default
        // position, no rotation and no parent, so the outcome depends on the name and its
        // template, not on a place in some scene. The handlers are not given back, so by the end
        // of the loop one effect per listed name has been taken from the manager.
        ParticleSystemHandler* fx =
            manager->CreateSystem(name, false, {}, Quaternion::identity(), nullptr, TransformMode::Local);
        // The next line goes through the pointer, so a null has to end the test. The names after
        // the first missing one are then not tried, and a second run may turn up another; the
        // streamed name says which key failed.
        ASSERT_NE(fx, nullptr) << name;
        // A handler alone is not enough: its template must also hold at least one particle system,
        // or the effect would be created with nothing to emit. This check lets the loop go on, so
        // several empty templates can show up in one run.
        EXPECT_FALSE(fx->ParticleSystems().empty()) << name;
    }
    // Looks at the log once, after the whole loop, so it covers loading the manager, the pre-load
    // and the creation of the effects together. It catches problems that are logged as warnings
    // while a usable handler still comes back. Any warning fails it, including one that has
    // nothing to do with a name in the list.
    EXPECT_TRUE(log->messages(LogType::Warning).empty());
}

// Takes the locations from the manager's own change table, so a new row is covered without editing
// the test. The start location and the space background are checked apart from the loop.
TEST_F(GameEffectsDataTest, EveryLocationOfTheChangeTableHasABackground) {
    auto* manager = Instantiate<BackgroundManager>("World/BackgroundManager");
    ASSERT_NE(manager, nullptr);
    // A bare object is enough for the level: the background calls take just a transform, and no
    // Level component is needed. The same transform serves all the calls, so the backgrounds are
    // made one after another under the same conditions.
    Transform* level = GameObject::Create("Level")->transform();
    // The start location is asked for by name, so it is checked whether or not the table has a row
    // for it. It is also the one call that passes false as the third argument, where the rows of
    // the table pass true. A null ends the test here, before the table is read.
    ASSERT_NE(manager->CreateBackground(BackgroundType::StartLocation, level, false, true), nullptr);
    for (const auto& info : manager->BackgroundsChangeInfos()) {
        // A null does not end the loop, so one run reports each location that lacks a background,
        // by the name of its type. An empty table would run no checks here at all and still pass
        // this part, so the loop shows that the rows are good, not that there are any.
        EXPECT_NE(manager->CreateBackground(info.type, level, true, true), nullptr) << EnumToString(info.type);
    }
    // The space background has a field of its own on the manager and is not reached through the
    // loop above. The check is that the field is set; no background is created from it, so this
    // says less than the checks on the table's rows.
    EXPECT_TRUE(manager->spaceBackgroundTemplate);
}

}  // namespace
