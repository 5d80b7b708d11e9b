#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/UpgradeType.h"
#include "screens/GUIScreen.h"

class ParticleSystemHandler;
enum class LevelState : int;

// The always-present HUD over every screen: the coin and gem counters with
// their effects, the back button, the chest icon of a run, and per showing
// screen its own look of those (the settings list). Other screens fly coins
// or gems into the counters through it.
class UniversalScreen : public GUIScreen {
public:
    static constexpr float FLY_EFFECT_RETURN_TO_POOL_DELAY = 2.0f;

    struct CoinsScreenChangeSettings {
        GUIScreenType screenType = GUIScreenType::None;
        bool isBackButtonActive = true;
        std::string backButtonIconSpriteName;
        bool isCoinsButtonAvailable = true;
        bool isHideImmediately = true;

        template <class V>
        void Fields(V& v) {
            v("screenType", screenType);
            v("isBackButtonActive", isBackButtonActive);
            v("backButtonIconSpriteName", backButtonIconSpriteName);
            v("isCoinsButtonAvailable", isCoinsButtonAvailable);
            v("isHideImmediately", isHideImmediately);
        }
    };

    struct EffectMoveInfo {
        engine::Ref<engine::GameObject> movingTransform;
        engine::Vector3 startPosition;
        engine::Ref<engine::GameObject> finishTransform;
        float currentDuration = 0.0f;
        float totalDuration = 0.0f;
        engine::Action<> finishCallback;
    };

    struct NumberSpriteInfo {
        std::string name;
        int value = 0;

        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("value", value);
        }
    };

    std::vector<CoinsScreenChangeSettings> changeSettings;
    engine::Ref<engine::UIItem> backButton;
    engine::Ref<engine::BaseSprite> backButtonIconSprite;
    engine::Ref<GUIControl> backButtonIconControl;
    float backButtonIconControlDuration = 0.2f;
    engine::AnimationCurve backButtonIconControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> backButtonAppearControl;
    float backButtonAppearControlDuration = 0.2f;
    engine::AnimationCurve backButtonAppearControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> coinsLabelMoveControl;
    float coinsLabelMoveControlDuration = 0.3f;
    engine::AnimationCurve coinsLabelMoveControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> coinsLabelPlusIconControl;
    float coinsLabelPlusIconControlDuration = 0.2f;
    engine::AnimationCurve coinsLabelPlusIconControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> coinsIconScaleControl;
    float coinsIconScaleControlDuration = 0.15f;
    engine::AnimationCurve coinsIconScaleControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> gemsLabelMoveControl;
    float gemsLabelMoveControlDuration = 0.3f;
    engine::AnimationCurve gemsLabelMoveControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> gemsLabelPlusIconControl;
    float gemsLabelPlusIconControlDuration = 0.2f;
    engine::AnimationCurve gemsLabelPlusIconControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> gemsIconScaleControl;
    float gemsIconScaleControlDuration = 0.15f;
    engine::AnimationCurve gemsIconScaleControlCurve{DefaultCurve()};
    engine::Ref<engine::UIItem> coinsButton;
    engine::Ref<engine::UIItem> gemsButton;
    engine::Ref<SpriteTextMesh> coinsLabel;
    engine::Ref<SpriteTextMesh> gemsLabel;
    engine::Ref<engine::GameObject> coinsEffectParentTransform;
    engine::Ref<engine::GameObject> gemsEffectParentTransform;
    engine::Ref<GUILayoutCell> underChestFixedCell;
    engine::Ref<GUILayouter> underChestFixedCellParentLayouter;
    engine::Ref<engine::GameObject> chestTransform;
    engine::Ref<engine::GameObject> chestHideEffectParentTransform;
    std::vector<NumberSpriteInfo> combosSpritesInfos;

    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("changeSettings", changeSettings);
        v("backButton", backButton);
        v("backButtonIconSprite", backButtonIconSprite);
        v("backButtonIconControl", backButtonIconControl);
        v("backButtonIconControlDuration", backButtonIconControlDuration);
        v("backButtonIconControlCurve", backButtonIconControlCurve);
        v("backButtonAppearControl", backButtonAppearControl);
        v("backButtonAppearControlDuration", backButtonAppearControlDuration);
        v("backButtonAppearControlCurve", backButtonAppearControlCurve);
        v("coinsLabelMoveControl", coinsLabelMoveControl);
        v("coinsLabelMoveControlDuration", coinsLabelMoveControlDuration);
        v("coinsLabelMoveControlCurve", coinsLabelMoveControlCurve);
        v("coinsLabelPlusIconControl", coinsLabelPlusIconControl);
        v("coinsLabelPlusIconControlDuration", coinsLabelPlusIconControlDuration);
        v("coinsLabelPlusIconControlCurve", coinsLabelPlusIconControlCurve);
        v("coinsIconScaleControl", coinsIconScaleControl);
        v("coinsIconScaleControlDuration", coinsIconScaleControlDuration);
        v("coinsIconScaleControlCurve", coinsIconScaleControlCurve);
        v("gemsLabelMoveControl", gemsLabelMoveControl);
        v("gemsLabelMoveControlDuration", gemsLabelMoveControlDuration);
        v("gemsLabelMoveControlCurve", gemsLabelMoveControlCurve);
        v("gemsLabelPlusIconControl", gemsLabelPlusIconControl);
        v("gemsLabelPlusIconControlDuration", gemsLabelPlusIconControlDuration);
        v("gemsLabelPlusIconControlCurve", gemsLabelPlusIconControlCurve);
        v("gemsIconScaleControl", gemsIconScaleControl);
        v("gemsIconScaleControlDuration", gemsIconScaleControlDuration);
        v("gemsIconScaleControlCurve", gemsIconScaleControlCurve);
        v("coinsButton", coinsButton);
        v("gemsButton", gemsButton);
        v("coinsLabel", coinsLabel);
        v("gemsLabel", gemsLabel);
        v("coinsEffectParentTransform", coinsEffectParentTransform);
        v("gemsEffectParentTransform", gemsEffectParentTransform);
        v("underChestFixedCell", underChestFixedCell);
        v("underChestFixedCellParentLayouter", underChestFixedCellParentLayouter);
        v("chestTransform", chestTransform);
        v("chestHideEffectParentTransform", chestHideEffectParentTransform);
        v("combosSpritesInfos", combosSpritesInfos);
    }

    // Raised with true when the tap-to-start help shows, false when it hides.
    static engine::Event<bool>& OnTapToStartVisibilityChanged();

    // Every tween of the control gets the duration and the curve (curve on).
    static void ApplyControlSettings(GUIControl* control, float duration, const engine::AnimationCurve& curve);
    static void UpdateControlVisibility(GUIControl* control, bool isNeedShow, bool isImmediately);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    using GUIScreen::Hide;
    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    void SetCoinsCount();
    void SetGemsCount();
    // From a point of the game world into the counter, over `duration`
    // seconds of scaled time; the callback runs on arrival.
    void PlayCoinsFlyEffect(engine::Vector3 startPosition, float duration, engine::Action<> callback);
    void PlayGemsFlyEffect(engine::Vector3 startPosition, float duration, engine::Action<> callback);
    void PlayFlyEffect(engine::Vector3 startPosition, float duration, std::string_view particleSystemKey,
                       bool canSetCheckForCallback, engine::GameObject* effectParentTransform,
                       engine::Action<> callback);

    // The screen whose settings entry was applied last; the back button acts on it.
    GUIScreen* AppliedSettingsScreen() const { return appliedSettingsScreen.get(); }
    const std::vector<EffectMoveInfo>& EffectMoveInfos() const { return effectMoveInfos; }

    // The run half: announcers, combo counter, collision labels, sky-diver
    // timer and the tap-to-start help.
    void BeatingCharacter_OnIdealKick() {}
    void BeatingCharacter_OnNotIdealKick() {}
    void Level_OnLevelStateChanged(LevelState, engine::Vector3) {}
    void Level_OnCollisionWithObstacle(int, engine::Vector3) {}
    void Level_OnBestScoreLineReached() {}
    void TutorialManager_OnUpgradeTutorialFinished() {}
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType) {}
    void UpdateSkyDiver(float) {}
    void UpdateCombo(float) {}
    void UpdateAnnouncerPhase(float) {}
    void DeactivateAnnouncerControls() {}

private:
    static engine::AnimationCurve DefaultCurve() {
        return engine::AnimationCurve{{engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)}};
    }

    void StatisticsManager_OnCoinsChanged(float value, bool isAdded);
    void StatisticsManager_OnGemsChanged(float value, bool isAdded);
    void StatisticsManager_OnMatchesCountChanged(int);
    void GUIScreen_OnShowStart(GUIScreen* screen);
    void GUIScreen_OnShow(GUIScreen* screen);
    void GUIScreen_OnHide(GUIScreen* screen);
    void ChestObstacle_OnChestOpened();
    void BackButton_OnClick();
    void CoinsButton_OnClick() {}
    void GemsButton_OnClick() {}
    void ApplySettings(GUIScreen* screen, const CoinsScreenChangeSettings& settings);
    void PlayCounterEffect(engine::Ref<ParticleSystemHandler>& effect, const char* name,
                           const engine::Ref<engine::GameObject>& parent);
    void UpdateFlyEffects(float deltaTime);
    void ArriveFlyEffect(const engine::Ref<engine::GameObject>& moving, bool canSetCheckForCallback,
                         const engine::Ref<engine::GameObject>& effectParent, const engine::Action<>& callback);
    void DropFlyEffects();
    bool IsAbilityTutorialFinished() const;

    engine::Ref<GUIScreen> appliedSettingsScreen;
    engine::Ref<ParticleSystemHandler> coinsEffect;
    engine::Ref<ParticleSystemHandler> gemsEffect;
    engine::Ref<ParticleSystemHandler> flyingCoinsEffect;
    engine::Ref<ParticleSystemHandler> showChestEffect;
    bool isMainCoinsEffectAvailable = true;
    bool isMainGemsEffectAvailable = true;
    std::vector<EffectMoveInfo> effectMoveInfos;
};
