/*
 * Covers the additions around sprites: holder counts of collections, slice borders, shifts from
 * fractional positions, progress bar meshes and masks. The progress bar is tested twice, first by
 * the area of its mesh and then by the pixels it draws. Setters only mark the bar as changed, and
 * the mesh follows when Build is called or a frame runs. The border collector and the switch that
 * disables shifts are shared by everything in the program.
 */
#include <cmath>

#include "SourcePaths.h"
#include "guikit/sprites/SpriteBaseMesh.h"
#include "guikit/sprites/SpriteCollectionDataRetainCount.h"
#include "guikit/sprites/SpriteSliceBordersCollector.h"
#include "guikit/sprites/UIMask.h"
#include "guikit/sprites/UIProgressBar.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;

namespace {

// Counts how often the base class reports a new shift, which is otherwise visible only to
// subclasses.
class SnappingProbe : public SpriteBaseMesh {
public:
    int changes = 0;

protected:
    void RoundShiftChanged() override { ++changes; }
};

class SpriteKitAdditionsTest : public testsupport::EngineTest {};

TEST_F(SpriteKitAdditionsTest, CollectionsCountEachHolderOnce) {
    auto collection = SpriteCollectionData::Parse(R"({"sprites": []})", "Test", "test");
    ASSERT_NE(collection, nullptr);
    // Holders are told apart by address, so the values of a and b play no part.
    int a = 0, b = 0;
    SpriteCollectionDataRetainCount::AddRetain(collection, &a);
    // The same holder again: the count must stay, or one release would not be enough to free the
    // collection.
    SpriteCollectionDataRetainCount::AddRetain(collection, &a);
    SpriteCollectionDataRetainCount::AddRetain(collection, &b);
    EXPECT_EQ(collection->RetainCount(), 2);
    SpriteCollectionDataRetainCount::RemoveRetain(collection, &b);
    // Without this check a repeated release would take away the hold that a still has.
    SpriteCollectionDataRetainCount::RemoveRetain(collection, &b);  // no longer a holder
    EXPECT_EQ(collection->RetainCount(), 1);
    SpriteCollectionDataRetainCount::AddRetain(nullptr, &a);  // ignored
}

TEST_F(SpriteKitAdditionsTest, SpritesWithoutStoredBordersGetHalves) {
    SpriteSliceBordersCollector& collector = SpriteSliceBordersCollector::Instance();
    // The members are not in the order a reader may expect: the second one, 2, is the bottom
    // border.
    collector.borders.pairData.push_back({"Menu+panel", SpriteSliceBorders{1, 2, 3, 4}});
    const SpriteSliceBorders stored = collector.GetBordersForID("Menu+panel");
    EXPECT_EQ(stored.borderBottom, 2.0f);
    // An unknown sprite gets usable borders of one half on each side instead of an error.
    const SpriteSliceBorders missing = collector.GetBordersForID("Menu+other");
    EXPECT_EQ(missing.borderTop, 0.5f);
    EXPECT_EQ(missing.borderBottom, 0.5f);
    EXPECT_EQ(missing.borderLeft, 0.5f);
    EXPECT_EQ(missing.borderRight, 0.5f);
}

TEST_F(SpriteKitAdditionsTest, ShiftSumsTheFractionsOfTheObjectAndItsParents) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({10.25f, 3, 0});
    GameObject* go = GameObject::Create("Label");
    go->transform()->SetParent(parent->transform());
    go->transform()->SetLocalPosition({0.5f, -0.25f, 0});
    auto* probe = go->AddComponent<SnappingProbe>();
    engine->RunFrames(1);
    // Each level adds the distance to its own floor: 0.25 from 10.25 and 0.5 from 0.5.
    EXPECT_FLOAT_EQ(probe->TotalShift().x, 0.75f);
    EXPECT_FLOAT_EQ(probe->TotalShift().y, 0.75f);  // -0.25 lies 0.75 above its floor
    EXPECT_EQ(probe->changes, 1);
    engine->RunFrames(1);
    // Nothing moved, so the second frame must not report a change; subclasses would otherwise redo
    // their work in every frame.
    EXPECT_EQ(probe->changes, 1);
    EXPECT_EQ(SpriteBaseMesh::RoundShift(go->transform(), false).x, 0.25f);

    SpriteBaseMesh::SetGlobalDisableRoundShift(true);
    // The fractions now add up differently, 0.5 + 0.5, so only the global switch keeps the count
    // at 1.
    parent->transform()->SetLocalPosition({10.5f, 3, 0});
    engine->RunFrames(1);
    EXPECT_EQ(probe->changes, 1);
}

// Sums half the cross product of each triangle in the xy plane. The absolute value makes winding
// irrelevant, and overlapping triangles count twice, so a mesh that covers a spot twice shows up
// as too large.
float Area(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    float area = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty mesh, which a fill
    // of 0 may produce.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

TEST_F(SpriteKitAdditionsTest, ProgressBarsCoverTheirFill) {
    using F = UIProgressBar::FillDirection;
    // The full bar has an area of 1, so the area should equal the fill. The radial fills are
    // values where swept angle and covered area agree: half of 90 degrees is the diagonal, which
    // cuts the square in two.
    const struct {
        F direction;
        float fill;
        bool invert;
    } cases[] = {
        {F::Horizontal, 0.3f, false}, {F::Vertical, 0.6f, true},    {F::Radial90, 0.5f, false},
        {F::Radial180, 0.5f, true},   {F::Radial360, 0.25f, false}, {F::Radial360, 0.5f, false},
        {F::Radial360, 1.0f, false},  {F::Radial90, 0.0f, false},
    };
    auto* bar = GameObject::Create("Bar")->AddComponent<UIProgressBar>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.direction)) + " " + std::to_string(c.fill));
        bar->SetFillDirection(c.direction);
        bar->SetInvert(c.invert);
        bar->SetFillAmount(c.fill);
        // Built directly, so the loop needs no frame and does not depend on the changed flag.
        bar->Build();
        EXPECT_NEAR(Area(*bar->CachedMesh()), c.fill, 1e-4f);
    }
    bar->SetFillDirection(F::Horizontal);
    bar->SetInvert(false);
    bar->SetFillAmount(0.5f);
    // The frame rebuilds the mesh and clears the flag, which gives the next steps a settled bar to
    // start from.
    engine->RunFrames(1);
    EXPECT_FALSE(bar->IsChanged());
    // Clamped to 1, which still differs from 0.5 and so marks the bar as changed.
    bar->SetFillAmount(1.7f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(bar->IsChanged());
    engine->RunFrames(1);
    EXPECT_FALSE(bar->IsChanged());
    EXPECT_NEAR(Area(*bar->CachedMesh()), 1.0f, 1e-5f);
    // The value is the same as before, so no rebuild is requested.
    bar->SetFillAmount(1.0f);
    EXPECT_FALSE(bar->IsChanged());
}

// The bar draws its sprite's region of the collection's sheet (green here;
// the rest of the sheet is blue), cut at its fill.
TEST_F(SpriteKitAdditionsTest, ProgressBarsDrawTheirSpriteUpToTheFill) {
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    Screen::SetResolution(200, 200);
    testsupport::MakePixelCamera({0, 0, -10}, Color::black());
    GameObject* go = GameObject::Create("Bar");
    // Collection, sprite and direction are set as plain fields while the object is inactive, so
    // they are in place when the bar loads its sprite.
    go->SetActive(false);
    auto* bar = go->AddComponent<UIProgressBar>();
    bar->collectionName = "bar";
    bar->spriteName = "fill";
    bar->mFillDirection = UIProgressBar::FillDirection::Horizontal;
    go->SetActive(true);
    ASSERT_NE(bar->GetComponent<MeshRenderer>(), nullptr);
    // Sorts pixels into three groups: clearly green, anything else that is visible, and the near
    // black background, which is not counted. Blue from the rest of the sheet and blended edge
    // pixels land in other.
    auto countGreen = [](const Image& image, int& other) {
        int green = 0;
        other = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Color32 c = image.GetPixel(x, y);
                if (c.g > 200 && c.r < 60 && c.b < 60) {
                    ++green;
                } else if (c.r > 30 || c.g > 30 || c.b > 30) {
                    ++other;
                }
            }
        }
        return green;
    };
    // The whole bar covers 4000 pixels, and the count falls in proportion to the fill.
    const struct {
        float fill;
        int expected;
    } cases[] = {{1.0f, 4000}, {0.5f, 2000}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        bar->SetFillAmount(c.fill);
        // The new fill reaches the mesh during this frame, so the capture has to come after it.
        engine->RunFrames(1);
        int other = 0;
        const int green = countGreen(testsupport::RenderCapture::Capture(), other);
        // The tolerance leaves room for blended pixels along the edges.
        EXPECT_NEAR(green, c.expected, 120);
        EXPECT_LT(other, 120);  // no flat colour, no other part of the sheet
    }
}

TEST_F(SpriteKitAdditionsTest, MasksTakeTheirCellsSize) {
    auto* mask = GameObject::Create("Mask")->AddComponent<UIMask>();
    // The mask takes width and height straight from the rectangle, here with no scaling.
    mask->RepositionForCell({GUILayouterType::Vertical, AnchorType::Center, {0, 0, 120, 80}});
    EXPECT_EQ(mask->size, Vector2(120, 80));
}

}  // namespace
