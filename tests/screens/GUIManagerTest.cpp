/*
 * Checks how the GUI manager shares one input lock among several holders, fixes its retina factor,
 * converts points through its camera and draws its developer panel. The lock test replays a table
 * of calls and compares the two UIManager switches after each step, then the list of holders at
 * the end. The panel test needs a component that forwards the immediate-mode pass to the manager;
 * it then reads the captions back from the draw list and presses buttons with fed taps.
 */
#include <string>
#include <vector>

#include "framework/CustomGUI.h"
#include "platform/core/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/input/Input.h"
#include "platform/input/UIManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SpriteKit.h"
#include "tests/screens/GuiFixture.h"

using engine::UIManager;

namespace {

class GUIManagerTest : public screenstest::GuiFixture {};

// One step on the lock: who calls, and the input state expected after it.
struct Step {
    char sender;  // 'A'..'C', '0' for none; a lower-case letter destroys that sender first
    bool enable;
    bool inputOnAfter;
};

// The lock behaves as a set of holders, not a counter: A locking twice is freed by one unlock from
// A. With A and B holding, A's unlock leaves input off and B's turns it on. A call without sender
// takes no lock, and as an unlock it frees nothing while a live holder remains.
TEST_F(GUIManagerTest, InputComesBackOnlyWhenTheLastHolderLetsGo) {
    struct Case {
        const char* what;
        // False starts a case with input off and nobody listed, so an unlock by a stranger has
        // something to switch back on.
        bool inputOnBefore;
        std::vector<Step> steps;
        std::vector<std::string> holdersAfter;
    };
    const Case cases[] = {
        {"two holders", true, {{'A', false, false}, {'B', false, false}, {'A', true, false}, {'B', true, true}}, {}},
        {"a second lock needs no second unlock",
         true,
         {{'A', false, false}, {'A', false, false}, {'A', true, true}},
         {}},
        {"an unlock by one who holds nothing", false, {{'C', true, true}}, {}},
        {"an unlock by one who holds nothing while another holds",
         true,
         {{'A', false, false}, {'C', true, false}},
         {"A"}},
        {"a lock without sender", true, {{'0', false, true}}, {}},
        {"a lock without sender while locked", true, {{'A', false, false}, {'0', false, false}}, {"A"}},
        {"an unlock without sender while locked", true, {{'A', false, false}, {'0', true, false}}, {"A"}},
        // The holder died holding the lock; its release arrives with no sender.
        {"a destroyed holder's release", true, {{'A', false, false}, {'a', true, true}}, {}},
        {"a destroyed holder is purged on the next call",
         true,
         {{'A', false, false}, {'B', false, false}, {'a', false, false}, {'B', true, true}},
         {}},
        {"a destroyed holder does not keep the lock for another",
         true,
         {{'A', false, false}, {'B', false, false}, {'a', true, false}, {'C', true, false}, {'B', true, true}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one manager, so holders left by the case before must go before the
        // switches are set.
        gui->disablesInput.clear();
        UIManager::SetInputEnabled(c.inputOnBefore);
        // The two switches are kept as opposites, and each step checks both, so a call that moves
        // just one of them fails.
        UIManager::SetTransitionLocked(!c.inputOnBefore);
        std::vector<engine::GameObject*> senders;
        for (const char* name : {"A", "B", "C"}) {
            senders.push_back(engine::GameObject::Create(name));
            senders.back()->AddComponent<engine::UICamera>();  // any component will do
        }
        for (const Step& step : c.steps) {
            engine::Component* sender = nullptr;
            // Lower-case letters sort above upper-case ones, so they are tested first. 'b' gives
            // index 1 and destroys B; the sender stays null, as it does for '0', which sorts below
            // 'A'.
            if (step.sender >= 'a') {
                engine::Object::DestroyImmediate(senders[step.sender - 'a']);
                // Emptying the slot keeps the clean-up from destroying the object twice. A case
                // must not name a sender in upper case after destroying it, since the lookup below
                // would go through null.
                senders[step.sender - 'a'] = nullptr;
            } else if (step.sender >= 'A') {
                sender = senders[step.sender - 'A']->GetComponent<engine::UICamera>();
            }
            if (step.enable) {
                GUIManager::InputEnable(sender);
            } else {
                GUIManager::InputDisable(sender);
            }
            EXPECT_EQ(UIManager::InputEnabled(), step.inputOnAfter);
            EXPECT_EQ(UIManager::IsTransitionLocked(), !step.inputOnAfter);
        }
        EXPECT_EQ(Holders(), c.holdersAfter);
        for (engine::GameObject* sender : senders) {
            if (sender) engine::Object::DestroyImmediate(sender);
        }
    }
}

// The second check comes after the kit was flipped and still expects the first value: starting at
// false, the factor is 1 and stays 1 with retina on.
TEST_F(GUIManagerTest, TheRetinaFactorIsWorkedOutOnceFromTheSpriteKit) {
    for (bool retina : {false, true}) {
        SCOPED_TRACE(retina);
        // Without a fresh world the second round would meet the factor kept from the first, 1
        // instead of 2.
        testsupport::ResetWorld();
        engine::SpriteKit::SetRetina(retina);
        const float expected = retina ? 2.0f : 1.0f;
        EXPECT_EQ(GUIManager::GUIMultiplier(), expected);
        engine::SpriteKit::SetRetina(!retina);
        EXPECT_EQ(GUIManager::GUIMultiplier(), expected);
    }
}

TEST_F(GUIManagerTest, TheCameraTakesTheGameZoomAndConvertsPoints) {
    gui->ChangeCameraZoomFactor();
    EXPECT_EQ(gui->defaultGUICameraZoom, GameManager::DefaultCameraZoom());
    EXPECT_EQ(gui->guiCamera->zoomFactor(), GameManager::DefaultCameraZoom());
    EXPECT_EQ(gui->GUICameraPosition(), engine::Vector3(500, 250, -1000));
    // The point has the camera's own x and y, so it lies straight ahead and both come through
    // unchanged; z is the distance from the camera. The tolerances leave room for float rounding
    // on the way there and back.
    const engine::Vector3 world = GUIManager::ScreenToWorldPoint({500, 250, 1000});
    EXPECT_NEAR(world.x, 500, 1e-3);
    EXPECT_NEAR(world.y, 250, 1e-3);
    const engine::Vector3 back = GUIManager::WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, 500, 1e-3);
    EXPECT_NEAR(back.y, 250, 1e-3);
}

// Draws the GUI root's developer panel in every immediate-mode pass.
class PanelDrawer : public engine::Component {
public:
    void OnGUI() override {
        if (GUIManager* gui = GUIManager::InstanceIfExist()) gui->CustomGUI_OnDebugGUI();
    }
};

// Captions keep the order of drawing, which the panel test relies on when it takes the first one
// as the holders' list.
std::vector<std::string> ButtonCaptions() {
    std::vector<std::string> captions;
    for (const auto& draw : engine::GUI::drawList()) {
        if (draw.kind == engine::GUI::DrawCommand::Kind::Button) captions.push_back(draw.text);
    }
    return captions;
}

TEST_F(GUIManagerTest, TheDeveloperPanelListsTheHoldersUntilTheListIsPressed) {
    engine::GameObject::Create("Drawer")->AddComponent<PanelDrawer>();
    engine::GameObject* holder = engine::GameObject::Create("MenuScreen");
    // The list names the sender's game object, one per line, hence "MenuScreen\n" below.
    GUIManager::InputDisable(holder->AddComponent<engine::UICamera>());
    engine->RunFrames(1);
    const std::vector<std::string> closed = {"Input disable", "Renewable", "FirstLaunch", "Foolish", "Invite"};
    EXPECT_EQ(ButtonCaptions(), closed);

    // Screen pixels from the bottom-left: the buttons' corner is top-left.
    engine::Input::FeedTap(0, {950, 50});
    engine->RunFrames(3);  // the press lands in the second pass, the list shows in the third
    EXPECT_TRUE(gui->isNeedShowDisableStack);
    EXPECT_EQ(ButtonCaptions().front(), "MenuScreen\n");

    engine::Input::FeedTap(0, {650, 350});
    engine->RunFrames(3);
    EXPECT_FALSE(gui->isNeedShowDisableStack);
    // The holder still has its lock here; pressing the list folds it away and releases nobody.
    EXPECT_EQ(ButtonCaptions(), closed);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(PanelDrawer);
