/*
 * Turns a label's source text into text fitted to its box, and answers size questions about the
 * result. FormattedTextCache runs FormatTextImpl once and keeps the output until
 * ClearFormattedText. The same run leaves the fitting factor in lineBreakScale, which TotalScale
 * multiplies in, so line height and bounds depend on it too. The fields are public and do not drop
 * the cache themselves: clear it after a change that should show.
 */
#include "guikit/text/SpriteTextMeshData.h"

#include <algorithm>
#include <cmath>

#include "framework/utilities/StringExtension.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextGeomGen.h"
#include "platform/sprites/SpriteKit.h"
#include "platform/text/Utf8.h"

namespace {

constexpr char32_t kSpace = U' ';
constexpr char32_t kLineBreak = U'\n';
constexpr std::u32string_view kDots = U"...";

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

float Width(const SpriteTextMeshData& data, const FormattedText& text, int start, int count) {
    return SpriteTextGeomGen::GetMeshDimensionsForString(data, text, start, count).x;
}

}  // namespace

// Includes the fitting factor through TotalScale, so the value matches the current text only once
// that text has been formatted.
float SpriteTextMeshData::ActualLineHeight() const { return font ? font->lineHeight * TotalScale().y : 0.0f; }

float SpriteTextMeshData::Spacing() const { return spacing * (engine::SpriteKit::IsRetina() ? 2.0f : 1.0f); }

// Counts the fitted text, appended dots included, and so may run the formatting first.
int SpriteTextMeshData::VisibleCharactersCount() {
    const FormattedText& text = FormattedTextCache();
    const std::u32string_view chars = text.Chars();
    int count = static_cast<int>(chars.size());
    // A line break takes no slot; one the font has a glyph for is not counted.
    if (font && font->HasChar(static_cast<int>(kLineBreak))) {
        count -= static_cast<int>(std::count(chars.begin(), chars.end(), kLineBreak));
    }
    return count;
}

// The prewarmed count is a floor: 12 visible with 20 prewarmed gives 20, 30 visible gives 30.
int SpriteTextMeshData::RequiredCharactersCount() {
    return std::max(VisibleCharactersCount(), prewarmedCharactersCount);
}

FormattedText& SpriteTextMeshData::FormattedTextCache() {
    if (!formattedTextValid) {
        FormatTextImpl(text, *this, formattedTextCache);
        formattedTextValid = true;
    }
    return formattedTextCache;
}

void SpriteTextMeshData::FormatTextImpl(std::string_view source, SpriteTextMeshData& data, FormattedText& out) {
    // Literal text skips localisation, short forms and grouping, but is still fitted to the box
    // below.
    if (data.literalText)
        out.BuildLiteral(source);
    else
        out.Build(LocalisationManager::LocalizedStringOrSource(source), data.colorS);

    // Shortened before grouping, so that separators go only into the digits that remain.
    if (data.useShortNumbers && !data.literalText) {
        data.scratch.clear();
        engine::DecodeUtf8(StringExtension::GetShortNumberForm(out.ToUtf8()), data.scratch);
        out.ReplaceChars(data.scratch);
    }

    // Walks from the end so that an insertion does not shift the characters still to be visited.
    // The fourth digit of a run puts a separator behind itself and counts as the first of the next
    // group: 1234567 is split after the 4, then after the 1, giving 1|234|567.
    if (!data.disableNumberGrouping && !data.literalText) {
        int digits = 0;
        for (int i = out.Length() - 1; i >= 0; --i) {
            digits = IsDigit(out.At(i)) ? digits + 1 : 0;
            if (digits == 4) {
                out.Insert(i + 1, kGroupSeparator);
                digits = 1;
            }
        }
    }

    // A factor left by an earlier run would otherwise shrink this measurement.
    data.lineBreakScale = {1, 1, 1};
    const engine::Vector2 first = SpriteTextGeomGen::GetMeshDimensionsForString(data, out);
    const float w = first.x, h = first.y;
    bool reshaped = false;  // lines broken or cut: the text measures anew
    // A limit of zero or less means no limit; the height test below follows the same rule.
    if (w > data.maxTextLength && data.maxTextLength > 0.0f) {
        switch (data.breakMode) {
            case LineBreakMode::ScaleDown: {
                // A width of 200 in a box of 100 gives 0.5 on all axes, which keeps the
                // proportions.
                const float k = data.maxTextLength / w;
                data.lineBreakScale = {k, k, k};
                break;
            }
            case LineBreakMode::LineBreak:
                WrapAtSpaces(data, out);
                reshaped = true;
                break;
            case LineBreakMode::ThreeDots:
                CutWithDots(data, out);
                reshaped = true;
                break;
            case LineBreakMode::DoNothing:
                break;
        }
    }

    // The height is measured at the user scale alone, so that the limit
    // composes with a width scale already chosen.
    const engine::Vector3 widthScale = data.lineBreakScale;
    data.lineBreakScale = {1, 1, 1};
    const float h2 = reshaped ? SpriteTextGeomGen::GetMeshDimensionsForString(data, out).y : first.y;
    data.lineBreakScale = widthScale;
    if (std::fabs(h2) > data.maxTextHeight && data.maxTextHeight > 0.0f) {
        // The smaller factor satisfies both limits: with 0.5 from the width and a height of 40 in
        // a box of 10, the result is 0.25.
        const float m = std::min(data.lineBreakScale.x, data.maxTextHeight / std::fabs(h2));
        data.lineBreakScale = {m, m, m};
    }

    // Overrides the factors chosen above, using the first measurement, taken before any wrapping
    // or cutting. Unlike them it can enlarge: 50 wide and -20 high in a box of 100 x 30 gives
    // min(2, 1.5) = 1.5.
    if (data.shouldScaleInCellSize) {
        // Only the limits that are set count (an unset one would flip or hide the text).
        float s = -1.0f;
        if (data.maxTextLength > 0.0f && w > 0.0f) s = data.maxTextLength / w;
        if (data.maxTextHeight > 0.0f && h < 0.0f) {
            const float byHeight = data.maxTextHeight / std::fabs(h);
            s = s < 0.0f ? byHeight : std::min(s, byHeight);
        }
        if (s > 0.0f) data.lineBreakScale = {s, s, s};
    }

    for (int i = 0; i < out.Length(); ++i) {
        if (out.At(i) == kGroupSeparator) out.Set(i, kSpace);
    }
}

// Greedy wrapping: a space becomes a line break where the line so far would
// pass the box. A word wider than the box stays whole on its own line.
void SpriteTextMeshData::WrapAtSpaces(SpriteTextMeshData& data, FormattedText& out) {
    const int length = out.Length();
    int start = 0, last = 0;
    // `start` is the first character of the current line and `last` the latest space accepted on
    // it. With characters 10 wide and a limit of 60, "aa bb cc" accepts the spaces at 2 and 5,
    // finds 80 at the end, and breaks at 5.
    while (last < length - 1) {
        int next = length - 1;
        for (int i = last + 1; i < length; ++i) {
            if (out.At(i) == kSpace) {
                next = i;
                break;
            }
        }
        if (Width(data, out, start, next - start + 1) > data.maxTextLength) {
            // Right after a break `last` lies before `start`, so a first word that is too wide
            // takes the break behind it instead.
            const int at = last > start ? last : next;
            // `next` can be the text's final character rather than a space. Then there is nothing
            // to replace, and moving `last` there ends the loop.
            if (out.At(at) == kSpace) {
                out.Set(at, kLineBreak);
                start = at + 1;
                last = at;
                continue;
            }
        }
        last = next;
    }
}

void SpriteTextMeshData::CutWithDots(SpriteTextMeshData& data, FormattedText& out) {
    out.Append(kDots);
    // Starts at the character just before the three dots and removes backwards, measuring the
    // whole text each time. If even the dots are too wide, they alone remain.
    for (int i = out.Length() - 4; i >= 0 && Width(data, out, 0, out.Length()) > data.maxTextLength; --i) {
        out.Remove(i);
    }
}

engine::Bounds SpriteTextMeshData::GetEstimatedMeshBoundsForString(FormattedText& formatted) {
    const engine::Vector2 size = SpriteTextGeomGen::GetMeshDimensionsForString(*this, formatted);
    const float lineHeight = font ? font->lineHeight : 0.0f;
    const engine::Vector3 center{SpriteTextGeomGen::GetXAnchorForWidth(*this, size.x) + size.x / 2.0f,
                                 SpriteTextGeomGen::GetYAnchorForHeight(*this, size.y) + size.y / 2.0f +
                                     (lineHeight + lineSpacing) * TotalScale().y,
                                 0.0f};
    // Measured heights are negative, running downwards, so the sign is turned for the size.
    return engine::Bounds(center, {size.x, -size.y, 0.0f});
}

engine::Bounds SpriteTextMeshData::GetEstimatedMeshBoundsForString(std::string_view plain) {
    // A local object leaves the cache alone, but the measurement still uses the lineBreakScale of
    // the last formatting.
    FormattedText formatted;
    formatted.Build(plain, engine::Color::white());
    formatted.RemoveCommands();
    return GetEstimatedMeshBoundsForString(formatted);
}

engine::Bounds SpriteTextMeshData::EstimatedMeshBounds() {
    return GetEstimatedMeshBoundsForString(FormattedTextCache());
}
