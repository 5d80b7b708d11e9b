// The game's league map drawn off-screen: the board with its road and
// checkpoints after a run that reached the second league.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/resources/Template.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/BigboardMap.h"
#include "screens/bigboard/BigboardCheckpointInfo.h"
#include "screens/bigboard/BigboardMainViewRect.h"
#include "screens/bigboard/BigboardMaskController.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;

namespace screenstest {
namespace {

class BigboardMapRenderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Screen::SetResolution(kWidth, kHeight);
        GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        ASSERT_NE(Instantiate(std::string_view("Progression/LeagueManager")), nullptr);
        ASSERT_NE(Instantiate(std::string_view("World/ParticleSystemManager")), nullptr);
        GameManager::OnGamePreLoad().Invoke();  // the effects learn their templates' names
        BigboardMap::OnBigboardAppear() += {this, &BigboardMapRenderTest::OnAppear};
    }
    void TearDown() override {
        BigboardMap::OnBigboardAppear() -= {this, &BigboardMapRenderTest::OnAppear};
        EngineTest::TearDown();
    }
    void OnAppear() { appeared = true; }

    // A pixel camera over the board at 1920x1080 and the game's resting zoom.
    Camera* FullHdCamera() {
        Screen::SetResolution(1920, 1080);
        Camera* camera = testsupport::MakePixelCamera(kCamera, Color::white());
        camera->orthographicSize /= GameManager::DefaultCameraZoom() / GameManager::GameMultiplier();
        return camera;
    }
    // The board shown for a run of that distance, risen and settled, its
    // picture kept as <name>_<distance>.png; null when it never rose.
    BigboardMap* ShowSettled(float distance, const std::string& name) {
        appeared = false;
        GameObject* made = Instantiate(std::string_view("GUI/BigboardMap"));
        if (!made) return nullptr;
        auto* map = made->GetComponent<BigboardMap>();
        map->ShowBigboard({0, 0, 0}, distance);
        if (!engine->RunUntil([&] { return appeared; }, 60 * 30)) return nullptr;
        engine->RunFrames(60);
        testsupport::RenderCapture::CaptureToPng(dataDir() + "/" + name + "_" +
                                                 std::to_string(static_cast<int>(distance)) + ".png");
        return map;
    }

    // One world unit a pixel, the camera over the board's window.
    Color32 PixelAt(const Image& image, Vector3 world) const {
        const int x = static_cast<int>(world.x - kCamera.x) + kWidth / 2;
        const int y = kHeight / 2 - static_cast<int>(world.y - kCamera.y);
        return image.GetPixel(x, y);
    }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr Vector3 kCamera{0, 520, -100};
    bool appeared = false;
};

bool IsGold(Color32 c) { return c.r > 150 && c.g > 100 && c.b < 90 && c.r > c.b + 80; }

TEST_F(BigboardMapRenderTest, AFrameShowsTheRoadsAndCheckpoints) {
    testsupport::MakePixelCamera(kCamera, Color::white());
    GameObject* made = Instantiate(std::string_view("GUI/BigboardMap"));
    ASSERT_NE(made, nullptr);
    auto* map = made->GetComponent<BigboardMap>();
    ASSERT_NE(map, nullptr);
    map->ShowBigboard({0, 0, 0}, 700.0f);  // the second league (500) and on
    ASSERT_TRUE(engine->RunUntil([&] { return appeared; }, 60 * 30));
    engine->RunFrames(30);

    const Image image = testsupport::RenderCapture::CaptureToPng(dataDir() + "/bigboard.png");
    ASSERT_FALSE(image.empty());
    BigboardCheckpointInfo* reached = map->CheckpointInfoToFill();
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->leagueKey, "bronze_2_key");
    BigboardCheckpointInfo* previous = nullptr;
    for (auto& c : map->checkPointInfo) {
        if (c->nextCheckpoint.get() == reached) previous = c.get();
    }
    ASSERT_NE(previous, nullptr);

    // The filled road into this league and the part of its own road the run covered.
    const Vector3 behind = previous->PositionWithProgress(0.5f);
    EXPECT_TRUE(IsGold(PixelAt(image, behind)));
    EXPECT_TRUE(IsGold(PixelAt(image, reached->PositionWithProgress(reached->CurrentCheckpointProgress() / 2))));
    // The road still to go is drawn, but not filled.
    const Color32 ahead = PixelAt(image, reached->PositionWithProgress(0.9f));
    EXPECT_FALSE(IsGold(ahead));
    const Color32 field = PixelAt(image, behind + Vector3{0, 100, 0});
    EXPECT_NE(ahead, field);
    // A reached checkpoint shows its circle, which is not the strip's field.
    EXPECT_NE(PixelAt(image, reached->CheckpointSpritePosition()), field);
    // The flag's label is out.
    EXPECT_TRUE(map->distanceLabelParentTransform->gameObject()->activeInHierarchy());
    EXPECT_EQ(map->distanceTextMesh->Text(), "700 英尺");
}

// The board as the course camera shows it once the run has finished (its
// zoom back at rest): the checkpoints' prices and the flag's distance keep
// readable digits.
TEST_F(BigboardMapRenderTest, PricesAndTheDistanceAreReadableAtTheFinishZoom) {
    Screen::SetResolution(1920, 1080);
    Camera* camera = testsupport::MakePixelCamera(kCamera, Color::white());
    const float zoom = GameManager::DefaultCameraZoom() / GameManager::GameMultiplier();
    camera->orthographicSize /= zoom;
    GameObject* made = Instantiate(std::string_view("GUI/BigboardMap"));
    ASSERT_NE(made, nullptr);
    auto* map = made->GetComponent<BigboardMap>();
    map->ShowBigboard({0, 0, 0}, 700.0f);
    ASSERT_TRUE(engine->RunUntil([&] { return appeared; }, 60 * 30));
    engine->RunFrames(60);
    testsupport::RenderCapture::CaptureToPng(dataDir() + "/bigboard_finish.png");

    // The rows of the picture the label's digits take.
    const auto digitHeight = [&](SpriteTextMesh* label) {
        const std::string text = label->Text();
        label->SetText("0123456789");
        const Image with = testsupport::RenderCapture::Capture();
        label->gameObject()->SetActive(false);
        const Image without = testsupport::RenderCapture::Capture();
        label->gameObject()->SetActive(true);
        label->SetText(text);
        int top = with.height, bottom = -1;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (with.GetPixel(x, y) == without.GetPixel(x, y)) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return bottom < top ? 0 : bottom - top + 1;
    };
    int prices = 0;
    for (const auto& checkpoint : map->checkPointInfo) {
        SpriteTextMesh* price = checkpoint ? checkpoint->priceLabelTextMesh.get() : nullptr;
        if (!price || !price->gameObject()->activeInHierarchy() || price->transform()->lossyScale().x <= 0.0f) continue;
        ++prices;
        EXPECT_GE(digitHeight(price), 22) << checkpoint->leagueKey;
    }
    EXPECT_GT(prices, 0);
    EXPECT_GE(digitHeight(map->distanceTextMesh.get()), 30);
}

// Wherever the run ends, on a checkpoint, past it or between two, the flag
// stands in its own picture and its distance label keeps clear of the
// checkpoints' gem prices.
TEST_F(BigboardMapRenderTest, TheFlagAndItsDistanceKeepClearOfThePrices) {
    FullHdCamera();
    for (float distance : {1201.0f, 1350.0f, 1650.0f, 2001.0f, 2400.0f, 3848.0f}) {
        SCOPED_TRACE(std::to_string(distance));
        BigboardMap* map = ShowSettled(distance, "bigboard_flag");
        ASSERT_NE(map, nullptr);

        // Drawn from its sheet, not as a skeleton's outline: the flag's red.
        SkeletonAnimation* flag = map->redFlagAnimation.get();
        ASSERT_NE(flag, nullptr);
        ASSERT_NE(flag->collection(), nullptr);
        const Rect flagBox = testsupport::RenderCapture::DrawnBox(flag->gameObject());
        EXPECT_GT(flagBox.height, 30.0f);
        const Image image = testsupport::RenderCapture::Capture();
        int red = 0;
        for (int y = static_cast<int>(flagBox.y); y < static_cast<int>(flagBox.y + flagBox.height); ++y) {
            for (int x = static_cast<int>(flagBox.x); x < static_cast<int>(flagBox.x + flagBox.width); ++x) {
                const Color32 c = image.GetPixel(x, y);
                red += c.r > 180 && c.g < 100 && c.b < 100;
            }
        }
        EXPECT_GT(red, 40);

        const Rect label = testsupport::RenderCapture::DrawnBox(map->distanceLabelParentTransform->gameObject());
        EXPECT_GT(label.width, 0.0f);
        for (const auto& checkpoint : map->checkPointInfo) {
            SpriteTextMesh* price = checkpoint ? checkpoint->priceLabelTextMesh.get() : nullptr;
            if (!price || !price->gameObject()->activeInHierarchy() || price->transform()->lossyScale().x <= 0.0f)
                continue;
            const Rect box = testsupport::RenderCapture::DrawnBox(price->gameObject());
            EXPECT_FALSE(box.width > 0.0f && box.Overlaps(label))
                << checkpoint->leagueKey << " price " << price->Text() << " under " << map->distanceTextMesh->Text();
            EXPECT_FALSE(box.width > 0.0f && box.Overlaps(flagBox)) << checkpoint->leagueKey;
        }
        Object::DestroyImmediate(map->gameObject());
        engine->RunFrames(1);
    }
}

// Wherever the flag stands, at the window's left edge (a short first run)
// or its right, its distance label stays whole between the board's masks.
TEST_F(BigboardMapRenderTest, TheDistanceStaysInsideTheBoardsWindow) {
    Camera* camera = FullHdCamera();
    for (float distance : {1.0f, 20.0f, 60.0f, 150.0f, 499.0f, 3848.0f, 99999.0f}) {
        SCOPED_TRACE(std::to_string(distance));
        BigboardMap* map = ShowSettled(distance, "bigboard_label");
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->bigboardMaskController, nullptr);
        const BigboardMainViewRect* view = map->bigboardMaskController->mainViewRect.get();
        ASSERT_NE(view, nullptr);
        const Vector3 middle = view->transform()->position();
        const float left = camera->WorldToScreenPoint(middle - Vector3{view->size.x / 2, 0, 0}).x;
        const float right = camera->WorldToScreenPoint(middle + Vector3{view->size.x / 2, 0, 0}).x;
        GameObject* labelObject = map->distanceLabelParentTransform->gameObject();
        const Rect label = testsupport::RenderCapture::DrawnBox(labelObject);
        ASSERT_GT(label.width, 0.0f);
        // The masks hide nothing of it: drawn without them it is the same.
        for (UIMask* mask : {map->bigboardMaskController->leftMask.get(), map->bigboardMaskController->rightMask.get()})
            if (mask) mask->gameObject()->SetActive(false);
        const Rect unmasked = testsupport::RenderCapture::DrawnBox(labelObject);
        EXPECT_EQ(label.width, unmasked.width) << map->distanceTextMesh->Text() << " cut by a mask";
        EXPECT_GE(label.x, left) << map->distanceTextMesh->Text();
        EXPECT_LE(label.x + label.width, right) << map->distanceTextMesh->Text();
        Object::DestroyImmediate(map->gameObject());
        engine->RunFrames(1);
    }
}

// The board's landing event hands the level the board's extent, so the
// obstacles under it can go.
TEST_F(BigboardMapRenderTest, TheBoardLandsOnTheLevel) {
    GameObject* levelObject = GameObject::Create("Level");
    levelObject->AddComponent<Level>();
    GameObject* made = Instantiate(std::string_view("GUI/BigboardMap"), levelObject->transform());
    ASSERT_NE(made, nullptr);
    float left = 0.0f, right = 0.0f;
    int landings = 0;
    engine::Action<float, float> onLanding = [&](float l, float r) {
        left = l;
        right = r;
        ++landings;
    };
    Level::OnBoardEndFalling() += onLanding;
    made->GetComponent<BigboardMap>()->ShowBigboard({2000, 0, 0}, 50.0f);
    engine->RunFrames(60);
    Level::OnBoardEndFalling() -= onLanding;
    EXPECT_EQ(landings, 1);
    EXPECT_FLOAT_EQ(left, 1400.0f);
    EXPECT_FLOAT_EQ(right, 2600.0f);
}

}  // namespace
}  // namespace screenstest
