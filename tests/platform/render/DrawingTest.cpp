// Meshes, sheets, masks and sorting groups drawn off-screen by the SDL back end.
#include <filesystem>
#include <fstream>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/resources/Template.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/SortingGroup.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/TiledSprite.h"
#include "platform/sprites/UIMaskBase.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::At;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 200;
// Dark and bluish, about (26, 26, 51) in bytes, which is far from each sheet colour, so a pixel
// that nothing covered can be told from a drawn one.
const Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};
const Color32 kSheetRed{255, 0, 0, 255}, kSheetGreen{0, 255, 0, 255}, kSheetBlue{0, 0, 255, 255},
    kSheetWhite{255, 255, 255, 255};

// The default tolerance of 2 absorbs rounding: 0.5 * 255 is 127.5 and may come back as 127 or 128.
void ExpectNear(Color32 actual, Color32 expected, int tolerance = 2) {
    testsupport::ExpectNear(actual, expected, tolerance);
}

// A 200 x 200 screen where one world unit is one pixel, the origin at the
// picture's centre; the data folder is the test's own.
class DrawingTest : public testsupport::EngineTest {
protected:
    // The data path is set before a test loads anything, so names such as "art" and "Board"
    // resolve to files that Write and WriteSheet put in the test's folder. The camera stands at z
    // -10 looking towards larger z, so of two items the one with the smaller z is nearer.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(dataDir());
        Screen::SetResolution(kWidth, kHeight);
        camera = testsupport::MakePixelCamera({0, 0, -10}, kBackground);
    }

    // The position is local and is set after parenting, so with a parent it counts from that
    // parent's origin. The component comes last, on an object already standing in its place.
    template <class T>
    T* Make(const char* name, Vector3 position, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(position);
        return go->AddComponent<T>();
    }

    // The quad is centred on its position: 30 wide at x 110 covers 95 to 125.
    ColorQuad* Quad(const char* name, Vector3 position, Color color, Vector2 size, Transform* parent = nullptr) {
        auto* q = Make<ColorQuad>(name, position, parent);
        q->size = size;
        q->SetTintColor(color);
        return q;
    }

    // An output stream does not create folders, so the parents are made first. The stream is a
    // temporary that closes at the end of its statement, so the whole text is on disk when the
    // call returns.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dataDir() + "/" + relative).parent_path());
        std::ofstream(dataDir() + "/" + relative) << text;
    }

    // An 8 x 4 sheet: left half red over green (2 rows each), right half a
    // 4 x 4 panel, white with a blue one-pixel frame.
    void WriteSheet() {
        // Image rows count from the top, so y 0 and 1 are the red rows. In the panel the frame
        // takes the outer ring of 4 x 4, which leaves 2 x 2 white pixels in the middle.
        Image sheet(8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) sheet.SetPixel(x, y, y < 2 ? kSheetRed : kSheetGreen);
            for (int x = 4; x < 8; ++x) {
                bool frame = x == 4 || x == 7 || y == 0 || y == 3;
                sheet.SetPixel(x, y, frame ? kSheetBlue : kSheetWhite);
            }
        }
        std::filesystem::create_directories(dataDir() + "/sprites");
        // A failed ASSERT_TRUE leaves this helper alone, before art.json is written; the calling
        // test goes on.
        ASSERT_TRUE(ImageCodec::SavePng(sheet, dataDir() + "/sprites/sheet.png"));
        // v runs up: the red rows (top of the picture) are v 0.5..1.
        Write("sprites/art.json", R"({
  "texture": {"name": "sheet.png", "size": [8, 4]},
  "sprites": [
    {"name": "red", "size": [40, 20], "uv": [0, 0.5, 0.5, 0.5]},
    {"name": "green", "size": [40, 20], "uv": [0, 0, 0.5, 0.5]},
    {"name": "panel", "size": [40, 40], "uv": [0.5, 0, 0.5, 1], "border": [10, 10, 10, 10]},
    {"name": "both", "size": [20, 40], "uv": [0, 0, 0.5, 1]}
  ]
})");
    }

    // Set by SetUp. The sorting test passes it to CollectForCamera to read the draw order itself,
    // not just its pixels.
    Camera* camera = nullptr;
};

// A rectangle of twice the half size about the origin. Its corners run lower-left, lower-right,
// upper-left, upper-right, and the colours must come in that order, one a corner. The two
// triangles share the edge from corner 1 to corner 2 and both turn clockwise as the camera sees
// them.
std::shared_ptr<Mesh> QuadMesh(Vector2 half, std::span<const Color> colors) {
    auto mesh = Mesh::Create();
    const Vector3 v[] = {{-half.x, -half.y, 0}, {half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}};
    const Vector2 uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const int tris[] = {0, 2, 1, 2, 3, 1};
    // Vertices go in before triangles, because SetTriangles refuses an index past the vertices the
    // mesh has at that moment.
    mesh->SetVertices(v);
    mesh->SetUV(uv);
    mesh->SetColors(colors);
    // EXPECT_TRUE and not ASSERT_TRUE: the ASSERT macros return without a value, which does not
    // compile in a function that returns a mesh.
    EXPECT_TRUE(mesh->SetTriangles(tris));
    mesh->RecalculateBounds();
    return mesh;
}

// One mesh and one material serve all the steps, so each capture also shows that a change made
// after an earlier capture reaches the picture.
TEST_F(DrawingTest, MeshIsDrawnWithVertexColoursMaterialColourAndTexture) {
    auto* r = Make<MeshRenderer>("Mesh", {-40, 0, 0});
    const Color white[] = {Color::white(), Color::white(), Color::white(), Color::white()};
    r->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(QuadMesh({30, 30}, white));
    auto material = Material::Create();
    material->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    r->SetSharedMaterial(material);

    Image image = RenderCapture::Capture();
    // The mesh covers x -70 to -10 and y -30 to 30. The probes are its centre, a point 5 units in
    // from its upper-left corner, and a point 5 units outside its left edge.
    ExpectNear(At(image, {-40, 0}), Color32(Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ExpectNear(At(image, {-65, 25}), Color32(Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ExpectNear(At(image, {-75, 0}), Color32(kBackground));
    EXPECT_NEAR(r->bounds().size().x, 60.0f, 1e-4f);
    EXPECT_NEAR(r->bounds().center.x, -40.0f, 1e-4f);

    // A 2 x 2 texture: lower row red, green; upper row blue, white. The mesh's
    // own colours tint it per vertex; the material's offset and scale place it.
    auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    // Point filtering keeps each texel a flat block. The mesh is 60 units wide, so a texel covers
    // 30 x 30, and the probes below sit at the four blocks' centres: the lower-left one spans x
    // -70 to -40 and y -30 to 0, centre (-55, -15).
    texture->SetFilterMode(FilterMode::Point);
    const Color32 px[] = {kSheetRed, kSheetGreen, kSheetBlue, kSheetWhite};
    ASSERT_TRUE(texture->SetPixels32(px));
    texture->Apply();
    material->SetColor(Color::white());
    material->SetMainTexture(texture);
    image = RenderCapture::Capture();
    ExpectNear(At(image, {-55, -15}), kSheetRed);
    ExpectNear(At(image, {-25, -15}), kSheetGreen);
    ExpectNear(At(image, {-55, 15}), kSheetBlue);
    ExpectNear(At(image, {-25, 15}), kSheetWhite);

    // The texture coordinate is scaled first and then shifted, so 0..1 becomes 0.5..1 both ways.
    // The probe at (-55, -15) has the coordinate 0.25, which becomes 0.625 and lands in the
    // upper-right texel instead of the red one.
    material->SetMainTextureScale({0.5f, 0.5f});
    material->SetMainTextureOffset({0.5f, 0.5f});  // only the white texel
    image = RenderCapture::Capture();
    ExpectNear(At(image, {-55, -15}), kSheetWhite);

    // Changed pixels show after Apply.
    const Color32 black[] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    // It is the same texture object as before, so a copy kept from an earlier capture would still
    // show white here.
    texture->SetPixels32(black);
    texture->Apply();
    ExpectNear(At(RenderCapture::Capture(), {-55, -15}), Color32{0, 0, 0, 255});
}

TEST_F(DrawingTest, ItemsPartlyOutsideTheViewAreStillDrawn) {
    WriteSheet();
    // The picture spans -100..100 each way; each item's centre is on or past an edge.
    ASSERT_TRUE(Make<Sprite>("Left", {-105, 0, 0})->SetSprite("art", "red"));  // 40 x 20
    Quad("Right", {110, 0, 0}, Color::green(), {30, 30});
    auto* mesh = Make<MeshRenderer>("Top", {0, 100, 0});
    const Color white[] = {Color::white(), Color::white(), Color::white(), Color::white()};
    mesh->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(QuadMesh({20, 20}, white));
    auto material = Material::Create();
    material->SetColor(Color::blue());
    mesh->SetSharedMaterial(material);
    auto* below = Make<Sprite>("Bottom", {0, -105, 0});
    ASSERT_TRUE(below->SetSprite("art", "green"));
    Quad("Gone", {300, 300, 0}, Color::white(), {30, 30});

    Image image = RenderCapture::Capture();
    // Each probe lies one unit inside the picture and inside its item: Left covers x -125 to -85,
    // Right starts at x 95, Top starts at y 80 and Bottom ends at y -95. Dropping an item because
    // its centre is outside would leave the background at its probe.
    ExpectNear(At(image, {-99, 0}), kSheetRed);
    ExpectNear(At(image, {99, 0}), Color32(Color::green()));
    ExpectNear(At(image, {0, 99}), Color32(Color::blue()));
    ExpectNear(At(image, {0, -99}), kSheetGreen);
    // No item reaches the centre. Gone lies wholly outside, from 285 to 315 both ways, and must
    // leave no trace in the picture.
    ExpectNear(At(image, {0, 0}), Color32(kBackground));
}

TEST_F(DrawingTest, MeshArraysAreReusedWhenTheyDoNotGrow) {
    auto mesh = Mesh::Create();
    // The first call sets the high-water mark of 800 vertices. The shrink to 120, the Clear and
    // the return to 800 must then all fit in that storage.
    std::vector<Vector3> v(200 * 4, Vector3{1, 2, 0});
    mesh->SetVertices(v);
    const Vector3* before = mesh->vertices().data();
    const std::size_t capacity = mesh->vertices().capacity();
    v.resize(120);
    mesh->SetVertices(v);
    mesh->Clear();
    v.assign(800, Vector3{3, 4, 0});
    mesh->SetVertices(v);
    // The same address and capacity together show that the array was neither freed nor moved in
    // between.
    EXPECT_EQ(mesh->vertices().data(), before);
    EXPECT_EQ(mesh->vertices().capacity(), capacity);
    EXPECT_EQ(mesh->vertexCount(), 800);

    // Triangles that point past the vertices are refused; the old ones stay.
    const int good[] = {0, 1, 2};
    // With 800 vertices the valid indices are 0 to 799, so 800 is the first one out of range.
    const int outside[] = {0, 1, 800};
    // Two indices do not make up a whole triangle.
    const int ragged[] = {0, 1};
    ASSERT_TRUE(mesh->SetTriangles(good));
    EXPECT_FALSE(mesh->SetTriangles(outside));
    EXPECT_FALSE(mesh->SetTriangles(ragged));
    EXPECT_EQ(mesh->triangles(), std::vector<int>({0, 1, 2}));
    EXPECT_TRUE(log->Contains(LogType::Error, "triangle index 800 is outside its 800 vertices"));
    EXPECT_TRUE(log->Contains(LogType::Error, "three indices a triangle, got 2"));
}

TEST_F(DrawingTest, MeshWhoseVerticesShrankBelowItsTrianglesIsSkipped) {
    auto* r = Make<MeshRenderer>("Mesh", {0, 0, 0});
    const Color white[] = {Color::white(), Color::white(), Color::white(), Color::white()};
    auto mesh = QuadMesh({30, 30}, white);
    r->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    const Vector3 two[] = {{0, 0, 0}, {1, 1, 0}};
    // SetVertices leaves the triangles alone, so they still name corners up to 3 while two
    // vertices remain. Drawing has to notice the mismatch itself; reading those corners would run
    // past the array. The filter shares the mesh, so the change reaches it without another
    // SetSharedMesh.
    mesh->SetVertices(two);
    ExpectNear(At(RenderCapture::Capture(), {0, 0}), Color32(kBackground));
}

TEST_F(DrawingTest, SpritesAreDrawnFromTheirSheetWithRegionAndTint) {
    WriteSheet();
    auto* red = Make<Sprite>("Red", {-50, 50, 0});
    ASSERT_TRUE(red->SetSprite("art", "red"));
    auto* tinted = Make<Sprite>("Tinted", {50, 50, 0});
    ASSERT_TRUE(tinted->SetSprite("art", "green"));
    // The tint multiplies channel by channel: green (0, 1, 0) times (1, 0.5, 1) gives (0, 0.5, 0),
    // which the probe at (50, 50) expects.
    tinted->SetColor({1.0f, 0.5f, 1.0f, 1.0f});
    auto* upright = Make<Sprite>("Both", {-50, -50, 0});
    ASSERT_TRUE(upright->SetSprite("art", "both"));
    upright->SetFlipY(true);  // the green half on top now
    auto* panel = Make<SlicedSprite>("Panel", {50, -50, 0});
    ASSERT_TRUE(panel->SetSprite("art", "panel"));
    // The panel now covers x 10 to 90 and y -80 to -20, with a middle from x 20 to 80 and y -70 to
    // -30. The probe at x 25 tells slicing from plain stretching: stretched to double width the
    // frame would reach x 30 and the probe would be blue.
    panel->SetDimensions({80, 60});

    Image image = RenderCapture::Capture();
    ExpectNear(At(image, {-50, 50}), kSheetRed);
    ExpectNear(At(image, {-50 + 18, 50 + 8}), kSheetRed);
    ExpectNear(At(image, {-50 + 22, 50}), Color32(kBackground));  // 40 wide
    ExpectNear(At(image, {50, 50}), Color32(Color{0, 0.5f, 0, 1}));
    ExpectNear(At(image, {-50, -50 + 15}), kSheetGreen);
    ExpectNear(At(image, {-50, -50 - 15}), kSheetRed);
    // The panel's borders keep their 10 pixels; its middle stretches.
    ExpectNear(At(image, {50, -50}), kSheetWhite);
    ExpectNear(At(image, {50 - 38, -50}), kSheetBlue);
    ExpectNear(At(image, {50 + 38, -50}), kSheetBlue);
    ExpectNear(At(image, {50, -50 + 28}), kSheetBlue);
    ExpectNear(At(image, {50 - 25, -50}), kSheetWhite);
    EXPECT_TRUE(log->messages(LogType::Error).empty());

    // Without its sheet the collection draws the coloured boxes again.
    red->collection()->ResetPlatformData();
    std::filesystem::remove(dataDir() + "/sprites/sheet.png");
    image = RenderCapture::Capture();
    ExpectNear(At(image, {-50 + 15, 50 - 7}), Color32(SdlRenderBackend::NameColor("red")));
    EXPECT_TRUE(log->Contains(LogType::Error, "Texture 'sheet.png' could not be read"));
}

TEST_F(DrawingTest, TiledSpritesRepeatTheirPictureAndCutTheLastTile) {
    WriteSheet();
    auto* tiled = Make<TiledSprite>("Strip", {-90, 0, 0});
    ASSERT_TRUE(tiled->SetSprite("art", "both"));  // 20 x 40: green below, red above
    // The strip grows right and up from its position, covering x -90 to -40 and y 0 to 30. Tiles
    // start at x -90, -70 and -50, the last one cut after 10 units, so each x probed below falls
    // in a different tile. Green fills y 0 to 20 and red the rest.
    tiled->SetDimensions({50, 30});                // 2.5 tiles across, 0.75 up
    Image image = RenderCapture::Capture();
    for (float x : {-85.0f, -65.0f, -45.0f}) {
        SCOPED_TRACE(x);
        ExpectNear(At(image, {x, 5}), kSheetGreen);
        ExpectNear(At(image, {x, 27}), kSheetRed);  // the cut keeps the lower three quarters
    }
    ExpectNear(At(image, {-35, 5}), Color32(kBackground));
}

TEST_F(DrawingTest, ParticlesAreSquaresOfTheirMaterialsTextureTintedByTheirColour) {
    auto* ps = Make<ParticleSystem>("Sparks", {40, 40, 0});
    // With no shape and no speed the particles stay at the emitter. They are opaque and lie on top
    // of each other, so their number does not affect the colours.
    ps->shape.enabled = false;
    ps->main.startSpeed = MinMaxCurve(0.0f);
    ps->main.startSize = MinMaxCurve(30.0f);
    ps->main.startColor = MinMaxGradient(Color{1, 0.5f, 1, 1});
    ps->main.loop = false;
    ps->Simulate(0.5f);
    // An empty system would draw nothing, and the colour checks below would fail without saying
    // why.
    ASSERT_GT(ps->particleCount(), 0);
    auto texture = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    const Color32 px[] = {kSheetGreen, kSheetWhite};
    texture->SetPixels32(px);
    texture->Apply();
    auto material = Material::Create();
    material->SetMainTexture(texture);
    material->SetColor({0.5f, 1, 1, 1});
    ps->renderer.sharedMaterial = material;

    Image image = RenderCapture::Capture();
    // Three colours multiply: the texel, the start colour (1, 0.5, 1) and the material's (0.5, 1,
    // 1). The last two give (0.5, 0.5, 1), which turns the green texel into (0, 0.5, 0) and the
    // white one into itself.
    ExpectNear(At(image, {40 - 8, 40}), Color32(Color{0, 0.5f, 0, 1}));           // green texel, tinted
    ExpectNear(At(image, {40 + 8, 40}), Color32(Color{0.5f, 0.5f, 1, 1}));        // white texel, tinted
    // The square reaches 15 units each way. This corner point is about 18.4 from the centre, so a
    // disc of radius 15 would miss it.
    ExpectNear(At(image, {40 + 13, 40 + 13}), Color32(Color{0.5f, 0.5f, 1, 1}));  // a square, not a disc
    ExpectNear(At(image, {40 + 17, 40}), Color32(kBackground));
}

TEST_F(DrawingTest, MaskHidesWhatStandsBehindItOnly) {
    auto* behind = Quad("Behind", {0, 0, 5}, Color::green(), {100, 100});
    auto* front = Quad("Front", {0, -60, -5}, Color::red(), {40, 20});
    auto* mask = Make<UIMaskBase>("Mask", {25, 0, 0});
    mask->size = {50, 200};
    // The mask takes up its size here. Centred on x 25 and 50 wide, it covers x 0 to 50 over the
    // picture's full height, at z 0 between the two quads.
    mask->Rebuild();
    // Moved to where the mask covers it completely, so that its nearer z is what keeps it visible.
    front->transform()->SetPosition({25, -40, -5});
    (void)behind;

    Image image = RenderCapture::Capture();
    ExpectNear(At(image, {-25, 0}), Color32(Color::green()));  // left of the mask
    // Where the mask hides the green quad, the camera's background shows; the mask has no colour
    // of its own.
    ExpectNear(At(image, {10, 0}), Color32(kBackground));      // behind it
    ExpectNear(At(image, {45, 30}), Color32(kBackground));
    ExpectNear(At(image, {25, -40}), Color32(Color::red()));  // in front of it

    // Size changes count from the next rebuild; a disabled mask hides nothing.
    mask->size = {10, 200};
    ExpectNear(At(RenderCapture::Capture(), {10, 0}), Color32(kBackground));
    // Now the mask covers x 20 to 30: x 10 comes free, while x 25 stays hidden until the mask is
    // disabled.
    mask->Rebuild();
    ExpectNear(At(RenderCapture::Capture(), {10, 0}), Color32(Color::green()));
    ExpectNear(At(RenderCapture::Capture(), {25, 0}), Color32(kBackground));
    mask->SetEnabled(false);
    ExpectNear(At(RenderCapture::Capture(), {25, 0}), Color32(Color::green()));
}

TEST_F(DrawingTest, SortingGroupsSortTheirSubtreeAsOne) {
    struct Case {
        const char* what;
        int groupA;  // the groups' orders
        int groupB;
        int childA;  // their quads' own orders
        int childB;
        bool aOnTop;
    };
    // In the first two cases the quads' own orders say the opposite of the groups', so comparing
    // quads directly would give the wrong colour. In the third the group orders tie and depth
    // decides, although A's quad has the higher own order.
    const Case cases[] = {
        {"group order beats the children's", 1, 0, -100, 100, true},
        {"the other way round", 0, 1, 100, -100, false},
        {"equal group orders: the nearer group on top", 0, 0, 100, -100, false},
    };
    auto* rootA = GameObject::Create("A")->AddComponent<SortingGroup>();
    auto* rootB = GameObject::Create("B")->AddComponent<SortingGroup>();
    rootA->transform()->SetPosition({0, 0, 0});
    rootB->transform()->SetPosition({0, 0, -1});  // B is nearer
    // Red covers x -30 to 30 and blue 0 to 60. They overlap from 0 to 30, and each case probes the
    // middle, x 15.
    auto* a = Quad("QuadA", {0, 0, 0}, Color::red(), {60, 60}, rootA->transform());
    auto* b = Quad("QuadB", {30, 0, 0}, Color::blue(), {60, 60}, rootB->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same four objects serve each case, so all four orders are set anew and nothing
        // carries over.
        rootA->SetSortingOrder(c.groupA);
        rootB->SetSortingOrder(c.groupB);
        a->SetSortingOrder(c.childA);
        b->SetSortingOrder(c.childB);
        ExpectNear(At(RenderCapture::Capture(), {15, 0}), c.aOnTop ? Color32(Color::red()) : Color32(Color::blue()));
    }

    // Inside a group its members keep their own order, and other renderers
    // cannot come between them.
    rootA->SetSortingOrder(0);
    rootB->SetSortingOrder(1);
    // It covers x 5 to 25, inside the red quad, at the same depth. Its place below red comes from
    // its order alone.
    auto* a2 = Quad("QuadA2", {15, 0, 0}, Color::green(), {20, 20}, rootA->transform());
    a2->SetSortingOrder(-200);  // below its sibling red quad
    auto* loose = Quad("Loose", {15, 0, 0}, Color::yellow(), {10, 10});
    loose->SetSortingOrder(0);  // the same place as group A's
    Image image = RenderCapture::Capture();
    ExpectNear(At(image, {-20, 0}), Color32(Color::red()));
    std::vector<Renderer*> order;
    // The list runs in drawing order, so an earlier position means further underneath. It shows
    // what the picture cannot: where covered renderers stand.
    Renderer::CollectForCamera(*camera, order);
    auto pos = [&](Renderer* r) { return std::find(order.begin(), order.end(), r) - order.begin(); };
    EXPECT_LT(pos(a2), pos(a));
    // Loose ties with group A in both order and depth. It may come before or after the group, but
    // a distance of 1 leaves no room for it inside.
    EXPECT_EQ(pos(a) - pos(a2), 1) << "nothing between the members of a group";
    EXPECT_LT(pos(a), pos(b));

    // Switched off, the group no longer holds its members together.
    rootA->SetEnabled(false);
    // As a loose renderer a2 now competes with its own order, and 200 puts it above group B's 1.
    // While its group was on, the group's 0 kept it below.
    a2->SetSortingOrder(200);
    // The call replaces the list's contents, and pos refers to the same vector, so it reads the
    // new order.
    Renderer::CollectForCamera(*camera, order);
    EXPECT_GT(pos(a2), pos(b));
    // Group B remains; a disabled group is not counted.
    EXPECT_EQ(SortingGroup::activeCount(), 1);
}

TEST_F(DrawingTest, TemplatesDescribeMeshesMaterialsGroupsAndMasks) {
    auto texture = Texture2D::Create(1, 1);
    std::filesystem::create_directories(dataDir() + "/textures");
    const Color32 one[] = {{10, 20, 30, 255}};
    texture->SetPixels32(one);
    // The material below names this picture as "dot", without folder or extension. One pixel of
    // known colour is enough to prove later that this file was the one loaded.
    ASSERT_TRUE(ImageCodec::SaveBytes(texture->EncodeToPNG(), dataDir() + "/textures/dot.png"));
    Write("templates/Board.json", R"({
  "components": [
    {"type": "SortingGroup", "fields": {"sortingOrder": 3}},
    {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0, 0, 0], [10, 0, 0], [0, 10, 0]], "triangles": [0, 2, 1]}}},
    {"type": "MeshRenderer", "fields": {"sortingOrder": 2,
      "material": {"name": "Board", "color": [1, 0, 0, 1], "mainTexture": "dot", "renderQueue": 2500}}}
  ],
  "children": [{"name": "Mask", "components": [{"type": "UIMaskBase", "fields": {"size": [30, 40], "anchor": "LowerLeft", "depth": -2}}]}]
})");
    GameObject* go = Instantiate("Board");
    // On failure the first logged error is printed, since a null result alone does not tell why
    // the template was refused.
    ASSERT_NE(go, nullptr) << (log->messages(LogType::Error).empty() ? "" : log->messages(LogType::Error)[0]);
    EXPECT_EQ(go->GetComponent<SortingGroup>()->sortingOrder(), 3);
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_NE(r->CurrentMesh(), nullptr);
    EXPECT_EQ(r->CurrentMesh()->vertexCount(), 3);
    EXPECT_EQ(r->CurrentMesh()->triangles().size(), 3u);
    EXPECT_EQ(r->sharedMaterial()->name(), "Board");
    EXPECT_EQ(r->sharedMaterial()->color(), Color::red());
    // The renderer takes its queue from its material, where the template sets it.
    EXPECT_EQ(r->RenderQueue(), 2500);
    ASSERT_NE(r->sharedMaterial()->mainTexture(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->mainTexture()->GetPixel32(0, 0), one[0]);
    auto* mask = go->transform()->Find("Mask")->gameObject()->GetComponent<UIMaskBase>();
    // With the LowerLeft anchor the rect starts at the origin and runs to (30, 40). The template's
    // depth of -2 becomes the z of the world corners, as neither object is moved.
    EXPECT_EQ(mask->LocalRect(), Rect(0, 0, 30, 40));
    EXPECT_EQ(mask->WorldCorners()[0].z, -2.0f);
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

// Records where in the frame it ran.
class FrameRecorder : public Component {
public:
    std::vector<std::string>* trace = nullptr;
    void LateUpdate() override { trace->push_back("late"); }
};

// Stands in for a real back end and draws nothing, so the trace shows when in the frame rendering
// is asked for. The trace belongs to the test and must be set before the first frame, because it
// is used without a null check.
class RecordingBackend : public RenderBackend {
public:
    std::vector<std::string>* trace = nullptr;
    const char* name() const override { return "recording"; }
    void RenderFrame() override { trace->push_back("render"); }
};

TEST_F(DrawingTest, PreRenderRunsOnceAFrameAfterLateUpdatesBeforeRendering) {
    std::vector<std::string> trace;
    GameObject::Create("Late")->AddComponent<FrameRecorder>()->trace = &trace;
    auto backend = std::make_shared<RecordingBackend>();
    backend->trace = &trace;
    RenderBackend::SetCurrent(backend);
    engine->AddFrameHook(FramePhase::PreRender, [&] { trace.push_back("commit"); });
    // Two frames show that the hook stays registered and runs once in each. The hook and both
    // recorders write to one list, so their relative order is kept.
    engine->RunFrames(2);
    EXPECT_EQ(trace, std::vector<std::string>({"late", "commit", "render", "late", "commit", "render"}));
}

}  // namespace
