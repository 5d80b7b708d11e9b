#include <memory>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/gui/GUI.h"
#include "platform/input/Input.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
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
        auto* camObj = GameObject::Create("Camera");
        camObj->transform()->SetPosition({0, 0, -10});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = kHeight / 2.0f;
        cam->backgroundColor = kBackground;
        canvas = MakeCanvas("Canvas");
    }

    static UI::Canvas* MakeCanvas(const char* name) { return GameObject::Create(name)->AddComponent<UI::Canvas>(); }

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

void ExpectNear(Color32 actual, Color32 expected, const std::string& where, int tolerance = 1) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(SdlCanvasDrawTest, ARawImageIsFilledWhereItsRectLiesOnTheScreen) {
    struct Case {
        const char* what;
        float scale;
        Vector2 anchor, at, size;
        int left, top, right, bottom;  // picture pixels, rows from the top, inclusive
    };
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
        ExpectNear(picture.GetPixel(c.left, c.top), red, std::string(c.what) + " top-left");
        ExpectNear(picture.GetPixel(c.right, c.bottom), red, std::string(c.what) + " bottom-right");
        ExpectNear(picture.GetPixel(c.left - 1, c.top), bg, std::string(c.what) + " left of it");
        ExpectNear(picture.GetPixel(c.right + 1, c.bottom), bg, std::string(c.what) + " right of it");
        ExpectNear(picture.GetPixel(c.left, c.top - 1), bg, std::string(c.what) + " above it");
        ExpectNear(picture.GetPixel(c.left, c.bottom + 1), bg, std::string(c.what) + " below it");
        Object::DestroyImmediate(image->gameObject());
    }
}

TEST_F(SdlCanvasDrawTest, CanvasesGoOverTheWorldInTheirOrderAndUnderTheImmediateGUI) {
    auto* quad = GameObject::Create("World")->AddComponent<ColorQuad>();
    quad->size = {400, 300};
    quad->SetTintColor(Color::green());
    Picture("Blue", canvas->transform(), {0, 0}, {0, 0}, {200, 300}, Color::blue());
    auto* front = MakeCanvas("Front");
    Picture("Yellow", front->transform(), {0, 0}, {100, 0}, {200, 300}, Color::yellow());

    struct Overlay : Component {
        void OnGUI() override { GUI::Button({0, 0, 50, 50}, ""); }
    };
    canvas->gameObject()->AddComponent<Overlay>();
    auto backend = std::make_shared<SdlRenderBackend>();
    RenderBackend::SetCurrent(backend);
    engine->RunFrame();
    Image picture = backend->ReadPixels();
    ExpectNear(picture.GetPixel(350, 150), Color32(Color::green()), "the world beside the canvases");
    ExpectNear(picture.GetPixel(50, 150), Color32(Color::blue()), "the back canvas");
    ExpectNear(picture.GetPixel(150, 150), Color32(Color::yellow()), "the canvas enabled later");
    const float a = 220.0f / 255.0f;  // the GUI button's grey at 220 of 255 over blue
    ExpectNear(picture.GetPixel(25, 25), Color32(Color{50 / 255.0f * a, 50 / 255.0f * a, 50 / 255.0f * a + (1 - a), 1}),
               "the immediate-mode GUI", 2);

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
    const int px = 150, py = kHeight - 125;

    ExpectNear(RenderCapture::Capture().GetPixel(px, py), Color32(Color::white()), "normal");
    Input::FeedTouchBegin(0, inside);
    engine->RunFrame();
    ASSERT_TRUE(button->IsPressed());
    ExpectNear(RenderCapture::Capture().GetPixel(px, py), Color32(button->pressedColor), "pressed");
    Input::FeedTouchEnd(0, inside);
    engine->RunFrame();
    button->interactable = false;
    const Color disabled = button->disabledColor;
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
    text->SetEnabled(false);
    const Image without = RenderCapture::Capture();
    int changed = 0, outside = 0, white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color32 p = with.GetPixel(x, y);
            if (p == without.GetPixel(x, y)) continue;
            ++changed;
            if (x < 50 || x >= 250 || y < kHeight - 160 || y >= kHeight - 100) ++outside;
            if (p == Color32(Color::white())) ++white;
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_GT(white, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
