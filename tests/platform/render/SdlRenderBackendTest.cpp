/*
 * Draws small scenes off-screen through the SDL back end and checks single pixels against colours
 * worked out by hand. The fixture sets a 400 x 300 screen and a one-unit-per-pixel camera, and the
 * tests then place objects in world coordinates. A frame is made in one of three ways:
 * RenderCapture takes a picture, a local SdlRenderBackend is told to RenderFrame and is read back,
 * or the back end is made current and the engine's own frame loop drives it. Probes given to At
 * are world positions with y up, while GetPixel takes picture coordinates with y down.
 */
#include <filesystem>

#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/gui/GUI.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/SortingGroup.h"
#include "platform/sprites/SortingLayer.h"
#include "platform/sprites/Sprite.h"
#include "platform/text/FontData.h"
#include "platform/text/TextMesh.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::At;
using testsupport::ExpectNear;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};

// A 400 x 300 screen and a camera on which one world unit is one pixel, the
// world's origin at the picture's centre.
class SdlRenderBackendTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/render/data");
        Screen::SetResolution(kWidth, kHeight);
        camera = MakeCamera("Camera", 0.0f);
    }

    // Cameras with a higher depth draw later: the fixture's own has 0, and the overlay in the
    // viewport test has 1. They stand at z = -10, so an object with a smaller z is nearer, which
    // the distance cases rely on.
    Camera* MakeCamera(const char* name, float depth) {
        auto* cam = testsupport::MakePixelCamera({0, 0, -10}, kBackground, name);
        cam->depth = depth;
        return cam;
    }

    template <class T>
    T* Make(const char* name, Vector3 position) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<T>();
    }

    // The size is in world units, hence pixels, and is centred on the position: the default quad
    // reaches 30 pixels to each side. Probes are chosen from these extents, so a new default size
    // would move the edges they count on.
    ColorQuad* Quad(const char* name, Vector3 position, Color color, Vector2 size = {60, 60}) {
        auto* q = Make<ColorQuad>(name, position);
        q->size = size;
        q->SetTintColor(color);
        return q;
    }

    Camera* camera = nullptr;
};

TEST_F(SdlRenderBackendTest, SceneWithSpriteTextAndSlicedSpriteIsCapturedAsPng) {
    auto* sprite = Make<Sprite>("Block", {-120, 60, 0});
    ASSERT_TRUE(sprite->SetSprite("scene", "block"));
    // The tint is multiplied into the sprite's colour, so the check below expects
    // NameColor("block") * tint, while the untinted panel must show its name colour unchanged.
    const Color tint{1.0f, 0.8f, 0.6f, 1.0f};
    sprite->SetColor(tint);
    auto* sliced = Make<SlicedSprite>("Panel", {80, 60, 0});
    ASSERT_TRUE(sliced->SetSprite("scene", "panel"));
    sliced->SetDimensions({160, 70});
    auto* text = Make<TextMesh>("Title", {-150, -40, 0});
    ASSERT_TRUE(text->SetFont("DejaVuSans", 32));
    text->SetText("Hello");
    text->SetColor({1.0f, 1.0f, 0.2f, 1.0f});

    const std::string path = dataDir() + "/scene.png";
    std::string error;
    Image drawn = RenderCapture::CaptureToPng(path, &error);
    ASSERT_FALSE(drawn.empty()) << error;
    // The file is read back and compared byte for byte with the captured image, so saving must
    // lose nothing, neither size nor colour.
    auto png = RenderCapture::ReadPng(path, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, kWidth);
    EXPECT_EQ(png->height, kHeight);
    EXPECT_EQ(png->pixels, drawn.pixels);

    ExpectNear(At(drawn, {-120, 60}), Color32(SdlRenderBackend::NameColor("block") * tint));
    ExpectNear(At(drawn, {80, 60}), Color32(SdlRenderBackend::NameColor("panel")));
    ExpectNear(At(drawn, {0, 0}), Color32(kBackground));

    // The text's pixels: what changes when it is drawn, all inside its box.
    text->SetEnabled(false);
    // The same scene without the text serves as the reference: a pixel that differs between the
    // two pictures was put there by the text.
    Image without = RenderCapture::Capture();
    Bounds box = text->bounds();
    // World y points up and picture rows count down, so the box's max y gives the top row and its
    // min y the bottom one. An edge at world x = -150 falls on column 200 - 150 = 50, and the
    // extra pixel widens that to 49, which absorbs the cut to whole numbers.
    const int left = static_cast<int>(kWidth / 2 + box.min().x) - 1,
              right = static_cast<int>(kWidth / 2 + box.max().x) + 1;
    const int top = static_cast<int>(kHeight / 2 - box.max().y) - 1,
              bottom = static_cast<int>(kHeight / 2 - box.min().y) + 1;
    int changed = 0, outside = 0, fullyCovered = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = drawn.GetPixel(x, y);
            if (a == without.GetPixel(x, y)) continue;
            ++changed;
            if (x < left || x > right || y < top || y > bottom) ++outside;
            // Glyph edges blend with what lies beneath, so an exact match with the text's colour
            // counts only fully covered pixels. Requiring some of them catches text that is drawn
            // too faint or in the wrong colour.
            if (a == Color32(text->color())) ++fullyCovered;
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_GT(fullyCovered, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlRenderBackendTest, OverlapsFollowSortingLayerOrderAndDistance) {
    // The names run from back to front, and a layer's place in this list outweighs the sorting
    // order.
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aOnTop;
    };
    // The rows settle the precedence: layer first, then order, then distance. In the last one A
    // has the higher order (10 against 0) and is nearer (z = -5 against 5), yet its layer puts it
    // below.
    const Case cases[] = {
        {"higher order on top", "Default", 1, 0, "Default", 0, 0, true},
        {"lower order below", "Default", -1, 0, "Default", 0, 0, false},
        {"same order: nearer on top", "Default", 0, -5, "Default", 0, 5, true},
        {"same order: farther below", "Default", 0, 5, "Default", 0, -5, false},
        {"front layer beats order", "Front", -10, 0, "Default", 10, 0, true},
        {"back layer loses to order 0", "Back", 10, -5, "Default", 0, 5, false},
    };
    // A spans x = -30 to 30 and B spans 0 to 60, so they share 0 to 30. The probe at 15 shows who
    // is on top, while -20 and 50 lie in one quad only and prove that both were drawn.
    auto* a = Quad("A", {}, Color::red());
    auto* b = Quad("B", {30, 0, 0}, Color::blue());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round sets layer, order and position on both quads, so nothing is left over from
        // the case before.
        a->SetSortingLayerName(c.layerA);
        a->SetSortingOrder(c.orderA);
        a->transform()->SetPosition({0, 0, c.zA});
        b->SetSortingLayerName(c.layerB);
        b->SetSortingOrder(c.orderB);
        b->transform()->SetPosition({30, 0, c.zB});
        Image image = RenderCapture::Capture();
        ExpectNear(At(image, {15, 0}), c.aOnTop ? Color32(Color::red()) : Color32(Color::blue()));
        ExpectNear(At(image, {-20, 0}), Color32(Color::red()));
        ExpectNear(At(image, {50, 0}), Color32(Color::blue()));
    }
}

// One back end over several frames, as the window keeps it: a change of
// order between frames is drawn (also a sorting group switched on and off),
// and the background lies under whatever is drawn first, upright or turned
// (the one SDL draws).
TEST_F(SdlRenderBackendTest, ABackEndKeptOverFramesFollowsChangesOfOrder) {
    auto* a = Quad("A", {}, Color::red());
    auto* b = Quad("B", {30, 0, 0}, Color::blue());
    auto* turned = Quad("Turned", {-120, 0, 0}, Color::green(), {40, 40});
    turned->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
    SdlRenderBackend backend(kWidth, kHeight);
    // The sequence covers a change, a frame pair with the order left alone, and a change back, so
    // a sort result kept too long or dropped wrongly would show at the overlap.
    for (int order : {1, -1, -1, 1}) {
        SCOPED_TRACE(order);
        a->SetSortingOrder(order);
        // With B at 0 and A at 1 or -1, order -5 draws the turned quad before both and 5 draws it
        // after both. Its half diagonal is about 28 pixels, so the probe 40 above its centre must
        // stay background whatever the angle.
        for (int turnedOrder : {-5, 5}) {
            turned->SetSortingOrder(turnedOrder);
            backend.RenderFrame();
            Image image = backend.ReadPixels();
            ExpectNear(At(image, {15, 0}), order > 0 ? Color32(Color::red()) : Color32(Color::blue()));
            ExpectNear(At(image, {-120, 0}), Color32(Color::green()));
            ExpectNear(At(image, {150, 100}), Color32(kBackground));
            ExpectNear(At(image, {-120, 40}), Color32(kBackground));
        }
    }

    // B's own group sorts it by the group's order, below A's; switched off, B is on top again.
    a->SetSortingOrder(-1);
    // With the group on, B sorts at -5, below A's -1, and red wins. With it off, B's own order 0
    // counts again and blue wins. The third round checks that switching back on works too.
    auto* group = b->gameObject()->AddComponent<SortingGroup>();
    group->SetSortingOrder(-5);
    for (bool grouped : {true, false, true}) {
        SCOPED_TRACE(grouped);
        group->SetEnabled(grouped);
        backend.RenderFrame();
        ExpectNear(At(backend.ReadPixels(), {15, 0}), grouped ? Color32(Color::red()) : Color32(Color::blue()));
    }
}

TEST_F(SdlRenderBackendTest, LaterCameraDrawsOverItsViewportWithWhatItsMaskSees) {
    auto* overlay = MakeCamera("Overlay", 1.0f);
    // The rect is in fractions of the screen: the right half, columns 200 to 399, at full height.
    overlay->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // Half the view's height in world units: 150 units over 150 pixels keeps one unit to a pixel
    // in the narrower viewport, so the quad stays 40 pixels wide.
    overlay->orthographicSize = kHeight / 2.0f;
    overlay->cullingMask = 1 << 5;
    // The masks are complements on bit 5, so an object is seen by exactly one of the two cameras,
    // and SetLayer(5) below hands the Gui quad to the overlay.
    camera->cullingMask = ~(1 << 5);
    auto* world = Quad("World", {-100, 0, 0}, Color::green(), {40, 40});
    auto* gui = Quad("Gui", {0, 0, 0}, Color::magenta(), {40, 40});
    gui->gameObject()->SetLayer(5);
    (void)world;

    Image image = RenderCapture::Capture();
    ExpectNear(At(image, {-100, 0}), Color32(Color::green()));
    // The overlay sees 200 x 300 pixels: its view centre is the right half's centre.
    ExpectNear(image.GetPixel(300, 150), Color32(Color::magenta()));
    // The main camera does not draw the overlay's layer, and the overlay does not clear.
    ExpectNear(At(image, {0, 0}), Color32(kBackground));
    // This pixel lies inside the overlay's viewport but 130 rows above its quad, so it shows what
    // the main camera left there.
    ExpectNear(image.GetPixel(300, 20), Color32(kBackground));
}

TEST_F(SdlRenderBackendTest, ParticlesAreDiscsWhileAlive) {
    auto* ps = Make<ParticleSystem>("Sparks", {50, -50, 0});
    // Without a shape and with zero speed the particles stay on the emitter's position, so the
    // disc's centre is known. Half a second into a one-second lifetime they are still alive.
    ps->shape.enabled = false;
    ps->main.startSpeed = MinMaxCurve(0.0f);
    ps->main.startSize = MinMaxCurve(30.0f);
    ps->main.startColor = MinMaxGradient(Color::magenta());
    ps->main.startLifetime = MinMaxCurve(1.0f);
    ps->main.loop = false;
    ps->Simulate(0.5f);
    ASSERT_GT(ps->particleCount(), 0);

    Image image = RenderCapture::Capture();
    ExpectNear(At(image, {50, -50}), Color32(Color::magenta()));
    ExpectNear(At(image, {50, -38}), Color32(Color::magenta()));  // inside the 15 px radius
    ExpectNear(At(image, {50, -30}), Color32(kBackground));

    ps->renderer.enabled = false;
    ExpectNear(At(RenderCapture::Capture(), {50, -50}), Color32(kBackground));
    // The renderer is switched on again before Clear, so that the empty picture can only come from
    // the missing particles and not from the switch.
    ps->renderer.enabled = true;
    ps->Clear();
    ExpectNear(At(RenderCapture::Capture(), {50, -50}), Color32(kBackground));
}

TEST_F(SdlRenderBackendTest, SkeletonsAreTheirBoneBoxWithTheAnimationName) {
    // No spriteCollection is set here, and the expected picture is the outline of the bones with
    // the animation's name above it. The names must be set before Initialize, which is checked to
    // have started "swing".
    auto* bear = Make<SkeletonAnimation>("Bear", {-100, -50, 0});
    bear->skeletonName = "bear";
    bear->initialAnimation = "swing";
    bear->loop = true;
    ASSERT_TRUE(bear->Initialize(true));
    ASSERT_EQ(bear->AnimationName(), "swing");
    engine->RunFrames(1);  // poses the bones: the box runs from (-100, -50) to (-20, 0)

    const Color32 line(SdlRenderBackend::NameColor("bear"));
    // The box's top edge at world y = 0 is row 150. Rows 130 to 148 are scanned, which leaves out
    // the outline itself, over the box's own width, columns 100 to 179.
    auto labelPixels = [](const Image& image) {
        int n = 0;  // the caption sits on the rows just above the box
        for (int y = kHeight / 2 - 20; y < kHeight / 2 - 1; ++y) {
            for (int x = 100; x < 180; ++x) n += image.GetPixel(x, y) == Color32(kBackground) ? 0 : 1;
        }
        return n;
    };
    Image image = RenderCapture::Capture();
    ExpectNear(At(image, {-100, -25}), line);
    ExpectNear(At(image, {-60, -25}), Color32(kBackground));
    EXPECT_GT(labelPixels(image), 20);

    bear->SetRendererEnabled(false);
    image = RenderCapture::Capture();
    ExpectNear(At(image, {-100, -25}), Color32(kBackground));
    EXPECT_EQ(labelPixels(image), 0);
}

TEST_F(SdlRenderBackendTest, ColliderBoxesOnlyWithTheDebugSwitch) {
    auto* box = Make<BoxCollider2D>("Wall", {0, 0, 0});
    // The edges lie at x = -50 and 50 and y = -40 and 40. The centre must stay background even
    // with the switch on, because just the outline is drawn.
    box->SetSize({100, 80});
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        SdlRenderBackend backend;
        backend.SetDrawColliders(on);
        backend.RenderFrame();
        Image image = backend.ReadPixels();
        // The box's left edge runs along x = -50.
        ExpectNear(At(image, {-50, 0}), on ? Color32(Color{0.2f, 1.0f, 0.3f, 1}) : Color32(kBackground));
        ExpectNear(At(image, {0, 0}), Color32(kBackground));
    }
}

// Pixels of the picture under a glyph's box that differ from the background.
int InkUnder(const Image& image, const TextMesh& text, const GlyphQuad& g) {
    // Glyph corners are relative to the text's position, and p0.y is the upper one, so rows run
    // from p0 to p1. Only the position is added, so the count is right only for text that is
    // neither turned nor scaled.
    const Vector3 at = text.transform()->position();
    int inked = 0;
    for (int y = static_cast<int>(kHeight / 2 - (at.y + g.p0.y)); y < static_cast<int>(kHeight / 2 - (at.y + g.p1.y));
         ++y) {
        for (int x = static_cast<int>(kWidth / 2 + at.x + g.p0.x); x < static_cast<int>(kWidth / 2 + at.x + g.p1.x);
             ++x) {
            if (image.GetPixel(x, y) != Color32(kBackground)) ++inked;
        }
    }
    return inked;
}

TEST_F(SdlRenderBackendTest, TextDrawnAfterItsFontSheetGrewUsesTheGrownSheet) {
    auto* text = Make<TextMesh>("Distance", {-150, 0, 0});
    ASSERT_TRUE(text->SetFont("DejaVuSans", 40));
    text->SetText("1234");
    SdlRenderBackend backend;
    backend.RenderFrame();  // the Latin sheet is uploaded
    // The version is taken after the first frame, when the back end already holds the small sheet.
    // The assertion further down that it rose makes sure the sheet really changed; otherwise the
    // comparison would prove nothing.
    const int before = text->font()->textureVersion;

    text->SetText("1234 英尺");
    backend.RenderFrame();
    ASSERT_GT(text->font()->textureVersion, before);
    const Image drawn = backend.ReadPixels();
    const auto& glyphs = text->glyphs();
    // Four digits, a space and two Chinese characters: the space has a quad too, so the new glyphs
    // are at 5 and 6.
    ASSERT_EQ(glyphs.size(), 7u);
    for (std::size_t i : {5u, 6u}) {
        SCOPED_TRACE(i);
        EXPECT_GT(InkUnder(drawn, *text, glyphs[i]), 60);
    }
    // Exactly what a back end that never saw the smaller sheet draws.
    EXPECT_EQ(drawn.pixels, RenderCapture::Capture().pixels);
}

// Writes a label in the immediate-mode GUI pass.
class ChineseLabel : public Component {
public:
    // GUI rectangles are in picture coordinates from the top left: this one covers columns 20 to
    // 219 and rows 20 to 59, the area scanned for ink in the test below.
    void OnGUI() override { GUI::Label({20, 20, 200, 40}, "企鹅"); }
};

TEST_F(SdlRenderBackendTest, TheBackEndsOwnTextAsksItsFontForTheGlyphsItNeeds) {
    Make<ChineseLabel>("Caption", {0, 0, 0});
    auto backend = std::make_shared<SdlRenderBackend>();
    RenderBackend::SetCurrent(backend);
    engine->RunFrames(1);
    // Asked after the frame, so the characters are expected to be there because drawing the label
    // requested them.
    auto font = FontData::Get(FontData::kDefaultFont, 16);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->HasChar(U'企'));
    EXPECT_TRUE(font->HasChar(U'鹅'));
    const Image image = backend->ReadPixels();
    int inked = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 220; ++x) inked += image.GetPixel(x, y) == Color32(kBackground) ? 0 : 1;
    }
    EXPECT_GT(inked, 60);
    engine->RunFrames(1);  // a second frame with the sheet as it is now draws the same
    EXPECT_EQ(backend->ReadPixels().pixels, image.pixels);
}

// Draws a button in the immediate-mode GUI pass.
class ButtonOverlay : public Component {
public:
    void OnGUI() override { GUI::Button({100, 100, 80, 40}, "Go"); }
};

TEST_F(SdlRenderBackendTest, CurrentBackEndDrawsEachFrameWithTheGuiOnTop) {
    auto backend = std::make_shared<SdlRenderBackend>();
    RenderBackend::SetCurrent(backend);
    auto* quad = Quad("Under", {-40, 20, 0}, Color::green(), {200, 200});
    quad->gameObject()->AddComponent<ButtonOverlay>();

    engine->RunFrames(1);
    Image image = backend->ReadPixels();
    ExpectNear(image.GetPixel(60, 150), Color32(Color::green()));  // beside the button
    // Inside it: the button's grey over the green at 220 of 255.
    const float a = 220.0f / 255.0f;
    ExpectNear(image.GetPixel(105, 135),
               Color32(Color{50 / 255.0f * a, (50 / 255.0f) * a + (1 - a), 50 / 255.0f * a, 1}), 2);

    quad->transform()->SetPosition({-140, 20, 0});
    Screen::SetResolution(200, 100);  // the picture follows the screen
    engine->RunFrames(1);
    EXPECT_EQ(backend->width(), 200);
    EXPECT_EQ(backend->height(), 100);
}

TEST_F(SdlRenderBackendTest, NullBackEndIsCurrentUntilAnotherIsSet) {
    // This holds only if the back ends that earlier tests made current are gone by the time this
    // one starts.
    EXPECT_STREQ(RenderBackend::current().name(), "null");
    auto sdl = std::make_shared<SdlRenderBackend>(64, 32);
    RenderBackend::SetCurrent(sdl);
    EXPECT_STREQ(RenderBackend::current().name(), "sdl");
    EXPECT_EQ(sdl->width(), 64);  // a fixed size ignores the screen's
    RenderBackend::SetCurrent(nullptr);
    // Setting null brings the null back end back. The cast to a reference throws if something else
    // is current, which fails the test. No frame has been run in this test before, so the count is
    // exactly 3.
    auto& null = dynamic_cast<NullRenderBackend&>(RenderBackend::current());
    engine->RunFrames(3);
    EXPECT_EQ(null.framesRendered(), 3);
}

}  // namespace
