#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "guikit/sprites/SpriteBaseMesh.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Vector2.h"

namespace engine {
class Material;
class SpriteCollectionData;
}  // namespace engine

// A sprite drawn only up to its fill: cut along x or y, or swept about a
// corner (Radial90), the bottom centre (Radial180) or the centre (Radial360,
// quarter by quarter from the bottom right, anticlockwise).
class UIProgressBar : public SpriteBaseMesh {
public:
    enum class FillDirection : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    FillDirection mFillDirection = FillDirection::Radial360;
    float mFillAmount = 1.0f;
    bool mInvert = false;
    bool mRotated = false;
    std::string collectionName;
    std::string spriteName;
    engine::Color color = engine::Color::white();

    template <class V>
    void Fields(V& v) {
        SpriteBaseMesh::Fields(v);
        v("mFillDirection", mFillDirection);
        v("mFillAmount", mFillAmount);
        v("mInvert", mInvert);
        v("mRotated", mRotated);
        v("collection", collectionName);
        v("spriteName", spriteName);
        v("color", color);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    float fillAmount() const { return mFillAmount; }
    // Clamped to [0, 1]; a new value rebuilds in the next frame.
    void SetFillAmount(float value);
    FillDirection fillDirection() const { return mFillDirection; }
    void SetFillDirection(FillDirection value);
    bool invert() const { return mInvert; }
    void SetInvert(bool value);
    bool rotated() const { return mRotated; }
    void SetRotated(bool value);
    bool IsChanged() const { return changed; }
    void Build();

protected:
    void RoundShiftChanged() override {}

private:
    void AddFan(engine::Vector2 pivot, float fromDegrees, float toDegrees);
    void AddQuad(engine::Vector2 min, engine::Vector2 max);
    void UpdateSheet();

    bool changed = true;
    std::shared_ptr<engine::SpriteCollectionData> collection;
    std::shared_ptr<engine::Material> material;  // this bar's own, with the sheet
    std::vector<engine::Vector2> unit;           // the cut in the sprite's unit square
    std::vector<int> indices;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> colors;
};

inline std::span<const engine::EnumEntry<UIProgressBar::FillDirection>> EnumNames(UIProgressBar::FillDirection) {
    using F = UIProgressBar::FillDirection;
    static constexpr engine::EnumEntry<F> names[] = {{F::Horizontal, "Horizontal"},
                                                     {F::Vertical, "Vertical"},
                                                     {F::Radial90, "Radial90"},
                                                     {F::Radial180, "Radial180"},
                                                     {F::Radial360, "Radial360"}};
    return names;
}
