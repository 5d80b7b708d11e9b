// The game's own GUI root drawn off-screen at 1920 x 1080: the menu with the
// HUD over it, the run screen, the results with the run-coins popup, the
// whack-a-mole screen and every popup. The pictures go to SCREENS_LOOK_DIR
// when it is set, so a person can look at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/input/UIItem.h"
#include "platform/input/UIManager.h"
#include "platform/resources/Template.h"
#include "platform/sprites/Renderer.h"
#include "platform/time/DateTime.h"
#include "progression/BitManager.h"
#include "progression/GiftManager.h"
#include "progression/MissionBase.h"
#include "progression/MissionsManager.h"
#include "progression/ProposalManager.h"
#include "progression/RouletteManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/TutorialType.h"
#include "progression/UpgradeManager.h"
#include "screens/BigboardMap.h"
#include "screens/BitPopup.h"
#include "screens/BitsChoosingPopup.h"
#include "screens/DailyGiftScreen.h"
#include "screens/DailyMissionsPopup.h"
#include "screens/GUILeaderboardScrollView.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScrollItem.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/GameChestPopup.h"
#include "screens/GameScreen.h"
#include "screens/HistoryPopup.h"
#include "screens/LeaderBoardScreen.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/LoaderScreen.h"
#include "screens/MenuScreen.h"
#include "screens/MissionNotification.h"
#include "screens/MoneyFlyingPopup.h"
#include "screens/ProgressBarColor.h"
#include "screens/RouletteScreen.h"
#include "screens/SecondChestPopup.h"
#include "screens/TutorialPopup.h"
#include "screens/TutorialPopupAnimationInfo.h"
#include "screens/TutorialSubScreen.h"
#include "screens/UniversalScreen.h"
#include "screens/WhackAMoleScreen.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"
#include "support/EngineTest.h"
#include "support/GuiInput.h"
#include "support/RenderCapture.h"
#include "tests/screens/GuiFixture.h"

using namespace engine;

namespace {

using S = GUIScreenType;
using P = GUIPopupType;

// Loads the game's GUI from its assets and judges it by pixels. Most helpers draw the picture
// twice, with and without one object, and measure the difference, so they see what a player sees
// and not what the scene claims. The tests in the derived fixtures use the same helpers at other
// screen sizes or with other managers.
class ScreensLookTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data path and the resolution come first: the templates below are loaded from that
        // path, and the GUI is built for that size.
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Screen::SetResolution(screenWidth, screenHeight);
        for (const char* name : {"Audio/AudioManager", "Audio/SoundsManager", "GUI/GUI"}) {
            ASSERT_NE(Instantiate(std::string_view(name)), nullptr) << name;
        }
        // The two GUI managers are not created here; they arrive with the GUI template, so a null
        // means that the template did not bring them up.
        screens = GUIScreenManager::InstanceIfExist();
        popups = GUIPopupManager::InstanceIfExist();
        ASSERT_NE(screens, nullptr);
        ASSERT_NE(popups, nullptr);

        screenstest::MakeEnglishLocalisation();

        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        // The match count is set before any screen opens, because the HUD decides by it whether to
        // show its counters. Storing the same number as the last match with an advert leaves no
        // matches in between.
        statistics->SetMatchesCount(matchesCount);
        statistics->SetLastMatchWithInterstitial(matchesCount);  // no advert before the run coins
        ASSERT_NE(Instantiate(std::string_view("Progression/LeagueManager")), nullptr);
        ASSERT_NE(Instantiate(std::string_view("World/ParticleSystemManager")), nullptr);
        ASSERT_NE(Instantiate<UpgradeManager>("Progression/UpgradeManager"), nullptr);
        // The GUI's start-up may already have created the proposal manager, so one is added only
        // when none exists.
        if (!ProposalManager::InstanceIfExist()) GameObject::Create("Proposals")->AddComponent<ProposalManager>();
        GameObject::Create("Bits")->AddComponent<BitManager>();
        // A player back for more runs: the HUD shows its counters and its back button.
        auto* tutorials = GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        tutorials->SetIsUpgradeTutorialFinished(true);
        tutorials->SetIsRumblehornAbilityTutorialFinished(true);
        shell = GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = GameObject::Create("Level")->AddComponent<Level>();
        // The screens reach the run through the levels manager, so the level is hung there and
        // given both characters before the loading events go out.
        levels->currentLevel = level;
        level->currentFlyingCharacter = GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentBeatingCharacter = GameObject::Create("Bear")->AddComponent<BeatingCharacter>();

        // The story popup is its own case below; the loader would ask for it here.
        statistics->SetIsHistoryAvailable(false);
        // The loader is completed by hand, then the preload and postload events follow in the
        // order of a real start. The effect pools are made in the first of them.
        screens->loaderScreen->OnComplete();
        GameManager::OnGamePreLoad().Invoke();
        GameManager::OnGamePostLoad().Invoke();
        // The shell locks the GUI from its start until the game has loaded.
        engine->RunFrames(1);
        // This has to follow the frame above. The shell takes its lock when it starts, in that
        // frame, and releasing it earlier would leave the GUI locked for the whole test.
        GUIManager::InputEnable(shell);
    }

    // Counts unscaled time, because a paused game has a time scale of 0 and scaled time would
    // never reach the end. The small margin keeps rounding from adding one more frame.
    void RunSeconds(float seconds) {
        const float end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() < end - 1e-4f) engine->RunFrames(1);
    }

    // An environment variable that is set but empty counts as unset, and the picture then goes to
    // the test's own data folder. An empty image is a failure, so each call also checks that
    // drawing works at all.
    Image Shot(const std::string& name) {
        const char* dir = std::getenv("SCREENS_LOOK_DIR");
        const std::string folder = dir && *dir ? dir : dataDir();
        std::string error;
        Image image = testsupport::RenderCapture::CaptureToPng(folder + "/" + name + ".png", &error);
        EXPECT_FALSE(image.empty()) << error;
        return image;
    }

    // How many pixels change when the object is switched off: 0 when it is
    // drawn under something else or off the screen.
    // Only pixels inside `within` (picture rows from the top) count when given.
    int PixelsDrawnBy(GameObject* object, std::optional<Rect> within = std::nullopt) {
        // No engine frame is run between the two captures, so animations stand still and the
        // difference comes from the object alone. The object is switched on again at the end
        // whatever it was before: pass an active one, since an inactive one yields 0 and comes
        // back active.
        const Image with = testsupport::RenderCapture::Capture();
        object->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        object->SetActive(true);
        int changed = 0;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                // Tests the middle of the pixel, hence the added half: pixel 10 is judged at 10.5.
                if (within && !within->Contains(Vector2{x + 0.5f, y + 0.5f})) continue;
                if (with.GetPixel(x, y) != without.GetPixel(x, y)) ++changed;
            }
        }
        return changed;
    }

    // The rows the object's own pixels take in the picture (0 when none).
    int InscreenHeightOf(GameObject* object) {
        const Image with = testsupport::RenderCapture::Capture();
        object->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        object->SetActive(true);
        // The starting values are inverted on purpose. If no pixel differs, bottom stays -1, below
        // top, and the result is 0. Otherwise both end rows count: changes from row 10 to row 39
        // give 30, including any unchanged rows between them.
        int top = with.height, bottom = -1;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (with.GetPixel(x, y) == without.GetPixel(x, y)) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return bottom < top ? 0 : bottom - top + 1;
    }
    // The height of the label's digits as drawn.
    int DigitHeightOf(SpriteTextMesh* label) {
        // All ten digits are written for the measurement, so the height does not depend on the
        // number the label shows at the moment. The old text is put back before returning.
        const std::string text = label->Text();
        label->SetText("0123456789");
        const int height = InscreenHeightOf(label->gameObject());
        label->SetText(text);
        return height;
    }

    // Where the item's collider lies in the picture, rows from the top.
    Rect PictureBoxOf(const UIItem* item) const { return PictureBoxOf(item->GetComponent<BoxCollider>()->bounds()); }
    // Where everything drawn under the object lies.
    Rect PictureBoxOf(GameObject* object) const {
        // The first renderer starts the box and the later ones widen it. Starting from a default
        // box would pull the world's origin into the result. An object with nothing to draw gives
        // a box of no size at the picture's corner.
        std::optional<Bounds> all;
        for (Renderer* r : object->GetComponentsInChildren<Renderer>()) {
            if (!all) {
                all = r->bounds();
            } else {
                all->Encapsulate(r->bounds().min());
                all->Encapsulate(r->bounds().max());
            }
        }
        return all ? PictureBoxOf(*all) : Rect(0, 0, 0, 0);
    }
    // Screen points count upwards and picture rows downwards, so the top edge becomes the height
    // minus the upper y. With a height of 1080 and an upper edge at 1000 the box starts at row 80.
    Rect PictureBoxOf(const Bounds& b) const {
        Camera* cam = GUIManager::InstanceIfExist()->guiCamera->GetComponent<Camera>();
        const Vector3 lo = cam->WorldToScreenPoint(b.min());
        const Vector3 hi = cam->WorldToScreenPoint(b.max());
        return Rect(lo.x, screenHeight - hi.y, hi.x - lo.x, hi.y - lo.y);
    }

    // Pixels that take the label's own colour when it is drawn: none when it
    // is under its panel (or a shade dims it) or off the screen.
    int PixelsInTheColourOf(SpriteTextMesh* label) {
        // The ink is the label's own colour setting, compared with what reaches the picture. Text
        // under a shade does change pixels, but to a darker colour, and so does not count.
        const Color32 ink(label->Color());
        const Image with = testsupport::RenderCapture::Capture();
        label->gameObject()->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        label->gameObject()->SetActive(true);
        // A channel may be off by 24 of 255, which leaves room for smoothing and blending at the
        // strokes' edges.
        const auto near = [](std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) <= 24; };
        int inked = 0;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                const Color32 c = with.GetPixel(x, y);
                // Both conditions are needed. A background that already has the ink's colour does
                // not change, and a stroke's soft edge changes but is far from the ink.
                if (c != without.GetPixel(x, y) && near(c.r, ink.r) && near(c.g, ink.g) && near(c.b, ink.b)) ++inked;
            }
        }
        return inked;
    }

    // Every label showing a text under `root` draws over what is behind it;
    // a folded slot's details are scaled to nothing on purpose.
    void ExpectLabelsShow(GameObject* root) {
        for (SpriteTextMesh* label : root->GetComponentsInChildren<SpriteTextMesh>()) {
            // The world scale includes the parents, so a label inside a folded parent is skipped
            // even if its own scale is 1. Empty labels have nothing to draw and are skipped too.
            const Vector3 scale = label->transform()->lossyScale();
            if (label->Text().empty() || scale.x == 0.0f || scale.y == 0.0f) continue;
            SCOPED_TRACE(label->gameObject()->name() + " \"" + label->Text() + "\"");
            EXPECT_GT(PixelsInTheColourOf(label), 20);
        }
    }

    // The item's middle is on the screen.
    void ExpectOnScreen(const UIItem* item) const {
        // The assertions leave only this helper when they fail, and the calling test goes on. The
        // lower bounds are included and the upper ones are not: at a width of 1920 the last valid
        // x lies just below 1920.
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->gameObject()->name());
        const auto at = testsupport::ScreenPointOf(item);
        ASSERT_TRUE(at.has_value()) << "the GUI camera sees it";
        EXPECT_GE(at->x, 0.0f);
        EXPECT_LT(at->x, screenWidth);
        EXPECT_GE(at->y, 0.0f);
        EXPECT_LT(at->y, screenHeight);
    }

    // The contrast of the label against what is behind it: per changed
    // pixel the ratio of the lighter to the darker relative luminance (each
    // plus 0.05), taken at the ninth tenth so that the strokes' cores count,
    // not their soft edges. -1 when nothing of it is drawn.
    double ContrastOf(SpriteTextMesh* label) { return ContrastOf(label->gameObject()); }
    double ContrastOf(GameObject* object) {
        const Image with = testsupport::RenderCapture::Capture();
        object->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        object->SetActive(true);
        // Turns the stored channel values into linear light before weighting them, as relative
        // luminance requires. White on black then gives 1.05 / 0.05 = 21, the largest ratio
        // possible.
        const auto luminance = [](Color32 c) {
            const auto channel = [](std::uint8_t v) {
                const double x = v / 255.0;
                return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
        };
        std::vector<double> ratios;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                const Color32 a = with.GetPixel(x, y);
                const Color32 b = without.GetPixel(x, y);
                if (a == b) continue;
                const double la = luminance(a) + 0.05;
                const double lb = luminance(b) + 0.05;
                // The lighter value goes on top whichever picture it comes from, so dark text on a
                // light ground scores like the reverse and a ratio is never below 1.
                ratios.push_back(la > lb ? la / lb : lb / la);
            }
        }
        if (ratios.empty()) return -1.0;
        std::sort(ratios.begin(), ratios.end());
        // Of 100 sorted ratios this takes index 90, and of a single one index 0. The index stays
        // inside the list because an empty one has returned already.
        return ratios[ratios.size() * 9 / 10];
    }

    // Every label showing a text under `root` stands out from what is
    // behind it by at least 3:1 (those that draw nothing are ExpectLabelsShow's).
    void ExpectLabelsReadable(GameObject* root) {
        for (SpriteTextMesh* label : root->GetComponentsInChildren<SpriteTextMesh>()) {
            const Vector3 scale = label->transform()->lossyScale();
            if (label->Text().empty() || scale.x == 0.0f || scale.y == 0.0f) continue;
            SCOPED_TRACE(label->gameObject()->name() + " \"" + label->Text() + "\"");
            const double contrast = ContrastOf(label);
            // A negative value means that the label changed no pixel. That case is passed over
            // here, so a check that the text is visible has to be made separately.
            if (contrast >= 0.0) {
                EXPECT_GE(contrast, 3.0);
            }
        }
    }

    // Pixels the object changes outside `box` (grown by a pixel for soft edges).
    int PixelsDrawnOutside(GameObject* object, Rect box) {
        const Image with = testsupport::RenderCapture::Capture();
        object->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        object->SetActive(true);
        // The box moves out by 1.5 on each side, which adds 3 to its width and height. A box from
        // 100 to 200 becomes 98.5 to 201.5: pixel 99, judged at 99.5, is still inside, while pixel
        // 97 counts as spilled.
        const Rect grown(box.x - 1.5f, box.y - 1.5f, box.width + 3.0f, box.height + 3.0f);
        int changed = 0;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (grown.Contains(Vector2{x + 0.5f, y + 0.5f})) continue;
                if (with.GetPixel(x, y) != without.GetPixel(x, y)) ++changed;
            }
        }
        return changed;
    }

    // Where the popup's panel lies in the picture.
    Rect PanelBoxOf(GUIPopup* popup) const {
        // The popup has to name its background child "Panel" and keep a renderer on that same
        // object. If either is absent the result has no width, which callers use as the sign that
        // there is no panel.
        Transform* panel = popup->transform()->Find("Panel");
        if (!panel) return Rect(0, 0, 0, 0);
        auto* back = panel->gameObject()->GetComponent<Renderer>();
        return back ? PictureBoxOf(back->bounds()) : Rect(0, 0, 0, 0);
    }

    // A player's look at a popup: its panel on the screen, everything of it
    // inside the panel, its texts readable and every control it shows drawn.
    void ExpectPopupWhole(GUIPopup* popup) {
        const Rect panel = PanelBoxOf(popup);
        // This assertion also guards the lines below: a width above zero proves that the Panel
        // child exists, and the loop over its children uses it without another test.
        ASSERT_GT(panel.width, 0.0f) << "the popup has a panel";
        EXPECT_GE(panel.x, -1.0f);
        EXPECT_GE(panel.y, -1.0f);
        EXPECT_LE(panel.x + panel.width, static_cast<float>(screenWidth) + 1.0f);
        EXPECT_LE(panel.y + panel.height, static_cast<float>(screenHeight) + 1.0f);
        Transform* root = popup->transform()->Find("Panel");
        // Only the panel's direct children are visited, but each is switched off with all that
        // hangs under it, so one measurement covers its whole subtree.
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* part = root->GetChild(i)->gameObject();
            // Masks draw nothing of their own.
            if (!part->activeInHierarchy() || (part->GetComponentsInChildren<Renderer>().empty() &&
                                               part->GetComponentsInChildren<SkeletonAnimation>().empty()))
                continue;
            SCOPED_TRACE(part->name());
            EXPECT_EQ(PixelsDrawnOutside(part, panel), 0) << "inside the panel";
        }
        ExpectLabelsReadable(popup->gameObject());
        for (UIItem* button : popup->GetComponentsInChildren<UIItem>()) {
            GameObject* object = button->gameObject();
            // A control folded to zero scale or without any renderer has no picture to check.
            const Vector3 scale = object->transform()->lossyScale();
            if (object->GetComponentsInChildren<Renderer>().empty() || scale.x == 0.0f || scale.y == 0.0f) continue;
            // A list's rows scrolled out of its window are masked on purpose.
            const Rect box = button->GetComponent<BoxCollider>() ? PictureBoxOf(button) : panel;
            // A control is judged by the middle of its collider. One without a collider gets the
            // panel's box instead, whose middle is inside, so it is checked rather than skipped.
            if (!panel.Contains(Vector2{box.x + 0.5f * box.width, box.y + 0.5f * box.height})) continue;
            SCOPED_TRACE(object->name());
            EXPECT_GT(PixelsDrawnBy(object), 200) << "the control shows its picture";
        }
    }

    // SetUp reads the size and the match count, so a derived fixture has to set them in its
    // constructor. Changing them in its own SetUp after calling this one would come too late.
    int screenWidth = 1920;
    int screenHeight = 1080;
    int matchesCount = 3;
    GUIScreenManager* screens = nullptr;
    GUIPopupManager* popups = nullptr;
    StatisticsManager* statistics = nullptr;
    GameManager* shell = nullptr;
    Level* level = nullptr;
};

TEST_F(ScreensLookTest, TheMenuUnderTheHud) {
    screens->ShowScreen(S::Menu);
    // Leaves time for the screen's opening movement to finish, so that positions and pixels are
    // measured at rest. The other tests wait after opening for the same reason.
    RunSeconds(1.5f);
    auto* menu = screens->ScreenByType<MenuScreen>(S::Menu);
    ASSERT_NE(menu, nullptr);
    Shot("menu");
    ExpectOnScreen(menu->startButton.get());
    EXPECT_GT(PixelsDrawnBy(menu->startButton->gameObject()), 1000);
    ExpectLabelsShow(menu->gameObject());
    // Each upgrade slot shows its own picture, not the template's plain button.
    int slots = 0;
    for (const auto& control : menu->MovingMenuControls()) {
        auto* slot = dynamic_cast<GUIUpgradeControl*>(control.get());
        // The menu's moving controls are of several kinds, so the cast picks out the upgrade
        // slots. A slot without an upgrade has no picture to compare. The count after the loop
        // makes sure that the checks really ran.
        if (!slot || !slot->CurrentUpgradeInfo()) continue;
        ++slots;
        ASSERT_NE(slot->iconSprite, nullptr);
        EXPECT_EQ(slot->iconSprite->spriteName(), slot->CurrentUpgradeInfo()->SpriteName());
    }
    EXPECT_EQ(slots, 3);  // beat force, top speed, bounce
    auto* hud = screens->ScreenByType<UniversalScreen>(S::Universal);
    ASSERT_NE(hud, nullptr);
    ExpectLabelsShow(hud->gameObject());
    ExpectOnScreen(hud->backButton.get());
    EXPECT_GT(PixelsDrawnBy(hud->backButton->gameObject()), 1000);
}

TEST_F(ScreensLookTest, TheRunScreenWithItsDistanceBar) {
    screens->ShowScreen(S::Game);
    RunSeconds(1.0f);
    auto* run = screens->ScreenByType<GameScreen>(S::Game);
    ASSERT_NE(run, nullptr);
    run->ShowDistanceBar(true);
    RunSeconds(1.0f);
    Shot("game");
    ExpectLabelsShow(run->gameObject());
    // The bar with its pointers stays clear of the HUD's counters.
    auto* hud = screens->ScreenByType<UniversalScreen>(S::Universal);
    // Both boxes cover what is drawn, not the colliders, so a pointer that sticks out of the bar
    // counts as part of it.
    const Rect bar = PictureBoxOf(run->distanceBarControl->gameObject());
    for (const auto& counter : {hud->coinsLabelMoveControl, hud->gemsLabelMoveControl}) {
        EXPECT_FALSE(bar.Overlaps(PictureBoxOf(counter->gameObject()))) << counter->gameObject()->name();
    }
}

// Texts of a run stay readable at 1920 x 1080: the digits of the run
// screen's labels and the HUD's counters keep their heights, the newer
// texts are no smaller, and the combo banner's digits are big.
TEST_F(ScreensLookTest, TheRunFrameDigitsAreReadable) {
    screens->ShowScreen(S::Game);
    RunSeconds(1.0f);
    auto* run = screens->ScreenByType<GameScreen>(S::Game);
    auto* hud = screens->ScreenByType<UniversalScreen>(S::Universal);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(hud, nullptr);
    run->ShowDistanceBar(true);
    ASSERT_NE(run->missionNotification, nullptr);
    // A mission is made by hand and handed straight to the notification's handler, so the toast
    // appears without a mission having to be completed.
    auto* mission = GameObject::Create("Mission")->AddComponent<MissionBase>();
    mission->missionDescriptionKey = "ui.missions.label.description.seal.hunt";
    run->missionNotification->MissionsManager_OnMissionReached(mission);
    GUIControl* help = hud->miniHelpControlInfo.Control();
    // The help is placed first, then activated and shown at once, without waiting for the HUD to
    // ask for it in a run.
    hud->miniHelpControlInfo.InitializeOffsetCellPosition({960, 400, 0});
    help->gameObject()->SetActive(true);
    help->ShowImmediately();
    RunSeconds(1.0f);
    Shot("game_texts");
    // The last column is the least height of the drawn digits in picture rows. These are floors
    // and not exact sizes: larger text passes.
    const struct {
        const char* what;
        SpriteTextMesh* label;
        int least;
    } labels[] = {
        {"distance", run->distanceLabel.get(), 30},
        {"goal pointer", run->currentDistancePointer.distanceLabel.get(), 21},
        {"coins", hud->coinsLabel.get(), 23},
        {"gems", hud->gemsLabel.get(), 23},
        {"toast", run->missionNotification->missionDescriptionTextMesh.get(), 24},
        {"tap to start", help->GetComponentInChildren<SpriteTextMesh>(), 24},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.what);
        ASSERT_NE(l.label, nullptr);
        // The measurement replaces the label's text for a moment, so it works for labels that hold
        // words, such as the toast, as well as for counters.
        EXPECT_GE(DigitHeightOf(l.label), l.least);
    }
    // The toast's cup stands out from the toast's navy.
    Transform* cup = run->missionNotification->transform()->Find("Toast/Icon");
    ASSERT_NE(cup, nullptr);
    EXPECT_GE(ContrastOf(cup->gameObject()), 3.0);

    // The combo banner with a two-digit count.
    hud->gameObject()->SetActive(true);
    Level::OnLevelStateChanged().Invoke(LevelState::Flying, {});
    // The count is raised one collision at a time with two frames for each, as in a run. It ends
    // at 12, a number that needs both digit sprites.
    for (int n = 1; n <= 12; ++n) {
        Level::OnCollisionWithObstacle().Invoke(n, {0, 0, 0});
        engine->RunFrames(2);
    }
    RunSeconds(0.6f);
    Shot("game_combo");
    for (const auto& digit : {hud->announcerFirstNumberSprite, hud->announcerSecondNumberSprite}) {
        ASSERT_NE(digit, nullptr);
        EXPECT_GE(InscreenHeightOf(digit->gameObject()), 64) << digit->gameObject()->name();
    }
}

// The hints stand where the level asks for them: the HUD's tap-to-start
// help, the whack-a-mole help and the run screen's tap hint. With no course
// camera the level's point is a screen point.
TEST_F(ScreensLookTest, HintsStandAtTheLevelsPoint) {
    auto* hud = screens->ScreenByType<UniversalScreen>(S::Universal);
    ASSERT_NE(hud, nullptr);
    screens->ShowScreen(S::Game);
    RunSeconds(1.0f);
    auto* run = screens->ScreenByType<GameScreen>(S::Game);
    ASSERT_NE(run, nullptr);
    // Taken while the run screen is the current one, and used below together with the whack-a-mole
    // help once that screen has opened.
    TutorialSubScreen* overlays = run->Tutorial();
    ASSERT_NE(overlays, nullptr);
    screens->ShowScreen(S::WhackAMole);
    RunSeconds(1.0f);
    auto* whack = screens->ScreenByType<WhackAMoleScreen>(S::WhackAMole);
    ASSERT_NE(whack, nullptr);
    Camera* cam = GUIManager::InstanceIfExist()->guiCamera->GetComponent<Camera>();
    // Three points in different parts of the screen show that a hint follows the point: one fixed
    // at the centre would pass the first and fail the others.
    for (Vector3 point : {Vector3{960, 540, 0}, {480, 300, 0}, {1500, 800, 0}}) {
        level->tutorialPosition = point;
        hud->miniHelpControlInfo.InitializeOffsetCellPosition(point);
        whack->miniHelpControlInfo.InitializeOffsetCellPosition(point);
        overlays->Initialize(nullptr, point);
        engine->RunFrames(1);
        for (GUIControl* hint : {hud->miniHelpControlInfo.Control(), whack->miniHelpControlInfo.Control(),
                                 overlays->tapTutorialControlInfo.Control()}) {
            ASSERT_NE(hint, nullptr);
            SCOPED_TRACE(hint->gameObject()->name() + " at " + std::to_string(point.x) + ", " +
                         std::to_string(point.y));
            // Reads the hint's world position back through the GUI camera, so it can be compared
            // with the level's point in the same screen units, within two pixels.
            const Vector3 at = cam->WorldToScreenPoint(hint->transform()->position());
            EXPECT_NEAR(at.x, point.x, 2.0f);
            EXPECT_NEAR(at.y, point.y, 2.0f);
        }
    }
}

// Each section of the distance bar draws in its location's colour.
TEST_F(ScreensLookTest, TheDistanceBarDrawsEachSectionInItsColour) {
    screens->ShowScreen(S::Game);
    RunSeconds(1.0f);
    auto* run = screens->ScreenByType<GameScreen>(S::Game);
    ASSERT_NE(run, nullptr);
    run->ShowDistanceBar(true);
    RunSeconds(1.0f);
    ProgressBarColor* bar = run->distanceBar.get();
    ASSERT_NE(bar, nullptr);
    // The game's locations, and a run as far as the last of them: each
    // section shows a stretch of its own.
    ASSERT_NE(Instantiate(std::string_view("World/BackgroundManager")), nullptr);
    // The run screen was shown before there was a background manager, so the bar is initialised
    // again to pick up the locations.
    bar->Initialize();
    const auto& sections = bar->ProgressBarDistanceInfos();
    ASSERT_GE(sections.size(), 2u);
    // The second to last section's end is the last boundary between two locations. With three
    // sections that is index 1. Filling the bar to that distance gives the earlier sections room
    // of their own.
    bar->UpdateFill(sections[sections.size() - 2].nextDistance, false);
    RunSeconds(0.5f);
    Shot("game_bar");
    int drawn = 0;
    for (const auto& info : bar->progressBarInfos) {
        SCOPED_TRACE(EnumToString(info.backgroundType));
        ASSERT_NE(info.progressBar, nullptr);
        GameObject* section = info.progressBar->gameObject();
        const Image with = testsupport::RenderCapture::Capture();
        section->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        section->SetActive(true);
        // The bar's own colour is the yardstick, with a tolerance of 40 for each channel. Changed
        // pixels and those close to the colour are counted apart, so that their share can be
        // judged and not only their number.
        const Color32 ink(info.progressBar->color);
        const auto near = [](std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) <= 40; };
        int changed = 0, inked = 0;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                const Color32 c = with.GetPixel(x, y);
                if (c == without.GetPixel(x, y)) continue;
                ++changed;
                if (near(c.r, ink.r) && near(c.g, ink.g) && near(c.b, ink.b)) ++inked;
            }
        }
        // Earlier sections draw over later ones, so a covered section changes hardly any pixels
        // when it is switched off. It is left out instead of being judged by its edge alone.
        if (changed < 50) continue;  // under an earlier section but for its edge
        ++drawn;
        // More than eight tenths of the changed pixels must have the section's colour, written
        // without division: of 100 changed pixels at least 81 have to match.
        EXPECT_GT(inked * 10, changed * 8) << inked << " of " << changed;
    }
    EXPECT_GE(drawn, 3);
}

TEST_F(ScreensLookTest, TheWhackAMoleScreen) {
    screens->ShowScreen(S::WhackAMole);
    RunSeconds(1.5f);
    auto* whack = screens->ScreenByType<GUIScreen>(S::WhackAMole);
    ASSERT_NE(whack, nullptr);
    Shot("whackamole");
    ExpectLabelsShow(whack->gameObject());
}

// The league leaderboard panel over the results, after the player's row has
// climbed: the rows in the window with their backs, flags and cups, the
// header's cup and gem, and nothing of the rows outside the window.
TEST_F(ScreensLookTest, TheLeaderboardPanelShowsItsRowsHeaderAndFlags) {
    // The panel is created directly under the GUI and not through the results screen, so the climb
    // can be started with chosen distances.
    auto* panel =
        Instantiate<GUILeaderboardScrollView>("GUI/Leaderboard/LeaderboardPanel", GUIManager::Instance()->transform());
    ASSERT_NE(panel, nullptr);
    statistics->SetMaxDistance(1300.0f);
    // Kept before the climb starts, because the gems of a league passed on the way are added while
    // the rows move.
    const float gems = statistics->Gems();
    panel->CreateLeaderboardView(300.0f, 1300.0f);
    int finished = 0;
    GUILeaderboardScrollView::OnScrollFinished() += [&] { ++finished; };
    // The climb announces its own end. The loop waits for that, for at most 1200 frames, and the
    // assertion after it fails if the end never came.
    for (int i = 0; i < 20 * 60 && finished == 0; ++i) engine->RunFrames(1);
    ASSERT_EQ(finished, 1);
    RunSeconds(0.5f);
    Shot("leaderboard_panel");

    LeaderboardScrollView* view = panel->leaderboardScrollView.get();
    GUIUserGameCenterCell* user = view->UserCell();
    ASSERT_NE(user, nullptr);
    const auto& rows = view->CellsList();
    // The player's rank doubles as the index of the row in the list. The assertions confirm this
    // and also make sure that the rows one above and four below exist before they are read.
    const auto at = static_cast<std::size_t>(user->Rank());
    ASSERT_EQ(rows.at(at).get(), user);
    ASSERT_GE(at, 1u);
    ASSERT_LT(at + 4, rows.size());
    EXPECT_GT(PixelsDrawnBy(user->gameObject()), 20000);
    EXPECT_GT(PixelsDrawnBy(user->countrySprite->gameObject()), 300);
    ExpectLabelsShow(user->gameObject());
    EXPECT_GT(PixelsDrawnBy(rows[at - 1]->gameObject()), 20000);
    EXPECT_EQ(PixelsDrawnBy(rows[at + 4]->gameObject()), 0);  // below the window
    for (const auto& row : rows) {
        auto* threshold = dynamic_cast<GUILeagueThresholdCell*>(row.get());
        // Threshold rows outside the window draw nothing and are passed over, so the cup is
        // checked only on rows that can be seen.
        if (!threshold || PixelsDrawnBy(threshold->gameObject()) == 0) continue;
        EXPECT_GT(PixelsDrawnBy(threshold->cupSprite->gameObject()), 1000);
    }
    EXPECT_GT(PixelsDrawnBy(panel->cupSprite->gameObject()), 2000);
    EXPECT_GT(PixelsDrawnBy(panel->rewardSprite->gameObject()), 300);
    // The 1200 league passed on the way paid its gems through the HUD.
    EXPECT_GT(statistics->Gems(), gems);
    ExpectLabelsShow(panel->distanceLabel->transform()->parent()->gameObject());
}

TEST_F(ScreensLookTest, TheResultsWithTheRunCoins) {
    screens->ShowScreen(S::Menu);
    RunSeconds(1.0f);
    // The level is put in its finished state with a distance before the results open, as at the
    // end of a real run.
    level->currentLevelState = LevelState::Finish;
    level->distance = 10.6f;
    screens->ShowScreen(S::LeaderBoard, nullptr, true);
    RunSeconds(1.5f);
    auto* results = screens->ScreenByType<LeaderBoardScreen>(S::LeaderBoard);
    ASSERT_NE(results, nullptr);
    // The results wait for the map to appear before they go on. No run has taken place here, so
    // the event is sent by hand.
    BigboardMap::OnBigboardAppear().Invoke();
    RunSeconds(0.5f);
    Shot("results");
    ExpectOnScreen(results->crossButton.get());
    // The HUD's counters stay up over the results: nothing of them under the cross.
    auto* hud = screens->ScreenByType<UniversalScreen>(S::Universal);
    // The cross is measured by its collider, the area that takes the tap, while the counters are
    // measured by what they draw. An overlap would mean a counter lying where the player presses.
    const Rect cross = PictureBoxOf(results->crossButton.get());
    for (const auto& counter : {hud->coinsLabelMoveControl, hud->gemsLabelMoveControl}) {
        EXPECT_FALSE(cross.Overlaps(PictureBoxOf(counter->gameObject()))) << counter->gameObject()->name();
    }
    ExpectLabelsShow(results->gameObject());
    // Pressed, not tapped: the HUD's back button, scaled to nothing while
    // hidden, takes every tap (its collider's ray test divides by zero).
    results->crossButton->OnClick.Invoke();
    // Closing the results leads to the coins of the run, and the two seconds cover both the
    // leaving and the popup's arrival.
    RunSeconds(2.0f);
    ASSERT_TRUE(popups->IsPopupActive(P::MoneyFlying));
    auto* coins = dynamic_cast<MoneyFlyingPopup*>(popups->ActivePopups().back().get());
    ASSERT_NE(coins, nullptr);
    Shot("results_runcoins");
    ExpectLabelsShow(coins->gameObject());
    ExpectOnScreen(coins->claimButton.get());
}

class ScreensLookNewPlayerTest : public ScreensLookTest {
protected:
    // Set in the constructor, which runs before SetUp hands the count to the statistics. With zero
    // matches the player counts as new.
    ScreensLookNewPlayerTest() { matchesCount = 0; }
};

// Before the first finished run the HUD's counters wait out of sight.
TEST_F(ScreensLookNewPlayerTest, TheHudHidesItsCounters) {
    auto* hud = screens->ScreenByType<UniversalScreen>(S::Universal);
    ASSERT_NE(hud, nullptr);
    screens->ShowScreen(S::Menu);
    RunSeconds(1.5f);
    EXPECT_EQ(PixelsDrawnBy(hud->coinsLabelMoveControl->gameObject()), 0);
    EXPECT_EQ(PixelsDrawnBy(hud->gemsLabelMoveControl->gameObject()), 0);
}

// The menu's own popups and screens over the game's bats, missions and gifts.
class ScreensLookMenuOffersTest : public ScreensLookTest {
protected:
    void SetUp() override {
        ScreensLookTest::SetUp();
        // The base fixture has already made a plain bat manager. It is destroyed at once and not
        // at the end of the frame, so the one from the template does not meet a second instance.
        Object::DestroyImmediate(BitManager::InstanceIfExist()->gameObject());
        bits = Instantiate<BitManager>("Bits/BitManager");
        ASSERT_NE(bits, nullptr);
        ASSERT_NE(Instantiate(std::string_view("Flight/ContentManager")), nullptr);
        ASSERT_NE(Instantiate(std::string_view("Progression/GiftManager")), nullptr);
        missions = Instantiate<MissionsManager>("Progression/MissionsManager");
        ASSERT_NE(missions, nullptr);
        // The menu opens after the managers exist, so its controls find the missions, gifts and
        // bats when they first look for them.
        screens->ShowScreen(S::Menu);
        RunSeconds(1.0f);
    }

    template <class T>
    T* ShowPopup(P type) {
        // Shows the popup, lets it come to rest and returns the newest active one. The result is
        // null when nothing opened or when the newest popup is of another type, so callers assert
        // on it.
        popups->ShowPopup(type);
        RunSeconds(1.5f);
        return popups->ActivePopups().empty() ? nullptr : dynamic_cast<T*>(popups->ActivePopups().back().get());
    }

    BitManager* bits = nullptr;
    MissionsManager* missions = nullptr;
};

TEST_F(ScreensLookMenuOffersTest, TheBatListShowsItsRowsWithPicturesAndBoosters) {
    auto* popup = ShowPopup<BitsChoosingPopup>(P::BitsChoosingPopup);
    ASSERT_NE(popup, nullptr);
    Shot("popup_bats_rows");
    for (BitType type : {BitType::Bit, BitType::Pan, BitType::Fish, BitType::Shovel}) {
        SCOPED_TRACE(EnumToString(type));
        GUIScrollItem* row = popup->ItemByType(type);
        ASSERT_NE(row, nullptr);
        EXPECT_GT(PixelsDrawnBy(row->mainSprite->gameObject()), 500);
        ExpectOnScreen(row->mainButton.get());
    }
    // The row is fetched by its type and the label is the first of its boosters, so the shovel
    // must have at least one.
    SpriteTextMesh* booster = popup->ItemByType(BitType::Shovel)->boosterLabels.front().boosterLabel.get();
    EXPECT_NE(booster->Text().find("^C56ceff"), std::string::npos);
    EXPECT_GT(PixelsDrawnBy(booster->gameObject()), 50);
}

TEST_F(ScreensLookMenuOffersTest, TheMissionsShowTheirRowsAndTheBonus) {
    ASSERT_EQ(missions->CurrentMissions().size(), 5u);
    auto* popup = ShowPopup<DailyMissionsPopup>(P::DailyMissionsPopup);
    ASSERT_NE(popup, nullptr);
    Shot("popup_missions_rows");
    ASSERT_EQ(popup->MissionSlots().size(), 5u);
    for (const auto& row : popup->MissionSlots()) {
        SCOPED_TRACE(row->descriptionTextMesh->Text());
        EXPECT_GT(PixelsDrawnBy(row->gameObject()), 5000);
        EXPECT_GT(PixelsInTheColourOf(row->descriptionTextMesh.get()), 20);
        // The first part of each group is its bar. It is drawn only while the mission is in
        // progress, so this also shows that none of the five starts out completed.
        EXPECT_GT(PixelsDrawnBy(row->progressButtonGroup.front().get()), 500) << "the bar of a mission in progress";
    }
    EXPECT_GT(PixelsDrawnBy(popup->rewardValueTextMesh->gameObject()), 50);
    EXPECT_GT(PixelsDrawnBy(popup->progressGroup.front().get()), 2000);
}

TEST_F(ScreensLookMenuOffersTest, TheNewBatShowsItsPictureAndClaim) {
    statistics->SetMaxDistance(812.4f);
    // The bat is granted before the popup opens, because the popup shows the bat that was received
    // last.
    bits->ReceiveLeagueRewardBit(BitType::ThorHammer);
    auto* popup = ShowPopup<BitPopup>(P::Bit);
    ASSERT_NE(popup, nullptr);
    Shot("popup_new_bat");
    EXPECT_EQ(popup->bitSprite->spriteName(), "bat_ThorHammer");
    EXPECT_GT(PixelsDrawnBy(popup->bitSprite->gameObject()), 2000);
    ExpectOnScreen(popup->claimButton.get());
    EXPECT_GT(PixelsDrawnBy(popup->claimButton->gameObject()), 5000);
    ExpectLabelsShow(popup->gameObject());
}

TEST_F(ScreensLookMenuOffersTest, TheGiftCalendarShowsItsDaysAndTodaysReward) {
    screens->HideCurrentAndShow(S::DailyGift, nullptr, true, false, true);
    RunSeconds(2.0f);
    auto* screen = screens->ScreenByType<DailyGiftScreen>(S::DailyGift);
    ASSERT_NE(screen, nullptr);
    Shot("daily_gift");
    ASSERT_EQ(screen->DailyGiftCells().size(), 15u);
    for (const auto& cell : screen->DailyGiftCells()) {
        // Each day has to draw its own icon, so a cell that is covered or empty fails with its
        // description in the message.
        EXPECT_GT(PixelsDrawnBy(cell->mainIconSprite->gameObject()), 300) << cell->descriptionLabel->Text();
    }
    EXPECT_GT(PixelsDrawnBy(screen->mainRewardSprite->gameObject()), 2000);
    ExpectOnScreen(screen->claimButton.get());
    ExpectLabelsShow(screen->gameObject());
}

TEST_F(ScreensLookMenuOffersTest, TheOpenProposalSlotShowsItsOffer) {
    auto* menu = screens->ScreenByType<MenuScreen>(S::Menu);
    ASSERT_NE(menu, nullptr);
    // The offers are cut down to the daily gift, and the last gift is dated two days back so that
    // a new one is due. Refresh has to follow both, since it makes the slot choose again; the
    // assertion then confirms the choice.
    ProposalManager::InstanceIfExist()->basicProposalsAvailabilityInfos = {{MenuScreenProposalType::DailyGift, 1, 1}};
    GiftManager::InstanceIfExist()->SetLastDailyGiftDate(DateTime::Now().AddDays(-2));
    GUIProposalControl* slot = menu->ProposalControl();
    slot->Refresh();
    ASSERT_EQ(slot->CurrentMenuProposalType(), MenuScreenProposalType::DailyGift);
    // The handler is called directly, which opens the slot without depending on where its icon
    // lies.
    slot->IconButton_OnClick();
    RunSeconds(1.5f);
    Shot("menu_proposal_open");
    ExpectOnScreen(slot->proposalButton.get());
    EXPECT_GT(PixelsDrawnBy(slot->proposalButton->gameObject()), 5000);
    EXPECT_GT(PixelsInTheColourOf(slot->descriptionTopLabel.get()), 20);
    EXPECT_GT(PixelsDrawnBy(slot->notificationLayouter.get()), 100);
    int animationsShown = 0;
    for (const auto& animation : slot->proposalAnimations) {
        // The slot holds an animation for each kind of offer and switches on the one that fits.
        // Inactive ones are skipped, since measuring them would switch them on, and the count must
        // come to exactly one.
        if (!animation->gameObject()->activeSelf()) continue;
        ++animationsShown;
        EXPECT_GT(PixelsDrawnBy(animation->gameObject()), 1000) << animation->gameObject()->name();
    }
    EXPECT_EQ(animationsShown, 1);
}

TEST_F(ScreensLookTest, TheRouletteDimsTheLosersAndShowsThePrize) {
    ASSERT_NE(Instantiate(std::string_view("Progression/RouletteManager")), nullptr);
    screens->ShowScreen(S::Roulette);
    auto* roulette = screens->ScreenByType<RouletteScreen>(S::Roulette);
    ASSERT_NE(roulette, nullptr);
    bool faded = false;
    roulette->rouletteAnimation->state()->Event += [&](TrackEntry*, const SkeletonEvent* e) {
        faded = faded || e->name() == RouletteScreen::SPIN_EVENT_FADE_START;
    };
    // Stops on the frame in which the fade begins. The short wait after it lets the dimming finish
    // while the wheel is still on show.
    for (int i = 0; i < 300 && !faded; ++i) engine->RunFrames(1);
    ASSERT_TRUE(faded);
    RunSeconds(0.4f);
    Shot("roulette");
    GUIRouletteSlot* winner = roulette->RewardSlot();
    ASSERT_NE(winner, nullptr);
    EXPECT_GT(PixelsDrawnBy(winner->rewardSprite->gameObject()), 1500);
    EXPECT_GT(PixelsInTheColourOf(winner->rewardLabel.get()), 20);
    EXPECT_GT(PixelsInTheColourOf(roulette->wonLabel.get()), 20);
    int dimmed = 0;
    for (const auto& slot : roulette->CachedSlots()) {
        // Counts the losers that are dimmed. The total must be one less than the number of slots,
        // so a single bright loser is enough to fail.
        if (slot.get() != winner && slot->hideControl->IsShown()) ++dimmed;
    }
    EXPECT_EQ(dimmed, static_cast<int>(roulette->CachedSlots().size()) - 1);
    EXPECT_GT(PixelsDrawnBy(roulette->CachedSlots().front()->hideControl->gameObject()), 1000);

    // Grown to its size, the prize's line stands on its backing, not beside it.
    RunSeconds(0.5f);
    const Rect line = PictureBoxOf(roulette->wonLabel->gameObject());
    const Rect backing = PictureBoxOf(roulette->wonLabel->transform()->parent()->gameObject());
    // The width is checked first to make sure that the line has grown to its size: a line still
    // folded to nothing would fit on any backing.
    EXPECT_GT(line.width, 100.0f);
    EXPECT_GT(backing.width, line.width);
    EXPECT_LE(std::abs(backing.center().x - line.center().x), 4.0f);
}

TEST_F(ScreensLookTest, TheChestPopupsShowTheirChestAndTheirButtons) {
    screens->ShowScreen(S::Menu);
    RunSeconds(1.0f);
    popups->ShowPopup(P::GameChest);
    RunSeconds(2.0f);
    auto* chest = dynamic_cast<GameChestPopup*>(popups->ActivePopups().back().get());
    ASSERT_NE(chest, nullptr);
    Shot("popup_GameChest_priced");
    EXPECT_GT(PixelsDrawnBy(chest->chestAnimation->gameObject()), 3000);
    ExpectOnScreen(chest->claimGemsButton.get());
    EXPECT_GT(PixelsDrawnBy(chest->claimGemsButton->gameObject()), 5000);
    EXPECT_GT(PixelsInTheColourOf(chest->claimGemsLabel.get()), 20);
    ExpectOnScreen(chest->closeButton.get());
    // The first chest is hidden and given a second to leave before the next one opens, so the
    // newest popup is the second chest and the cast below finds it.
    chest->Hide();
    RunSeconds(1.0f);

    popups->ShowPopup(P::SecondChest);
    RunSeconds(2.0f);
    auto* second = dynamic_cast<SecondChestPopup*>(popups->ActivePopups().back().get());
    ASSERT_NE(second, nullptr);
    Shot("popup_SecondChest_watch");
    ExpectOnScreen(second->watchButton.get());
    EXPECT_GT(PixelsDrawnBy(second->watchButton->gameObject()), 5000);
    EXPECT_GT(PixelsDrawnBy(second->GetComponentInChildren<SkeletonAnimation>()->gameObject()), 3000);
}

TEST_F(ScreensLookTest, TheStoriesShowTheirAnimatedFrame) {
    screens->ShowScreen(S::Menu);
    RunSeconds(1.0f);
    for (P type : {P::History, P::ResultHistory}) {
        SCOPED_TRACE(EnumToString(type));
        popups->ShowPopup(type);
        RunSeconds(0.6f);
        auto* story = dynamic_cast<HistoryPopup*>(popups->ActivePopups().back().get());
        ASSERT_NE(story, nullptr);
        Shot(std::string("story_") + std::string(EnumToString(type)));
        // The picture is taken early, while the first frame of the story is still playing; frames
        // are counted from 1.
        EXPECT_EQ(story->CurrentPlayingFrame(), 1);
        for (const auto& part : story->storyAnimationsInfos) {
            SCOPED_TRACE(part->gameObject()->name());
            // A part without a running animation could still draw a still pose, so the name is
            // checked as well as the pixels.
            EXPECT_FALSE(part->historyAnimation->AnimationName().empty());
            EXPECT_GT(PixelsDrawnBy(part->gameObject()), 2000);
        }
        story->Hide();
        RunSeconds(1.0f);
    }
}

// Runs once for each popup type in the list below. Adding a type to that list puts it under this
// test and also under the one for both screen shapes.
class ScreensLookPopupTest : public ScreensLookTest, public ::testing::WithParamInterface<P> {};

TEST_P(ScreensLookPopupTest, ShowsItsPanel) {
    screens->ShowScreen(S::Menu);
    RunSeconds(1.0f);
    popups->ShowPopup(GetParam());
    RunSeconds(1.5f);
    ASSERT_TRUE(popups->IsPopupActive(GetParam()));
    GUIPopup* popup = popups->ActivePopups().back().get();
    Shot(std::string("popup_") + std::string(EnumToString(GetParam())));
    ExpectLabelsShow(popup->gameObject());
    // Some popups have no close button, so its place is checked only where there is one.
    if (popup->closeButton) ExpectOnScreen(popup->closeButton.get());
    // Every button the popup shows is on the screen and draws its own picture.
    for (UIItem* button : popup->GetComponentsInChildren<UIItem>()) {
        GameObject* object = button->gameObject();
        const Vector3 scale = object->transform()->lossyScale();
        // Buttons without a picture and those folded to zero scale are not shown to the player,
        // and checks on them would fail for no reason.
        if (object->GetComponentsInChildren<Renderer>().empty() || scale.x == 0.0f || scale.y == 0.0f) continue;
        SCOPED_TRACE(object->name());
        ExpectOnScreen(button);
        EXPECT_GT(PixelsDrawnBy(object), 200);
    }
}

// Every popup type the game opens.
const P kEveryPopup[] = {P::NoInternet,
                         P::NoVideo,
                         P::RestorePurchases,
                         P::ErrorMessage,
                         P::txt,
                         P::EndGame,
                         P::ResultHistory,
                         P::Bit,
                         P::GameChest,
                         P::MoneyFlying,
                         P::MoneyOffline,
                         P::Pause,
                         P::Settings,
                         P::DailyMissionsPopup,
                         P::BitsChoosingPopup,
                         P::History,
                         P::FirstCheckAccountCancel,
                         P::SecondCheckAccountCancel,
                         P::DoubleCoins,
                         P::RenewableSubscription,
                         P::FoolishSubscription,
                         P::FirstLaunchSubscription,
                         P::MiniBankCoins,
                         P::MiniBankGems,
                         P::Subscribe,
                         P::SubscriptionReward,
                         P::Invite,
                         P::RateUs,
                         P::Like,
                         P::Comment,
                         P::OfferwallAdvice,
                         P::OfferwallReward,
                         P::SecondChest};

// Names each case after its popup instead of its index, so a failure tells which popup it was.
// Test names may hold only letters, digits and underscores, which fits an enum name.
INSTANTIATE_TEST_SUITE_P(All, ScreensLookPopupTest, ::testing::ValuesIn(kEveryPopup),
                         [](const ::testing::TestParamInfo<P>& info) { return std::string(EnumToString(info.param)); });

// [SECTION] The player's look at 16:9 and 4:3

struct Aspect {
    // Becomes part of the test's name and of the picture's file name, so it has to be unique and
    // free of spaces.
    const char* name;
    int width;
    int height;
};
// Both shapes have the same height and differ in width, so a layout that fails in one and not in
// the other depends on the horizontal space.
const Aspect kAspects[] = {{"Wide", 1920, 1080}, {"Narrow", 1440, 1080}};

// The size goes into the inherited fields in the constructor. SetUp then sets the resolution from
// them before any GUI is loaded.
class ScreensLookAtAspectTest : public ScreensLookMenuOffersTest, public ::testing::WithParamInterface<Aspect> {
protected:
    ScreensLookAtAspectTest() {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
    }

    std::string Named(const std::string& what) const { return what + "_" + GetParam().name; }

    // The run screen with its bar, under the HUD.
    GameScreen* ShowRun() {
        // The run screen may be null if it failed to open. It is returned as it is, and the
        // callers assert on it.
        screens->ShowScreen(S::Game);
        RunSeconds(1.0f);
        auto* run = screens->ScreenByType<GameScreen>(S::Game);
        if (run) run->ShowDistanceBar(true);
        RunSeconds(1.0f);
        return run;
    }

    UniversalScreen* Hud() const { return screens->ScreenByType<UniversalScreen>(S::Universal); }

    // One pixel of slack on each side absorbs rounding when a box touches the screen's edge
    // exactly.
    void ExpectInsideTheScreen(const Rect& box, const std::string& what) const {
        SCOPED_TRACE(what);
        EXPECT_GE(box.x, -1.0f);
        EXPECT_GE(box.y, -1.0f);
        EXPECT_LE(box.x + box.width, static_cast<float>(screenWidth) + 1.0f);
        EXPECT_LE(box.y + box.height, static_cast<float>(screenHeight) + 1.0f);
    }
};

std::string AspectName(const ::testing::TestParamInfo<Aspect>& info) { return info.param.name; }

TEST_P(ScreensLookAtAspectTest, TheRunScreenIsWholeAndReadable) {
    GameScreen* run = ShowRun();
    ASSERT_NE(run, nullptr);
    UniversalScreen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    // The help is placed at three tenths of the width and height, so it keeps its relative place
    // in both shapes: 576 and 324 on the wide screen, 432 and 324 on the narrow one.
    GUIControl* help = hud->miniHelpControlInfo.Control();
    ASSERT_NE(help, nullptr);
    hud->miniHelpControlInfo.InitializeOffsetCellPosition(
        {0.3f * static_cast<float>(screenWidth), 0.3f * static_cast<float>(screenHeight), 0.0f});
    help->gameObject()->SetActive(true);
    help->ShowImmediately();
    RunSeconds(0.5f);
    Shot(Named("look_run"));
    ExpectInsideTheScreen(PictureBoxOf(run->distanceBarControl->gameObject()), "distance bar");
    ExpectInsideTheScreen(PictureBoxOf(help->gameObject()), "tap to start");
    ExpectLabelsReadable(run->gameObject());
    ExpectLabelsReadable(hud->gameObject());
    // No mission reached: the toast draws nothing, not even its box.
    ASSERT_NE(run->missionNotification, nullptr);
    EXPECT_EQ(PixelsDrawnBy(run->missionNotification->gameObject()), 0);
}

// Back from a whack-a-mole the HUD asks for its tap-to-start plate a moment
// later; a player who taps at once flies and sees the results without it.
TEST_P(ScreensLookAtAspectTest, TheTapToStartPlateStaysOffOnceTheRunHasStarted) {
    GameScreen* run = ShowRun();
    ASSERT_NE(run, nullptr);
    UniversalScreen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    GUIControl* help = hud->miniHelpControlInfo.Control();
    ASSERT_NE(help, nullptr);
    // Sends the state change straight to the listeners without moving the level itself, so the HUD
    // can be led through any order of states.
    const auto state = [](LevelState s) { Level::OnLevelStateChanged().Invoke(s, {0, 0, 0}); };
    // Waiting for the tap, the plate comes.
    state(LevelState::WhackAMole);
    state(LevelState::WaitingJump);
    RunSeconds(2.0f);
    Shot(Named("look_tap_to_start_waiting"));
    EXPECT_GT(PixelsDrawnBy(help->gameObject()), 1000);
    // Tapped within the delay: the flight, then the results.
    state(LevelState::WhackAMole);
    state(LevelState::WaitingJump);
    // Shorter than the HUD's delay, so the request for the plate is still pending when the flight
    // begins and has to be dropped.
    RunSeconds(0.2f);
    state(LevelState::WaitingKick);
    state(LevelState::Flying);
    RunSeconds(2.0f);
    Shot(Named("look_tap_to_start_flight"));
    EXPECT_EQ(PixelsDrawnBy(help->gameObject()), 0) << "over the flight";
    state(LevelState::Finish);
    RunSeconds(2.0f);
    EXPECT_EQ(PixelsDrawnBy(help->gameObject()), 0) << "over the results";
}

// The colour under the pointer is that of the location the run is in.
TEST_P(ScreensLookAtAspectTest, TheColourUnderThePointerIsTheLocations) {
    // Created before the run screen opens, so the bar finds the locations when it is first set up
    // and needs no second initialisation.
    ASSERT_NE(Instantiate(std::string_view("World/BackgroundManager")), nullptr);
    GameScreen* run = ShowRun();
    ASSERT_NE(run, nullptr);
    ProgressBarColor* bar = run->distanceBar.get();
    ASSERT_NE(bar, nullptr);
    GameObject* pointer = run->currentDistancePointer.pointerObject.get();
    ASSERT_NE(pointer, nullptr);
    Transform* track = bar->transform()->parent()->Find("Track");
    ASSERT_NE(track, nullptr);
    const float goal = bar->TopDistance();
    int checked = 0;
    float start = 0.0f;
    for (const auto& section : bar->ProgressBarDistanceInfos()) {
        // A section is tested only on its part before the goal, and an empty one is skipped. With
        // ends at 0, 500 and 2000 and a goal of 1000, the first has no length, the second is tried
        // at 250 and the third at 750.
        const float end = std::min(section.nextDistance, goal);
        if (end > start) {
            SCOPED_TRACE(EnumToString(section.backgroundType));
            level->distance = 0.5f * (start + end);
            RunSeconds(0.3f);
            const Rect at = PictureBoxOf(pointer);
            const Rect line = PictureBoxOf(track->gameObject());
            // The pointer would cover the very pixel to be read, so it is measured first, hidden
            // for the picture and shown again. The column comes from the pointer's middle and the
            // row from the track's.
            pointer->SetActive(false);
            const Image image = testsupport::RenderCapture::Capture();
            pointer->SetActive(true);
            const Color32 c =
                image.GetPixel(static_cast<int>(at.x + 0.5f * at.width), static_cast<int>(line.y + 0.5f * line.height));
            const Color32 ink(section.progressBar->color);
            EXPECT_NEAR(c.r, ink.r, 40) << "at " << level->distance;
            EXPECT_NEAR(c.g, ink.g, 40) << "at " << level->distance;
            EXPECT_NEAR(c.b, ink.b, 40) << "at " << level->distance;
            ++checked;
        }
        // The next section starts at the full end of this one. Once that reaches the goal, nothing
        // further can be on the bar and the loop stops.
        start = section.nextDistance;
        if (start >= goal) break;
    }
    Shot(Named("look_bar"));
    EXPECT_GE(checked, 1);
}

// Each obstacle's tutorial shows its own animal in the popup's panel, over
// the run screen and the HUD, which the shade dims.
TEST_P(ScreensLookAtAspectTest, TheTutorialPopupShowsEachAnimalAboveTheRun) {
    GameScreen* run = ShowRun();
    ASSERT_NE(run, nullptr);
    UniversalScreen* hud = Hud();
    auto* tutorials = TutorialManager::InstanceIfExist();
    ASSERT_NE(tutorials, nullptr);
    // Each type opens the same popup anew, and it is hidden again at the end of the pass. The next
    // type then starts from a bare run screen.
    for (TutorialType type : {TutorialType::Elk, TutorialType::Mushroom, TutorialType::KillerWhale,
                              TutorialType::Snowman, TutorialType::Archer, TutorialType::WalrusSeal}) {
        const std::string name(EnumToString(type));
        SCOPED_TRACE(name);
        tutorials->ShowAnimationPopupByType(type);
        RunSeconds(1.5f);
        ASSERT_TRUE(popups->IsPopupActive(P::Tutorial));
        auto* popup = dynamic_cast<TutorialPopup*>(popups->ActivePopups().back().get());
        ASSERT_NE(popup, nullptr);
        Shot(Named("look_tutorial_" + name));
        const Rect panel = PanelBoxOf(popup);
        TutorialPopupAnimationInfo* shown = nullptr;
        // The popup holds the animations of all its tutorials, so the one for this type is looked
        // up by its own type and not by its position in the list.
        for (const auto& info : popup->tutorialsAnimations) {
            if (info && info->Type() == type) shown = info.get();
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_GT(PixelsDrawnBy(shown->gameObject(), panel), 1500) << "the animal";
        // It stands in the middle of the panel, not up under the title.
        const Rect animal = testsupport::RenderCapture::DrawnBox(shown->gameObject(), screenWidth, screenHeight);
        // The middle of the drawn pixels may be off by 12 percent of the panel's height, which
        // allows for animals of uneven shape in mid-movement.
        EXPECT_NEAR(animal.center().y, panel.center().y, 0.12f * panel.height) << "the animal's middle";
        ExpectPopupWhole(popup);
        // Switching the whole run screen off must not change a single pixel inside the panel: that
        // proves that the panel lies above it and lets nothing through.
        EXPECT_EQ(PixelsDrawnBy(run->gameObject(), panel), 0) << "the run screen under the popup";
        EXPECT_EQ(PixelsDrawnBy(hud->gameObject(), panel), 0) << "the HUD under the popup";
        popup->Hide();
        RunSeconds(1.0f);
    }
}

TEST_P(ScreensLookAtAspectTest, TheRouletteIsWholeAndReadable) {
    ASSERT_NE(Instantiate(std::string_view("Progression/RouletteManager")), nullptr);
    screens->ShowScreen(S::Roulette);
    RunSeconds(1.2f);
    auto* roulette = screens->ScreenByType<RouletteScreen>(S::Roulette);
    ASSERT_NE(roulette, nullptr);
    Shot(Named("look_roulette"));
    // The strip runs past the screen's edges; the slots in view are read.
    int inView = 0;
    for (const auto& slot : roulette->CachedSlots()) {
        const Rect box = PictureBoxOf(slot->gameObject());
        // A slot cut by the left or right edge would have part of its text missing, so only slots
        // that are in full view across the width are read.
        if (box.x < 0.0f || box.x + box.width > static_cast<float>(screenWidth)) continue;
        ++inView;
        ExpectLabelsReadable(slot->gameObject());
    }
    // Guards against a loop that skipped each slot and so checked nothing.
    EXPECT_GE(inView, 3);
}

TEST_P(ScreensLookAtAspectTest, TheBatsPopupKeepsItsRowsInItsPanel) {
    auto* popup = ShowPopup<BitsChoosingPopup>(P::BitsChoosingPopup);
    ASSERT_NE(popup, nullptr);
    Shot(Named("look_bats"));
    ExpectPopupWhole(popup);
}

// A player scrolls the bat list by dragging it where it shows between two
// cards (a card takes a press for itself): the list follows the finger.
TEST_P(ScreensLookAtAspectTest, TheBatsListScrollsByADragBetweenItsCards) {
    auto* popup = ShowPopup<BitsChoosingPopup>(P::BitsChoosingPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->scrollView, nullptr);
    ASSERT_NE(popup->scrollView->contentContainer, nullptr);
    // The list has to be longer than its window, or a drag could not move it and the check at the
    // end would fail for another reason.
    ASSERT_GT(popup->ScrollLength(), 1.0f) << "the list shows every bat at once";
    ASSERT_GE(popup->bitsPriority.size(), 2u);
    GUIScrollItem* first = popup->ItemByType(popup->bitsPriority[0]);
    GUIScrollItem* second = popup->ItemByType(popup->bitsPriority[1]);
    ASSERT_TRUE(first && second);
    // The first two bats in the priority order stand side by side, so the point halfway between
    // the middles of their cards falls into the gap.
    const auto a = testsupport::ScreenPointOf(first->GetComponent<UIItem>());
    const auto b = testsupport::ScreenPointOf(second->GetComponent<UIItem>());
    ASSERT_TRUE(a && b);
    const Vector2 gap = (*a + *b) * 0.5f;
    // Confirms that the gap belongs to the list itself. If a card lay there, it would take the
    // press and the drag would test something else.
    EXPECT_EQ(UIManager::RaycastForUIItem(gap), popup->scrollView->GetComponent<UIItem>());
    const float before = popup->scrollView->contentContainer->localPosition().x;
    Input::FeedTouchBegin(0, gap);
    engine->RunFrames(1);
    Vector2 at = gap;
    // Eight moves of three percent each make 24 percent of the width: 57.6 pixels a step and 460.8
    // in all on the wide screen, 43.2 and 345.6 on the narrow one. Each move gets its own frame,
    // so the list sees a drag and not a single jump.
    for (int step = 0; step < 8; ++step) {
        at.x -= 0.03f * static_cast<float>(screenWidth);
        Input::FeedTouchMove(0, at);
        engine->RunFrames(1);
    }
    Input::FeedTouchEnd(0, at);
    RunSeconds(1.0f);
    Shot(Named("look_bats_scrolled"));
    const float after = popup->scrollView->contentContainer->localPosition().x;
    // The content moves left with the finger, so x has to fall. The margin of 50 rules out a
    // slight shift that is not scrolling.
    EXPECT_LT(after, before - 50.0f) << "the list did not follow the drag";
    EXPECT_TRUE(popups->IsPopupActive(P::BitsChoosingPopup));
}

// Each of the settings' buttons holds its whole label.
TEST_P(ScreensLookAtAspectTest, TheSettingsButtonsHoldTheirLabels) {
    GUIPopup* popup = ShowPopup<GUIPopup>(P::Settings);
    ASSERT_NE(popup, nullptr);
    Shot(Named("look_settings"));
    int buttons = 0;
    for (UIItem* button : popup->GetComponentsInChildren<UIItem>()) {
        auto* label = button->GetComponentInChildren<SpriteTextMesh>();
        // Only an item with a collider and a text of its own is a labelled button; the others have
        // nothing that could spill.
        if (!label || label->Text().empty() || !button->GetComponent<BoxCollider>()) continue;
        SCOPED_TRACE(button->gameObject()->name() + " \"" + label->Text() + "\"");
        ++buttons;
        EXPECT_EQ(PixelsDrawnOutside(label->gameObject(), PictureBoxOf(button)), 0) << "the label spills";
    }
    // The checks above are made only for the buttons that were found, so a least number keeps the
    // test from passing over a popup that lost them.
    EXPECT_GE(buttons, 12);
}

// The missions' rows run across their panel as its bonus row does, with
// each text clear of the row's bar or button.
TEST_P(ScreensLookAtAspectTest, TheMissionsRowsSpanTheirPanel) {
    auto* popup = ShowPopup<DailyMissionsPopup>(P::DailyMissionsPopup);
    ASSERT_NE(popup, nullptr);
    Shot(Named("look_missions"));
    const Rect panel = PanelBoxOf(popup);
    ASSERT_GT(panel.width, 0.0f);
    ASSERT_FALSE(popup->MissionSlots().empty());
    for (const auto& row : popup->MissionSlots()) {
        SCOPED_TRACE(row->descriptionTextMesh->Text());
        const Rect box = PictureBoxOf(row->gameObject());
        // A row must fill more than 85 percent of the panel's width and sit within 2 percent of
        // its middle, so a wide row pushed to one side fails as well.
        EXPECT_GT(box.width, 0.85f * panel.width);
        EXPECT_NEAR(box.center().x, panel.center().x, 0.02f * panel.width);
        const Rect text = PictureBoxOf(row->descriptionTextMesh->gameObject());
        for (const auto& group : {row->progressButtonGroup, row->reachedButtonGroup}) {
            for (const auto& part : group) {
                // A mission shows either its progress or its reached group, so the parts of the
                // other one are inactive and are left out.
                if (!part || !part->activeInHierarchy()) continue;
                EXPECT_FALSE(text.Overlaps(PictureBoxOf(part.get()))) << part->name();
            }
        }
    }
    ExpectPopupWhole(popup);
}

// Each test of this fixture runs twice, once for each shape, with the shape's name at the end of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Aspects, ScreensLookAtAspectTest, ::testing::ValuesIn(kAspects), AspectName);

// The parameter pairs a shape with a popup, so every popup is tried on both screens over a menu
// with its offers.
class ScreensLookPopupAtAspectTest : public ScreensLookMenuOffersTest,
                                     public ::testing::WithParamInterface<std::tuple<Aspect, P>> {
protected:
    ScreensLookPopupAtAspectTest() {
        screenWidth = std::get<0>(GetParam()).width;
        screenHeight = std::get<0>(GetParam()).height;
    }
};

// Every popup over the menu: whole on the screen, its content in its
// panel, its texts readable, above the menu and the HUD.
TEST_P(ScreensLookPopupAtAspectTest, IsWholeReadableAndAboveTheMenu) {
    const P type = std::get<1>(GetParam());
    popups->ShowPopup(type);
    RunSeconds(1.5f);
    ASSERT_TRUE(popups->IsPopupActive(type));
    // The newest popup stands last in the list, and the assertion above has made sure that the
    // list is not empty.
    GUIPopup* popup = popups->ActivePopups().back().get();
    Shot(std::string("look_popup_") + std::string(EnumToString(type)) + "_" + std::get<0>(GetParam()).name);
    ExpectPopupWhole(popup);
    const Rect panel = PanelBoxOf(popup);
    // The menu and the HUD are switched off in turn, and only pixels inside the panel count.
    // Around the panel both may still show.
    EXPECT_EQ(PixelsDrawnBy(screens->ScreenByType<MenuScreen>(S::Menu)->gameObject(), panel), 0);
    EXPECT_EQ(PixelsDrawnBy(screens->ScreenByType<UniversalScreen>(S::Universal)->gameObject(), panel), 0);
}

// Combines 2 shapes with 33 popups into 66 cases, so one more entry in either list multiplies
// through.
INSTANTIATE_TEST_SUITE_P(All, ScreensLookPopupAtAspectTest,
                         ::testing::Combine(::testing::ValuesIn(kAspects), ::testing::ValuesIn(kEveryPopup)),
                         [](const ::testing::TestParamInfo<std::tuple<Aspect, P>>& info) {
                             // The popup's name comes first and the shape's second, as in
                             // Pause_Wide, which sets both cases of a popup apart and keeps each
                             // name unique.
                             return std::string(EnumToString(std::get<1>(info.param))) + "_" +
                                    std::get<0>(info.param).name;
                         });

}  // namespace
