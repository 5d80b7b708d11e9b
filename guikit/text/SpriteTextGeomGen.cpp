/*
 * Measures a formatted text and lays its characters out as textured quads in arrays the caller
 * owns. SetTextMeshGeom walks the text once with a cursor, applies the stored style commands on
 * the way, and shifts a line sideways after its last glyph, when its width is known. Measuring and
 * placing share Advance and LineStep, so the anchors agree with the glyphs. When a label outgrows
 * its arrays, the caller sizes them by GetTextMeshGeomDesc and makes a new GeomData before filling
 * indices and vertices.
 */
#include "guikit/text/SpriteTextGeomGen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "guikit/text/InlineStyler.h"

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace SpriteTextGeomGen {

namespace {

constexpr char32_t kLineBreak = U'\n';

// Read-only, so it needs no reset.
constexpr std::array<Color32, 4> kChannelSelectColors = {
    {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 255}}};

float LineStep(const SpriteTextMeshData& data) { return data.ActualLineSpaceHeight(); }

// The cursor's advance past the character at i, kerning with the character
// after it (read from the text even past a measured range).
float Advance(const SpriteTextMeshData& data, const FormattedText& text, int i, float scaleX) {
    const engine::FontData& font = *data.font;
    const int code = static_cast<int>(text.At(i));
    // Spacing follows the last character of a line too: without kerning, two characters of advance
    // 10 with spacing 1 and scale 1 measure 22, not 21.
    float x = (font.GetChar(code).advance + data.Spacing()) * scaleX;
    if (data.kerning && i < text.Length() - 1) x += font.GetKerning(code, static_cast<int>(text.At(i + 1))) * scaleX;
    return x;
}

// Snaps down to the texel grid; a font without a texel size is not snapped.
float SnapDown(float v, float step) { return step > 0.0f ? step * std::floor(v / step) : v; }

void WriteEmptySlot(int t, std::span<Vector3> pos, std::span<Vector2> uv, std::span<Vector2> uv2,
                    std::span<Color32> color, int offset, bool gradients) {
    // Four vertices on one point make a quad without area, which hides what a longer text left in
    // the slot.
    for (int k = 0; k < 4; ++k) {
        const std::size_t v = static_cast<std::size_t>(offset + 4 * t + k);
        pos[v] = {0, 0, 0};
        uv[v] = {0, 0};
        if (gradients) uv2[v] = {0, 0};
        color[v] = {0, 0, 0, 0};
    }
}

}  // namespace

Color32 ChannelSelectColor(int channel) {
    // Clamped to stay inside the table: channel -1 reads entry 0 and channel 7 reads entry 3.
    return kChannelSelectColors[static_cast<std::size_t>(std::clamp(channel, 0, 3))];
}

void GetTextMeshGeomDesc(const GeomData& geomData, int& numVertices, int& numIndices) {
    // Sized by the required count, while the fill functions use the current one. With 8 slots held
    // and 10 needed this gives 40 vertices and 60 indices.
    numVertices = 4 * geomData.RequiredAllocatedCharacters();
    numIndices = 6 * geomData.RequiredAllocatedCharacters();
}

void SetTextMeshIndices(const GeomData& geomData, std::span<int> indices, int offset, int vStart) {
    for (int t = 0; t < geomData.CurrentAllocatedCharacters(); ++t) {
        const int v = vStart + 4 * t;
        int* out = indices.data() + offset + 6 * t;
        // The two triangles share the diagonal from v to v + 3 and wind the same way. Slot 1 with
        // vStart 0 gets 4, 5, 7 and 6, 4, 7.
        out[0] = v;
        out[1] = v + 1;
        out[2] = v + 3;
        out[3] = v + 2;
        out[4] = v;
        out[5] = v + 3;
    }
}

// The width is that of the widest line; each break lowers y by one line step and the last line
// adds its own height. Two breaks with a step of 10 and a line height of 12 give -32. An empty
// range still measures one line.
Vector2 GetMeshDimensionsForString(const SpriteTextMeshData& data, const FormattedText& text, int startIdx, int count) {
    const float lineHeight = data.ActualLineHeight();
    if (!data.font) return {0, -lineHeight};
    const float scaleX = data.TotalScale().x;
    float x = 0.0f, y = 0.0f, widest = 0.0f;
    const int end = std::min(startIdx + count, text.Length());
    for (int i = std::max(startIdx, 0); i < end; ++i) {
        if (text.At(i) == kLineBreak) {
            widest = std::max(x, widest);
            y -= LineStep(data);
            x = 0.0f;
        } else {
            x += Advance(data, text, i, scaleX);
        }
    }
    return {std::max(x, widest), y - lineHeight};
}

Vector2 GetMeshDimensionsForString(const SpriteTextMeshData& data, const FormattedText& text) {
    return GetMeshDimensionsForString(data, text, 0, text.Length());
}

Vector2 GetMeshDimensionsForString(const SpriteTextMeshData& data, std::string_view text) {
    FormattedText formatted;
    formatted.Build(text, engine::Color::white());
    formatted.RemoveCommands();
    return GetMeshDimensionsForString(data, formatted);
}

float GetYAnchorForHeight(const SpriteTextMeshData& data, float textHeight) {
    const float lineHeight = data.ActualLineHeight();
    const int anchor = static_cast<int>(data.anchor);
    if (anchor < 0 || anchor > 8) return -lineHeight;
    // Anchors count three to a row, so 5 is row 1, column 2. textHeight is negative, so
    // subtracting it moves the first line up: a height of -24 with a line height of 12 gives -12,
    // 0 and 12 for the three rows, before snapping.
    switch (anchor / 3) {
        case 1: {
            const float y = -textHeight / 2.0f - lineHeight;
            if (!data.font || data.font->version < 2) return y;
            return SnapDown(y, data.font->texelSize.y * data.TotalScale().y);
        }
        case 2:
            return -textHeight - lineHeight;
        default:
            return -lineHeight;
    }
}

float GetXAnchorForWidth(const SpriteTextMeshData& data, float lineWidth) {
    switch (static_cast<int>(data.anchor) % 3) {
        case 1: {
            const float x = -lineWidth / 2.0f;
            if (!data.font || data.font->version < 2) return x;
            // Snapping goes to the left: a width of 25 with a step of 1 gives -13, not -12.5.
            return SnapDown(x, data.font->texelSize.x * data.TotalScale().x);
        }
        case 2:
            return -lineWidth;
        default:
            return 0.0f;
    }
}

void PostAlignTextData(std::span<Vector3> pos, int offset, int targetStart, int targetEnd, float offsetX) {
    for (int v = offset + 4 * targetStart; v < offset + 4 * targetEnd; ++v)
        pos[static_cast<std::size_t>(v)].x += offsetX;
}

void SetTextMeshGeom(const GeomData& geomData, std::span<Vector3> pos, std::span<Vector2> uv, std::span<Vector2> uv2,
                     std::span<Color32> color, int offset) {
    SpriteTextMeshData& data = geomData.TextMeshData();
    const int slots = geomData.CurrentAllocatedCharacters();
    if (!data.font) {
        for (int t = 0; t < slots; ++t) WriteEmptySlot(t, pos, uv, uv2, color, offset, false);
        return;
    }
    const engine::FontData& font = *data.font;
    const FormattedText& text = data.FormattedTextCache();
    const bool gradients = font.textureGradients;

    InlineStyler styler;
    // Keeps a font without gradients from dividing by zero. Row 2 of 4 starts at an offset of 0.5.
    const int gradientRows = font.gradientCount > 0 ? font.gradientCount : 1;
    styler.meshGradientTexU = static_cast<float>(data.textureGradient) / static_cast<float>(gradientRows);
    styler.curGradientCount = font.gradientCount;

    const Vector2 size = GetMeshDimensionsForString(data, text);
    const float base = GetYAnchorForHeight(data, size.y);
    const Vector3 ts = data.TotalScale();

    float x = 0.0f, y = 0.0f;
    int t = 0, lineStart = 0;
    // i counts characters and t counts slots. A line break takes no slot, so in "ab\nc" the c is
    // character 3 but slot 2.
    for (int i = 0; i < text.Length() && t < slots; ++i) {
        // Runs before the line break test, so a command stored on a break still styles the next
        // line.
        text.ApplyColorCommand(styler, i);
        const char32_t c = text.At(i);
        if (c == kLineBreak) {
            // The slots from lineStart up to t are the line just finished, and x is now its full
            // width. An empty line has no slots to move.
            if (lineStart != t) PostAlignTextData(pos, offset, lineStart, t, GetXAnchorForWidth(data, x));
            y -= LineStep(data);
            x = 0.0f;
            lineStart = t;
            continue;
        }
        const engine::FontChar& glyph = font.GetChar(static_cast<int>(c));
        const float x0 = x + glyph.p0.x * ts.x, x1 = x + glyph.p1.x * ts.x;
        const float y0 = base + y + glyph.p0.y * ts.y, y1 = base + y + glyph.p1.y * ts.y;
        const std::size_t v = static_cast<std::size_t>(offset + 4 * t);
        pos[v] = {x0, y0, 0};
        pos[v + 1] = {x1, y0, 0};
        pos[v + 2] = {x0, y1, 0};
        pos[v + 3] = {x1, y1, 0};
        const Vector2 a = glyph.uv0, b = glyph.uv1;
        if (glyph.flipped) {
            // The glyph lies turned in the sheet: going along the quad's width changes the
            // texture's y, and going along its height changes the texture's x.
            uv[v] = {b.x, b.y};
            uv[v + 1] = {b.x, a.y};
            uv[v + 2] = {a.x, b.y};
            uv[v + 3] = {a.x, a.y};
        } else {
            uv[v] = {a.x, a.y};
            uv[v + 1] = {b.x, a.y};
            uv[v + 2] = {a.x, b.y};
            uv[v + 3] = {b.x, b.y};
        }
        if (gradients) {
            for (std::size_t k = 0; k < 4; ++k) {
                uv2[v + k] = {glyph.gradientUv[k].x + styler.meshGradientTexU, glyph.gradientUv[k].y};
            }
        }
        if (font.isPacked) {
            const Color32 channel = ChannelSelectColor(glyph.channel);
            for (std::size_t k = 0; k < 4; ++k) color[v + k] = channel;
        } else {
            color[v] = color[v + 1] = styler.meshTopColor;
            color[v + 2] = color[v + 3] = styler.meshBottomColor;
        }
        x += Advance(data, text, i, ts.x);
        ++t;
    }
    if (lineStart != t) PostAlignTextData(pos, offset, lineStart, t, GetXAnchorForWidth(data, x));
    for (int e = t; e < slots; ++e) WriteEmptySlot(e, pos, uv, uv2, color, offset, gradients);
}

}  // namespace SpriteTextGeomGen
