/*
 * Checks where sprites are drawn and in what order. The first half sets a sprite, dimensions,
 * anchor, flip or scale and compares the resulting bounds or slices with numbers worked out by
 * hand. The second half looks at the list of enabled renderers that all of them share: what a
 * camera collects from it and how it is sorted, and how the list's own order holds up while
 * renderers leave and return.
 */
#include "SourcePaths.h"
#include "platform/camera/Camera.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/SortingLayer.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/TiledSprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SpriteRendererTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/sprites/data");
    }
};

// Compares x and y within a thousandth; the z of both arguments is not looked at.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 size) {
    EXPECT_NEAR(b.center.x, center.x, 1e-3f);
    EXPECT_NEAR(b.center.y, center.y, 1e-3f);
    EXPECT_NEAR(b.size().x, size.x, 1e-3f);
    EXPECT_NEAR(b.size().y, size.y, 1e-3f);
}

TEST_F(SpriteRendererTest, SlicedDimensionsAreDrawnAsTheirPositiveSize) {
    struct Case {
        Vector2 dimensions;
        SpriteAnchor anchor;
        Vector3 center;
        Vector3 size;
    };
    // The object stands at 100, 50 with a scale of 2, 1, so a width of 200 becomes 400. With
    // LowerLeft the box starts at the position, giving a centre of 100 + 400 / 2 = 300 and 50 + 60
    // / 2 = 80. With UpperRight it ends there, so the centre is 50 - 30 = 20 high. A negative size
    // covers the same area as the positive one, and a width of 0 is allowed.
    const Case cases[] = {
        {{200, 60}, SpriteAnchor::MiddleCenter, {100, 50, 0}, {400, 60, 0}},
        {{-200, 60}, SpriteAnchor::MiddleCenter, {100, 50, 0}, {400, 60, 0}},
        {{-200, -60}, SpriteAnchor::LowerLeft, {300, 80, 0}, {400, 60, 0}},
        {{0, 60}, SpriteAnchor::UpperRight, {100, 20, 0}, {0, 60, 0}},
    };
    auto* go = GameObject::Create("Sliced");
    go->transform()->SetPosition({100, 50, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    auto* s = go->AddComponent<SlicedSprite>();
    ASSERT_TRUE(s->SetSprite("ui", "button"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dimensions.x << "," << c.dimensions.y);
        s->SetDimensions(c.dimensions);
        s->SetAnchor(c.anchor);
        // The getter returns what was set, sign included; only the drawing uses the positive size.
        EXPECT_EQ(s->dimensions(), c.dimensions);
        ExpectBounds(s->bounds(), c.center, c.size);
    }
}

TEST_F(SpriteRendererTest, SliceBordersKeepTheirSizeAndShrinkWhenTooWide) {
    auto* s = GameObject::Create("Sliced")->AddComponent<SlicedSprite>();
    ASSERT_TRUE(s->SetSprite("ui", "button"));  // borders 10, 10, 8, 8
    s->SetAnchor(SpriteAnchor::LowerLeft);
    s->SetDimensions({300, 16});  // exactly the two vertical borders
    auto slices = s->Slices();
    // The nine pieces run row by row from the lower left: 0 is the lower left corner, 2 the lower
    // right, 4 the middle and 8 the upper right.
    EXPECT_EQ(slices[0].rect, (Rect{0, 0, 10, 8}));
    // The middle gets what the borders leave: 300 - 10 - 10 = 280 wide and 16 - 8 - 8 = 0 high.
    EXPECT_EQ(slices[4].rect, (Rect{10, 8, 280, 0}));
    EXPECT_EQ(slices[8].rect, (Rect{290, 8, 10, 8}));
    EXPECT_FLOAT_EQ(slices[0].uv.width, 0.05f);  // 10 of the sprite's 100 px in a 0.5 wide sheet part
    s->SetDimensions({10, 8});                   // too small: borders share what there is
    slices = s->Slices();
    // The borders want 20 x 16 but have 10 x 8, so each is halved, 10 to 5 and 8 to 4. The right
    // corner then starts at 5 and nothing overlaps.
    EXPECT_EQ(slices[0].rect, (Rect{0, 0, 5, 4}));
    EXPECT_EQ(slices[2].rect, (Rect{5, 0, 5, 4}));
    s->SetBorders(0, 0, 0, 0);
    // Without borders the middle piece covers the whole sprite.
    EXPECT_EQ(s->Slices()[4].rect, (Rect{0, 0, 10, 8}));
}

TEST_F(SpriteRendererTest, SpriteBoundsFollowPivotTrimScaleAndFlip) {
    auto* go = GameObject::Create("S");
    go->transform()->SetPosition({10, 10, 5});
    auto* s = go->AddComponent<Sprite>();
    ASSERT_TRUE(s->SetSprite("ui", "icon"));
    // The icon's box is -15, 10, 30, 20 around its pivot, so its centre is 0, 20; the position
    // moves that to 10, 30.
    ExpectBounds(s->bounds(), {10, 30, 5}, {30, 20, 0});
    // The untrimmed bounds stay in the sprite's own space: the object's position is not added.
    ExpectBounds(s->GetUntrimmedBounds(), {0, 20, 0}, {40, 40, 0});
    s->SetFlipY(true);
    EXPECT_TRUE(s->FlipY());
    // The flip mirrors around the pivot, not around the picture's middle, so the centre goes from
    // 20 above the position to 20 below it: 10 - 20 = -10.
    ExpectBounds(s->bounds(), {10, -10, 5}, {30, 20, 0});
    // SetScale replaces the flip, which is the sign of the scale. Were the two applied one after
    // the other they would cancel, and the centre would be back at 30.
    s->SetScale({2, -1, 1});
    ExpectBounds(s->bounds(), {10, -10, 5}, {60, 20, 0});
    auto* tiled = GameObject::Create("T")->AddComponent<TiledSprite>();
    tiled->SetSprite("ui", "tile");
    tiled->SetDimensions({-40, 16});
    // The count uses the positive width, so -40 gives three tiles.
    EXPECT_EQ(tiled->TilesX(), 3);
    EXPECT_EQ(tiled->TilesY(), 1);
    ExpectBounds(tiled->bounds(), {20, 8, 0}, {40, 16, 0});
}

TEST_F(SpriteRendererTest, CamerasSeeRenderersBackToFrontBySortingLayerOrderAndDepth) {
    SortingLayer::SetLayers({"Background", "Default", "GUI"});
    EXPECT_TRUE(SortingLayer::IsValid(SortingLayer::NameToID("GUI")));
    EXPECT_FALSE(SortingLayer::IsValid(42));
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -100});
    // Every layer is seen except number 5, where the "hidden" quad is put.
    cam->cullingMask = ~(1 << 5);
    auto make = [](const char* name, const char* layer, int order, float z) {
        auto* q = GameObject::Create(name)->AddComponent<ColorQuad>();
        q->SetSortingLayerName(layer);
        q->SetSortingOrder(order);
        q->transform()->SetPosition({0, 0, z});
        return q;
    };
    // The numbers pull against the layers on purpose: "gui" has the lowest order and "back" the
    // highest order and the place nearest the camera.
    auto* gui = make("gui", "GUI", -5, -50);
    auto* near = make("near", "Default", 1, -10);
    auto* far = make("far", "Default", 1, 10);
    auto* back = make("back", "Background", 9, -90);
    auto* hidden = make("hidden", "GUI", 0, 0);
    hidden->gameObject()->SetLayer(5);
    auto* off = make("off", "Default", 0, 0);
    off->SetEnabled(false);
    std::vector<Renderer*> seen;
    Renderer::CollectForCamera(*cam, seen);
    // The sorting layer decides first, whatever the order and depth. "near" and "far" share layer
    // and order, so depth decides and the farther one is drawn first. The disabled quad and the
    // one on the masked layer are left out.
    EXPECT_EQ(seen, (std::vector<Renderer*>{back, far, near, gui}));
}

// The enabled list keeps the order of enabling however renderers leave it:
// turned off, destroyed, their object deactivated, or turned on again.
TEST_F(SpriteRendererTest, EnabledListKeepsTheOrderOfEnablingThroughLeavesAndReturns) {
    std::vector<ColorQuad*> q;
    for (int i = 0; i < 6; ++i) q.push_back(GameObject::Create("q")->AddComponent<ColorQuad>());
    q[1]->SetEnabled(false);
    q[3]->gameObject()->SetActive(false);
    // q[4] points to a destroyed component from here on and must not be used again.
    Object::DestroyImmediate(q[4]->gameObject());
    q[1]->SetEnabled(true);
    q[1]->SetEnabled(false);
    q[1]->SetEnabled(true);
    // Returning means going to the end: q[1] was second and is now behind q[5].
    EXPECT_EQ(Renderer::allRenderers(), (std::vector<Renderer*>{q[0], q[2], q[5], q[1]}));
    q[3]->gameObject()->SetActive(true);
    q[0]->SetEnabled(false);
    EXPECT_EQ(Renderer::allRenderers(), (std::vector<Renderer*>{q[2], q[5], q[1], q[3]}));

    // Many leaving with nobody reading the list between them, then one coming.
    std::vector<ColorQuad*> many;
    for (int i = 0; i < 100; ++i) many.push_back(GameObject::Create("m")->AddComponent<ColorQuad>());
    for (int i = 0; i < 100; ++i) {
        if (i % 3 != 0) many[i]->SetEnabled(false);
    }
    auto* last = GameObject::Create("last")->AddComponent<ColorQuad>();
    // Carries on from the order checked above; each third quad from 0 on, 34 of the 100, stays in
    // its place and the newcomer goes last.
    std::vector<Renderer*> expected{q[2], q[5], q[1], q[3]};
    for (int i = 0; i < 100; i += 3) expected.push_back(many[i]);
    expected.push_back(last);
    EXPECT_EQ(Renderer::allRenderers(), expected);
}

}  // namespace
