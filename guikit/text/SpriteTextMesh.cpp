/*
 * Keeps a label's mesh in step with its settings. A setter that finds a real change stores it,
 * drops the cached formatted text if the fitting depends on it, and queues the label in a list
 * shared by the labels. Before rendering, CommitQueued goes through that list, and Commit asks the
 * font for glyphs, grows the arrays if needed, has SpriteTextGeomGen fill them, tints the colours
 * and hands the result to the mesh. A queued label whose text alone changed and came back is
 * passed over.
 */
#include "guikit/text/SpriteTextMesh.h"

#include <algorithm>

#include "guikit/text/FontMaterial.h"
#include "guikit/text/SpriteTextGeomGen.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/device/FrameHookBinding.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SpriteTextMesh);

using engine::Color32;
using engine::Vector3;

namespace {

// The labels waiting for their commit; kept between frames so queueing
// allocates nothing once warm.
std::vector<SpriteTextMesh*> g_queue;
// The batch CommitQueued is working on, kept here so OnDestroy can blank a label that goes away
// meanwhile.
std::vector<SpriteTextMesh*> g_committing;
engine::FrameHookBinding g_hook{engine::FramePhase::PreRender, [] { SpriteTextMesh::CommitQueued(); }};
engine::StaticReset g_reset{"SpriteTextMesh", [] {
                                g_queue.clear();
                                g_committing.clear();
                            }};

Color32 Tint(Color32 c, engine::Color tint) { return Color32(engine::Color(c) * tint); }

}  // namespace

void SpriteTextMesh::Awake() {
    if (!fontName.empty()) defaultFontData = engine::FontData::Get(fontName, fontSize);
    // A font set before Awake stays in use; the named one is then just the default.
    if (!data.font) data.font = defaultFontData;
    CachedRenderer()->SetSortingOrder(data.renderLayer);
    RebuildAll();
}

void SpriteTextMesh::Update() {
    SpriteBaseMesh::Update();
    // A sheet that grew for another label moved the glyphs' UVs.
    if (data.font && data.font->uvVersion != committedUvVersion) SetNeedUpdate();
}

void SpriteTextMesh::OnDestroy() {
    if (queued) {
        std::erase(g_queue, this);
        // Blanked, not erased, since CommitQueued may be walking this list by index and a removal
        // would shift the labels after it. A label it has already reached has queued cleared and
        // is not visited again.
        std::replace(g_committing.begin(), g_committing.end(), this, static_cast<SpriteTextMesh*>(nullptr));
        queued = false;
    }
    SpriteBaseMesh::OnDestroy();
}

// [SECTION] Properties

void SpriteTextMesh::MarkLayoutChanged() {
    data.ClearFormattedText();
    SetNeedUpdate();
}

// Leaves onlyTextSinceCommit as it is, unlike SetNeedUpdate. A label committed as "10", set to
// "11" and back to "10" within a frame can thus skip its commit.
void SpriteTextMesh::TextChanged() {
    data.ClearFormattedText();
    updateFlags = UpdateAll;
    Queue();
}

void SpriteTextMesh::SetText(std::string_view value) {
    // The same characters still count as a change if they were literal before, since their tags
    // are now read as styles.
    if (value == data.text && !data.literalText) return;
    data.text.assign(value);
    data.literalText = false;
    TextChanged();
}

void SpriteTextMesh::SetLiteralText(std::string_view value) {
    if (value == data.text && data.literalText) return;
    data.text.assign(value);
    data.literalText = true;
    TextChanged();
}

void SpriteTextMesh::SetColor(engine::Color value) {
    // The tint is applied in ApplyTint after the glyphs are placed, so the fitted text is kept.
    if (value == data.color) return;
    data.color = value;
    SetNeedUpdate();
}

void SpriteTextMesh::SetColor2(engine::Color value) {
    if (value == data.color2) return;
    data.color2 = value;
    SetNeedUpdate();
}

void SpriteTextMesh::SetColorS(engine::Color value) {
    if (value == data.colorS) return;
    data.colorS = value;
    SetNeedUpdate();
}

void SpriteTextMesh::SetUseGradient(bool value) {
    if (value == data.useGradient) return;
    data.useGradient = value;
    SetNeedUpdate();
}

void SpriteTextMesh::SetTextureGradient(int value) {
    if (value == data.textureGradient) return;
    data.textureGradient = value;
    SetNeedUpdate();
}

void SpriteTextMesh::SetKerning(bool value) {
    if (value == data.kerning) return;
    data.kerning = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetScale(Vector3 value) {
    if (value == data.scale) return;
    data.scale = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetSpacing(float value) {
    if (value == data.spacing) return;
    data.spacing = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetLineSpacing(float value) {
    if (value == data.lineSpacing) return;
    data.lineSpacing = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetMaxTextLength(float value) {
    if (value == data.maxTextLength) return;
    data.maxTextLength = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetMaxTextHeight(float value) {
    if (value == data.maxTextHeight) return;
    data.maxTextHeight = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetBreakMode(SpriteTextMeshData::LineBreakMode value) {
    if (value == data.breakMode) return;
    data.breakMode = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetShouldScaleInCellSize(bool value) {
    if (value == data.shouldScaleInCellSize) return;
    data.shouldScaleInCellSize = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetDisableNumberGrouping(bool value) {
    if (value == data.disableNumberGrouping) return;
    data.disableNumberGrouping = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetUseShortNumbers(bool value) {
    if (value == data.useShortNumbers) return;
    data.useShortNumbers = value;
    MarkLayoutChanged();
}

void SpriteTextMesh::SetAnchor(engine::TextAnchor value) {
    if (value == data.anchor) return;
    data.anchor = value;
    SetNeedUpdate();
}

void SpriteTextMesh::SetFont(std::shared_ptr<const engine::FontData> value) {
    if (value == data.font) return;
    data.font = std::move(value);
    // Needed here because Commit remakes the material on a version change, and two fonts can have
    // the same version number.
    UpdateMaterial();
    MarkLayoutChanged();
}

int SpriteTextMesh::SortingOrder() { return CachedRenderer()->sortingOrder(); }

void SpriteTextMesh::SetSortingOrder(int value) {
    engine::MeshRenderer* renderer = CachedRenderer();
    if (value == renderer->sortingOrder()) return;
    data.renderLayer = value;
    renderer->SetSortingOrder(value);
}

void SpriteTextMesh::MakePixelPerfect() { SetScale({1, 1, 1}); }

// Takes the cell's size as the box and hangs the text from the matching edge, with the cell
// centred on the parent's origin. A 200 by 80 cell with a Left anchor gives x = -100 and y = 0,
// with the text running right from there. Setters return early on equal values, so the same cell
// again queues nothing.
void SpriteTextMesh::RepositionForCell(const LayoutCellInfo& info) {
    const float w = info.cellRect.width, h = info.cellRect.height;
    SetMaxTextLength(w);
    SetMaxTextHeight(h);
    Vector3 p = transform()->localPosition();
    switch (info.anchor) {
        case AnchorType::Top:
            SetAnchor(engine::TextAnchor::UpperCenter);
            p.x = 0.0f;
            p.y = h / 2.0f;
            break;
        case AnchorType::Bottom:
            SetAnchor(engine::TextAnchor::LowerCenter);
            p.x = 0.0f;
            p.y = -h / 2.0f;
            break;
        case AnchorType::Left:
            SetAnchor(engine::TextAnchor::MiddleLeft);
            p.x = -w / 2.0f;
            p.y = 0.0f;
            break;
        case AnchorType::Right:
            SetAnchor(engine::TextAnchor::MiddleRight);
            p.x = w / 2.0f;
            p.y = 0.0f;
            break;
        case AnchorType::Center:
            SetAnchor(engine::TextAnchor::MiddleCenter);
            p.x = 0.0f;
            p.y = 0.0f;
            break;
    }
    transform()->SetLocalPosition(p);
}

std::array<Vector3, 4> SpriteTextMesh::LastLetterVertices() {
    std::array<Vector3, 4> out{};
    // The text may have grown since the last commit filled the arrays: with 12 slots required and
    // 8 allocated, slot 7 is read, which is vertices 28 to 31.
    const int last = std::min(data.RequiredCharactersCount(), allocatedCharacters) - 1;
    if (last < 0) return out;
    for (std::size_t k = 0; k < 4; ++k) out[k] = vertices[static_cast<std::size_t>(last) * 4 + k];
    return out;
}

// [SECTION] Commits

void SpriteTextMesh::RebuildAll() {
    UpdateMaterial();
    SetNeedUpdate();
}

void SpriteTextMesh::SetNeedUpdate() {
    // Makes the next commit run even if the text equals the committed one.
    onlyTextSinceCommit = false;
    updateFlags = UpdateAll;
    Queue();
}

void SpriteTextMesh::Queue() {
    if (queued) return;
    queued = true;
    g_queue.push_back(this);
    g_hook.Bind();
}

// A label already queued stays in the list. If it has a font and nothing changes afterwards,
// CommitQueued finds its text equal to the committed one and passes over it.
void SpriteTextMesh::ForceBuild() { Commit(); }

void SpriteTextMesh::CommitQueued() {
    if (g_queue.empty()) return;
    // Swapped out, so a label queued while these commit waits for the next frame.
    g_committing.swap(g_queue);
    for (std::size_t i = 0; i < g_committing.size(); ++i) {
        SpriteTextMesh* mesh = g_committing[i];
        if (!mesh) continue;
        // Cleared before the commit, so a change made during it can queue the label for the next
        // frame.
        mesh->queued = false;
        if (mesh->TextBackToCommitted()) {
            mesh->updateFlags = UpdateNone;
            continue;
        }
        mesh->Commit();
    }
    // Has to be empty for the next swap; clearing keeps the storage, and the two lists trade
    // buffers.
    g_committing.clear();
}

bool SpriteTextMesh::TextBackToCommitted() const {
    // The font's versions count too, because its sheet can change while the text stays the same.
    return onlyTextSinceCommit && data.text == committedText && data.literalText == committedLiteral && data.font &&
           data.font == committedFont && data.font->textureVersion == committedFontVersion &&
           data.font->uvVersion == committedUvVersion;
}

void SpriteTextMesh::UpdateMaterial() { SetCurrentMaterial(FontMaterial::For(data.font)); }

void SpriteTextMesh::Commit() {
    if (!data.font) {
        updateFlags = UpdateNone;
        return;
    }
    // Glyphs the sheet lacks are added first; a text fitted with stand-ins
    // for them is fitted again.
    const int sheetBefore = data.font->textureVersion;
    // Comes before the versions are recorded and the slots counted, as new glyphs can change the
    // versions and the fitted text.
    data.font->RequestCharacters(data.FormattedTextCache().Chars());
    if (data.font->textureVersion != sheetBefore) data.ClearFormattedText();
    if (data.font->textureVersion != committedFontVersion) {
        committedFontVersion = data.font->textureVersion;
        UpdateMaterial();
    }
    committedUvVersion = data.font->uvVersion;
    GeomData geom(data, allocatedCharacters);
    bool reallocated = false;
    if (geom.ReallocRequired()) {
        int numVertices = 0, numIndices = 0;
        SpriteTextGeomGen::GetTextMeshGeomDesc(geom, numVertices, numIndices);
        const std::size_t n = static_cast<std::size_t>(numVertices);
        if (n != vertices.size()) {
            vertices.resize(n);
            uvs.resize(n);
            uv2s.resize(data.font->textureGradients ? n : 0);
            colors.resize(n);
            untintedColors.resize(n);
        }
        triangles.resize(static_cast<std::size_t>(numIndices));
        allocatedCharacters = geom.RequiredAllocatedCharacters();
        // Indices are written for the current count, so the old view would leave new slots without
        // a quad: on growing from 8 to 10, slots 8 and 9 would draw nothing.
        geom = GeomData(data, allocatedCharacters);
        SpriteTextGeomGen::SetTextMeshIndices(geom, triangles, 0, 0);
        MeshClear();
        reallocated = true;
    }
    if (reallocated || updateFlags != UpdateNone) {
        // Changing to a font with gradients need not grow the capacity, so uv2s can still be empty
        // here, and the fill below writes to it by index.
        if (data.font->textureGradients && uv2s.size() != vertices.size()) uv2s.resize(vertices.size());
        SpriteTextGeomGen::SetTextMeshGeom(geom, vertices, uvs, uv2s, untintedColors, 0);
        if (!GlobalDisableRoundShift() && !isRoundShiftDisabled) {
            // The fill above rewrites each slot, so the shifts do not add up over commits. An
            // empty slot's four corners move together and still enclose no area.
            for (Vector3& v : vertices) v = FloorVector(v) - totalShift;
        }
        ApplyTint();
        MeshVertices(vertices);
        MeshUV(uvs);
        if (data.font->textureGradients) {
            MeshUV2(uv2s);
        } else if (!CachedMesh()->uv2().empty()) {
            MeshUV2({});  // left by a font with gradients
        }
        MeshColors32(colors);
        // Indices depend on the capacity alone, so they are sent again just when it grows.
        if (reallocated) MeshTriangles(triangles);
        MeshRecalculateBounds();
    }
    updateFlags = UpdateNone;
    committedFont = data.font;
    committedText = data.text;
    committedLiteral = data.literalText;
    onlyTextSinceCommit = true;
}

void SpriteTextMesh::ApplyTint() {
    if (data.font->isPacked) {
        // These colours carry the glyph's channel, which a tint would alter.
        colors = untintedColors;
        return;
    }
    const engine::Color tints[2] = {data.color, data.useGradient ? data.color2 : data.color};
    // A label's glyphs mostly share one colour: the last one tinted is kept for each edge.
    Color32 from[2]{}, to[2]{};
    // Without these flags, a first colour equal to the initial value of from would match and take
    // a to that was not computed yet.
    bool known[2] = {false, false};
    for (std::size_t v = 0; v < untintedColors.size(); ++v) {
        // Vertices 0 and 1 of a slot take the first tint, 2 and 3 the second: vertex 6 lies in
        // slot 1, and 6 % 4 = 2 gives edge 1. Each edge remembers its own colour because the two
        // tints can differ.
        const std::size_t edge = (v % 4) < 2 ? 0 : 1;
        const Color32 c = untintedColors[v];
        if (!known[edge] || !(c == from[edge])) {
            from[edge] = c;
            to[edge] = Tint(c, tints[edge]);
            known[edge] = true;
        }
        colors[v] = to[edge];
    }
}
