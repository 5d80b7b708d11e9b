#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplateRef.h"
#include "platform/sprites/TiledSprite.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
const Vector2 kEye{0, 100};
const Color kClear{1, 0, 1, 1};  // a colour no picture has: what shows through gaps

// The game's start background with a seal, a row of coins and gems in front,
// on a 960 x 540 screen at one world unit a pixel.
class CourseLookTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Screen::SetResolution(kWidth, kHeight);
        testsupport::MakePixelCamera({kEye.x, kEye.y, -100}, kClear);
        for (const char* tile : {"Far", "Middle", "Ground", "Decals"}) {
            ASSERT_TRUE(Instantiate(std::string("Backgrounds/Start/") + tile + "Tile")) << tile;
        }
        seal = Place("Course/Seal", {-250, 0});
        coins = Place("Course/Coin", {120, 140});
        gems = Place("Course/Gem", {300, 260});
        ASSERT_TRUE(seal && coins && gems);
        for (SkeletonAnimation* s : seal->GetComponentsInChildren<SkeletonAnimation>(true))
            ASSERT_TRUE(s->Initialize());
        for (SkeletonAnimation* s : coins->GetComponentsInChildren<SkeletonAnimation>(true))
            ASSERT_TRUE(s->Initialize());
        for (SkeletonAnimation* s : gems->GetComponentsInChildren<SkeletonAnimation>(true))
            ASSERT_TRUE(s->Initialize());
        frame = RenderCapture::CaptureToPng(::testing::TempDir() + "course_look.png", &writeError);
        ASSERT_EQ(frame.width, kWidth) << writeError;
    }

    static GameObject* Place(std::string_view name, Vector2 at) {
        GameObject* go = Instantiate(name);
        if (go) go->transform()->SetPosition({at.x, at.y, 0});
        return go;
    }

    static int Px(float x) { return static_cast<int>(kWidth / 2.0f + x - kEye.x); }
    static int Py(float y) { return static_cast<int>(kHeight / 2.0f - (y - kEye.y)); }
    Color32 At(float x, float y) const { return frame.GetPixel(Px(x), Py(y)); }

    static Bounds Box(Vector2 lo, Vector2 hi) {
        Bounds b;
        b.SetMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
        return b;
    }

    // Distinct colours of the frame in a world box.
    std::set<std::uint32_t> ColoursIn(Bounds box) const {
        std::set<std::uint32_t> colours;
        for (int y = Py(box.max().y); y <= Py(box.min().y); ++y) {
            for (int x = Px(box.min().x); x <= Px(box.max().x); ++x) {
                const Color32 c = frame.GetPixel(x, y);
                colours.insert(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
            }
        }
        return colours;
    }

    GameObject* seal = nullptr;
    GameObject* coins = nullptr;
    GameObject* gems = nullptr;
    Image frame;
    std::string writeError;
};

TEST_F(CourseLookTest, TheStartBackgroundIsDrawnFromItsSheetWithoutGaps) {
    // Every tile draws its picture from the location's sheet.
    for (const char* tile : {"FarTile", "MiddleTile", "GroundTile", "DecalsTile"}) {
        GameObject* go = GameObject::Find(std::string(tile) + "(Clone)");
        ASSERT_TRUE(go) << tile;
        auto* sprite = go->GetComponent<TiledSprite>();
        ASSERT_TRUE(sprite) << tile;
        EXPECT_EQ(sprite->collection()->name(), "bg_StartLocation") << tile;
        EXPECT_TRUE(sprite->CurrentSprite()) << tile;
    }
    // The sky stands behind every layer.
    Transform* sky = GameObject::Find("FarTile(Clone)")->transform()->Find("Sky");
    ASSERT_TRUE(sky);
    auto* skySprite = sky->GetComponent<TiledSprite>();
    ASSERT_TRUE(skySprite);
    EXPECT_EQ(skySprite->spriteName(), "sky");
    for (const char* tile : {"FarTile", "MiddleTile", "GroundTile", "DecalsTile"}) {
        EXPECT_LT(skySprite->sortingOrder(),
                  GameObject::Find(std::string(tile) + "(Clone)")->GetComponent<TiledSprite>()->sortingOrder());
    }
    // The sky, the far mountains, the near hills and the snow cover the
    // whole view: the clear colour shows nowhere.
    int clear = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) clear += frame.GetPixel(x, y) == Color32(kClear) ? 1 : 0;
    }
    EXPECT_EQ(clear, 0);
    // The decal is a drift that tapers into the ground, not a block with
    // upright sides: its white top is lowest at its ends.
    const auto snowTop = [&](float x) {
        for (int y = Py(60); y < kHeight; ++y) {
            const Color32 c = frame.GetPixel(Px(x), y);
            if (c.r > 250 && c.g > 250 && c.b > 250) return y;
        }
        return kHeight;
    };
    EXPECT_GT(snowTop(-145), snowTop(0) + 15);
    EXPECT_GT(snowTop(145), snowTop(0) + 15);
    // Pictures, not flat quads: each band has the sheet's shades.
    EXPECT_GT(ColoursIn(Box({-480, 300}, {480, 370})).size(), 8u);  // sky and peaks
    EXPECT_GT(ColoursIn(Box({-480, 20}, {480, 300})).size(), 8u);   // mountains and hills
    EXPECT_GE(ColoursIn(Box({-480, -170}, {480, -5})).size(), 2u);  // snow bands
    // The near hills stand in front of the far mountains: at the middle
    // tile's top edge the far layer's blue shows, just below it the hills' pale snow.
    const Color32 hill = At(-250, 250), beyond = At(-250, 360);
    EXPECT_GT(hill.r + hill.g + hill.b, beyond.r + beyond.g + beyond.b + 30);
}

// The start background is the first screen of the first location (the
// manager's first entry): drawn in its place, that location's tiles give the
// same picture, so no edge shows where the two meet.
TEST_F(CourseLookTest, TheStartLooksLikeTheFirstLocationItLeadsInto) {
    const Template* manager = TemplateRef("World/BackgroundManager").Get();
    ASSERT_TRUE(manager);
    std::string first;
    for (const auto& component : manager->data()->root.components) {
        auto it = component.fields.find("backgroundsChangeInfos");
        if (it != component.fields.end()) first = it->at(0).at("type").get<std::string>();
    }
    ASSERT_EQ(first, "SnowArcticLocation");
    for (const char* tile : {"FarTile", "MiddleTile", "GroundTile", "DecalsTile"}) {
        GameObject* start = GameObject::Find(std::string(tile) + "(Clone)");
        ASSERT_TRUE(start) << tile;
        start->SetActive(false);
        ASSERT_TRUE(Instantiate(std::string("Backgrounds/SnowArctic/") + tile)) << tile;
    }
    const Image next = RenderCapture::Capture();
    ASSERT_EQ(next.width, kWidth);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color32 a = frame.GetPixel(x, y), b = next.GetPixel(x, y);
            differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 4 ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(CourseLookTest, TheSealCoinsAndGemsArePicturesInsideTheirColliders) {
    // No outlined box in the skeletons' name colours anywhere.
    for (const char* name : {"course_animal", "coin", "gem"}) {
        const Color32 outline(SdlRenderBackend::NameColor(name));
        int hits = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) hits += frame.GetPixel(x, y) == outline ? 1 : 0;
        }
        EXPECT_EQ(hits, 0) << name;
    }

    // What each object adds to the frame lies inside its colliders (the
    // seal sinks its belly a little into the snow) and fills a good part.
    struct Case {
        GameObject* object;
        float below;
        int least;
    };
    for (const Case& c : {Case{seal, 3.0f, 4000}, Case{coins, 0.5f, 5 * 900}, Case{gems, 0.5f, 3 * 500}}) {
        std::vector<Bounds> areas;
        for (Collider2D* collider : c.object->GetComponentsInChildren<Collider2D>(true)) {
            Bounds b = collider->bounds();
            b.SetMinMax(b.min() - Vector3{0.5f, c.below, 0}, b.max() + Vector3{0.5f, 0.5f, 0});
            areas.push_back(b);
        }
        ASSERT_FALSE(areas.empty());
        c.object->SetActive(false);
        const Image without = RenderCapture::Capture();
        c.object->SetActive(true);
        int inside = 0, outside = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (frame.GetPixel(x, y) == without.GetPixel(x, y)) continue;
                const Vector3 world{x + 0.5f - kWidth / 2.0f + kEye.x, kHeight / 2.0f - y - 0.5f + kEye.y, 0};
                const bool in = std::any_of(areas.begin(), areas.end(), [&](const Bounds& b) {
                    return world.x >= b.min().x && world.x <= b.max().x && world.y >= b.min().y && world.y <= b.max().y;
                });
                (in ? inside : outside) += 1;
                const Color32 p = frame.GetPixel(x, y);
                colours.insert(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
            }
        }
        EXPECT_EQ(outside, 0) << c.object->name();
        EXPECT_GT(inside, c.least) << c.object->name();
        EXPECT_GT(colours.size(), 8u) << c.object->name();  // a picture, not a flat box
    }

    // The seal is grey, each coin golden at its circle's centre.
    const Bounds box = seal->transform()->Find("Body")->GetComponent<BoxCollider2D>()->bounds();
    const Color32 grey = At(box.center.x, box.min().y + 20);
    EXPECT_LT(std::abs(grey.r - grey.b), 40);
    EXPECT_LT(grey.r, 200);
    for (CircleCollider2D* circle : coins->GetComponentsInChildren<CircleCollider2D>(true)) {
        const Color32 gold = At(circle->bounds().center.x, circle->bounds().center.y);
        EXPECT_GT(gold.r, 180) << circle->gameObject()->name();
        EXPECT_LT(gold.b, 120) << circle->gameObject()->name();
    }
}

}  // namespace
