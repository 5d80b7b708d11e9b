/*
 * Runs the prize wheel from dealing the slots to granting the reward. Show rewinds the wheel's
 * animation, fills the slots and prepares the winner's text, effect and sounds, all before the
 * spin is seen. From then on the animation leads: its events play the switch sound, start the
 * reveal and finally open the reward, after which a timer hides the screen. The link between the
 * two halves is rewardSlot, chosen while the slots are dealt and read by the label, the effect and
 * the payout.
 */
#include "screens/RouletteScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flight/AudioManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomGUI.h"
#include "framework/Scheduler.h"
#include "monetization/KXVibrationManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonBoneFollower.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/gui/GUI.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/LocalizationKeys.h"
#include "progression/RouletteManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeInfo.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "screens/ScreenText.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(RouletteScreen);

namespace {

using R = RouletteRewardType;

// What the reveal of one reward type looks and sounds like. SetWonLabel copies the keys out of the
// matching row, and label tells it which manager amount or text to show.
struct PrizeLook {
    R type;
    const char* effect;
    const char* sound;
    // Empty for a prize without an extra announcement; PlaySound drops an empty key.
    const char* jackpotSound;
    enum class Label { Coins, Gems, Upgrade } label;
};

// Searched by type, so the order of rows does not matter. There is no row for None, and
// SetWonLabel relies on that when it reads the winner.
constexpr PrizeLook kPrizeLooks[] = {
    {R::CoinsSmall, "FxRouletteScreenCoinsSmall", "roulette_coins_small", "", PrizeLook::Label::Coins},
    {R::CoinsMedium, "FxRouletteScreenCoinsMedium", "roulette_coins_medium", "", PrizeLook::Label::Coins},
    {R::CoinsLarge, "FxRouletteScreenCoinsLarge", "roulette_coins_large", "", PrizeLook::Label::Coins},
    {R::Upgrade, "FxRouletteScreenUpgrade", "roulette_coins_large", "", PrizeLook::Label::Upgrade},
    {R::CoinsJackpot, "FxRouletteScreenSuperGoldReceive", "roulette_coins_large", "announcer_amazing_kick",
     PrizeLook::Label::Coins},
    {R::GemsMedium, "FxRouletteScreenGemsSmall", "roulette_coins_small", "", PrizeLook::Label::Gems},
    {R::GemsJackpot, "FxRouletteScreenGemsLarge", "roulette_coins_small", "", PrizeLook::Label::Gems},
};

void PlaySound(const std::string& key) {
    if (key.empty()) return;
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

}  // namespace

void RouletteScreen::OnEnable() {
    GUIScreen::OnEnable();
    // The events are looked up before the handler is attached, because the handler recognises an
    // event by comparing it with these pointers.
    CacheEvents();
    if (rouletteAnimation && rouletteAnimation->state())
        rouletteAnimation->state()->Event += {this, &RouletteScreen::RouletteAnimation_Event};
    CustomGUI::OnDebugGUI() += {this, &RouletteScreen::CustomGUI_OnDebugGUI};
}

// Mirrors OnEnable. The overlay's event does not belong to this screen, so a subscription left
// there could call into a disabled or destroyed one.
void RouletteScreen::OnDisable() {
    if (rouletteAnimation && rouletteAnimation->state())
        rouletteAnimation->state()->Event -= {this, &RouletteScreen::RouletteAnimation_Event};
    CustomGUI::OnDebugGUI() -= {this, &RouletteScreen::CustomGUI_OnDebugGUI};
    GUIScreen::OnDisable();
}

void RouletteScreen::CacheEvents() {
    if (isEventsCached || !rouletteAnimation || !rouletteAnimation->Initialize()) return;
    const auto data = rouletteAnimation->skeletonData();
    if (!data) return;
    // Set only after the skeleton data was found, so a failed attempt is repeated at the next
    // enable.
    isEventsCached = true;
    spinEndEvent = data->FindEvent(SPIN_EVENT_END);
    fadeStartEvent = data->FindEvent(SPIN_EVENT_FADE_START);
    switchSoundEvent = data->FindEvent(SPIN_EVENT_SWITCH_SOUND);
    effectsStartEvent = data->FindEvent(SPIN_EVENT_EFFECTS_START);
}

// [SECTION] Show and slots

void RouletteScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // A new show may pay once more; StartOpenReward closes this again.
    isRewardOpened = false;
    if (hideControl) hideControl->HideImmediately();
    if (hideDescriptionControl) hideDescriptionControl->HideImmediately();
    // The fade covers the screen at once while the wheel is rewound and filled. It is lifted when
    // the base class has finished showing, and its object is switched off after its own hide has
    // ended.
    if (fadeControl) {
        fadeControl->gameObject()->SetActive(true);
        fadeControl->ShowImmediately();
    }
    // Comes before the slots are made, since they are created at the positions of the bones that
    // this puts back at the start.
    RestartSpin();
    InitializeSlots();
    const engine::Ref<RouletteScreen> self(this);
    GUIScreen::Show(
        [self, onFinished](GUIControl*) {
            RouletteScreen* screen = self.get();
            if (screen && screen->fadeControl) {
                const engine::Ref<GUIControl> fade = screen->fadeControl;
                fade->Hide([fade](GUIControl*) {
                    if (fade) fade->gameObject()->SetActive(false);
                });
            }
            // The caller hears of the finish when the fade starts to lift, not when it is gone,
            // and receives null if the screen no longer exists.
            if (onFinished) onFinished(screen);
        },
        isImmediately, delay, callInvokes);
}

void RouletteScreen::RestartSpin() {
    engine::SkeletonAnimation* wheel = rouletteAnimation.get();
    if (!wheel || !wheel->Initialize()) return;
    // Clears what the last spin left in the pose; the animation then starts on track 0 without
    // looping, and the zero-length update applies its first pose without moving time on.
    wheel->skeleton()->SetToSetupPose();
    if (!wheel->initialAnimation.empty()) wheel->state()->SetAnimation(0, wheel->initialAnimation, false);
    wheel->Update(0.0f);
    // The slots' bones are back at the spin's start before the first frame draws them.
    for (engine::SkeletonBoneFollower* bone :
         wheel->gameObject()->GetComponentsInChildren<engine::SkeletonBoneFollower>())
        bone->Place();
}

void RouletteScreen::InitializeSlots() {
    RouletteManager* roulette = RouletteManager::InstanceIfExist();
    const auto winners = std::count_if(slotsInfo.begin(), slotsInfo.end(),
                                       [](const RouletteSlotInfo& s) { return s.type == RouletteSlotType::Winner; });
    // The wrong number is logged and the dealing goes on. With several Winner slots the first one
    // created becomes rewardSlot; with none it is not set here.
    if (winners != 1)
        CustomDebug::LogError("Roulette screen needs exactly one Winner slot, has " + std::to_string(winners), this);

    const float fakeChance = roulette ? roulette->FakeItemChance() : 0.0f;
    // One roll per call, so at most one Nearby slot turns into a fake: a chance of 0.25 does so in
    // about one call out of four.
    if (engine::Random::Range(0.0f, 1.0f) <= fakeChance) {
        std::vector<RouletteSlotInfo*> nearby;
        for (RouletteSlotInfo& slot : slotsInfo) {
            // The pointers lead into slotsInfo itself, so the change of type below is seen by the
            // loop that deals the rewards. The vector must not be resized while they are in use.
            if (slot.type == RouletteSlotType::Nearby) nearby.push_back(&slot);
        }
        if (!nearby.empty()) {
            // Relies on the integer Range leaving out its upper bound, as nearby.size() itself
            // would index past the end.
            const int k = engine::Random::Range(0, static_cast<int>(nearby.size()));
            nearby[static_cast<std::size_t>(k)]->ChangeType(RouletteSlotType::FakeItem);
        }
    }

    R previous = R::None;
    for (const RouletteSlotInfo& info : slotsInfo) {
        engine::Transform* bone = info.parentBoneTransform.get();
        // A slot without a bone is created at the screen's own position and gets no parent; one
        // with a bone is then centred on it.
        const engine::Vector3 at = bone ? bone->position() : transform()->position();
        engine::GameObject* made = slotTemplate.Instantiate(at, engine::Quaternion::identity(), bone);
        if (made && bone) made->transform()->SetLocalPosition(engine::Vector3::zero());
        GUIRouletteSlot* slot = made ? made->GetComponent<GUIRouletteSlot>() : nullptr;
        if (!slot) {
            CustomDebug::LogError("Roulette slot template '" + slotTemplate.name() + "' has no GUIRouletteSlot", this);
            // The slot is skipped before its reward is drawn, so previous still holds the type of
            // the last slot that was dealt.
            continue;
        }
        RouletteRewardInfo reward;
        if (roulette) {
            switch (info.type) {
                case RouletteSlotType::Winner:
                    // The winner is drawn with None instead of its neighbour's type, so the slot
                    // before it has no say in the prize.
                    reward = roulette->GenerateCommonReward(R::None);
                    break;
                case RouletteSlotType::FakeItem:
                    reward = roulette->GenerateFakeReward();
                    break;
                default:
                    reward = roulette->GenerateCommonReward(previous);
                    break;
            }
        }
        // Carries this type to the next slot's draw, whether it came from a common, a winning or a
        // fake reward.
        previous = reward.type;
        slot->InitSlot(info.type, reward);
        if (info.type == RouletteSlotType::Winner && !rewardSlot) rewardSlot = slot;
        cachedSlots.emplace_back(slot);
    }
    // Needs the loop to be over, as it reads the prize from rewardSlot.
    SetWonLabel();
}

// Turns the winner's reward type into the label's text and the effect and sound keys that
// FadeStart uses later. The text is set first, then the background is sized to it, then the layout
// is updated, since each step measures the result of the one before.
void RouletteScreen::SetWonLabel() {
    rewardJackpotSoundKey.clear();
    GUIRouletteSlot* winner = rewardSlot.get();
    RouletteManager* roulette = RouletteManager::InstanceIfExist();
    const R type = winner ? winner->RewardType() : R::None;
    const auto look = std::find_if(std::begin(kPrizeLooks), std::end(kPrizeLooks),
                                   [type](const PrizeLook& l) { return l.type == type; });
    if (look != std::end(kPrizeLooks)) {
        rewardEffectKey = look->effect;
        rewardEffectSoundKey = look->sound;
        rewardJackpotSoundKey = look->jackpotSound;
        std::string text;
        switch (look->label) {
            case PrizeLook::Label::Coins:
                text = std::to_string(roulette ? roulette->CoinsRewardByType(type) : 0) +
                       ScreenText::Localized(LocalizationKeys::WIN_REWARD_COINS);
                break;
            case PrizeLook::Label::Gems:
                text = std::to_string(roulette ? roulette->GemsRewardByType(type) : 0) +
                       ScreenText::Localized(LocalizationKeys::WIN_REWARD_GEMS);
                break;
            case PrizeLook::Label::Upgrade:
                // No upgrade left to give: the label stays empty.
                if (UpgradeInfo* upgrade = winner->CurrentUpgradeInfo())
                    text = ScreenText::Localized(upgrade->RouletteText()) +
                           ScreenText::Localized(LocalizationKeys::ROULETTE_LABEL_PREFIX);
                break;
        }
        if (wonLabel) wonLabel->SetText(text);
    }
    if (wonTiledSpriteCell && wonLabel) {
        const float width = wonLabel->CurrentMeshBounds().size().x;
        // A text 150 wide still gets a background of 200, while one 260 wide gets 260.
        wonTiledSpriteCell->SetSizeValue(std::max(width, WON_LABEL_MINIMAL_WIDTH));
    }
    if (wonLabelParentLayouter) wonLabelParentLayouter->UpdateLayout();
}

// [SECTION] Spin events

void RouletteScreen::RouletteAnimation_Event(engine::TrackEntry*, const engine::SkeletonEvent* e) {
    if (!e) return;
    const engine::EventData* data = e->data();
    // The second test matters when an event was not found: a null data would otherwise equal the
    // null pointer kept for it and be taken for that event.
    if (data == switchSoundEvent && data) {
        PlaySound("roulette_spin");
        StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        if (statistics && statistics->IsVibrationAvailable())
            KXVibrationManager::PlayVibration(switchSlotVibrationType);
    } else if (data == fadeStartEvent && data) {
        FadeStart();
    } else if (data == spinEndEvent && data) {
        StartOpenReward();
    }
}

void RouletteScreen::FadeStart() {
    if (hideDescriptionControl) {
        // Held by its own reference, because the description's show may end after this screen has
        // gone. The two controls appear one after the other, not together.
        const engine::Ref<GUIControl> reveal = hideControl;
        hideDescriptionControl->Show([reveal](GUIControl*) {
            if (reveal) reveal->Show();
        });
    }
    for (const auto& slot : cachedSlots) {
        if (slot) slot->PrepareSlot();
    }
    if (!rewardEffectKey.empty()) {
        // Without a winner there is nothing to attach the effect to, so it is left out, while the
        // sounds below are still tried.
        engine::Transform* at = rewardSlot ? rewardSlot->RewardSpriteParentTransform() : nullptr;
        if (at) ScreenEffects::CreateLocal(rewardEffectKey, false, at);
    }
    PlaySound(rewardEffectSoundKey);
    PlaySound(rewardJackpotSoundKey);
}

void RouletteScreen::StartOpenReward() {
    if (isRewardOpened) return;
    // Set before the reward is opened, so that a repeated end event stops at the check above.
    isRewardOpened = true;
    if (RouletteManager* roulette = RouletteManager::InstanceIfExist()) roulette->OpenReward(rewardSlot.get());
    const engine::Ref<RouletteScreen> self(this);
    // Leaves the opened reward on view for timeOpen seconds. The callback tests its reference
    // first, since the screen may have gone during the wait.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (!self) return;
            if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
                screens->HideCurrentScreen(nullptr, true, true, false);
        },
        timeOpen, false);
}

// [SECTION] Developer overlay

void RouletteScreen::CustomGUI_OnDebugGUI() {
    if (!CustomDebug::Enable()) return;
    static constexpr const char* labels[] = {"Coins \nSmall", "Coins \nMedium", "Coins \nLarge"};
    for (int i = 0; i < 3; ++i) {
        // The buttons stand directly under one another at heights 50, 100 and 150. Pressing one
        // replays the spin with the slots and the winner already dealt.
        if (engine::GUI::Button({0, 50.0f * static_cast<float>(i + 1), 100, 50}, labels[i])) RestartSpin();
    }
}
