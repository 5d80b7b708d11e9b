/*
 * Draws one small scene twice, once by an SDL renderer into a real window and once by the software
 * capture, and compares the two pictures pixel by pixel. A test picks a render driver by hint,
 * opens the window, fills the scene, then calls the two draw helpers, which issue the same
 * immediate draw so that both pictures hold the same items. The driver hint has to be set before
 * the window is opened. Pictures from an accelerated renderer may differ by a small share of
 * pixels, while those from the software renderer must match byte for byte.
 */
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/Window.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/UIMaskBase.h"
#include "platform/text/TextMesh.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::At;
using testsupport::ExpectNear;
using testsupport::RenderCapture;

// The desktop's message bus library, which SDL's video starts, keeps one
// buffer that no pointer of its own leads to; it is not this program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Test positions are offsets from the middle of this picture, so they stay within 160 to either
// side and 100 up or down.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
const Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};
const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class WindowTest : public testsupport::EngineTest {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, then with no window
    // and no back end to drop.
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        if (!Window::DisplayAvailable(&why)) GTEST_SKIP() << "window back end not tested: " << why;
        Application::SetDataPath(dataDir());
    }

    // The back end holds a plain pointer to the window, so it is let go first, both as the current
    // one and by the fixture. The hint is process-wide and would otherwise pick the driver for the
    // next test.
    void TearDown() override {
        RenderBackend::SetCurrent(nullptr);
        backend.reset();
        window.reset();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        EngineTest::TearDown();
    }

    // The renderer is chosen in here, so a test that wants a certain driver sets the hint before
    // this call. Opening the window must also give Screen the window's size, which the scene's
    // camera and both pictures depend on.
    void OpenWindow() {
        window = Window::Open("render test", kWidth, kHeight);
        ASSERT_TRUE(window);
        ASSERT_EQ(Screen::width(), kWidth);
        ASSERT_EQ(Screen::height(), kHeight);
        backend = std::make_shared<SdlRenderBackend>();
        backend->SetWindow(window.get());
        std::printf("window test: the window is drawn by SDL's %s renderer (%s)\n", backend->rendererName().c_str(),
                    backend->accelerated() ? "accelerated" : "software");
    }

    template <class T>
    T* Make(const char* name, Vector3 position) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<T>();
    }

    // A 16 x 16 sheet of four solid 8 x 8 squares: red and green below,
    // blue and white above.
    void WriteSheet() {
        // Image row 0 is the top row, while the uv rectangles below count from the bottom. So uv
        // 0, 0 with size 0.5 covers x 0 to 7 and y 8 to 15, the red square, and 0.5, 0.5 covers x
        // 8 to 15 and y 0 to 7, the white one.
        Image sheet(16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                sheet.SetPixel(x, y, y < 8 ? (x < 8 ? kBlue : kWhite) : (x < 8 ? kRed : kGreen));
        }
        std::filesystem::create_directories(dataDir() + "/sprites");
        ASSERT_TRUE(ImageCodec::SavePng(sheet, dataDir() + "/sprites/sheet.png"));
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // any sprite asks for the collection.
        std::ofstream(dataDir() + "/sprites/art.json") << R"({
  "texture": {"name": "sheet.png", "size": [16, 16]},
  "sprites": [
    {"name": "red", "size": [48, 48], "uv": [0, 0, 0.5, 0.5]},
    {"name": "white", "size": [48, 48], "uv": [0.5, 0.5, 0.5, 0.5]}
  ]
})";
    }

    // Corners lie at plus and minus half, so 30 gives a 60 x 60 quad. Both triangles run clockwise
    // as seen from the camera on the negative z side. The index check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    static std::shared_ptr<Mesh> QuadMesh(float half) {
        auto mesh = Mesh::Create();
        const Vector3 v[] = {{-half, -half, 0}, {half, -half, 0}, {-half, half, 0}, {half, half, 0}};
        const Vector2 uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const int tris[] = {0, 2, 1, 2, 3, 1};
        mesh->SetVertices(v);
        mesh->SetUV(uv);
        EXPECT_TRUE(mesh->SetTriangles(tris));
        mesh->RecalculateBounds();
        return mesh;
    }

    // A small scene of every kind of item: sheet sprites, a quad half behind
    // a mask, text, a textured mesh.
    void BuildScene() {
        testsupport::MakePixelCamera({0, 0, -10}, kBackground);
        WriteSheet();
        ASSERT_TRUE(Make<Sprite>("Red", {-120, 50, 0})->SetSprite("art", "red"));
        ASSERT_TRUE(Make<Sprite>("White", {-60, 50, 0})->SetSprite("art", "white"));
        // Centred on its position, the quad spans x -20 to 60. The mask at x 50 spans 30 to 70 and
        // is nearer the camera, at z 0 against 5. So x 10 shows green, while x 50 is covered and
        // must show the background.
        auto* behind = Make<ColorQuad>("Behind", {20, 50, 5});
        behind->size = {80, 60};
        behind->SetTintColor(Color::green());
        auto* mask = Make<UIMaskBase>("Mask", {50, 50, 0});
        mask->size = {40, 80};
        // Rebuild follows the new size, so that the mask is built from it.
        mask->Rebuild();
        text = Make<TextMesh>("Title", {-150, -60, 0});
        ASSERT_TRUE(text->SetFont("DejaVuSans", 32));
        text->SetText("Hello");
        text->SetColor({1.0f, 1.0f, 0.2f, 1.0f});
        meshTexture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
        // Point sampling keeps the four texels as solid quarters; blending would mix their colours
        // and spoil the checks at single points.
        meshTexture->SetFilterMode(FilterMode::Point);
        // The rows run from the bottom up: red and green below, blue and white above. On the 60 x
        // 60 quad at 100, -50, the point 85, -65 is therefore the middle of the red quarter and
        // 115, -35 that of the white one.
        const Color32 px[] = {kRed, kGreen, kBlue, kWhite};
        ASSERT_TRUE(meshTexture->SetPixels32(px));
        meshTexture->Apply();
        auto material = Material::Create();
        material->SetMainTexture(meshTexture);
        auto* mesh = Make<MeshRenderer>("Mesh", {100, -50, 0});
        mesh->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(QuadMesh(30));
        mesh->SetSharedMaterial(material);
        immediateMesh = QuadMesh(15);
        immediateMaterial = Material::Create();
        immediateMaterial->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
        engine->RunFrames(1);  // the text builds its glyphs
    }

    // What the window's renderer drew, with an immediate draw in the frame.
    Image DrawInWindow() {
        // The immediate mesh belongs to no game object, so it has to be issued before the frame
        // that is to show it.
        SdlRenderBackend::DrawMeshNow(*immediateMesh, *immediateMaterial, {20, -50, 0}, Quaternion::identity(),
                                      {1, 1, 1});
        backend->RenderFrame();
        return backend->ReadPixels();
    }

    // The software picture of the same frame.
    Image DrawInSoftware() {
        // Mesh, material and place must stay the same as in DrawInWindow, or the pictures would
        // differ by the whole orange square.
        SdlRenderBackend::DrawMeshNow(*immediateMesh, *immediateMaterial, {20, -50, 0}, Quaternion::identity(),
                                      {1, 1, 1});
        return RenderCapture::Capture();
    }

    // The two pictures agree but for a few edge pixels, where GPU and
    // software sample and cover pixels a little differently.
    static void ExpectSamePicture(const Image& gpu, const Image& cpu) {
        // Equal sizes come first, since the loop uses one picture's coordinates to read both.
        ASSERT_EQ(gpu.width, cpu.width);
        ASSERT_EQ(gpu.height, cpu.height);
        int far = 0;
        for (int y = 0; y < gpu.height; ++y) {
            for (int x = 0; x < gpu.width; ++x) {
                const Color32 a = gpu.GetPixel(x, y), b = cpu.GetPixel(x, y);
                // A pixel counts once however many channels are off: a difference of 40 passes and
                // 41 counts. Alpha is not compared.
                if (std::abs(a.r - b.r) > 40 || std::abs(a.g - b.g) > 40 || std::abs(a.b - b.b) > 40) ++far;
            }
        }
        // One percent of 320 x 200 is 640, so at most 639 pixels may differ.
        EXPECT_LT(far, gpu.width * gpu.height / 100) << far << " pixels differ";
    }

    // Declared before the back end, so that it also outlives it when the members are destroyed in
    // reverse order.
    std::unique_ptr<Window> window;
    std::shared_ptr<SdlRenderBackend> backend;
    // Belongs to its game object and is null until BuildScene has run.
    TextMesh* text = nullptr;
    // Kept so that a test can change the pixels after the scene has been drawn once.
    std::shared_ptr<Texture2D> meshTexture;
    std::shared_ptr<Mesh> immediateMesh;
    std::shared_ptr<Material> immediateMaterial;
};

TEST_F(WindowTest, AcceleratedFrameMatchesTheSoftwarePictureOfTheScene) {
    // Named, GL is used even where it rasterises on the CPU (as under a
    // virtual display).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // The hint above must already be in place here, as the back end takes its renderer during this
    // call.
    OpenWindow();
    if (!backend->accelerated()) GTEST_SKIP() << "no accelerated renderer on this display";
    EXPECT_TRUE(log->Contains(LogType::Log, "The window is drawn by SDL's " + backend->rendererName() + " renderer"));
    BuildScene();
    const Image gpu = DrawInWindow();
    ASSERT_EQ(gpu.width, kWidth);
    ASSERT_EQ(gpu.height, kHeight);
    ExpectNear(At(gpu, {-120, 50}), kRed, "sheet sprite", 2);
    ExpectNear(At(gpu, {-60, 50}), kWhite, "second sheet sprite", 2);
    ExpectNear(At(gpu, {10, 50}), Color32(Color::green()), "left of the mask", 2);
    ExpectNear(At(gpu, {50, 50}), Color32(kBackground), "behind the mask", 2);
    ExpectNear(At(gpu, {85, -65}), kRed, "mesh texture", 2);
    ExpectNear(At(gpu, {115, -35}), kWhite, "mesh texture", 2);
    ExpectNear(At(gpu, {20, -50}), Color32(Color{1.0f, 0.5f, 0.0f, 1.0f}), "immediate mesh", 2);
    ExpectSamePicture(gpu, DrawInSoftware());

    // Changed pixels and a grown glyph sheet are uploaded again before they are drawn.
    const Color32 black[] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    ASSERT_TRUE(meshTexture->SetPixels32(black));
    meshTexture->Apply();
    // Read before the text changes; the two new characters are not in "Hello" and must make the
    // glyph sheet grow.
    const int sheetVersion = text->font()->textureVersion;
    text->SetText("Hello 英尺");
    engine->RunFrames(1);
    const Image changed = DrawInWindow();
    // Without a newer sheet the comparison below would not show that a changed one is uploaded
    // again.
    ASSERT_GT(text->font()->textureVersion, sheetVersion);
    // The same point was white in the first picture, so an old upload would show up here.
    ExpectNear(At(changed, {115, -35}), Color32{0, 0, 0, 255}, "changed mesh texture", 2);
    ExpectSamePicture(changed, DrawInSoftware());

    // The window shows its frames and reports its close.
    RenderBackend::SetCurrent(backend);
    // Takes in the events left from opening the window, so that none of them is later mistaken for
    // a close.
    window->PollEvents();
    engine->RunFrames(2);
    EXPECT_FALSE(window->closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue and returns 1 on success; 0 would mean that an event
    // filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->PollEvents();
    EXPECT_TRUE(window->closeRequested());
    // A close of the window must also reach the engine as a request to quit.
    EXPECT_TRUE(engine->quitRequested());
}

// Unnamed, a GL that rasterises on the CPU gives way to the software picture.
TEST_F(WindowTest, AGlThatDrawsOnTheCpuGivesWayToTheSoftwarePicture) {
    OpenWindow();
    if (backend->accelerated()) GTEST_SKIP() << "this display's GL draws on a GPU";
    EXPECT_EQ(backend->rendererName(), "software");
    // A software renderer alone does not tell why it was chosen. Only this message shows that a GL
    // renderer was found and passed over, which is the case under test.
    if (!log->Contains(LogType::Log, "rasterises on the CPU")) GTEST_SKIP() << "no GL renderer on this display";
    BuildScene();
    const Image drawn = DrawInWindow();
    ExpectNear(At(drawn, {-120, 50}), kRed, "sheet sprite", 2);
    // Here the window shows the software picture itself, so the bytes must be equal, with no
    // tolerance.
    EXPECT_EQ(drawn.pixels, DrawInSoftware().pixels);
}

TEST_F(WindowTest, ForcedSoftwareDriverStillShowsTheSceneInTheWindow) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    OpenWindow();
    EXPECT_FALSE(backend->accelerated());
    EXPECT_EQ(backend->rendererName(), "software");
    EXPECT_TRUE(log->Contains(LogType::Log, "The window is drawn by SDL's software renderer"));
    BuildScene();
    const Image drawn = DrawInWindow();
    ExpectNear(At(drawn, {-120, 50}), kRed, "sheet sprite", 2);
    ExpectNear(At(drawn, {20, -50}), Color32(Color{1.0f, 0.5f, 0.0f, 1.0f}), "immediate mesh", 2);
    EXPECT_EQ(drawn.pixels, DrawInSoftware().pixels);

    // What the window shows is that frame, every pixel of it.
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(shown, nullptr);
    // The loop reads each pixel as one Uint32, which holds only for four bytes per pixel.
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    ASSERT_EQ(shown->w, drawn.width);
    ASSERT_EQ(shown->h, drawn.height);
    SDL_LockSurface(shown);
    int differing = 0;
    for (int y = 0; y < shown->h; ++y) {
        // The pitch is a row's length in bytes and may exceed width times four, so the row start
        // is found on a byte pointer before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
        for (int x = 0; x < shown->w; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            // The surface's channel order depends on the display, so its format decodes the pixel.
            SDL_GetRGB(row[x], shown->format, &r, &g, &b);
            // The picture holds four bytes per pixel without padding: x 2, y 1 at width 320 starts
            // at (320 + 2) * 4 = 1288. The fourth byte, alpha, is left out of the comparison.
            const std::uint8_t* want = &drawn.pixels[static_cast<std::size_t>(y * drawn.width + x) * 4];
            if (r != want[0] || g != want[1] || b != want[2]) ++differing;
        }
    }
    SDL_UnlockSurface(shown);
    EXPECT_EQ(differing, 0);
}

}  // namespace
