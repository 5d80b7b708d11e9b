#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "guikit/text/FormattedText.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/text/FontData.h"
#include "platform/text/TextAnchor.h"

// Everything a label's text and geometry depend on, with the fitting into
// a box (maxTextLength x maxTextHeight) that formatting does.
class SpriteTextMeshData {
public:
    enum class LineBreakMode : int { ScaleDown = 0, LineBreak = 1, ThreeDots = 2, DoNothing = 3 };

    // Stands for a digit-group separator while the text is fitted, so wrapping
    // never splits a number; a space once the text is made.
    static constexpr char32_t kGroupSeparator = U'\u0011';

    std::shared_ptr<const engine::FontData> font;
    std::string text;
    // Shown as it is: no localisation, no style codes or colour tags (text
    // from outside, such as a player's name).
    bool literalText = false;
    engine::Vector3 scale{1, 1, 1};
    float spacing = 0.0f;
    float maxTextLength = 0.0f;
    float maxTextHeight = 0.0f;
    LineBreakMode breakMode = LineBreakMode::ScaleDown;
    float lineSpacing = 0.0f;
    bool disableNumberGrouping = false;
    bool useShortNumbers = false;
    engine::Color color = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    engine::Color colorS = engine::Color::white();
    bool useGradient = false;
    int textureGradient = 0;
    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;
    int renderLayer = 0;
    bool kerning = false;
    int prewarmedCharactersCount = 0;
    bool shouldScaleInCellSize = false;
    engine::Vector3 lineBreakScale{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("scale", scale);
        v("spacing", spacing);
        v("maxTextLength", maxTextLength);
        v("maxTextHeight", maxTextHeight);
        v("breakMode", breakMode);
        v("lineSpacing", lineSpacing);
        v("disableNumberGrouping", disableNumberGrouping);
        v("useShortNumbers", useShortNumbers);
        v("color", color);
        v("color2", color2);
        v("colorS", colorS);
        v("useGradient", useGradient);
        v("textureGradient", textureGradient);
        v("anchor", anchor);
        v("renderLayer", renderLayer);
        v("kerning", kerning);
        v("prewarmedCharactersCount", prewarmedCharactersCount);
        v("shouldScaleInCellSize", shouldScaleInCellSize);
    }

    const std::shared_ptr<const engine::FontData>& FontInst() const { return font; }
    engine::Vector3 TotalScale() const {
        return {scale.x * lineBreakScale.x, scale.y * lineBreakScale.y, scale.z * lineBreakScale.z};
    }
    float ActualLineHeight() const;
    float ActualLineSpaceHeight() const { return ActualLineHeight() * (1.0f + lineSpacing / 100.0f); }
    // Doubled in the kit's retina mode.
    float Spacing() const;
    int VisibleCharactersCount();
    int RequiredCharactersCount();

    // The formatted text, made (and kept) when the cache is empty.
    FormattedText& FormattedTextCache();
    bool HasFormattedText() const { return formattedTextValid; }
    void ClearFormattedText() { formattedTextValid = false; }

    // Localises, groups or shortens numbers and fits the text into the box,
    // setting lineBreakScale on the way; the result goes to `out`.
    static void FormatTextImpl(std::string_view text, SpriteTextMeshData& data, FormattedText& out);

    // The box the text would take with the current settings, estimated from
    // the measure and the anchors.
    engine::Bounds GetEstimatedMeshBoundsForString(FormattedText& formatted);
    // The same for a plain string: its style commands removed, nothing else
    // done to it (no localisation, number forms or fitting).
    engine::Bounds GetEstimatedMeshBoundsForString(std::string_view plain);
    engine::Bounds EstimatedMeshBounds();

private:
    static void WrapAtSpaces(SpriteTextMeshData& data, FormattedText& out);
    static void CutWithDots(SpriteTextMeshData& data, FormattedText& out);

    FormattedText formattedTextCache;
    bool formattedTextValid = false;
    std::u32string scratch;  // the short number form's round trip
};

inline std::span<const engine::EnumEntry<SpriteTextMeshData::LineBreakMode>> EnumNames(
    SpriteTextMeshData::LineBreakMode) {
    using M = SpriteTextMeshData::LineBreakMode;
    static constexpr engine::EnumEntry<M> names[] = {{M::ScaleDown, "ScaleDown"},
                                                     {M::LineBreak, "LineBreak"},
                                                     {M::ThreeDots, "ThreeDots"},
                                                     {M::DoNothing, "DoNothing"}};
    return names;
}
