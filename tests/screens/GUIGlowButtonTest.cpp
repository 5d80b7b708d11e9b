#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/sprites/Sprite.h"
#include "screens/GUIGlowButton.h"
#include "support/EngineTest.h"

namespace {

// A glow on the test skeleton's "jump": half a second long, its "Landing"
// event at its end carries 7, so a maximum of 10 gives an alpha of 0.7.
// Replays wait one to two seconds.
class GUIGlowButtonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/anim/data");
    }

    // A new button, started.
    void Start(bool looped) {
        engine::GameObject* go = engine::GameObject::Create("Button");
        go->SetActive(false);
        auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "hero";
        skeleton->spriteCollection.clear();
        sprite = engine::GameObject::Create("Glow")->AddComponent<engine::Sprite>();
        button = go->AddComponent<GUIGlowButton>();
        button->glowAnimation = skeleton;
        button->glowAnimationName = "jump";
        button->glowEventName = "Landing";
        button->alphaEventMaxValue = 10.0f;
        button->glowSprite = sprite;
        button->minLoopDelay = 1.0f;
        button->maxLoopDelay = 2.0f;
        button->isPlayOnStart = true;
        button->isLooped = looped;
        go->SetActive(true);
    }
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Alpha() const { return sprite->color().a; }

    GUIGlowButton* button = nullptr;
    engine::Sprite* sprite = nullptr;
};

// The event's value sets the glow; a looping glow plays again after its
// pause, a single one does not.
TEST_F(GUIGlowButtonTest, TheEventSetsTheAlphaAndOnlyALoopReplays) {
    for (bool looped : {true, false}) {
        SCOPED_TRACE(looped);
        Start(looped);
        Seconds(0.6f);
        EXPECT_NEAR(Alpha(), 0.7f, 1e-4f);
        EXPECT_EQ(button->HasPendingReplay(), looped);
        sprite->SetColor({1, 1, 1, 0});
        Seconds(2.6f);
        EXPECT_NEAR(Alpha(), looped ? 0.7f : 0.0f, 1e-4f);
    }
}

TEST_F(GUIGlowButtonTest, StopCancelsTheReplayAndClearsTheGlow) {
    Start(true);
    Seconds(0.6f);
    ASSERT_TRUE(button->HasPendingReplay());
    button->Stop();
    EXPECT_FALSE(button->HasPendingReplay());
    EXPECT_EQ(Alpha(), 0.0f);
    Seconds(3.0f);
    EXPECT_EQ(Alpha(), 0.0f);
}

// The replay is the button's own: gone with the button.
TEST_F(GUIGlowButtonTest, AReplayDiesWithTheButton) {
    Start(true);
    Seconds(0.6f);
    ASSERT_TRUE(button->HasPendingReplay());
    engine::Object::Destroy(button->gameObject());
    sprite->SetColor({1, 1, 1, 0});
    Seconds(3.0f);
    EXPECT_EQ(Alpha(), 0.0f);
}

}  // namespace
