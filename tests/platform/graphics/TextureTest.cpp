/*
 * Checks textures and materials by what can be read back from them: pixels that are set, encoded
 * and decoded, textures shared by name or by native handle, a read-back of the screen, and the
 * copies that renderers make of a material. Texture rows count from the bottom and Image rows from
 * the top, so expected coordinates flip where a picture built as an Image is read as a texture.
 * The fixture points the data path at dataDir() before each test; loading by name looks in its
 * textures folder, while LoadFile takes a full path.
 */
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "platform/camera/Screen.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/Texture2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/sprites/ColorQuad.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;

namespace {

class TextureTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be set before the first load by name, which searches under this path.
        Application::SetDataPath(dataDir());
    }
};

// Channels are kept as bytes, so a float that goes in and comes out can shift by rounding. The
// default tolerance is one byte step.
void ExpectNear(Color actual, Color expected, float tolerance = 1.0f / 255.0f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(TextureTest, DecodePremultiplyAndReadBackRoundTrip) {
    auto source = Texture2D::Create(3, 2, TextureFormat::RGBA32, false);
    // Rows run left to right from the bottom one up. With a width of 3, entry i is pixel (i % 3, i
    // / 3), so entry 4, opaque red, is pixel (1, 1).
    const Color colors[] = {{1, 0.5f, 0.2f, 0.5f},    {0, 0, 1, 1}, {1, 1, 1, 0},
                            {0.2f, 0.4f, 0.6f, 0.8f}, {1, 0, 0, 1}, {0, 1, 0, 0.25f}};
    ASSERT_TRUE(source->SetPixels(colors));
    source->Apply();
    const std::vector<std::uint8_t> png = source->EncodeToPNG();
    ASSERT_FALSE(png.empty());

    // Decoding takes the picture's size whatever the texture had.
    auto loaded = Texture2D::Create(4, 4, TextureFormat::RGBA32, false);
    ASSERT_TRUE(loaded->LoadImage(png));
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    // PNG loses nothing, so the bytes must match exactly. The float checks below need a tolerance
    // because a value such as 0.5 falls between two byte steps.
    EXPECT_EQ(loaded->GetPixels32(), source->GetPixels32());
    ExpectNear(loaded->GetPixel(0, 0), colors[0]);  // (0, 0) is the lower-left, as it was set
    ExpectNear(loaded->GetPixel(1, 1), colors[4]);

    loaded->PremultiplyAlpha();
    // Each colour channel is multiplied by alpha: 1, 0.5 and 0.2 times 0.5 give 0.5, 0.25 and 0.1.
    // The tolerance is wider because the value is rounded twice, once when it was stored and again
    // after the multiplication.
    ExpectNear(loaded->GetPixel(0, 0), {0.5f, 0.25f, 0.1f, 0.5f}, 1.5f / 255.0f);
    // White with alpha 0 loses its colour for good, while the opaque blue checked next is
    // multiplied by 1 and stays as it was.
    ExpectNear(loaded->GetPixel(2, 0), {0, 0, 0, 0});
    ExpectNear(loaded->GetPixel(1, 0), {0, 0, 1, 1});

    // Bytes that are no picture leave the texture as it was.
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(loaded->LoadImage(junk));
    EXPECT_EQ(loaded->width(), 3);

    // JPEG is read too (lossy: close, not exact).
    Image flat(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) flat.SetPixel(x, y, {200, 100, 50, 255});
    }
    // The surface borrows the pixels of flat instead of copying them, so flat has to outlive it,
    // and freeing the surface leaves them alone. The pitch of 64 is 16 pixels of 4 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(flat.pixels.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
    const std::string jpg = dataDir() + "/flat.jpg";
    ASSERT_EQ(IMG_SaveJPG(surface, jpg.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    auto fromJpeg = Texture2D::LoadFile(jpg, "flat");
    ASSERT_NE(fromJpeg, nullptr);
    EXPECT_EQ(fromJpeg->width(), 16);
    // The picture is one flat colour, so the centre pixel stands for all of it; six byte steps
    // leave room for the JPEG loss.
    ExpectNear(fromJpeg->GetPixel(8, 8), Color32{200, 100, 50, 255}, 6.0f / 255.0f);
}

TEST_F(TextureTest, SettingsFormatsAndWrapModes) {
    auto t = Texture2D::Create(4, 2, TextureFormat::RGB24, true, true);
    // A full chain halves each side down to one pixel: 4x2, 2x1, 1x1, which makes three levels.
    EXPECT_EQ(t->mipmapCount(), 3);
    EXPECT_TRUE(t->isLinear());
    EXPECT_EQ(Texture2D::Create(4, 4, TextureFormat::RGBA32, false)->mipmapCount(), 1);
    t->SetPixel(0, 0, {1, 0, 0, 0.2f});
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(255, 0, 0, 255)) << "RGB24 keeps no alpha";
    t->SetPixel(3, 1, Color::blue());
    // If this write were clamped to the edge like a read, it would land on (3, 1) and turn the
    // blue that the cases below expect into green.
    t->SetPixel(9, 9, Color::green());  // outside: ignored

    struct Case {
        TextureWrapMode mode;
        int x, y;
        Color32 expected;
    };
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // Only two corners are coloured: red at (0, 0) and blue at (3, 1). Repeat takes the remainder,
    // so (-1, -1) becomes (3, 1). Mirror runs back from the edge, so x = 4 reads 3 and x = 7 reads
    // 0. MirrorOnce reflects a single time and then clamps: x = -9 reflects to 8, which is held at
    // 3.
    const Case cases[] = {
        {TextureWrapMode::Clamp, -5, -5, red},      {TextureWrapMode::Clamp, 10, 10, blue},
        {TextureWrapMode::Repeat, 4, 2, red},       {TextureWrapMode::Repeat, -1, -1, blue},
        {TextureWrapMode::Mirror, -1, 0, red},      {TextureWrapMode::Mirror, 4, 1, blue},
        {TextureWrapMode::Mirror, 7, 0, red},       {TextureWrapMode::MirrorOnce, -1, 0, red},
        {TextureWrapMode::MirrorOnce, -9, 1, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumToString(c.mode) << " " << c.x << "," << c.y);
        // The mode is applied on reading, so one texture serves every case without its pixels
        // being set again.
        t->SetWrapMode(c.mode);
        EXPECT_EQ(t->GetPixel32(c.x, c.y), c.expected);
    }

    t->SetHideFlags(HideFlags::DontSave);
    // DontSave is a combination of flags, so testing for one of its parts succeeds while an
    // unrelated flag stays unset.
    EXPECT_TRUE(HasFlags(t->hideFlags(), HideFlags::DontSaveInBuild));
    EXPECT_FALSE(HasFlags(t->hideFlags(), HideFlags::HideInHierarchy));
    // The texture is 4x2 and needs exactly 8 colours. A refused call reports false, as does a
    // resize to a zero side.
    EXPECT_FALSE(t->SetPixels32(std::vector<Color32>(3)));  // wrong count
    EXPECT_FALSE(t->Reinitialize(0, 4));
    ASSERT_TRUE(t->Reinitialize(8, 8));
    // A resize does not carry pixels over: the red that was at (0, 0) is gone.
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(TextureTest, BlackTextureCopiesAndExternalTexturesByHandle) {
    const auto& black = Texture2D::blackTexture();
    EXPECT_EQ(black->width(), 4);
    EXPECT_EQ(black->GetPixel32(2, 2), Color32(0, 0, 0, 255));
    // The black texture is one shared object, so a caller that wants to draw on it must clone it
    // first. The clone has pixels and a native handle of its own.
    auto copy = black->Clone();
    copy->SetPixel(0, 0, Color::white());
    copy->Apply();
    EXPECT_EQ(black->GetPixel32(0, 0), Color32(0, 0, 0, 255)) << "the shared black texture is untouched";
    EXPECT_NE(copy->GetNativeTexturePtr(), black->GetNativeTexturePtr());

    // An external texture shows the native texture it wraps, and follows a re-point.
    std::intptr_t handle = copy->GetNativeTexturePtr();
    ASSERT_NE(handle, 0);
    auto wrapper = Texture2D::CreateExternalTexture(4, 4, TextureFormat::RGBA32, false, false, handle);
    EXPECT_EQ(wrapper->GetNativeTexturePtr(), handle);
    // The white pixel was set on copy, so reading it here shows that the wrapper finds its pixels
    // through the handle.
    EXPECT_EQ(wrapper->GetPixel32(0, 0), Color32(255, 255, 255, 255));
    auto other = Texture2D::Create(2, 2);
    wrapper->UpdateExternalTexture(other->GetNativeTexturePtr());
    // The size follows the texture that is now wrapped, not the 4x4 given at creation.
    EXPECT_EQ(wrapper->width(), 2);
    wrapper->UpdateExternalTexture(987654);  // unknown: ignored
    EXPECT_EQ(wrapper->width(), 2);
    auto orphan = Texture2D::CreateExternalTexture(4, 4, TextureFormat::RGBA32, false, false, 987654);
    EXPECT_EQ(orphan->GetPixel32(0, 0), Color32(0, 0, 0, 0));

    // A handle whose textures are gone no longer finds anything.
    std::intptr_t gone = Texture2D::Create(8, 8)->GetNativeTexturePtr();
    EXPECT_EQ(Texture2D::CreateExternalTexture(1, 1, TextureFormat::RGBA32, false, false, gone)->width(), 1);

    // A Ref does not keep its texture alive. Unloading drops the pixels and the handle but not the
    // object, so the Ref stays true until the last shared owner is reset.
    Ref<Texture2D> weak(copy.get());
    copy->Unload();
    EXPECT_TRUE(copy->isUnloaded());
    EXPECT_EQ(copy->GetNativeTexturePtr(), 0);
    EXPECT_TRUE(copy->EncodeToPNG().empty());
    EXPECT_TRUE(weak);
    copy.reset();
    EXPECT_FALSE(weak) << "a texture reads as null once its last owner let go";
    // The wrapper was re-pointed to other, so the end of copy does not touch it.
    EXPECT_EQ(wrapper->width(), 2);
}

TEST_F(TextureTest, TexturesLoadByNameFromTheTexturesFolder) {
    std::filesystem::create_directories(dataDir() + "/textures/Backgrounds");
    Image sky(2, 1);
    sky.SetPixel(0, 0, {0, 0, 255, 255});
    sky.SetPixel(1, 0, {255, 255, 255, 255});
    ASSERT_TRUE(ImageCodec::SavePng(sky, dataDir() + "/textures/Backgrounds/sky.png"));

    auto t = Texture2D::Load("Backgrounds/sky");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "Backgrounds/sky");
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel32(1, 0), Color32(255, 255, 255, 255));
    // The extension may be given or left out.
    EXPECT_EQ(Texture2D::Load("Backgrounds/sky.png")->width(), 2);
    EXPECT_EQ(Texture2D::Load("Backgrounds/sky"), t) << "read once and shared";
    // Unloading also drops the shared entry, so the next load by this name reads the file into a
    // new object.
    t->Unload();
    EXPECT_NE(Texture2D::Load("Backgrounds/sky"), t) << "unloading forgets it";

    // Each name is tried twice to show that a failure is remembered: ten loads, five errors. A
    // name that climbs out with dots or starts at the root is refused for its form, which gives a
    // different message from a plain name with no file behind it.
    for (const char* bad : {"missing", "../resources/x", "/etc/passwd", "", "a//b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Texture2D::Load(bad), nullptr);
        EXPECT_EQ(Texture2D::Load(bad), nullptr);
    }
    EXPECT_EQ(log->messages(LogType::Error).size(), 5u) << "each bad name is reported once";
    EXPECT_TRUE(log->Contains(LogType::Error, "Texture 'missing' not found under "));
    EXPECT_TRUE(log->Contains(LogType::Error, "Texture name '../resources/x' is not a plain path under textures/"));
}

TEST_F(TextureTest, PngPicturesDecodeWhenFirstReadAndPixelSourcesFillOnce) {
    Image picture(3, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});  // top-left
    picture.SetPixel(2, 1, {0, 0, 255, 255});  // bottom-right
    const std::string path = dataDir() + "/sheet.png";
    ASSERT_TRUE(ImageCodec::SavePng(picture, path));

    auto sheet = Texture2D::LoadFile(path, "sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), 3) << "the size comes from the header";
    EXPECT_EQ(sheet->height(), 2);
    EXPECT_TRUE(sheet->pixels()->data.size() == 6u) << "reading the pixels decodes them";
    // The picture's top-left pixel is at y = 1 here, because a height of 2 turns row 0 from the
    // top into row 1 from the bottom.
    EXPECT_EQ(sheet->GetPixel32(0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(sheet->GetPixel32(2, 0), Color32(0, 0, 255, 255));

    // A PNG whose header reads but whose body is broken: an error when its
    // pixels are first needed, clear pixels after.
    std::vector<std::uint8_t> bytes = ImageCodec::EncodePng(picture);
    // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size readable
    // and cut the file off 7 bytes into what follows.
    bytes.resize(40);
    ASSERT_TRUE(ImageCodec::SaveBytes(bytes, dataDir() + "/broken.png"));
    auto broken = Texture2D::LoadFile(dataDir() + "/broken.png", "broken");
    ASSERT_NE(broken, nullptr);
    // Loading has read no more than the header, so the damage is not noticed until GetPixel32 asks
    // for pixels.
    EXPECT_TRUE(log->messages(LogType::Error).empty());
    EXPECT_EQ(broken->GetPixel32(1, 1), Color32());
    EXPECT_TRUE(log->Contains(LogType::Error, "Texture 'broken' could not be read"));
    log->Clear();

    struct Case {
        std::vector<std::uint8_t> bytes;
        bool png;
    };
    std::vector<std::uint8_t> shortHeader(bytes.begin(), bytes.begin() + 12);
    // In a PNG the width is held in bytes 16 to 19 and the height in bytes 20 to 23, so 24 bytes
    // are just enough to read a size. The 12 bytes of shortHeader end before either.
    std::vector<std::uint8_t> zeroWidth(bytes.begin(), bytes.begin() + 24);
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    for (const Case& c :
         {Case{{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, false}, Case{shortHeader, true}, Case{zeroWidth, true}}) {
        ASSERT_TRUE(ImageCodec::SaveBytes(c.bytes, dataDir() + "/case.png"));
        std::string error;
        EXPECT_FALSE(ImageCodec::PngSize(dataDir() + "/case.png", &error));
        // No size comes back in any case, but the error text tells them apart: a file of another
        // format leaves it empty, whatever its extension, while a damaged PNG fills it.
        EXPECT_EQ(error.empty(), !c.png) << error;
    }

    // A pixel source runs once, when the pixels are first read, and a newer
    // one replaces a source that has not run.
    auto made = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
    const std::uint64_t version = made->pixels()->version;
    int calls = 0;
    // This source must be replaced before it runs. Adding 100 makes a stray call stand out from
    // the single call expected of the next one.
    made->SetPixelSource([&](std::span<Color32>) { calls += 100; });
    made->SetPixelSource([&](std::span<Color32> px) {
        ++calls;
        px[1] = {9, 8, 7, 6};
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(made->GetPixel32(1, 0), Color32(9, 8, 7, 6));
    // The source wrote px[1] alone; the pixel it left out reads as clear.
    EXPECT_EQ(made->GetPixel32(0, 0), Color32());
    EXPECT_EQ(made->GetPixels32().size(), 2u);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(made->pixels()->version, version) << "a new source is a change to upload";
}

TEST_F(TextureTest, ScreenReadBackWorksWithTheNullBackEndWhenCapturing) {
    Screen::SetResolution(64, 32);
    testsupport::MakePixelCamera({0, 0, -10}, Color::black());
    auto* quad = GameObject::Create("Quad")->AddComponent<ColorQuad>();
    quad->size = {32, 32};
    // The anchor puts the quad's left edge at the middle of the screen, so it covers x from 32 to
    // 63 over the full height.
    quad->anchor = SpriteAnchor::MiddleLeft;  // the right half of the screen
    quad->SetTintColor(Color::red());

    auto null = std::make_shared<NullRenderBackend>();
    RenderBackend::SetCurrent(null);
    auto shot = Texture2D::Create(64, 32, TextureFormat::RGB24, false);
    engine->RunFrames(1);
    EXPECT_FALSE(shot->ReadPixels({0, 0, 64, 32}, 0, 0)) << "without capture there is no picture";

    // Capture has to be on before the frame is drawn, hence the second frame before reading again.
    null->SetCapture(true);
    engine->RunFrames(1);
    ASSERT_TRUE(shot->ReadPixels({0, 0, 64, 32}, 0, 0));
    EXPECT_EQ(shot->GetPixel32(10, 10), Color32(0, 0, 0, 255));
    EXPECT_EQ(shot->GetPixel32(50, 10), Color32(255, 0, 0, 255));
    // A part of the screen lands where it is asked to; rectangles off the screen are refused.
    auto part = Texture2D::Create(8, 8, TextureFormat::RGBA32, false);
    // Columns 30 and 31 are black, 32 and 33 red. They land at x = 4 to 7, so (4, 4) comes from
    // screen (30, 0) and (7, 7) from (33, 3), while (0, 0) lies outside the target area and keeps
    // its clear pixel.
    ASSERT_TRUE(part->ReadPixels({30, 0, 4, 4}, 4, 4));
    EXPECT_EQ(part->GetPixel32(4, 4), Color32(0, 0, 0, 255));
    EXPECT_EQ(part->GetPixel32(7, 7), Color32(255, 0, 0, 255));
    EXPECT_EQ(part->GetPixel32(0, 0), Color32(0, 0, 0, 0));
    // Refused because 60 + 8 passes the screen width of 64. The next call fails on the target
    // side, where 6 + 4 passes 8.
    EXPECT_FALSE(part->ReadPixels({60, 0, 8, 8}, 0, 0));
    EXPECT_FALSE(part->ReadPixels({0, 0, 4, 4}, 6, 6));

    // The encoded shot reads back as the screen was.
    auto back = ImageCodec::Decode(shot->EncodeToPNG());
    ASSERT_TRUE(back);
    // The Image counts rows from the top, but the quad fills the whole height, so row 10 is red
    // from either end.
    EXPECT_EQ(back->GetPixel(50, 10), Color32(255, 0, 0, 255));
}

TEST_F(TextureTest, MaterialsNamedPropertiesAndInstanceCopies) {
    EXPECT_EQ(Material::PropertyToID("_Color"), Material::PropertyToID("_Color"));
    EXPECT_NE(Material::PropertyToID("_Color"), Material::PropertyToID("_MainTex"));
    auto shared = Material::Create();
    EXPECT_TRUE(shared->HasProperty("_Color"));
    EXPECT_TRUE(shared->HasProperty("_MainTex"));
    EXPECT_FALSE(shared->HasProperty("_LightMap"));
    EXPECT_EQ(shared->color(), Color::white());
    // Setting a property the material did not have adds it; reading one that is not there gives a
    // fallback, clear for a colour, and no error.
    shared->SetFloat("_Cutoff", 0.25f);
    shared->SetColor(Material::PropertyToID("_Color"), Color::red());
    EXPECT_TRUE(shared->HasProperty("_Cutoff"));
    EXPECT_EQ(shared->GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(shared->GetColor("_Missing"), Color::clear());
    shared->SetTextureOffset("_MainTex", {0.5f, 0});
    // A texture's scale counts as setting the property too, even with no texture assigned.
    shared->SetTextureScale("_LightMap", {2, 2});
    EXPECT_TRUE(shared->HasProperty("_LightMap"));
    EXPECT_EQ(shared->GetTextureScale(Material::PropertyToID("_LightMap")), Vector2(2, 2));
    EXPECT_EQ(shared->renderQueue(), Material::kDefaultRenderQueue);
    shared->SetName("Board");

    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives the renderer its own copy on first use; sharedMaterial() does
    // not. Changes made through the copy reach neither the shared material nor renderer b.
    const auto& own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Board (Instance)");
    EXPECT_EQ(a->material(), own) << "one copy per renderer";
    own->SetColor(Color::green());
    own->SetRenderQueue(2000);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    // The copy starts with the values the shared material had, such as the offset set before it
    // was made.
    EXPECT_EQ(own->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(a->RenderQueue(), 2000);
    // Assigning a shared material again takes the place of the renderer's copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);

    EXPECT_EQ(RenderSettings::ambientLight(), RenderSettings::kDefaultAmbientLight);
    RenderSettings::SetAmbientLight(Color::blue());
    EXPECT_EQ(RenderSettings::ambientLight(), Color::blue());
}

}  // namespace
