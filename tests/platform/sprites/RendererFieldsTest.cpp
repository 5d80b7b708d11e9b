/*
 * Feeds small JSON texts to components through the field reader and checks the values that arrive.
 * One object collects a component of each type under test, and the Read helper parses the text,
 * fills the component and hands back the list of errors. An empty list means that each name and
 * value in the text was understood; the quad's text is wrong on purpose to show what happens
 * otherwise.
 */
#include <nlohmann/json.hpp>

#include "platform/camera/Camera2D.h"
#include "platform/input/UIItem.h"
#include "platform/serialization/JsonReader.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/text/TextMesh.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RendererFieldsTest : public testsupport::EngineTest {};

// Works for any component type that ReadFields accepts. The text must be valid JSON, as parse
// throws on a syntax error and would end the test before any field is read; the returned errors
// are about fields and values only.
template <class T>
std::vector<std::string> Read(T& target, const char* text) {
    engine::ReadContext ctx("fixture.json");
    engine::ReadFields(nlohmann::json::parse(text), target, ctx);
    return ctx.errors();
}

// Template data names fields as the components declare them; enums by name.
TEST_F(RendererFieldsTest, ComponentsReadTheirTemplateFields) {
    auto* go = GameObject::Create("Fields");
    auto* sliced = go->AddComponent<SlicedSprite>();
    EXPECT_TRUE(
        Read(*sliced, R"({"sortingOrder": 3, "dimensions": [-20, 40], "anchor": "UpperRight", "color": [1, 0, 0, 1]})")
            .empty());
    EXPECT_EQ(sliced->sortingOrder(), 3);
    // The negative width comes through with its sign; reading does not turn it into a size.
    EXPECT_EQ(sliced->dimensions(), (Vector2{-20, 40}));
    EXPECT_EQ(sliced->anchor(), SpriteAnchor::UpperRight);
    EXPECT_EQ(sliced->color(), Color::red());

    auto* text = go->AddComponent<TextMesh>();
    EXPECT_TRUE(Read(*text, R"({"text": "Play", "anchor": "MiddleCenter", "maxChars": 8, "kerning": true})").empty());
    EXPECT_EQ(text->text(), "Play");
    EXPECT_EQ(text->anchor(), TextAnchor::MiddleCenter);

    auto* item = go->AddComponent<UIItem>();
    EXPECT_TRUE(Read(*item, R"({"uiSoundType": "Button"})").empty());
    EXPECT_EQ(item->uiSoundType, UISoundType::Button);

    auto* quad = go->AddComponent<ColorQuad>();
    // Two separate mistakes, an enum name that does not exist and a misspelt field. Both are
    // reported, so reading goes on after the first error.
    auto errors = Read(*quad, R"({"anchor": "Sideways", "sise": [1, 1]})");
    ASSERT_EQ(errors.size(), 2u);
    // A value that cannot be read leaves the field at its default.
    EXPECT_EQ(quad->anchor, SpriteAnchor::MiddleCenter);

    auto* label = go->AddComponent<UI::Text>();
    EXPECT_TRUE(Read(*label, R"({"text": "uid", "fontStyle": "Bold"})").empty());
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    auto* cam = go->AddComponent<Camera2D>();
    EXPECT_TRUE(Read(*cam, R"({"zoomFactor": 2, "nativeResolution": [640, 320]})").empty());
}

}  // namespace
