#include <algorithm>
#include <cstdlib>
#include <string>

#include "SourcePaths.h"
#include "flight/Ground.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
const Color kClear{1, 0, 1, 1};  // a colour no picture has: what shows through gaps

// The game's start background, only its ground, on a 960 x 540 screen at one
// world unit a pixel centred on the ground line; a track opened at x 200 and
// stretched by 600 of camera movement.
class GroundLookTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Screen::SetResolution(kWidth, kHeight);
        testsupport::MakePixelCamera({0, 0, -100}, kClear);
        GameObject* background = Instantiate("Backgrounds/Start");
        ASSERT_TRUE(background);
        ground = background->GetComponentInChildren<Ground>(true);
        ASSERT_TRUE(ground);
        sheet = RenderCapture::ReadPng(std::string(GAME_SOURCE_DIR) + "/assets/sprites/ground.png", &error);
        ASSERT_TRUE(sheet) << error;
    }

    void LayTrack(Ground::GroundTileType type) {
        ground->currentTilesType = type;
        ground->StartDrawing({200, 10, 0});
        for (int i = 0; i < 15; ++i) ground->UpdateGround({-40, 0});
        frame =
            RenderCapture::CaptureToPng(::testing::TempDir() + "ground_look_" + EnumToString(type) + ".png", &error);
    }

    static int Px(float x) { return static_cast<int>(kWidth / 2.0f + x); }
    static int Py(float y) { return static_cast<int>(kHeight / 2.0f - y); }

    // Opaque pixels of the piece's picture in the sheet, and how many of them
    // the frame shows in the sheet's colour where the piece is drawn.
    struct Probe {
        int opaque = 0;
        int matching = 0;
    };
    Probe ProbePiece(BaseSprite* sprite) const {
        Probe probe;
        const SpriteDefinition* def = sprite->CurrentSprite();
        if (!def) return probe;
        const Bounds b = sprite->bounds();
        for (int y = Py(b.max().y) + 1; y < Py(b.min().y); ++y) {
            for (int x = Px(b.min().x) + 1; x < Px(b.max().x); ++x) {
                const float fu = (x + 0.5f - Px(b.min().x)) / b.size().x;
                const float fv = (Py(b.min().y) - y - 0.5f) / b.size().y;
                const int sx = static_cast<int>((def->uv.x + fu * def->uv.width) * sheet->width);
                const int sy = static_cast<int>((1.0f - def->uv.y - fv * def->uv.height) * sheet->height);
                // The sheet is sampled between pixels: the frame's colour lies
                // within the colours of the sheet pixel's neighbourhood.
                int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
                bool inside = true;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const Color32 n = sheet->GetPixel(std::clamp(sx + dx, 0, sheet->width - 1),
                                                          std::clamp(sy + dy, 0, sheet->height - 1));
                        inside = inside && n.a == 255;
                        const int rgb[3] = {n.r, n.g, n.b};
                        for (int k = 0; k < 3; ++k) {
                            low[k] = std::min(low[k], rgb[k]);
                            high[k] = std::max(high[k], rgb[k]);
                        }
                    }
                }
                if (!inside) continue;  // edge pixels blend with what lies behind
                ++probe.opaque;
                const Color32 got = frame.GetPixel(x, y);
                const int have[3] = {got.r, got.g, got.b};
                bool within = true;
                for (int k = 0; k < 3; ++k) within = within && have[k] >= low[k] - 8 && have[k] <= high[k] + 8;
                probe.matching += within ? 1 : 0;
            }
        }
        return probe;
    }

    Ground* ground = nullptr;
    std::optional<Image> sheet;
    Image frame;
    std::string error;
};

struct TrackCase {
    Ground::GroundTileType type;
    const char* start;
    const char* middle;
    const char* end;
};

TEST_F(GroundLookTest, ALaidTrackDrawsItsPiecesFromTheGroundSheet) {
    const TrackCase cases[] = {
        {Ground::GroundTileType::Snow, "snow_start", "snow_middle", "snow_end"},
        {Ground::GroundTileType::Blood, "blood_start", "blood_middle", "blood_end"},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(EnumToString(c.type));
        LayTrack(c.type);
        ASSERT_EQ(frame.width, kWidth) << error;
        ASSERT_EQ(ground->initialSpriteObjectsList.size(), 1u);
        ASSERT_EQ(ground->middleSpriteObjectsList.size(), 1u);
        ASSERT_EQ(ground->finalSpriteObjectsList.size(), 1u);
        auto* start = ground->initialSpriteObjectsList[0]->GetComponent<BaseSprite>();
        auto* middle = ground->middleSpriteObjectsList[0]->GetComponent<BaseSprite>();
        auto* end = ground->finalSpriteObjectsList[0]->GetComponent<BaseSprite>();
        ASSERT_TRUE(start && middle && end);
        EXPECT_EQ(start->spriteName(), c.start);
        EXPECT_EQ(middle->spriteName(), c.middle);
        EXPECT_EQ(end->spriteName(), c.end);

        // Each piece shows its own picture of the sheet where it is laid.
        for (BaseSprite* piece : {start, middle, end}) {
            EXPECT_EQ(piece->collection()->name(), "ground");
            const Probe probe = ProbePiece(piece);
            EXPECT_GT(probe.opaque, 500) << piece->spriteName();
            EXPECT_GE(probe.matching, probe.opaque * 99 / 100) << piece->spriteName();
        }

        // The stretched middle joins the end on the left to the start on the
        // right: along the groove the clear colour shows nowhere.
        EXPECT_NEAR(middle->bounds().size().x, 300.0f, 1.0f);
        const int groove = Py(-8);
        int gaps = 0;
        for (int x = Px(end->bounds().min().x) + 4; x < Px(start->bounds().max().x) - 4; ++x) {
            gaps += frame.GetPixel(x, groove) == Color32(kClear) ? 1 : 0;
        }
        EXPECT_EQ(gaps, 0);
        EXPECT_LT(end->bounds().min().x, -100.0f);
        EXPECT_GT(start->bounds().max().x, 200.0f);

        // Blood reddens the groove; snow keeps it a cold blue.
        const Color32 g = frame.GetPixel(Px(50), groove);
        if (c.type == Ground::GroundTileType::Blood) {
            EXPECT_GT(g.r, g.b + 40);
        } else {
            EXPECT_GT(g.b, g.r + 20);
        }

        // The next case lays its own track on a clean ground.
        for (auto* list :
             {&ground->initialSpriteObjectsList, &ground->middleSpriteObjectsList, &ground->finalSpriteObjectsList}) {
            for (const auto& tile : *list) tile->SetActive(false);
            list->clear();
        }
        ground->isCollising = false;
        ground->middleCollisionSprite = {};
    }
    EXPECT_FALSE(log->Contains(LogType::Warning, "ground tiles"));
    EXPECT_FALSE(log->Contains(LogType::Warning, "Cant find"));
}

}  // namespace
