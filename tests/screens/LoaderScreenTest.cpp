/*
 * Builds a splash screen by hand and takes it through showing, fading and the age panel, checking
 * sizes, colours, active flags and the GUI lock. The fixture supplies the scene and counts the
 * hide event in `hidden`. The size and fade tests call Show and Hide directly. The panel tests
 * instead attach a screen manager, raise the post-load event and tap the buttons, so the hide
 * comes from the wait that follows loading or a close. Time is measured unscaled throughout.
 */
#include <memory>
#include <string>

#include "flight/GameManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Time.h"
#include "platform/graphics/Texture2D.h"
#include "platform/input/Input.h"
#include "platform/input/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "screens/GUIManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/LoaderScreen.h"
#include "support/EngineTest.h"

using namespace engine;
using engine::UI::Button;
using engine::UI::LayoutElement;
using engine::UI::RawImage;
using engine::UI::RectTransform;

namespace {

// A splash on a pixel canvas of 1920 x 1080: back plate and picture in the
// middle, the age button at (100, 100), the panel's close button at
// (400, 400), both 100 pixels square; a screen manager that shows it.
class LoaderScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1920, 1080);
        gui = GameObject::Create("GUI")->AddComponent<GUIManager>();
        GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
    }

    static RectTransform* Element(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->AddComponent<RectTransform>();
    }
    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 at) {
        RectTransform* rt = Element(name, parent);
        // Anchors and pivot share the lower left corner, so `at` is the button's own lower left
        // corner. A button at (100, 100) covers 100 to 200 on both axes, and a tap at (150, 150)
        // lands in its middle.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = {100, 100};
        // The image gives the button a graphic to be hit on, and its colour is what the fade test
        // reads for the age button.
        rt->gameObject()->AddComponent<RawImage>();
        return rt->gameObject()->AddComponent<Button>();
    }

    LoaderScreen* MakeSplash(float fadeDuration, bool withTexture = true) {
        Transform* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>()->transform();
        GameObject* root = GameObject::Create("LoaderScreen");
        // The root stays inactive until every field below is set, so the splash is never active
        // half wired.
        root->SetActive(false);
        auto* splash = root->AddComponent<LoaderScreen>();
        RectTransform* back = Element("Back", canvas);
        splash->backImage = back->gameObject()->AddComponent<RawImage>();
        splash->backLayoutElement = back->gameObject()->AddComponent<LayoutElement>();
        RectTransform* picture = Element("Picture", canvas);
        splash->loaderImage = picture->gameObject()->AddComponent<RawImage>();
        if (withTexture) splash->loaderImage->texture = Texture2D::Create(4, 4);
        splash->loaderLayoutElement = picture->gameObject()->AddComponent<LayoutElement>();
        splash->btn_age = MakeButton("btn_age", canvas, {100, 100});
        RectTransform* panel = Element("pnl_FCM", canvas);
        // Anchors from corner to corner with no size delta stretch the panel over the whole
        // canvas.
        panel->anchorMin = {0, 0};
        panel->anchorMax = {1, 1};
        panel->sizeDelta = {0, 0};
        panel->gameObject()->AddComponent<RawImage>();
        closeButton = MakeButton("btn_close", panel->transform(), {400, 400});
        panel->gameObject()->SetActive(false);
        splash->pnl_FCM = panel->gameObject();
        splash->fadeDuration = fadeDuration;
        // Both keys have slope 1, so the curve is a straight line: half the fade time gives half
        // the fade, which the alpha check in the middle of the fade relies on.
        splash->fadeCurve = AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)});
        // The handler counts into the fixture, so all splashes made in one test share the counter.
        splash->OnLoaderHide += [this] { ++hidden; };
        root->SetActive(true);
        return splash;
    }

    GUIScreenManager* MakeManager(LoaderScreen* splash) {
        GameObject* go = GameObject::Create("GUIScreenManager");
        // Inactive until `loaderScreen` is set, so that the manager already has its splash when it
        // is activated.
        go->SetActive(false);
        auto* manager = go->AddComponent<GUIScreenManager>();
        manager->loaderScreen = splash;
        go->SetActive(true);
        return manager;
    }

    // Counts unscaled time, because with a time scale of 0 the scaled clock would stand still and
    // the loop would never end. The small tolerance keeps a rounding error from adding a frame.
    void RunSeconds(float seconds) {
        const float end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() < end - 1e-4f) engine->RunFrames(1);
    }
    // The two frames also use up time, so waits measured after a tap start slightly late.
    void Tap(Vector2 at) {
        Input::FeedTap(0, at);
        engine->RunFrames(2);
    }

    bool Locked() const { return !UIManager::InputEnabled(); }
    // Alpha must be exactly 1, so a splash that has begun to fade no longer counts as up.
    bool SplashUp(LoaderScreen* splash) const {
        return splash->loaderImage->gameObject()->activeSelf() && splash->loaderImage->color.a == 1.0f;
    }

    GUIManager* gui = nullptr;
    Button* closeButton = nullptr;
    int hidden = 0;
};

TEST_F(LoaderScreenTest, ShowFillsTheScreenWithThePictureOverABlackPlate) {
    struct Case {
        int width, height;
        Vector2 picture;  // 2688 x 1242 scaled by the smaller ratio to the screen
    };
    // The picture covers the screen and may overflow one side. For 1920 x 1080 the ratios are 2688
    // / 1920 = 1.4 and 1242 / 1080 = 1.15; dividing by 1.15 gives about 2337 x 1080. For 5376 x
    // 1242 the smaller ratio is 0.5, giving 5376 x 2484. The test texture is 4 x 4, so these sizes
    // do not come from the texture.
    const Case cases[] = {
        {1920, 1080, {2688 / (1242 / 1080.0f), 1080}},
        {2688, 1242, {2688, 1242}},
        {1080, 1920, {2688 / (1242 / 1920.0f), 1920}},
        {5376, 1242, {5376, 5376 * 1242 / 2688.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height);
        LoaderScreen* splash = MakeSplash(0.5f);
        // Starts from a switched-off, transparent picture, so that Show has to restore both the
        // object and its colour.
        splash->loaderImage->gameObject()->SetActive(false);
        splash->loaderImage->color = Color::clear();
        splash->Show();
        EXPECT_TRUE(splash->loaderImage->gameObject()->activeSelf());
        EXPECT_EQ(splash->loaderImage->color, Color::white());
        EXPECT_NEAR(splash->loaderLayoutElement->preferredWidth, c.picture.x, 0.5f);
        EXPECT_NEAR(splash->loaderLayoutElement->preferredHeight, c.picture.y, 0.5f);
        EXPECT_EQ(splash->backImage->color, Color::black());
        EXPECT_EQ(splash->backLayoutElement->preferredWidth, static_cast<float>(c.width));
        EXPECT_EQ(splash->backLayoutElement->preferredHeight, static_cast<float>(c.height));
        EXPECT_TRUE(splash->btn_age->gameObject()->activeSelf());
    }

    LoaderScreen* bare = MakeSplash(0.5f, false);
    bare->Show();
    EXPECT_EQ(bare->loaderLayoutElement->preferredWidth, -1.0f) << "without a texture the layout keeps its size";
}

TEST_F(LoaderScreenTest, HideFadesTheThreeTogetherAndSwitchesThemOffWhenThePictureHasFaded) {
    struct Case {
        const char* what;
        float fadeDuration;
        float timeScale;
    };
    // With a time scale of 0 the fade can only finish if it runs on unscaled time.
    const Case cases[] = {{"half a second", 0.5f, 1.0f}, {"while the game is paused", 0.5f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter still holds the previous case's hide.
        hidden = 0;
        Time::SetTimeScale(c.timeScale);
        LoaderScreen* splash = MakeSplash(c.fadeDuration);
        splash->Show();
        RawImage* age = splash->btn_age->GetComponent<RawImage>();
        splash->Hide();
        RunSeconds(c.fadeDuration / 2);
        const float alpha = splash->loaderImage->color.a;
        // The expected value is about 0.5; the margin allows for whole frames.
        EXPECT_GT(alpha, 0.3f);
        EXPECT_LT(alpha, 0.7f);
        // Exact equality holds only if all three images get the same alpha in the same frame.
        EXPECT_EQ(splash->backImage->color.a, alpha);
        EXPECT_EQ(age->color.a, alpha);
        EXPECT_TRUE(splash->loaderImage->gameObject()->activeSelf());
        EXPECT_EQ(hidden, 0);

        // The extra 0.05 s leaves a few frames for the end of the fade to switch the objects off.
        RunSeconds(c.fadeDuration / 2 + 0.05f);
        EXPECT_FALSE(splash->loaderImage->gameObject()->activeSelf());
        EXPECT_FALSE(splash->backImage->gameObject()->activeSelf());
        EXPECT_FALSE(splash->btn_age->gameObject()->activeSelf());
        EXPECT_EQ(splash->loaderImage->color.a, 0.0f);
        EXPECT_EQ(hidden, 1);
        Time::SetTimeScale(1.0f);
    }
}

// No frame runs between Hide and the checks, so the switching off and the event must both happen
// before Hide returns.
TEST_F(LoaderScreenTest, NoFadeDurationHidesInsideTheCall) {
    LoaderScreen* splash = MakeSplash(0.0f);
    splash->Show();
    splash->Hide();
    EXPECT_FALSE(splash->loaderImage->gameObject()->activeSelf());
    EXPECT_FALSE(splash->backImage->gameObject()->activeSelf());
    EXPECT_FALSE(splash->btn_age->gameObject()->activeSelf());
    EXPECT_EQ(hidden, 1);
}

TEST_F(LoaderScreenTest, ThePanelHoldsTheFadeBackLocksTheGUIAndClosesWhileItIsLocked) {
    LoaderScreen* splash = MakeSplash(0.5f);
    MakeManager(splash);
    GameManager::OnGamePostLoad().Invoke();
    RunSeconds(1.0f);

    Tap({150, 150});  // the age button
    ASSERT_TRUE(splash->pnl_FCM->activeSelf());
    EXPECT_TRUE(Locked());
    // An assert, not an expect, because the next check indexes the list.
    ASSERT_EQ(gui->disablesInput.size(), 1u);
    EXPECT_EQ(gui->disablesInput[0].get(), splash) << "the splash locks through the GUI's lock, in its own name";
    RunSeconds(5.0f);
    EXPECT_TRUE(SplashUp(splash)) << "the wait after loading was stopped";

    Tap({450, 450});  // the close button, with the GUI locked
    EXPECT_FALSE(splash->pnl_FCM->activeSelf());
    EXPECT_TRUE(Locked()) << "the splash still stands and holds its own lock";
    // The wait after a close is three seconds: at 2.8 s the picture must still be opaque, and at
    // 3.6 s the wait and the 0.5 s fade are both over.
    RunSeconds(2.8f);
    EXPECT_TRUE(SplashUp(splash));
    RunSeconds(0.8f);
    EXPECT_FALSE(splash->loaderImage->gameObject()->activeSelf()) << "three seconds after the close, and the fade";
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(gui->disablesInput.empty());
}

TEST_F(LoaderScreenTest, OpeningThePanelAgainStopsTheWaitOfTheEarlierClose) {
    LoaderScreen* splash = MakeSplash(0.5f);
    MakeManager(splash);
    GameManager::OnGamePostLoad().Invoke();
    Tap({150, 150});
    Tap({450, 450});
    RunSeconds(1.0f);
    Tap({150, 150});
    // The first close would have ended its wait two seconds into this run, so a splash still up
    // after five shows that reopening cancelled it.
    RunSeconds(5.0f);
    EXPECT_TRUE(SplashUp(splash));
    EXPECT_TRUE(splash->pnl_FCM->activeSelf());
    EXPECT_TRUE(Locked());

    Tap({450, 450});
    // The second close starts a full wait of its own: 3 s plus the 0.5 s fade, with 0.1 s to
    // spare. A single hide event shows that the cancelled wait did not fire as well.
    RunSeconds(3.6f);
    EXPECT_FALSE(splash->loaderImage->gameObject()->activeSelf());
    EXPECT_FALSE(Locked());
    EXPECT_EQ(hidden, 1);
}

}  // namespace
