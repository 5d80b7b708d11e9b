/*
 * Draws the debug overlay in real engine frames and reads the result from the GUI's draw list.
 * Set-up switches the debug GUI on with a mouse button before it adds the overlay, and clicks are
 * played by feeding the mouse between frames. A small class registered for reflection gives the
 * overlay something to find by name and call.
 */
#include <string>
#include <vector>

#include "framework/CustomGUI.h"
#include "host/Reflection/ReflectionHelper.h"
#include "monetization/KXDebugManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/input/Input.h"
#include "support/EngineTest.h"

namespace overlaytest {

// A class the overlay's row can find by name.
struct KXCrossPromoManager {
    // Static, so it keeps its value from test to test until set-up puts it back to 0.
    static inline int shown = 0;
    static void ShowPromo() { ++shown; }
};
inline auto DescribeType(Modules::Trellis::TypeTag<KXCrossPromoManager>) {
    // Registered with an empty namespace, so the plain class name finds it although the C++ type
    // lives in overlaytest.
    return Modules::Trellis::TypeSpec<KXCrossPromoManager>("", "KXCrossPromoManager");
}
inline auto DescribeMembers(Modules::Trellis::TypeTag<KXCrossPromoManager>) {
    return Modules::Trellis::Reflection::MembersOf<KXCrossPromoManager>().StaticMethod("ShowPromo",
                                                                                       &KXCrossPromoManager::ShowPromo);
}
TRELLIS_REGISTER_MEMBERS(KXCrossPromoManager);

}  // namespace overlaytest

namespace {

using engine::GUI;

class KXDebugManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1920, 1080);
        engine::Application::SetVersion("1.4");
        overlaytest::KXCrossPromoManager::shown = 0;
        CustomGUI::Instance();
        // Press and release get a frame each, so that the GUI can see both states. The same holds
        // for Click.
        engine::Input::FeedMouseButton(1, true);  // the overlay switch
        engine->RunFrame();
        engine::Input::FeedMouseButton(1, false);
        engine->RunFrame();
        ASSERT_TRUE(CustomGUI::needShowDebugGui());
        auto* go = engine::GameObject::Create("Debug");
        overlay = go->AddComponent<KXDebugManager>();
    }
    static std::vector<std::string> Drawn() {
        std::vector<std::string> texts;
        for (const auto& c : GUI::drawList()) texts.push_back(c.text);
        return texts;
    }
    static const GUI::DrawCommand* Find(const std::string& text) {
        for (const auto& c : GUI::drawList()) {
            if (c.text == text) return &c;
        }
        return nullptr;
    }
    void Click(engine::Rect r) {
        // GUI rectangles count y from the top and the mouse counts from the bottom, so y is
        // flipped with the height set in SetUp. For the toggle at y 995.625 with height 84.375 the
        // centre is 1037.8125, and the mouse goes to 42.1875.
        engine::Input::FeedMouseMove({r.x + r.width / 2, 1080 - (r.y + r.height / 2)});
        engine::Input::FeedMouseButton(0, true);
        engine->RunFrame();
        engine::Input::FeedMouseButton(0, false);
        engine->RunFrame();
    }
    KXDebugManager* overlay = nullptr;
};

TEST_F(KXDebugManagerTest, TheToggleSitsInTheBottomLeftCornerAndHidesTheLabels) {
    EXPECT_FLOAT_EQ(overlay->buttonSize, 84.375f);
    engine->RunFrame();
    const GUI::DrawCommand* toggle = Find("ON/OFF");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->rect, (engine::Rect{0, 1080 - 84.375f, 84.375f, 84.375f}));
    EXPECT_NE(Find("1.4(0)"), nullptr);
    bool memory = false;
    // The used amount differs from run to run, so just the fixed part of the label is searched
    // for.
    for (const auto& text : Drawn()) memory |= text.find(" MB USED / 0 MB FREE") != std::string::npos;
    EXPECT_TRUE(memory);

    Click(toggle->rect);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ON/OFF"}));
    Click(toggle->rect);
    EXPECT_NE(Find("1.4(0)"), nullptr);
}

TEST_F(KXDebugManagerTest, TheFrameRateComesFromTheLastFrameAndAFrameOfNoLengthShowsZero) {
    struct Case {
        double step;
        const char* text;
    };
    // A step of 0.02 gives 1 / 0.02 = 50. A step of 0 has no such quotient and must show 0.
    for (const Case& c : {Case{0.02, "50 FPS"}, Case{0.0, "0 FPS"}}) {
        engine->SetFixedStep(c.step);
        engine->RunFrame();
        EXPECT_NE(Find(c.text), nullptr) << c.text;
    }
}

TEST_F(KXDebugManagerTest, OnlyAClassThatIsFoundGetsAButtonAndItsClickCallsIt) {
    engine->RunFrame();
    // The two advert test classes are not there; the cross-promotion one is.
    const GUI::DrawCommand* promo = Find("CP");
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(Find("IV"), nullptr);
    EXPECT_EQ(Find("II"), nullptr);
    // The button sits directly beside the toggle, one button width in, so the two classes that
    // were not found take up no space in the row.
    EXPECT_EQ(promo->rect, (engine::Rect{84.375f, 1080 - 84.375f, 84.375f, 84.375f}));
    Click(promo->rect);
    EXPECT_EQ(overlaytest::KXCrossPromoManager::shown, 1);

    // An arbitrary start value. An unknown class, an unknown method and an empty class name must
    // each leave it alone, because moving it would open a gap in the row.
    overlay->buttonsOffset = 10;
    overlay->ShowGUIButton("NoSuchClass", "ShowPromo", "X", {});
    overlay->ShowGUIButton("KXCrossPromoManager", "NoSuchMethod", "X", {});
    overlay->ShowGUIButton("", "ShowPromo", "X", {});
    EXPECT_FLOAT_EQ(overlay->buttonsOffset, 10);
}

}  // namespace
