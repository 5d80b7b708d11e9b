#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/Renderer.h"
#include "platform/text/FontData.h"
#include "platform/text/TextAnchor.h"

namespace engine {

// One placed glyph in the text mesh's object space: p0 top-left, p1
// bottom-right, with the font's UV corners.
struct GlyphQuad {
    Vector3 p0;
    Vector3 p1;
    Vector2 uv0;
    Vector2 uv1;
    bool flipped = false;
    int code = 0;
};

// The kit's text mesh over a bitmap font: text (UTF-8, "\n" breaks lines),
// anchor, colour, scale, letter and line spacing, kerning, and at most
// maxChars glyphs (the rest is not drawn). The layout box of each line is
// the pen's travel; lines are lineHeight + lineSpacing apart. Inline style
// codes are not read here.
class TextMesh : public Renderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<const FontData>& font() const { return font_; }
    void SetFont(std::shared_ptr<const FontData> font);
    // Sets the font by name and size (FontData::Get); false when missing.
    bool SetFont(std::string_view fontName, int pointSize);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Vector3 scale() const { return scale_; }
    void SetScale(Vector3 s);
    int maxChars() const { return maxChars_; }
    void SetMaxChars(int n);
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool kerning() const { return kerning_; }
    void SetKerning(bool on);

    // Size (width, height) of a text's layout box with this mesh's font and
    // settings, in object space; (0, 0) without a font.
    Vector2 GetMeshDimensionsForString(std::string_view text) const;
    // Local box of a text as it would be placed with the current anchor.
    Bounds GetEstimatedMeshBoundsForString(std::string_view text) const;
    // The current text's local box.
    Bounds GetMeshBounds() const;
    Bounds bounds() const override;

    // The placed glyphs of the current text, rebuilt when something changed.
    const std::vector<GlyphQuad>& glyphs() const;
    // Glyphs placed (line breaks and characters past maxChars excluded).
    int characterCount() const { return static_cast<int>(glyphs().size()); }
    // Builds the glyphs now.
    void Commit() const;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("text", text_);
        v("font", fontName_);
        v("fontSize", fontSize_);
        v("anchor", anchor_);
        v("color", color_);
        v("scale", scale_);
        v("maxChars", maxChars_);
        v("spacing", spacing_);
        v("lineSpacing", lineSpacing_);
        v("kerning", kerning_);
    }

    void Awake() override;

private:
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    // Splits codes into lines and measures them; returns the block height.
    float Layout(const std::u32string& codes, std::vector<Line>& lines) const;
    float LineStep() const;
    Vector2 BlockOrigin(float width, float height) const;
    void MarkDirty() { dirty_ = true; }
    bool Stale() const;

    std::string text_;
    std::string fontName_ = FontData::kDefaultFont;
    int fontSize_ = 32;
    std::shared_ptr<const FontData> font_;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    Color color_ = Color::white();
    Vector3 scale_{1, 1, 1};
    int maxChars_ = 64;
    float spacing_ = 0.0f;
    float lineSpacing_ = 0.0f;
    bool kerning_ = false;

    mutable bool dirty_ = true;
    mutable int fontVersion_ = -1;  // the font sheet's uvVersion the glyphs were placed with
    mutable std::vector<GlyphQuad> glyphs_;
    mutable std::u32string codes_;
    mutable std::vector<Line> lines_;
    mutable Bounds meshBounds_;
};

}  // namespace engine
