/*
 * Gathers localisation keys as compile-time strings, so that code refers to a text by constant
 * instead of repeating the literal. The values are keys, not display text: they have to be
 * resolved through the localisation before a player sees them. The dotted path shows which screen
 * or popup a key belongs to, and is a better guide than the constant's name where the name is
 * general. The first part covers interface labels, the rest the missions.
 */
#pragma once

// Localisation keys of the texts that code, not a designer, picks. Mission
// keys come in name and description pairs, retired missions included.
struct LocalizationKeys {
    // Despite its general name this key belongs to the mini bank popup.
    static constexpr const char* PROFIT_LABEL = "ui.popup.mini.bank.label.profit";
    static constexpr const char* COINS_LABEL_PREFIX = "ui.game.coins.label.prefix";
    // The win label has a separate postfix for each currency, so the caller must pick the one that
    // matches what was won.
    static constexpr const char* WIN_REWARD_COINS = "ui.roulette.labelwin.postfix.coins";
    static constexpr const char* WIN_REWARD_GEMS = "ui.roulette.labelwin.postfix.gems";
    // Belongs to the roulette slot; the in-game coin label has its own prefix, COINS_LABEL_PREFIX.
    static constexpr const char* LABEL_PREFIX_COINS = "ui.roulette.slot.prefix";
    // The upgrade slot has two prefixes, this one and a separate one for its level.
    static constexpr const char* LABEL_PREFIX_UPGRADE = "ui.upgrade.slot.prefix";
    static constexpr const char* LABEL_LEVEL_PREFIX_UPGRADE = "ui.upgrade.slot.level.prefix";
    static constexpr const char* INVITE_POPUP_LABEL = "ui.popup.invite.label.bottom";
    static constexpr const char* INVITE_POPUP_PREFIX = "ui.popup.invite.bottom.label.prefix";
    static constexpr const char* DISTANCE_LABEL = "ui.board.distance.label";
    // The constant says continue but the key is that of the menu button; the whack-a-mole text is
    // the other result button key.
    static constexpr const char* RESULT_CONTINUE = "ui.result.button.menu";
    static constexpr const char* RESULT_WHACK_A_MOLE = "ui.result.button.whack.a.mole";
    // The money popup's texts come as a bottom prefix and the left and right parts of the central
    // label. The split lets a value stand between the two parts.
    static constexpr const char* LABEL_PREFIX_COUNTER = "ui.popup.money.bottom.label.prefix";
    static constexpr const char* LABEL_MONEY_LEFT = "ui.popup.money.label.central.left";
    static constexpr const char* LABEL_MONEY_RIGHT = "ui.popup.money.label.central.right";
    // The flying money popup repeats the same three roles under its own path,
    // ui.popup.money.flying. A change to one popup's set does not carry over to the other.
    static constexpr const char* LABEL_PREFIX_FLYING_COUNTER = "ui.popup.money.flying.bottom.label.prefix";
    static constexpr const char* LABEL_MONEY_FLYING_LEFT = "ui.popup.money.flying.label.central.left";
    static constexpr const char* LABEL_MONEY_FLYING_RIGHT = "ui.popup.money.flying.label.central.right";
    // The right-hand part of the bit popup's top label; its left-hand part is the next constant,
    // so the two are declared in reverse reading order.
    static constexpr const char* BIT_POPUP_TOP_LABEL_POSTFIX = "ui.popup.bit.label.central.top.right";
    static constexpr const char* BIT_POPUP_TOP_LABEL = "ui.popup.bit.label.central.top.left";
    // The on and off states are keys of their own, apart from the button names below. Two states
    // and three buttons thus need five keys, not one for each of the six combinations.
    static constexpr const char* BUTTON_POSTFIX_ON = "ui.button.postfix.on";
    static constexpr const char* BUTTON_POSTFIX_OFF = "ui.button.postfix.off";
    static constexpr const char* BUTTON_SOUNDS = "ui.button.sounds";
    static constexpr const char* BUTTON_MUSIC = "ui.button.music";
    static constexpr const char* BUTTON_VIBRATION = "ui.button.vibration";
    // The unit has its own key, separate from DISTANCE_LABEL, which belongs to the board.
    static constexpr const char* DISTANCE_UNIT_KEY = "ui.game.distance.unit";
    static constexpr const char* REWARD_KEY = "ui.board.reward.label";
    // The upgrade rewards of the roulette share the path ui.roulette.reward.upgrade and differ in
    // the last segment. A new upgrade reward needs a key of its own here.
    static constexpr const char* ROULETTE_BEAT_FORCE = "ui.roulette.reward.upgrade.beatforce";
    static constexpr const char* ROULETTE_GROUND_COLLISION = "ui.roulette.reward.upgrade.groundcollision";
    static constexpr const char* ROULETTE_MAX_VELOCITY = "ui.roulette.reward.upgrade.maxvelocity";
    static constexpr const char* ROULETTE_MONEY_MULTIPLIER = "ui.roulette.reward.upgrade.moneymultiplier";
    static constexpr const char* ROULETTE_ABILITY = "ui.roulette.reward.upgrade.ability";
    // Emoji and penguin rewards sit directly under ui.roulette.reward, without the upgrade
    // segment.
    static constexpr const char* ROULETTE_EMOJI = "ui.roulette.reward.emoji";
    static constexpr const char* ROULETTE_PENGUIN = "ui.roulette.reward.penguin";
    static constexpr const char* ROULETTE_LABEL_PREFIX = "ui.roullete.label.prefix";
    // The headers are numbered from 1 to 4 for each currency, so code that counts slots from 0 has
    // to add one: slot 0 of the coins is coins1 and slot 3 is coins4. Each number is a separate
    // constant, so a fifth slot would need a new key for each currency that uses it.
    static constexpr const char* MINI_BANK_SLOT_LABEL_COINS1 = "ui.popup.mini.bank.header.label.coins1";
    static constexpr const char* MINI_BANK_SLOT_LABEL_COINS2 = "ui.popup.mini.bank.header.label.coins2";
    static constexpr const char* MINI_BANK_SLOT_LABEL_COINS3 = "ui.popup.mini.bank.header.label.coins3";
    static constexpr const char* MINI_BANK_SLOT_LABEL_COINS4 = "ui.popup.mini.bank.header.label.coins4";
    // The gem headers follow the same numbering as the coin headers but are separate keys, so the
    // two currencies can be worded differently.
    static constexpr const char* MINI_BANK_SLOT_LABEL_GEMS1 = "ui.popup.mini.bank.header.label.gems1";
    static constexpr const char* MINI_BANK_SLOT_LABEL_GEMS2 = "ui.popup.mini.bank.header.label.gems2";
    static constexpr const char* MINI_BANK_SLOT_LABEL_GEMS3 = "ui.popup.mini.bank.header.label.gems3";
    static constexpr const char* MINI_BANK_SLOT_LABEL_GEMS4 = "ui.popup.mini.bank.header.label.gems4";
    // The top label of the free chest button, under the proposal path and not under a popup.
    static constexpr const char* FREE_CHEST_LOCKED = "ui.proposal.freechest.button.label.top";
    // Belongs to the daily missions popup's slot; the mission texts themselves lie under
    // ui.missions.
    static constexpr const char* DAILY_MISSION_SLOT_REWARD_KEY = "ui.popup.dailymissionspopup.slot.reward";
    // From here on each mission has its description first and its name second. The two keys differ
    // only in one segment: ui.missions.label.description.marathon pairs with
    // ui.missions.label.name.marathon. Swapping them still compiles, since both are plain strings,
    // and would only show as the wrong text on screen.
    static constexpr const char* MISSION_DESCRIPTION_MARATHON = "ui.missions.label.description.marathon";
    static constexpr const char* MISSION_NAME_MARATHON = "ui.missions.label.name.marathon";
    static constexpr const char* MISSION_DESCRIPTION_SEAL_HUNT = "ui.missions.label.description.seal.hunt";
    static constexpr const char* MISSION_NAME_SEAL_HUNT = "ui.missions.label.name.seal.hunt";
    static constexpr const char* MISSION_DESCRIPTION_WALRUSES_HUNT = "ui.missions.label.description.walruses.hunt";
    static constexpr const char* MISSION_NAME_WALRUSES_HUNT = "ui.missions.label.name.walruses.hunt";
    static constexpr const char* MISSION_DESCRIPTION_ZEPHYRKIN = "ui.missions.label.description.zephyrkin";
    static constexpr const char* MISSION_NAME_ZEPHYRKIN = "ui.missions.label.name.zephyrkin";
    static constexpr const char* MISSION_DESCRIPTION_LUCKY_CHANCE = "ui.missions.label.description.lucky.chance";
    static constexpr const char* MISSION_NAME_LUCKY_CHANCE = "ui.missions.label.name.lucky.chance";
    // Words that an underscore separates in the constant are separated by dots in the key, so the
    // end of this key is three segments, not one.
    static constexpr const char* MISSION_DESCRIPTION_RIDING_WITHOUT_HANDS =
        "ui.missions.label.description.riding.without.hands";
    static constexpr const char* MISSION_NAME_RIDING_WITHOUT_HANDS = "ui.missions.label.name.riding.without.hands";
    static constexpr const char* MISSION_DESCRIPTION_RECORDSMAN = "ui.missions.label.description.recordsman";
    static constexpr const char* MISSION_NAME_RECORDSMAN = "ui.missions.label.name.recordsman";
    static constexpr const char* MISSION_DESCRIPTION_SUBZERO = "ui.missions.label.description.subzero";
    static constexpr const char* MISSION_NAME_SUBZERO = "ui.missions.label.name.subzero";
    // The hunts are separate missions, one each for seals, walruses and penguins, with no shared
    // hunt text.
    static constexpr const char* MISSION_DESCRIPTION_PENGUIN_HUNT = "ui.missions.label.description.penguin.hunt";
    static constexpr const char* MISSION_NAME_PENGUIN_HUNT = "ui.missions.label.name.penguin.hunt";
    static constexpr const char* MISSION_DESCRIPTION_GOLD_STANDART = "ui.missions.label.description.gold.standart";
    static constexpr const char* MISSION_NAME_GOLD_STANDART = "ui.missions.label.name.gold.standart";
    static constexpr const char* MISSION_DESCRIPTION_QUIMBERT_MC_PENGUIN =
        "ui.missions.label.description.quimbert.mc.penguin";
    static constexpr const char* MISSION_NAME_QUIMBERT_MC_PENGUIN = "ui.missions.label.name.quimbert.mc.penguin";
    static constexpr const char* MISSION_DESCRIPTION_COMBO_GOD = "ui.missions.label.description.combo.god";
    static constexpr const char* MISSION_NAME_COMDO_GOD = "ui.missions.label.name.combo.god";
    static constexpr const char* MISSION_DESCRIPTION_SNOWMANIA = "ui.missions.label.description.snowmania";
    static constexpr const char* MISSION_NAME_SNOWMANIA = "ui.missions.label.name.snowmania";
    // Not to be confused with UPGRADE_MANIA further down, which is another mission with its own
    // pair.
    static constexpr const char* MISSION_DESCRIPTION_UPGRADE_MASTER = "ui.missions.label.description.upgrade.master";
    static constexpr const char* MISSION_NAME_UPGRADE_MASTER = "ui.missions.label.name.upgrade.master";
    static constexpr const char* MISSION_DESCRIPTION_JUMPER = "ui.missions.label.description.jumper";
    static constexpr const char* MISSION_NAME_JUMPER = "ui.missions.label.name.jumper";
    static constexpr const char* MISSION_DESCRIPTION_CHEST_MASTER = "ui.missions.label.description.chest.master";
    static constexpr const char* MISSION_NAME_CHEST_MASTER = "ui.missions.label.name.chest.master";
    static constexpr const char* MISSION_DESCRIPTION_ONE_FLEW_OVER_THE_WALRUS_NEST =
        "ui.missions.label.description.one.flew.over.the.walrus.nest";
    static constexpr const char* MISSION_NAME_ONE_FLEW_OVER_THE_WALRUS_NEST =
        "ui.missions.label.name.one.flew.over.the.walrus.nest";
    static constexpr const char* MISSION_DESCRIPTION_CATAPULTATOR = "ui.missions.label.description.catapultator";
    static constexpr const char* MISSION_NAME_CATAPULTATOR = "ui.missions.label.name.catapultator";
    static constexpr const char* MISSION_DESCRIPTION_FOR_FOOD_FISHES = "ui.missions.label.description.for.food.fishes";
    static constexpr const char* MISSION_NAME_FOR_FOOD_FISHES = "ui.missions.label.name.for.food.fishes";
    static constexpr const char* MISSION_DESCRIPTION_LEADERSHIP = "ui.missions.label.description.leadership";
    static constexpr const char* MISSION_NAME_LEADERSHIP = "ui.missions.label.name.leadership";
    // Separate from LUCKY_CHANCE above; the two share only their first word.
    static constexpr const char* MISSION_DESCRIPTION_LUCKY_NUMBER_PENGUIN =
        "ui.missions.label.description.lucky.number.penguin";
    static constexpr const char* MISSION_NAME_LUCKY_NUMBER_PENGUIN = "ui.missions.label.name.lucky.number.penguin";
    static constexpr const char* MISSION_DESCRIPTION_GRAB_THE_POPCORN =
        "ui.missions.label.description.grab.the.popcorn";
    static constexpr const char* MISSION_NAME_GRAB_THE_POPCORN = "ui.missions.label.name.grab.the.popcorn";
    static constexpr const char* MISSION_DESCRIPTION_COME_BACK_TO_EARTH =
        "ui.missions.label.description.come.back.to.earth";
    static constexpr const char* MISSION_NAME_COME_BACK_TO_EARTH = "ui.missions.label.name.come.back.to.earth";
    static constexpr const char* MISSION_DESCRIPTION_UPGRADE_MANIA = "ui.missions.label.description.upgrade.mania";
    static constexpr const char* MISSION_NAME_UPGRADE_MANIA = "ui.missions.label.name.upgrade.mania";
    static constexpr const char* MISSION_DESCRIPTION_I_BELIEVE_I_CAN_FLY =
        "ui.missions.label.description.i.believe.i.can.fly";
    static constexpr const char* MISSION_NAME_I_BELIEVE_I_CAN_FLY = "ui.missions.label.name.i.believe.i.can.fly";
    // A mission of its own beside the one whose keys end in combo.god.
    static constexpr const char* MISSION_DESCRIPTION_COMBINATOR = "ui.missions.label.description.combinator";
    static constexpr const char* MISSION_NAME_COMBINATOR = "ui.missions.label.name.combinator";
    static constexpr const char* MISSION_DESCRIPTION_SHOPING_TIME = "ui.missions.label.description.shoping.time";
    static constexpr const char* MISSION_NAME_SHOPING_TIME = "ui.missions.label.name.shoping.time";
    // The last pair; a mission added after it needs both halves, description and name, to keep the
    // pattern.
    static constexpr const char* MISSION_DESCRIPTION_THIRST_FOR_GEMS = "ui.missions.label.description.thirst.for.gems";
    static constexpr const char* MISSION_NAME_THIRST_FOR_GEMS = "ui.missions.label.name.thirst.for.gems";
};
