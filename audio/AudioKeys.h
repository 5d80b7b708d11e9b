/*
 * Gives calling code compile-time names for sound texts, so that a misspelt name fails to compile
 * while a misspelt literal would go unnoticed. The nested classes serve only as groups: their
 * members are public and static and hold no changing state, so no object is needed. What travels
 * to the sound code is the text on the right, which at times differs from the constant's name, so
 * search for both when tracing a sound. The constants convert to the std::string_view that
 * AudioManager takes.
 */
#pragma once

// The keys of every sound the game plays, and the names of its categories.
class AudioKeys {
public:
    // Each text here equals the name of one of the sibling classes below, capitals included, while
    // the sound keys are written in lower case with underscores. Mind the qualifier:
    // AudioKeys::Category::UI is a string, but AudioKeys::UI is a class that holds keys.
    class Category {
    public:
        static constexpr const char* INGAME = "InGame";
        static constexpr const char* MUSIC = "Music";
        static constexpr const char* UI = "UI";
        static constexpr const char* HISTORY = "History";
    };

    // As in the other groups, the values are plain C string pointers. Comparing two of them with
    // == compares addresses, not letters; turn one side into a std::string_view to compare the
    // text.
    class Music {
    public:
        static constexpr const char* MAIN_THEME = "main_theme";
        static constexpr const char* MAIN_MENU_THEME = "main_menu_theme";
    };

    class UI {
    public:
        // The constants say click where the texts say press. The first text carries no number, so
        // the numbers of the constants and the texts agree: BUTTON_CLICK_2 is "button_press_2".
        static constexpr const char* BUTTON_CLICK = "button_press";
        static constexpr const char* BUTTON_CLICK_2 = "button_press_2";
        static constexpr const char* BUTTON_CLICK_3 = "button_press_3";
        // This one keeps the word click in its text, unlike the three above, so a search for
        // "button_press" does not find it.
        static constexpr const char* BUTTON_DISABLE_CLICK = "button_disable_click";
        // Here the constant without a number stands for the text ending in _1, unlike
        // BUTTON_CLICK, whose text has no number. From 2 to 4 both sides carry the same number, so
        // a key built from a number must start at "button_upgrade_1".
        static constexpr const char* BUTTON_UPGRADE_CLICK = "button_upgrade_1";
        static constexpr const char* BUTTON_UPGRADE_CLICK_2 = "button_upgrade_2";
        static constexpr const char* BUTTON_UPGRADE_CLICK_3 = "button_upgrade_3";
        static constexpr const char* BUTTON_UPGRADE_CLICK_4 = "button_upgrade_4";
        // Numbered like the upgrade clicks, from "rolling_1" to "rolling_5", but the texts lack
        // the button_upgrade part of the constants' names. There are five of these against four
        // clicks, so one index range does not fit both sets.
        static constexpr const char* BUTTON_UPGRADE_ROLL = "rolling_1";
        static constexpr const char* BUTTON_UPGRADE_ROLL_2 = "rolling_2";
        static constexpr const char* BUTTON_UPGRADE_ROLL_3 = "rolling_3";
        static constexpr const char* BUTTON_UPGRADE_ROLL_4 = "rolling_4";
        static constexpr const char* BUTTON_UPGRADE_ROLL_5 = "rolling_5";
        static constexpr const char* COINS_ADD = "coins_add";
        static constexpr const char* POPUP_SHOWED = "popup_show";
        static constexpr const char* RESULT_APPEARED = "result_appeared";
        static constexpr const char* CHEST_OPEN = "chest_open";
        static constexpr const char* ROULETTE_START = "roulette_start";
        static constexpr const char* ROULETTE_SPIN = "roulette_spin";
        // The three coin keys differ only in the size at the end; there is no plain
        // "roulette_coins" key to fall back on.
        static constexpr const char* ROULETTE_COINS_SMALL = "roulette_coins_small";
        static constexpr const char* ROULETTE_COINS_MEDIUM = "roulette_coins_medium";
        static constexpr const char* ROULETTE_COINS_LARGE = "roulette_coins_large";
        static constexpr const char* ANNOUNCER_COMBO = "announcer_combo";
        static constexpr const char* ANNOUNCER_SKYDIVER = "announcer_skydiver";
        // Close to InGame::PENGUIN_IDEAL_KICK, whose text is "penguin_amazing_kick": only the
        // first word of the two texts differs, and they are separate keys.
        static constexpr const char* ANNOUNCER_AMAZING_KICK = "announcer_amazing_kick";
    };

    // The texts carry no group prefix, so general words such as "happy" or "bush" are keys as they
    // stand. A new key in another group must not reuse them if keys are to stay unique across the
    // groups.
    class History {
    public:
        static constexpr const char* AMBIENT = "ambient";
        static constexpr const char* BEAR_1 = "bear_1";
        static constexpr const char* BEAR_2 = "bear_2";
        // The whole of this text is also the start of "penguin_girl_eye", so keys have to be
        // matched in full and not by their beginning.
        static constexpr const char* PENGUIN_GIRL = "penguin_girl";
        static constexpr const char* PENGUIN_GIRL_EYE = "penguin_girl_eye";
        static constexpr const char* PENGUIN_HELP_ME = "penguin_help_me";
        static constexpr const char* PENGUIN_LOVE = "penguin_love";
        static constexpr const char* SPYGLASS = "spyglass";
        static constexpr const char* BUSH = "bush";
        static constexpr const char* HAPPY = "happy";
        static constexpr const char* KISS = "kiss";
        static constexpr const char* LAUGH = "laugh";
    };

    // The texts mostly start with the thing that makes the sound, which keeps related keys
    // together, but neither the order nor the prefix carries meaning for the code here.
    class InGame {
    public:
        static constexpr const char* EMPTY = "";
        static constexpr const char* BIG_BOARD_APPEAR = "big_board_appear";
        static constexpr const char* SMALL_BOARD_APPEAR = "small_board_appear";
        static constexpr const char* CHEST_COLLISION = "chest_collision";
        static constexpr const char* COIN_COLLISION = "coin_collision";
        static constexpr const char* SEAL_COLLISION = "seal_collision";
        static constexpr const char* STONE_COLLISION = "stone_collision";
        static constexpr const char* WALRUS_COLLISION = "walrus_collision";
        static constexpr const char* SNOW_COLLISION_HIT = "snow_collision_hit";
        static constexpr const char* SNOW_COLLISION_STICK = "snow_collision_stick";
        static constexpr const char* TREE_COLLISION = "tree_collision";
        static constexpr const char* ICE_HOLE_ICE_BREAK = "ice_hole_ice_break";
        static constexpr const char* ICE_HOLE_ENTER = "ice_hole_enter";
        // Also the start of the finish key below; a match by prefix would take the two for one.
        // The same holds for "penguin_slide" and "bear_hit" with their longer forms.
        static constexpr const char* SNOWBALL_ROLLING = "snowball_rolling";
        static constexpr const char* SNOWBALL_ROLLING_FINISH = "snowball_rolling_finish";
        static constexpr const char* PENGUIN_SLIDE = "penguin_slide";
        static constexpr const char* PENGUIN_SLIDE_SIT = "penguin_slide_sit";
        static constexpr const char* PENGUIN_IDLE_TWERK = "penguin_idle_twerk";
        static constexpr const char* PENGUIN_BRAKING_BELLY = "penguin_braking_belly";
        static constexpr const char* PENGUIN_IDLE_JUMP = "penguin_idle_jump";
        static constexpr const char* PENGUIN_JUMP = "penguin_jump";
        static constexpr const char* PENGUIN_COLLISION_POSITIVE = "penguin_collision_positive";
        static constexpr const char* PENGUIN_ABILITY = "penguin_ability";
        static constexpr const char* PENGUIN_ABILITY_VOLTCAPE = "penguin_ability_voltcape";
        static constexpr const char* PENGUIN_FART = "penguin_fart";
        static constexpr const char* PENGUIN_POOP = "penguin_poop";
        // Constant and text use different words: ideal in the code, amazing in the key.
        static constexpr const char* PENGUIN_IDEAL_KICK = "penguin_amazing_kick";
        static constexpr const char* PENGUIN_ESKETIT = "penguin_esketit";
        static constexpr const char* BEAR_HIT = "bear_hit";
        static constexpr const char* BEAR_HIT_PERFECT = "bear_hit_perfect";
        static constexpr const char* BEAR_MISS = "bear_miss";
        static constexpr const char* BEAR_IDLE_ASS = "bear_idle_ass";
        static constexpr const char* BEAR_IDLE_BAT = "bear_idle_bat";
        static constexpr const char* BEAR_IDLE_IRONMANE = "bear_idle_ironmane";
        static constexpr const char* BEAR_IDLE_ICECREAM = "bear_idle_icecream";
        static constexpr const char* BEAR_IDLE_ROBOT = "bear_idle_robot";
        static constexpr const char* SHARK_BITE = "shark_bite";
        static constexpr const char* PIRANHA_BITE = "piranha_bite";
        static constexpr const char* PIRANHA = "piranha";
        static constexpr const char* DEATH_CHARACTER_COLLISION = "death_character_collision";
        // The constant is plural and the text singular, here and on the next line.
        static constexpr const char* PENGUINS_RESULT_KUNGFU = "penguin_result_kungfu";
        static constexpr const char* PENGUINS_RESULT_TWERK = "penguin_result_twerk";
        static constexpr const char* QUIT = "quit";
        static constexpr const char* ELK_BACK_COLLISION = "elk_back_collision";
        static constexpr const char* ELK_ASS_COLLISION = "elk_ass_collision";
        static constexpr const char* ELK_LEG_COLLISION = "elk_leg_collision";
        static constexpr const char* ICE_FLOE_CRACK = "ice_floe_crack";
        // The text is shorter than the constant: it has neither the direction nor the word
        // collision.
        static constexpr const char* ICE_ARCHER_UP_COLLISION = "ice_archer";
        static constexpr const char* FLAG_CASTELLAN_WHOOSH = "flag_castellan_whoosh";
        static constexpr const char* FLAG_CASTELLAN_DESCENT = "flag_castellan_descent";
        static constexpr const char* FLAG_CASTELLAN_SNOW_COLLISION = "flag_castellan_snow_collision";
        // Not the same key as SWIMMING_KILLER_WHALE_BOOM, whose text ends with this whole one.
        static constexpr const char* KILLER_WHALE_BOOM = "killer_whale_boom";
        static constexpr const char* KILLER_WHALE_EATING = "killer_whale_eating";
        static constexpr const char* SWIMMING_KILLER_WHALE_BOOM = "swimming_killer_whale_boom";
        static constexpr const char* MUSHROON_BIG_COLLISION = "mushroom_big_collision";
        static constexpr const char* MUSHROOM_SMALL_COLLISION = "mushroom_small_collision";
        static constexpr const char* FINISH_FLAG_APPEAR = "finish_flag_appear";
        static constexpr const char* PROGRESS_ROAD_FILLING = "progress_road_filling";
        static constexpr const char* LEAGUE_REWARD = "league_reward";
        static constexpr const char* GRAVLOK_HIT = "gravlok_hit";
        static constexpr const char* ELECTRO_GUITAR_HIT = "electro_guitar_hit";
        static constexpr const char* MEAT_HIT = "meat_hit";
        static constexpr const char* UNICORN_HIT = "unicorn_hit";
        static constexpr const char* SHOVEL_HIT = "shovel_hit";
        static constexpr const char* PIXEL_SWORD_HIT = "pixel_sword_hit";
        static constexpr const char* CUCUMBER_HIT = "cucumber_hit";
        static constexpr const char* ICE_CREAM_HIT = "ice_cream_hit";
        static constexpr const char* CANDY_HIT = "candy_hit";
        static constexpr const char* FISH_HIT = "fish_hit";
    };
};
