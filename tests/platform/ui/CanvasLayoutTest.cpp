/*
 * Checks how UI rectangles are worked out from anchors, pivot, position and size, and how the
 * canvas scale turns units into pixels. Elements are laid out against the nearest ancestor that
 * has a rectangle, up to the root canvas, which covers the screen. Tests change fields directly
 * and read the rectangles straight away, without running a frame in between. The last test feeds
 * screen sizes to a scaler by hand, with no canvas involved.
 */
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::UI;

namespace {

// An 800 x 600 canvas of one pixel per unit with a 400 x 200 panel whose
// lower-left corner is at (100, 50).
class CanvasLayoutTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(800, 600);
        auto* go = GameObject::Create("Canvas");
        canvas = go->AddComponent<Canvas>();
        // With anchors and pivot all at (0, 0), the anchored position is simply the panel's
        // lower-left corner in canvas units.
        panel = Element("Panel", go->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 200});
    }

    // Anchors are fractions of the parent's rectangle, and sizeDelta is added to the distance
    // between them. The anchored position is the offset of the pivot from its reference point
    // between the anchors.
    static RectTransform* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                  Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = sizeDelta;
        return rt;
    }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(CanvasLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect canvasRect;  // panel at (100, 50) 400 x 200
        // Offsets run from the matching anchor to the rectangle's corner: lower-left for
        // offsetMin, upper-right for offsetMax. For the upper-right case the anchor is at (500,
        // 250) and the corner at (430, 215), giving (-70, -35).
        Vector2 offsetMin, offsetMax;
    };
    // For the centred case the anchor point is (100 + 200, 50 + 100) = (300, 150), and half the
    // size taken off gives (250, 130). For the stretched one the width is 400 - 20 = 380. With
    // pivot (0.25, 1) the corner is at (300 - 25, 150 - 40) = (275, 110).
    const Case cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 40},
         {250, 130, 100, 40},
         {-50, -20},
         {50, 20}},
        {"lower-left corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 5},
         {60, 30},
         {110, 55, 60, 30},
         {10, 5},
         {70, 35}},
        {"upper-right corner, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -5},
         {60, 30},
         {430, 215, 60, 30},
         {-70, -35},
         {-10, -5}},
        {"stretched over the parent with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {110, 55, 380, 190},
         {10, 5},
         {-10, -5}},
        {"stretched across, fixed height at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 8},
         {0, 50},
         {100, 58, 400, 50},
         {-0, 8},
         {0, 58}},
        {"top-centre banner shifted down by half its height",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 0.5f},
         {0, -25},
         {300, 50},
         {150, 200, 300, 50},
         {-150, -50},
         {150, 0}},
        {"pivot off-centre moves the rect, not the anchor point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 1},
         {0, 0},
         {100, 40},
         {275, 110, 100, 40},
         {-25, -40},
         {75, 0}},
    };
    for (const Case& c : cases) {
        // Elements from earlier cases stay under the panel; siblings do not affect each other, so
        // each case still sees the same parent.
        auto* rt =
            Element(c.what, panel->transform(), c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        EXPECT_EQ(rt->canvasRect(), c.canvasRect) << c.what;
        // rect() is measured from the element's own pivot: a 100 x 40 element with a centred pivot
        // starts at (-50, -20).
        EXPECT_EQ(rt->rect(), (Rect{-c.canvasRect.width * c.pivot.x, -c.canvasRect.height * c.pivot.y,
                                    c.canvasRect.width, c.canvasRect.height}))
            << c.what;
        EXPECT_EQ(rt->offsetMin(), c.offsetMin) << c.what;
        EXPECT_EQ(rt->offsetMax(), c.offsetMax) << c.what;
    }
}

TEST_F(CanvasLayoutTest, SettingOffsetsAndSizesKeepsTheOtherCornerAndTheAnchors) {
    // Anchored along the panel's whole bottom edge, with its 40 units of height centred on that
    // edge.
    auto* rt = Element("Bar", panel->transform(), {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 40});
    // Each setter moves its own corner and must leave the other in place, which means changing
    // both position and sizeDelta. The order of the two calls should not show in the result.
    rt->SetOffsetMin({20, 10});
    rt->SetOffsetMax({-30, 60});
    EXPECT_EQ(rt->offsetMin(), (Vector2{20, 10}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, 60}));
    // Left is 100 + 20 and right is 500 - 30, so the width is 350. Bottom is 50 + 10 and top is 50
    // + 60, so the height is 50.
    EXPECT_EQ(rt->canvasRect(), (Rect{120, 60, 350, 50}));

    // The width is the anchors' span plus sizeDelta: 400 wide anchors, 320 asked.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 320);
    // Both anchors sit at the same height, so their vertical span is zero and sizeDelta.y becomes
    // the full 90.
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 90);
    EXPECT_EQ(rt->sizeDelta, (Vector2{-80, 90}));
    EXPECT_EQ(rt->rect().size(), (Vector2{320, 90}));
    EXPECT_EQ(rt->anchorMin, (Vector2{0, 0}));
    EXPECT_EQ(rt->anchorMax, (Vector2{1, 0}));
}

TEST_F(CanvasLayoutTest, ObjectsWithoutRectPassTheirParentsOnAndLayoutElementsSetTheirSize) {
    auto* group = GameObject::Create("Group");  // no rectangle of its own
    group->transform()->SetParent(panel->transform(), false);
    // Stretched with no margin, so it must match the panel exactly: the group in between adds
    // nothing to the layout.
    auto* fill = Element("Fill", group->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(fill->canvasRect(), (Rect{100, 50, 400, 200}));

    auto* picture = Element("Picture", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* layout = picture->gameObject()->AddComponent<LayoutElement>();
    // Replaces the width alone; the height still comes from sizeDelta. The element grows around
    // its centred pivot at (300, 150), so x becomes 300 - 150 = 150.
    layout->preferredWidth = 300;
    EXPECT_EQ(picture->canvasRect(), (Rect{150, 145, 300, 10}));
    layout->preferredHeight = 120;
    EXPECT_EQ(picture->canvasRect(), (Rect{150, 90, 300, 120}));
    // Returns to the 10 x 10 of sizeDelta, though both preferred sizes are still set.
    layout->ignoreLayout = true;
    EXPECT_EQ(picture->canvasRect(), (Rect{295, 145, 10, 10}));
}

TEST_F(CanvasLayoutTest, TheRootCanvasCoversTheScreenInItsOwnUnits) {
    auto* rootRect = canvas->gameObject()->AddComponent<RectTransform>();
    rootRect->sizeDelta = {5, 5};  // driven by the canvas
    EXPECT_EQ(rootRect->canvasRect(), (Rect{0, 0, 800, 600}));

    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    // Two pixels per unit halves the canvas to 400 x 300 units. The panel keeps its size in units
    // and doubles in pixels, to a right edge at 1000 that is not cut at the 800-pixel screen.
    scaler->scaleFactor = 2;
    EXPECT_EQ(canvas->size(), (Vector2{400, 300}));
    EXPECT_EQ(panel->canvasRect(), (Rect{100, 50, 400, 200}));
    EXPECT_EQ(panel->screenRect(), (Rect{200, 100, 800, 400}));

    // A canvas inside another is laid out as one of its elements.
    auto* inner = panel->gameObject()->AddComponent<Canvas>();
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), canvas);
    EXPECT_EQ(inner->scaleFactor(), 2.0f);
    EXPECT_EQ(panel->canvasRect(), (Rect{100, 50, 400, 200}));
}

TEST_F(CanvasLayoutTest, ScalerFactorForScreenSizes) {
    struct Case {
        CanvasScaleMode mode;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        Vector2 reference;
        Vector2 screen;
        float expected;
    };
    // On 1600 x 600 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 takes
    // the height, and 0.5 gives 2^0.5 * 1^0.5 = sqrt(2) rather than the average 1.5. So on 1600 x
    // 300, twice the width and half the height cancel to 1. Expand takes the smaller ratio and
    // Shrink the larger.
    const Case cases[] = {
        {CanvasScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, {800, 600}, {1600, 300}, 1.5f},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {800, 600}, {800, 600}, 1},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {800, 600}, {1600, 1200}, 2},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {800, 600}, {1600, 600}, 2},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, {800, 600}, {1600, 600}, 1},
        {CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {800, 600},
         {1600, 600},
         std::sqrt(2.0f)},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, {800, 600}, {1600, 300}, 1},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {800, 600}, {1600, 900}, 1.5f},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {800, 600}, {1600, 900}, 2},
        // Settings that give no usable factor fall back to one pixel per unit.
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {0, 600}, {1600, 900}, 1},
    };
    // One scaler serves all cases, so the loop sets each field it depends on. The screen size is
    // passed as an argument, and the real resolution does not matter.
    auto* scaler = GameObject::Create("Scaler")->AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        CanvasScaler& s = *scaler;
        s.uiScaleMode = c.mode;
        // Set for both modes, but it counts in ConstantPixelSize alone: scaling with an 800 x 600
        // screen still gives 1.
        s.scaleFactor = 1.5f;
        s.screenMatchMode = c.match;
        s.matchWidthOrHeight = c.matchWidthOrHeight;
        s.referenceResolution = c.reference;
        EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.expected, 1e-5f)
            << ToString(c.mode) << " " << ToString(c.match) << " " << c.screen.x << "x" << c.screen.y;
    }
    scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    // Zero would leave the canvas without a usable size in units, so the factor falls back to 1 in
    // this mode too.
    scaler->scaleFactor = 0;
    EXPECT_EQ(scaler->ScaleFactorFor({800, 600}), 1.0f);
}

}  // namespace
