/*
 * Lays out small trees of cells and checks the slices and positions that come out. A rectangle
 * given to SetOccupiedPixels is split along the layouter's axis, and a cell passes its slice on to
 * the handlers found on its handler objects, such as a nested layouter or a collider resizer.
 * Other tests call a handler's RepositionForCell directly with a made-up rectangle. Root layouters
 * are handed no rectangle here: they take the GUI size when a frame runs and follow the
 * orientation manager. Retina mode and the screen settings are global, so their order relative to
 * building and laying out matters.
 */
#include <cmath>
#include <vector>

#include "guikit/layout/ColliderResizer.h"
#include "guikit/layout/GUICellColliderSetter.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/layout/SpriteLayoutCellHandler.h"
#include "guikit/screen/GUIOrientationManager.h"
#include "platform/camera/Screen.h"
#include "platform/input/BoxCollider.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/SpriteKit.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The meaning of size depends on type: pixels for FixedSize, a fraction of the whole length for
// RelativeFixedSize (0.25 of 301 is 75.25), and a weight for Flexible.
struct CellSpec {
    GUILayoutCellType type;
    float size;
};

class GUILayouterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Retina mode doubles the size of fixed cells, so it is turned off to let a spec of 100
        // mean 100 pixels. Tests that need retina turn it on themselves.
        SpriteKit::SetRetina(false);
    }

    // A layouter with one child cell per entry, made inactive and switched
    // on the way a template is, so the fields are in place at creation.
    GUILayouter* Make(GUILayouterType type, const std::vector<CellSpec>& specs, bool root = false,
                      bool inversed = false) {
        GameObject* go = GameObject::Create("Layouter");
        go->SetActive(false);
        auto* layouter = go->AddComponent<GUILayouter>();
        layouter->type = type;
        layouter->isRootLayouter = root;
        layouter->isInversed = inversed;
        // Only the cells of the latest call are kept, in child order. A test that builds a second
        // layouter must take what it needs from the first one before that.
        cells.clear();
        for (const CellSpec& s : specs) {
            GameObject* child = GameObject::Create("Cell" + std::to_string(cells.size()));
            child->transform()->SetParent(go->transform());
            auto* cell = child->AddComponent<GUILayoutCell>();
            cell->type = s.type;
            // The same setter carries pixels, fractions and weights, so the type is assigned
            // first.
            cell->SetFixedSizeValue(s.size);
            cells.push_back(cell);
        }
        go->SetActive(true);
        return layouter;
    }

    std::vector<GUILayoutCell*> cells;
};

using T = GUILayoutCellType;

TEST_F(GUILayouterTest, CellsShareTheLengthOnWholePixels) {
    // The centres show that a cell's start advances by whole pixels while its extent keeps the
    // fraction. In the first case 200 pixels are left for weights 1 and 2, giving 66.67 and
    // 133.33. The third cell starts at 100 + 66 = 166, not 166.67, so its centre is 166 + 66.67 =
    // 232.67. Inversed, the same steps run down from 300: the third cell's far edge is 200 - 66 =
    // 134. In the vertical case 75.25 is drawn but only 75 is reserved, which leaves 301 - 75 =
    // 226 for the flexible cell.
    const struct {
        const char* name;
        GUILayouterType type;
        bool inversed;
        float length;
        std::vector<CellSpec> specs;
        std::vector<float> centres;
        std::vector<float> extents;
    } cases[] = {
        {"fixed then flexible by weight",
         GUILayouterType::Horizontal,
         false,
         300,
         {{T::FixedSize, 100}, {T::Flexible, 1}, {T::Flexible, 2}},
         {50, 100 + 200.0f / 6, 166 + 200.0f / 3},
         {100, 200.0f / 3, 400.0f / 3}},
        {"inversed from the far end",
         GUILayouterType::Horizontal,
         true,
         300,
         {{T::FixedSize, 100}, {T::Flexible, 1}, {T::Flexible, 2}},
         {250, 200 - 100.0f / 3, 134 - 200.0f / 3},
         {100, 200.0f / 3, 400.0f / 3}},
        {"relative cells reserve truncated pixels",
         GUILayouterType::Vertical,
         false,
         301,
         {{T::RelativeFixedSize, 0.25f}, {T::Flexible, 1}},
         {75.25f / 2, 75 + 226.0f / 2},
         {75.25f, 226}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Make refills cells, so the loop below sees the cells of this case alone.
        GUILayouter* layouter = Make(c.type, c.specs, false, c.inversed);
        const bool horizontal = c.type == GUILayouterType::Horizontal;
        layouter->SetOccupiedPixels(horizontal ? Rect(0, 0, c.length, 80) : Rect(0, 0, 80, c.length));
        for (size_t i = 0; i < cells.size(); ++i) {
            const Rect r = cells[i]->ReceivedRect();
            const Vector3 p = cells[i]->transform()->localPosition();
            EXPECT_NEAR(horizontal ? r.center().x : r.center().y, c.centres[i], 1e-3f) << i;
            // The transform has to agree with the slice: a cell sits at the centre of its
            // rectangle along the axis.
            EXPECT_NEAR(horizontal ? p.x : p.y, c.centres[i], 1e-3f) << i;
            EXPECT_NEAR(horizontal ? r.width : r.height, c.extents[i], 1e-3f) << i;
            EXPECT_EQ(horizontal ? r.height : r.width, 80.0f);  // the full breadth, centred across
            EXPECT_EQ(horizontal ? r.center().y : r.center().x, 0.0f);
            EXPECT_EQ(cells[i]->ReceivedType(), c.type);
        }
    }
}

TEST_F(GUILayouterTest, ZeroWeightWithFreeSpaceLogsAndGivesFlexibleCellsNothing) {
    // The fixed cells take 150 of 300, so 150 pixels are free while the weights add up to 0.
    // Sharing them by weight would divide by zero and put NaN into the positions.
    GUILayouter* layouter =
        Make(GUILayouterType::Horizontal, {{T::FixedSize, 100}, {T::Flexible, 0}, {T::FixedSize, 50}});
    layouter->SetOccupiedPixels({0, 0, 300, 10});
    EXPECT_TRUE(log->Contains(LogType::Error, "Layouter: Weights for flexible cells is 0!"));
    EXPECT_EQ(cells[1]->ReceivedRect().width, 0.0f);
    // The empty cell collapses to the point where it starts, and the next one starts there too:
    // 100 + 50 / 2 = 125.
    EXPECT_EQ(cells[1]->transform()->localPosition().x, 100.0f);
    EXPECT_EQ(cells[2]->transform()->localPosition().x, 125.0f);
    EXPECT_TRUE(std::isfinite(cells[1]->transform()->localPosition().x));
}

TEST_F(GUILayouterTest, FixedCellsDoubleInRetinaMode) {
    // Retina is on before the cell gets its size, and the cell is FixedSize without the type being
    // set here.
    SpriteKit::SetRetina(true);
    GameObject* go = GameObject::Create("Cell");
    go->SetActive(false);
    auto* cell = go->AddComponent<GUILayoutCell>();
    cell->SetFixedSizeValue(40);
    go->SetActive(true);
    EXPECT_EQ(cell->SizeValue(), 80.0f);
    cell->SetSizeValue(10);
    EXPECT_EQ(cell->SizeValue(), 20.0f);
    // A weight is a ratio and not a length, so the same call no longer doubles the value.
    cell->type = GUILayoutCellType::Flexible;
    cell->SetSizeValue(10);
    EXPECT_EQ(cell->SizeValue(), 10.0f);
}

TEST_F(GUILayouterTest, NestedLayouterFillsItsCellAtTheAnchor) {
    GUILayouter* outer = Make(GUILayouterType::Horizontal, {{T::FixedSize, 100}, {T::Flexible, 1}});
    GUILayoutCell* host = cells[1];
    // The anchor decides where in the cell the content's origin goes. Top puts it at half the
    // cell's height above the centre, 60 / 2 = 30.
    host->cellContentAnchor = AnchorType::Top;
    GameObject* innerGo = GameObject::Create("Inner");
    // Kept inactive until the type and the root flag are set, because a root layouter would size
    // itself from the screen and not from the host cell.
    innerGo->SetActive(false);
    innerGo->transform()->SetParent(host->transform());
    auto* inner = innerGo->AddComponent<GUILayouter>();
    inner->type = GUILayouterType::Vertical;
    inner->isRootLayouter = false;
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform()->SetParent(innerGo->transform());
    auto* leafCell = leaf->AddComponent<GUILayoutCell>();
    leafCell->type = T::Flexible;
    leafCell->SetFixedSizeValue(1);
    auto* box = leaf->AddComponent<BoxCollider>();
    auto* resizer = leaf->AddComponent<ColliderResizer>();
    // Scales the collider's width against the slice: 200 * 0.5 = 100. The height takes the full
    // 60.
    resizer->xCoof = 0.5f;
    // The cell names its own object as handler, which is how the resizer beside it gets the slice.
    leafCell->layoutHandlerObjects = {leaf};
    innerGo->SetActive(true);
    // Assigned after the host became active, so the handlers have to be looked up no earlier than
    // the layout itself.
    host->layoutHandlerObjects = {innerGo};

    outer->SetOccupiedPixels({0, 0, 300, 60});
    // The chain has run through if this holds a value: the outer layouter gave the host 300 - 100
    // = 200 pixels and the host passed them to the inner layouter.
    ASSERT_TRUE(inner->OccupiedPixels().has_value());
    EXPECT_EQ(inner->OccupiedPixels()->width, 200.0f);
    EXPECT_EQ(innerGo->transform()->localPosition().y, 30.0f);  // top edge of a 60 high cell
    EXPECT_EQ(leaf->transform()->localPosition().y, 30.0f);     // the leaf spans 0..60 of the inner one
    EXPECT_EQ(box->size.x, 100.0f);
    EXPECT_EQ(box->size.y, 60.0f);
}

TEST_F(GUILayouterTest, HandlersThatCannotBeFoundAreMarked) {
    GUILayouter* layouter = Make(GUILayouterType::Horizontal, {{T::FixedSize, 100}});
    GameObject* empty = GameObject::Create("Empty");
    // Neither entry yields a handler: one object has no handler component and the other reference
    // is null. The null must be skipped without a crash.
    cells[0]->layoutHandlerObjects = {empty, nullptr};
    layouter->SetOccupiedPixels({0, 0, 100, 10});
    EXPECT_EQ(cells[0]->gameObject()->name(), "Cell0(NOT_FOUND_HANDLERS)");
    EXPECT_TRUE(
        log->Contains(LogType::Warning, "no handlers found in GUILayoutCell references, gameObject name = Cell0"));

    // The object has no BoxCollider, so the resizer has nothing to size and reports that instead
    // of failing.
    auto* resizer = empty->AddComponent<ColliderResizer>();
    resizer->RepositionForCell({GUILayouterType::Horizontal, AnchorType::Center, {0, 0, 5, 5}});
    EXPECT_TRUE(log->Contains(LogType::Error, "Collider not set !"));
}

TEST_F(GUILayouterTest, SlicedSpritesStretchOrMoveWhenLocked) {
    GameObject* go = GameObject::Create("Panel");
    auto* sliced = go->AddComponent<SlicedSprite>();
    sliced->SetScale({2, 4, 1});
    auto* handler = go->AddComponent<SpriteLayoutCellHandler>();
    go->transform()->SetLocalPosition({7, 8, 9});
    handler->RepositionForCell({GUILayouterType::Horizontal, AnchorType::Left, {0, 0, 100, 40}});
    // Dimensions are set before scale, so the cell size is divided by it: 100 / 2 = 50 and 40 / 4
    // = 10.
    EXPECT_EQ(sliced->dimensions().x, 50.0f);
    EXPECT_EQ(sliced->dimensions().y, 10.0f);
    EXPECT_EQ(go->transform()->localPosition().x, 7.0f);  // unlocked: position untouched

    handler->isLayoutSizeLocked = true;
    sliced->SetDimensions({10, 5});  // 20 x 20 drawn
    handler->RepositionForCell({GUILayouterType::Horizontal, AnchorType::Right, {0, 0, 100, 40}});
    // A locked sprite keeps its size and is aligned by its edge: half the cell minus half the
    // sprite, 50 - 10 = 40. The Right anchor leaves y as it was, but z is reset to 0.
    EXPECT_EQ(go->transform()->localPosition().x, 40.0f);
    EXPECT_EQ(go->transform()->localPosition().y, 8.0f);
    EXPECT_EQ(go->transform()->localPosition().z, 0.0f);
    handler->RepositionForCell({GUILayouterType::Horizontal, AnchorType::Bottom, {0, 0, 100, 40}});
    // The bottom edges meet: -20 + 10 = -10.
    EXPECT_EQ(go->transform()->localPosition().y, -10.0f);
}

TEST_F(GUILayouterTest, CellColliderSetterCanTakeAnotherCellsSlice) {
    GUILayouter* layouter = Make(GUILayouterType::Horizontal, {{T::FixedSize, 100}, {T::FixedSize, 60}});
    GameObject* go = GameObject::Create("Hit");
    auto* box = go->AddComponent<BoxCollider>();
    auto* setter = go->AddComponent<GUICellColliderSetter>();
    setter->sizeMultiplier = 2;
    // The setter later reads the slice that cells[1] received, so the layout must run first. It
    // also runs before retina is turned on, which keeps the slice at 60 pixels, from 100 to 160.
    layouter->SetOccupiedPixels({0, 0, 160, 30});
    setter->RepositionForCell({GUILayouterType::Horizontal, AnchorType::Center, {0, 0, 10, 20}});
    EXPECT_EQ(box->size.x, 20.0f);
    EXPECT_EQ(box->size.y, 40.0f);
    // From here the cell's own slice replaces the rectangle passed in. The multiplier applies to
    // the size, 60 * 2 = 120, but not to the centre, which stays at 100 + 30 = 130.
    setter->rePositionPlace = cells[1];
    SpriteKit::SetRetina(true);
    Screen::SetResolution(2272, 1280);  // GUI pixels equal screen pixels
    setter->RepositionForCell({GUILayouterType::Horizontal, AnchorType::Center, {0, 0, 10, 20}});
    EXPECT_EQ(box->size.x, 120.0f);
    EXPECT_EQ(box->center.x, 130.0f);
}

TEST_F(GUILayouterTest, RootLayoutersFollowTheOrientation) {
    SpriteKit::SetRetina(true);
    Screen::SetResolution(1080, 1920);  // GUI 1278 x 2272
    Screen::SetAutorotateToPortrait(true);
    Screen::SetAutorotateToLandscapeLeft(true);
    Input::SetDeviceOrientation(DeviceOrientation::Portrait);
    GameObject::Create("Orientation")->AddComponent<GUIOrientationManager>();

    GUILayouter* both = Make(GUILayouterType::Horizontal, {{T::Flexible, 1}}, true);
    GUILayouter* landscapeOnly = Make(GUILayouterType::Horizontal, {{T::Flexible, 1}}, true);
    // Set after the layouter became active, yet in time for the first frame, which is when the
    // orientation is applied.
    landscapeOnly->rotationType = GUILayouterRotationType::Landscape;
    engine->RunFrames(1);
    ASSERT_TRUE(both->OccupiedPixels().has_value());
    EXPECT_EQ(*both->OccupiedPixels(), Rect(0, 0, 1278, 2272));
    // The object is switched off but must still hear orientation changes, since nothing else would
    // switch it on again below.
    EXPECT_FALSE(landscapeOnly->gameObject()->activeSelf());

    Input::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    engine->RunFrames(1);  // the change is seen in the frame, laid out at its end
    EXPECT_TRUE(landscapeOnly->gameObject()->activeSelf());
    ASSERT_TRUE(both->OccupiedPixels().has_value());
    EXPECT_EQ(*both->OccupiedPixels(), Rect(0, 0, 2272, 1278));
    ASSERT_TRUE(landscapeOnly->OccupiedPixels().has_value());
    EXPECT_EQ(*landscapeOnly->OccupiedPixels(), Rect(0, 0, 2272, 1278));

    // Destroyed at once and not at the end of a frame, so the next orientation event comes when
    // the layouter is already gone.
    Object::DestroyImmediate(both->gameObject());
    Input::SetDeviceOrientation(DeviceOrientation::Portrait);
    engine->RunFrames(1);  // a destroyed layouter has unsubscribed
    EXPECT_FALSE(landscapeOnly->gameObject()->activeSelf());
}

}  // namespace
