/*
 * Gives a mesh component one colour, a scale and two anchors, and pushes the colour to the mesh on
 * Awake and on each SetColor. The refresh is split into virtual steps, so a subclass can replace
 * one of them alone.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

enum class DrawableMeshVerticalAnchor : int { Top = 0, Middle = 1, Bottom = 2 };
enum class DrawableMeshHorizontalAnchor : int { Left = 0, Center = 1, Right = 2 };

// A mesh on its object's filter coloured as a whole; its colour and scale
// are what tweens animate.
class DrawableMesh : public engine::Component {
public:
    DrawableMeshVerticalAnchor verticalAnchor = DrawableMeshVerticalAnchor::Middle;
    DrawableMeshHorizontalAnchor horizontalAnchor = DrawableMeshHorizontalAnchor::Center;
    engine::Vector3 scale{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("scale", scale);
    }

    void Awake() override { UpdateMesh(); }

    engine::Color Color() const { return color; }
    // Runs the colour step alone, without the scale step that UpdateMesh would add.
    void SetColor(engine::Color value) {
        color = value;
        UpdateAnimatedColors();
    }

    virtual void UpdateMesh();
    virtual void SetBaseMeshColor();
    virtual void UpdateAnimatedColors();
    virtual void UpdateAnimatedScale();

protected:
    // Writing this field directly leaves the mesh as it was; SetColor also recolours it.
    engine::Color color = engine::Color::white();
};
