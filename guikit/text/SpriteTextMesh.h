#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "guikit/layout/LayoutCellInfo.h"
#include "guikit/sprites/SpriteBaseMesh.h"
#include "guikit/text/SpriteTextMeshData.h"
#include "guikit/tweens/ITweenColor.h"

namespace engine {
class SpriteCollectionData;
}

// A label: a text of a bitmap font drawn by the engine's mesh renderer,
// localised, with numbers grouped or shortened and fitted into its box.
// Changes mark the label and queue one commit, which runs before rendering
// in the same frame; a label that does not change costs nothing. The
// character capacity of its arrays only grows, so a counter or a timer
// rebuilds without allocating once its longest text has been shown. A colour
// tween drives its vertex colour, so labels sharing a font fade alone.
class SpriteTextMesh : public SpriteBaseMesh, public ILayoutCellHandler, public Modules::Legacy::Tweens::ITweenColor {
public:
    enum UpdateFlags : int { UpdateNone = 0, UpdateAll = 1 };

    SpriteTextMeshData data;
    // The editor's font, by name and point size.
    std::string fontName;
    int fontSize = 32;

    template <class V>
    void Fields(V& v) {
        SpriteBaseMesh::Fields(v);
        v("data", data);
        v("font", fontName);
        v("fontSize", fontSize);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    const std::string& Text() const { return data.text; }
    void SetText(std::string_view value);
    // Shows the text exactly as given (see SpriteTextMeshData::literalText).
    void SetLiteralText(std::string_view value);
    engine::Color Color() const override { return data.color; }
    void SetColor(engine::Color value) override;
    engine::Color color2() const { return data.color2; }
    void SetColor2(engine::Color value);
    engine::Color colorS() const { return data.colorS; }
    // Kept by the formatted text until it is made again.
    void SetColorS(engine::Color value);
    bool useGradient() const { return data.useGradient; }
    void SetUseGradient(bool value);
    int textureGradient() const { return data.textureGradient; }
    void SetTextureGradient(int value);
    bool kerning() const { return data.kerning; }
    void SetKerning(bool value);
    engine::Vector3 scale() const { return data.scale; }
    void SetScale(engine::Vector3 value);
    float Spacing() const { return data.spacing; }
    void SetSpacing(float value);
    float LineSpacing() const { return data.lineSpacing; }
    void SetLineSpacing(float value);
    float MaxTextLength() const { return data.maxTextLength; }
    void SetMaxTextLength(float value);
    float MaxTextHeight() const { return data.maxTextHeight; }
    void SetMaxTextHeight(float value);
    SpriteTextMeshData::LineBreakMode BreakMode() const { return data.breakMode; }
    void SetBreakMode(SpriteTextMeshData::LineBreakMode value);
    bool ShouldScaleInCellSize() const { return data.shouldScaleInCellSize; }
    void SetShouldScaleInCellSize(bool value);
    bool DisableNumberGrouping() const { return data.disableNumberGrouping; }
    void SetDisableNumberGrouping(bool value);
    bool UseShortNumbers() const { return data.useShortNumbers; }
    void SetUseShortNumbers(bool value);
    engine::TextAnchor anchor() const { return data.anchor; }
    void SetAnchor(engine::TextAnchor value);
    const std::shared_ptr<const engine::FontData>& font() const { return data.font; }
    void SetFont(std::shared_ptr<const engine::FontData> value);

    ::FormattedText& FormattedText() { return data.FormattedTextCache(); }
    SpriteTextMeshData& Data() { return data; }
    const std::shared_ptr<const engine::FontData>& FontInst() const { return data.font; }
    const std::shared_ptr<const engine::FontData>& DefaultFontData() const { return defaultFontData; }

    int SortingOrder();
    void SetSortingOrder(int value);

    void RebuildAll();
    // Commits now instead of before rendering.
    void ForceBuild();
    void SetNeedUpdate();

    engine::Bounds GetEstimatedMeshBoundsForString(std::string_view text) {
        return data.GetEstimatedMeshBoundsForString(text);
    }
    engine::Bounds CurrentMeshBounds() { return data.EstimatedMeshBounds(); }
    // The four vertices of the last required character slot (zeros when
    // the label has none).
    std::array<engine::Vector3, 4> LastLetterVertices();
    // Font units are the sheet's pixels: scale 1 draws them one to one.
    void MakePixelPerfect();
    // Labels draw from their font, never from a sprite collection.
    bool UsesSpriteCollection(const engine::SpriteCollectionData*) const { return false; }

    void RepositionForCell(const LayoutCellInfo& info) override;

    int CurrentCapacity() const { return allocatedCharacters; }
    bool IsCommitQueued() const { return queued; }

    // Commits every queued label (the pre-render step of each frame).
    static void CommitQueued();

protected:
    void RoundShiftChanged() override { SetNeedUpdate(); }

private:
    void MarkLayoutChanged();
    void TextChanged();
    // A text set and then set back within a frame (a counter a screen also
    // rewrites each frame) leaves the mesh as it was committed.
    bool TextBackToCommitted() const;
    void Queue();
    void Commit();
    void UpdateMaterial();
    void ApplyTint();

    std::shared_ptr<const engine::FontData> defaultFontData;
    int allocatedCharacters = 0;
    int updateFlags = UpdateNone;
    bool queued = false;
    int committedFontVersion = -1;  // the sheet the material was made for
    int committedUvVersion = -1;    // the sheet layout the glyphs' UVs were read from
    // What the mesh was last built from; only the text changed after it while this holds.
    std::shared_ptr<const engine::FontData> committedFont;
    std::string committedText;
    bool committedLiteral = false;
    bool onlyTextSinceCommit = false;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Vector2> uv2s;
    std::vector<engine::Color32> colors;
    std::vector<engine::Color32> untintedColors;
    std::vector<int> triangles;
};
