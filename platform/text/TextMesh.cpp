/*
 * Turns a string into one textured quad per placed character, laid out around an anchor at the
 * local origin with y up. Setters only store a value and mark the mesh dirty; the readers glyphs()
 * and GetMeshBounds() rebuild through Commit when Stale says so. Commit and the measuring methods
 * share Layout for line ranges and widths, and BlockOrigin for the anchor offset.
 */
#include "platform/text/TextMesh.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/text/Utf8.h"

namespace engine {

void TextMesh::Awake() {
    // A failed load leaves font_ null, and the mesh then has no glyphs and an empty size.
    if (!font_ && !fontName_.empty()) SetFont(fontName_, fontSize_);
    MarkDirty();
}

void TextMesh::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkDirty();
}

void TextMesh::SetFont(std::shared_ptr<const FontData> font) {
    font_ = std::move(font);
    // A null font keeps the previous name and size, which Awake can use to load it again.
    if (font_) {
        fontName_ = font_->name;
        fontSize_ = font_->pointSize;
    }
    MarkDirty();
}

bool TextMesh::SetFont(std::string_view fontName, int pointSize) {
    auto f = FontData::Get(fontName, pointSize);
    if (!f) return false;
    SetFont(std::move(f));
    return true;
}

void TextMesh::SetAnchor(TextAnchor a) {
    anchor_ = a;
    MarkDirty();
}
void TextMesh::SetScale(Vector3 s) {
    scale_ = s;
    MarkDirty();
}
void TextMesh::SetMaxChars(int n) {
    maxChars_ = n < 0 ? 0 : n;
    MarkDirty();
}
void TextMesh::SetSpacing(float s) {
    spacing_ = s;
    MarkDirty();
}
void TextMesh::SetLineSpacing(float s) {
    lineSpacing_ = s;
    MarkDirty();
}
void TextMesh::SetKerning(bool on) {
    kerning_ = on;
    MarkDirty();
}

float TextMesh::LineStep() const { return font_ ? (font_->lineHeight + lineSpacing_) * scale_.y : 0.0f; }

float TextMesh::Layout(const std::u32string& codes, std::vector<Line>& lines) const {
    lines.clear();
    if (!font_) return 0.0f;
    // Must come before the first GetChar, since adding glyphs can move the UVs of all others.
    font_->RequestCharacters(codes);
    std::size_t begin = 0;
    float x = 0.0f;
    int placed = 0;
    // Runs one step past the end to close the last line, so empty text still counts as one line
    // and "A\n" as two.
    for (std::size_t i = 0; i <= codes.size(); ++i) {
        if (i == codes.size() || codes[i] == U'\n') {
            lines.push_back({begin, i, x});
            begin = i + 1;
            x = 0.0f;
            continue;
        }
        // Characters over the limit add no width, but the scan goes on: later line breaks still
        // add to the height. Line breaks themselves don't use up the limit.
        if (placed >= maxChars_) continue;
        ++placed;
        const int code = static_cast<int>(codes[i]);
        x += (font_->GetChar(code).advance + spacing_) * scale_.x;
        if (kerning_ && i + 1 < codes.size()) x += font_->GetKerning(code, static_cast<int>(codes[i + 1])) * scale_.x;
    }
    const float n = static_cast<float>(lines.size());
    // Spacing goes only between lines: 3 lines of height 20 with spacing 4 at scale 1 give 60 + 8
    // = 68.
    return n * font_->lineHeight * scale_.y + (n - 1.0f) * lineSpacing_ * scale_.y;
}

// Top-left of the block for its size under the anchor.
Vector2 TextMesh::BlockOrigin(float width, float height) const {
    const int a = static_cast<int>(anchor_);
    // MiddleRight (5) gives row 1, column 2, so a 100 by 40 block starts at (-100, 20). Values
    // outside 0 to 8 act as UpperLeft.
    const int row = (a >= 0 && a <= 8) ? a / 3 : 0, col = (a >= 0 && a <= 8) ? a % 3 : 0;
    const float top = row == 0 ? 0.0f : row == 1 ? height * 0.5f : height;
    const float left = col == 0 ? 0.0f : col == 1 ? -width * 0.5f : -width;
    return {left, top};
}

Vector2 TextMesh::GetMeshDimensionsForString(std::string_view text) const {
    if (!font_) return {};
    std::u32string codes = DecodeUtf8(text);
    // A local list keeps the lines cached by Commit untouched.
    std::vector<Line> lines;
    float h = Layout(codes, lines);
    float w = 0.0f;
    for (const Line& l : lines) w = Mathf::Max(w, l.width);
    return {w, h};
}

Bounds TextMesh::GetEstimatedMeshBoundsForString(std::string_view text) const {
    Vector2 size = GetMeshDimensionsForString(text);
    Vector2 origin = BlockOrigin(size.x, size.y);
    return Bounds({origin.x + size.x * 0.5f, origin.y - size.y * 0.5f, 0.0f}, {size.x, size.y, 0.0f});
}

void TextMesh::Commit() const {
    dirty_ = false;
    glyphs_.clear();
    codes_.clear();
    DecodeUtf8(text_, codes_);
    float height = Layout(codes_, lines_);
    float width = 0.0f;
    for (const Line& l : lines_) width = Mathf::Max(width, l.width);
    Vector2 origin = BlockOrigin(width, height);
    meshBounds_ = Bounds({origin.x + width * 0.5f, origin.y - height * 0.5f, 0.0f}, {width, height, 0.0f});
    if (!font_) return;
    // Read after Layout, whose glyph request may raise uvVersion; an earlier value would leave the
    // mesh stale straight after its rebuild.
    fontVersion_ = font_->uvVersion;

    const int a = static_cast<int>(anchor_);
    const int col = (a >= 0 && a <= 8) ? a % 3 : 0;
    int placed = 0;
    float lineTop = origin.y;
    for (const Line& line : lines_) {
        const float lineBottom = lineTop - font_->lineHeight * scale_.y;
        // Each line is aligned by its own width, not the block's.
        float x = col == 0 ? origin.x : col == 1 ? -line.width * 0.5f : -line.width;
        for (std::size_t i = line.begin; i < line.end && placed < maxChars_; ++i, ++placed) {
            const int code = static_cast<int>(codes_[i]);
            const FontChar& c = font_->GetChar(code);
            GlyphQuad q;
            q.p0 = {x + c.p0.x * scale_.x, lineBottom + c.p0.y * scale_.y, 0.0f};
            q.p1 = {x + c.p1.x * scale_.x, lineBottom + c.p1.y * scale_.y, 0.0f};
            q.uv0 = c.uv0;
            q.uv1 = c.uv1;
            q.flipped = c.flipped;
            q.code = code;
            glyphs_.push_back(q);
            // The advance, spacing and kerning must match Layout's sum, or centred and
            // right-aligned lines would drift from their measured width.
            x += (c.advance + spacing_) * scale_.x;
            if (kerning_ && i + 1 < codes_.size())
                x += font_->GetKerning(code, static_cast<int>(codes_[i + 1])) * scale_.x;
        }
        lineTop -= LineStep();
    }
}

// A font sheet that grew for another text moved every glyph's UVs.
bool TextMesh::Stale() const { return dirty_ || (font_ && font_->uvVersion != fontVersion_); }

const std::vector<GlyphQuad>& TextMesh::glyphs() const {
    if (Stale()) Commit();
    return glyphs_;
}

Bounds TextMesh::GetMeshBounds() const {
    if (Stale()) Commit();
    return meshBounds_;
}

Bounds TextMesh::bounds() const {
    Bounds b = GetMeshBounds();
    Vector3 lo = b.min(), hi = b.max();
    // All four corners are passed because under a rotation any of them can be an extreme.
    const Vector3 local[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}};
    return WorldBoundsOf(local, 4);
}

}  // namespace engine
