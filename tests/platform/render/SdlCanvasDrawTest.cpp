/*
 * Draws canvases, images, buttons and text through the SDL back end and checks single pixels of
 * the result. The fixture gives each test a world camera and an empty canvas; tests hang UI
 * objects under it, capture a frame and compare. UI positions and touches count from the
 * bottom-left of the screen, while rows of a captured picture count from the top, so expected rows
 * are 300 minus the height above the bottom. Several tests capture again after changing one
 * property, which also shows that the change reaches the next frame.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/camera/Screen.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Texture2D.h"
#include "platform/gui/GUI.h"
#include "platform/input/Input.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/resources/Template.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::ExpectNear;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};

// A 400 x 300 screen with a world camera (one unit a pixel) and a canvas.
class SdlCanvasDrawTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(kWidth, kHeight);
        testsupport::MakePixelCamera({0, 0, -10}, kBackground);
        canvas = MakeCanvas("Canvas");
    }

    static UI::Canvas* MakeCanvas(const char* name) { return GameObject::Create(name)->AddComponent<UI::Canvas>(); }

    // Both anchors and the pivot are the same point, so the rect does not stretch with its parent:
    // size is its real size, and at is the offset from the parent's corner to the image's matching
    // corner. With anchor {1, 1} and at {-10, -20} the image's upper-right corner lies 10 left of
    // and 20 below the canvas's.
    static UI::RawImage* Picture(const char* name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size,
                                 Color color) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* rt = go->AddComponent<UI::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        auto* image = go->AddComponent<UI::RawImage>();
        image->color = color;
        return image;
    }

    UI::Canvas* canvas = nullptr;
};

TEST_F(SdlCanvasDrawTest, ARawImageIsFilledWhereItsRectLiesOnTheScreen) {
    struct Case {
        const char* what;
        float scale;
        Vector2 anchor, at, size;
        int left, top, right, bottom;  // picture pixels, rows from the top, inclusive
    };
    // In the first case the image covers heights 30 to 80, which are rows 300 - 80 = 220 to 300 -
    // 30 - 1 = 269. A scale of 2 doubles offset and size alike: heights 60 to 160, rows 140 to
    // 239. At the upper-right corner at half size the right edge is 400 - 5 = 395, so the last
    // column is 394.
    const Case cases[] = {
        {"lower-left, one pixel a unit", 1, {0, 0}, {40, 30}, {100, 50}, 40, 220, 139, 269},
        {"lower-left, two pixels a unit", 2, {0, 0}, {40, 30}, {100, 50}, 80, 140, 279, 239},
        {"upper-right corner", 1, {1, 1}, {-10, -20}, {60, 40}, 330, 20, 389, 59},
        {"upper-right corner at half size", 0.5f, {1, 1}, {-10, -20}, {60, 40}, 365, 10, 394, 29},
    };
    auto* scaler = canvas->gameObject()->AddComponent<UI::CanvasScaler>();
    for (const Case& c : cases) {
        scaler->scaleFactor = c.scale;
        auto* image = Picture("Red", canvas->transform(), c.anchor, c.at, c.size, Color::red());
        const Image picture = RenderCapture::Capture();
        const Color32 red(Color::red()), bg(kBackground);
        // Two opposite corner pixels must be red and the pixels just beyond each side background,
        // which fixes the edges to the exact pixel.
        ExpectNear(picture.GetPixel(c.left, c.top), red, std::string(c.what) + " top-left");
        ExpectNear(picture.GetPixel(c.right, c.bottom), red, std::string(c.what) + " bottom-right");
        ExpectNear(picture.GetPixel(c.left - 1, c.top), bg, std::string(c.what) + " left of it");
        ExpectNear(picture.GetPixel(c.right + 1, c.bottom), bg, std::string(c.what) + " right of it");
        ExpectNear(picture.GetPixel(c.left, c.top - 1), bg, std::string(c.what) + " above it");
        ExpectNear(picture.GetPixel(c.left, c.bottom + 1), bg, std::string(c.what) + " below it");
        // Destroyed at once, because this image would otherwise still be in the next case's
        // capture.
        Object::DestroyImmediate(image->gameObject());
    }
}

// A 2 x 2 picture: red lower-left, green lower-right, blue upper-left, white upper-right.
std::shared_ptr<Texture2D> Checker() {
    // Texture rows count from the bottom, unlike those of a captured picture, so row 0 is the
    // lower one.
    auto t = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(1, 0, Color::green());
    t->SetPixel(0, 1, Color::blue());
    t->SetPixel(1, 1, Color::white());
    // Point filtering gives each texel a flat quarter of the image, so its colour can be compared
    // as it is.
    t->SetFilterMode(FilterMode::Point);
    t->Apply();
    return t;
}

// The picture's colour at the centres of the quarters of a 100 x 100 image
// whose lower-left corner is at screen (100, 100): upper-left, upper-right,
// lower-left, lower-right.
void ExpectQuarters(const Image& picture, const Color (&expected)[4], const std::string& what) {
    // The image covers columns and rows 100 to 199, so its quarters are 50 pixels wide and their
    // centres lie at 125 and 175. The first two entries have the smaller row and so are the upper
    // quarters.
    const int at[4][2] = {{125, 125}, {175, 125}, {125, 175}, {175, 175}};
    const char* names[4] = {" upper-left", " upper-right", " lower-left", " lower-right"};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(picture.GetPixel(at[i][0], at[i][1]), Color32(expected[i]), what + names[i], 2);
    }
    // Columns 99 and 200 are the first ones outside the image.
    ExpectNear(picture.GetPixel(99, 150), Color32(kBackground), what + " left of it");
    ExpectNear(picture.GetPixel(200, 150), Color32(kBackground), what + " right of it");
}

TEST_F(SdlCanvasDrawTest, ARawImageDrawsItsTextureOverItsUvRectTintedByItsColour) {
    const Color red = Color::red(), green = Color::green(), blue = Color::blue(), white = Color::white();
    const Color tint{1, 0.5f, 1, 1};
    struct Case {
        const char* what;
        Rect uvRect;
        Color color;
        Color expected[4];
    };
    // The uv rect is x, y, width, height and is stretched over the whole image: the right column
    // alone fills both halves with white over green. The tint multiplies, so red and blue keep
    // their colour, white becomes the tint itself and green drops to half.
    const Case cases[] = {
        {"the whole texture", {0, 0, 1, 1}, white, {blue, white, red, green}},
        {"its right column", {0.5f, 0, 0.5f, 1}, white, {white, white, green, green}},
        {"its lower-left pixel", {0, 0, 0.5f, 0.5f}, white, {red, red, red, red}},
        {"tinted", {0, 0, 1, 1}, tint, {blue, tint, red, Color{0, 0.5f, 0, 1}}},
    };
    auto* image = Picture("Picture", canvas->transform(), {0, 0}, {100, 100}, {100, 100}, white);
    image->texture = Checker();
    for (const Case& c : cases) {
        image->uvRect = c.uvRect;
        image->color = c.color;
        ExpectQuarters(RenderCapture::Capture(), c.expected, c.what);
    }
    // Without a texture the colour fills it, as before.
    image->texture = nullptr;
    // Set back from the tint of the last case, which would otherwise be the fill colour.
    image->color = green;
    ExpectQuarters(RenderCapture::Capture(), {green, green, green, green}, "no texture");
}

TEST_F(SdlCanvasDrawTest, ATemplateNamesARawImagesTextureUnderTextures) {
    const std::string data = dataDir() + "/data";
    std::filesystem::create_directories(data + "/textures");
    std::filesystem::create_directories(data + "/templates");
    ASSERT_TRUE(ImageCodec::SavePng(Checker()->ToImage(), data + "/textures/checker.png"));
    std::ofstream(data + "/templates/Picture.json") << R"({
      "name": "Picture",
      "components": [{"type": "UI.Canvas"}, {"type": "UI.RectTransform"}],
      "children": [{
        "name": "Image",
        "components": [
          {"type": "UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "anchoredPosition": [100, 100], "sizeDelta": [100, 100]}},
          {"type": "UI.RawImage", "fields": {"texture": "checker"}}
        ]
      }]
    })";
    // The folder is switched before Instantiate, which finds the template by name in it, as the
    // image finds its texture.
    Application::SetDataPath(data);
    GameObject* root = Instantiate("Picture");
    ASSERT_NE(root, nullptr);
    auto* image = root->transform()->Find("Image")->gameObject()->GetComponent<UI::RawImage>();
    ASSERT_NE(image, nullptr);
    // Compares pointers: the image holds the very object that Load returns, so the filter mode set
    // next applies to what is drawn.
    ASSERT_EQ(image->texture, Texture2D::Load("checker"));
    image->texture->SetFilterMode(FilterMode::Point);
    ExpectQuarters(RenderCapture::Capture(), {Color::blue(), Color::white(), Color::red(), Color::green()},
                   "from the template");
}

TEST_F(SdlCanvasDrawTest, CanvasesGoOverTheWorldInTheirOrderAndUnderTheImmediateGUI) {
    auto* quad = GameObject::Create("World")->AddComponent<ColorQuad>();
    quad->size = {400, 300};
    quad->SetTintColor(Color::green());
    // Blue covers columns 0 to 199 and yellow 100 to 299, over a green quad that fills the screen.
    // Column 350 is therefore world alone, 50 blue alone, and 150 lies where both canvases overlap
    // and their order decides.
    Picture("Blue", canvas->transform(), {0, 0}, {0, 0}, {200, 300}, Color::blue());
    auto* front = MakeCanvas("Front");
    Picture("Yellow", front->transform(), {0, 0}, {100, 0}, {200, 300}, Color::yellow());

    struct Overlay : Component {
        void OnGUI() override { GUI::Button({0, 0, 50, 50}, ""); }
    };
    canvas->gameObject()->AddComponent<Overlay>();
    // The test keeps its own back end and runs frames by hand, so that each picture read belongs
    // to the frame just run, with OnGUI included.
    auto backend = std::make_shared<SdlRenderBackend>();
    RenderBackend::SetCurrent(backend);
    engine->RunFrame();
    Image picture = backend->ReadPixels();
    ExpectNear(picture.GetPixel(350, 150), Color32(Color::green()), "the world beside the canvases");
    ExpectNear(picture.GetPixel(50, 150), Color32(Color::blue()), "the back canvas");
    ExpectNear(picture.GetPixel(150, 150), Color32(Color::yellow()), "the canvas enabled later");
    const float a = 220.0f / 255.0f;  // the GUI button's grey at 220 of 255 over blue
    // The button's grey of 50 is weighted by 220/255 and the blue beneath by the remaining 35/255:
    // red and green come to about 43, blue to about 43 + 35 = 78.
    ExpectNear(picture.GetPixel(25, 25), Color32(Color{50 / 255.0f * a, 50 / 255.0f * a, 50 / 255.0f * a + (1 - a), 1}),
               "the immediate-mode GUI", 2);

    // Until now the two canvases had equal orders and the one enabled later won. A higher order
    // overrides that.
    canvas->sortingOrder = 1;
    engine->RunFrame();
    picture = backend->ReadPixels();
    ExpectNear(picture.GetPixel(150, 150), Color32(Color::blue()), "the higher sorting order");
}

TEST_F(SdlCanvasDrawTest, AButtonIsItsImageTintedByItsState) {
    GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
    auto* image = Picture("Ok", canvas->transform(), {0, 0}, {100, 100}, {100, 50}, Color::white());
    auto* button = image->gameObject()->AddComponent<UI::Button>();
    const Vector2 inside{150, 125};  // screen pixels from the bottom-left
    // The same point in picture pixels: 125 up from the bottom is row 175. It is the middle of the
    // button, which covers heights 100 to 150.
    const int px = 150, py = kHeight - 125;

    ExpectNear(RenderCapture::Capture().GetPixel(px, py), Color32(Color::white()), "normal");
    // The touch is fed in before the frame that is to see it; the button turns pressed while that
    // frame runs.
    Input::FeedTouchBegin(0, inside);
    engine->RunFrame();
    ASSERT_TRUE(button->IsPressed());
    ExpectNear(RenderCapture::Capture().GetPixel(px, py), Color32(button->pressedColor), "pressed");
    Input::FeedTouchEnd(0, inside);
    // This frame lets the button see the release before it is made non-interactable, so the
    // disabled colour is not mixed up with a press.
    engine->RunFrame();
    button->interactable = false;
    const Color disabled = button->disabledColor;
    // The image is white, so its tinted colour is the disabled colour itself, laid over the
    // background by its own alpha.
    const Color over = disabled * disabled.a + kBackground * (1 - disabled.a);  // half see-through
    ExpectNear(RenderCapture::Capture().GetPixel(px, py), Color32(over), "disabled", 2);
}

TEST_F(SdlCanvasDrawTest, ATextIsDrawnInsideItsRect) {
    auto* go = GameObject::Create("Label");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = go->AddComponent<UI::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {50, 100};
    rt->sizeDelta = {200, 60};
    auto* text = go->AddComponent<UI::Text>();
    text->SetText("BANNER: menu");
    text->fontSize = 20;
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleCenter;

    const Image with = RenderCapture::CaptureToPng(dataDir() + "/canvas-text.png");
    ASSERT_FALSE(with.empty());
    // The second picture differs from the first by the text alone, so each changed pixel belongs
    // to a glyph and the test needs no knowledge of the glyphs' shapes.
    text->SetEnabled(false);
    const Image without = RenderCapture::Capture();
    int changed = 0, outside = 0, white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color32 p = with.GetPixel(x, y);
            if (p == without.GetPixel(x, y)) continue;
            ++changed;
            // The rect spans heights 100 to 160, which are rows 140 to 199, and columns 50 to 249.
            if (x < 50 || x >= 250 || y < kHeight - 160 || y >= kHeight - 100) ++outside;
            // Counts pixels in the full text colour. Softened glyph edges count as changed but not
            // as white.
            if (p == Color32(Color::white())) ++white;
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_GT(white, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlCanvasDrawTest, ChineseTextWrapsBetweenItsCharactersAtTheRectsWidth) {
    // Eighteen wide characters, about 360 pixels in one line, and no space.
    auto* go = GameObject::Create("Notice");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = go->AddComponent<UI::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {50, 50};
    // About five characters of 20 pixels fit into 110, so eighteen need four lines: 5, 5, 5 and 3.
    // The height of 200 has room for them all.
    rt->sizeDelta = {110, 200};
    auto* text = go->AddComponent<UI::Text>();
    text->SetText("本游戏是一款玩法简单的回合制战术游戏");
    text->fontSize = 20;
    text->color = Color::white();

    const Image with = RenderCapture::CaptureToPng(dataDir() + "/canvas-chinese.png");
    ASSERT_FALSE(with.empty());
    text->SetEnabled(false);
    const Image without = RenderCapture::Capture();
    // The start values lie outside the picture on opposite sides, so the first changed pixel sets
    // both. A bottom still at -1 means that no pixel changed.
    int top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (with.GetPixel(x, y) == without.GetPixel(x, y)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(bottom, 0) << "nothing drawn";
    EXPECT_GT(bottom - top, 80) << "four lines or more, not one line cut at the rect";
}

}  // namespace
