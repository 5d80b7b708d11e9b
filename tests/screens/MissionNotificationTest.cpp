/*
 * Tests the toast that announces a reached mission. SetUp wires a small toast by hand with known
 * times, then the tests raise the static mission event, advance the engine by a number of seconds
 * and read the toast's height. A height of -300 is hidden, 0 is at rest and 90 is at rest above a
 * banner. With 0.2 s of sliding in and 1 s of rest, a toast starts to leave 1.2 s after its event.
 */
#include <memory>
#include <string>

#include "flight/CustomAdvertisingManager.h"
#include "framework/Services.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "progression/MissionBase.h"
#include "progression/MissionsManager.h"
#include "screens/MissionNotification.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

using Modules::Legacy::Tweens::TweenPosition;

// A toast that slides in over 0.2 s and rests 1 s, both on game time.
class MissionNotificationTest : public screenstest::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        engine::GameObject* root = engine::GameObject::Create("Notification");
        // Kept inactive while the fields are filled, so that the notification is switched on with
        // its tween, control and label in place.
        root->SetActive(false);
        root->transform()->SetParent(gui->transform(), false);
        engine::GameObject* toast = AddChild(root, "Toast");
        tween = toast->AddComponent<TweenPosition>();
        tween->duration = 0.2f;
        // The slide must follow the time scale like the rest does, or the toast would not run
        // wholly on game time.
        tween->ignoreTimeScale = false;
        auto* control = toast->AddComponent<GUIControl>();
        GUIControl::TweenData data;
        data.tween = tween;
        control->tweensData.push_back(data);
        engine::GameObject* text = AddChild(toast, "Text");
        text->AddComponent<engine::MeshRenderer>();
        notification = root->AddComponent<MissionNotification>();
        notification->tweenPosition = tween;
        notification->mainGUIControl = control;
        notification->missionDescriptionTextMesh = text->AddComponent<SpriteTextMesh>();
        notification->delayBeforeHiding = 1.0f;
        root->SetActive(true);
        notification->Initialize(true);
        engine->RunFrame();
    }

    static MissionBase* Mission(const char* key) {
        auto* mission = engine::GameObject::Create(key)->AddComponent<MissionBase>();
        mission->missionDescriptionKey = key;
        return mission;
    }

    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product just under a whole number does not lose one: 0.5 s gives 30.5, cut to 30.
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Y() const { return tween->transform()->localPosition().y; }

    TweenPosition* tween = nullptr;
    MissionNotification* notification = nullptr;
};

TEST_F(MissionNotificationTest, ASecondMissionRestartsTheToastAndRestsItsFullTime) {
    EXPECT_NEAR(Y(), -300.0f, 0.5f);
    MissionsManager::OnMissionReached().Invoke(Mission("ui.missions.label.description.marathon"));
    Seconds(0.5f);
    EXPECT_NEAR(Y(), 0.0f, 0.5f) << "arrived and resting";
    MissionsManager::OnMissionReached().Invoke(Mission("ui.missions.label.description.seal.hunt"));
    EXPECT_EQ(notification->missionDescriptionTextMesh->Text(), "Bounce off seals");
    EXPECT_NEAR(Y(), -300.0f, 0.5f) << "the second starts from hidden";
    // The first toast's slide-out was due 1.3 s after its arrival; the
    // second one rests its own full second after arriving.
    Seconds(1.0f);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    Seconds(0.8f);
    EXPECT_NEAR(Y(), -300.0f, 0.5f);
}

TEST_F(MissionNotificationTest, TheRestRunsOnGameTime) {
    MissionsManager::OnMissionReached().Invoke(Mission("ui.missions.label.description.marathon"));
    Seconds(0.5f);
    engine::Time::SetTimeScale(0.0f);
    // Three seconds of frames would outlast the rest if it ran on real time. Afterwards about 0.7
    // s of rest and the slide-out remain, which the final 1.5 s cover.
    Seconds(3.0f);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    engine::Time::SetTimeScale(1.0f);
    Seconds(1.5f);
    EXPECT_NEAR(Y(), -300.0f, 0.5f);
}

// Over a shown banner the toast rests higher, clear of it.
TEST_F(MissionNotificationTest, OverABannerTheToastRestsHigher) {
    auto ads = std::make_shared<CustomAdvertisingManager>();
    Modules::General::Services::CreateServiceSingleton<Modules::Advertising::IAdvertisingManager,
                                                       CustomAdvertisingManager>(ads);
    ASSERT_EQ(CustomAdvertisingManager::Instance(), ads.get());
    // The banner case comes first, so the second round also shows that the raised height is not
    // kept once the banner is gone.
    for (bool banner : {true, false}) {
        SCOPED_TRACE(banner);
        ads->SetIsBannerShowing(banner);
        MissionsManager::OnMissionReached().Invoke(Mission("ui.missions.label.description.marathon"));
        Seconds(0.5f);
        EXPECT_NEAR(Y(), banner ? 90.0f : 0.0f, 0.5f);
        // Brings the round to 2 s, past the end of the toast, so the next one starts from hidden.
        Seconds(1.5f);
        EXPECT_NEAR(Y(), -300.0f, 0.5f);
    }
}

}  // namespace
