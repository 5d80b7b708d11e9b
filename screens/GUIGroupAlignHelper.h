#pragma once
#include <span>

#include "guikit/layout/GUILayoutCell.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/sprites/Renderer.h"

// Centres a group of sprites inside a layout cell one frame after start, by
// sizing a spacer cell from the group's drawn extent.
class GUIGroupAlignHelper : public engine::Component {
public:
    enum class GUIGroupAlignType : int { Horizontal = 0, Vertical = 1 };

    GUIGroupAlignType alignType = GUIGroupAlignType::Horizontal;
    engine::Ref<GUILayoutCell> contentCell;
    engine::Ref<engine::Renderer> groupFirstRenderer;
    engine::Ref<engine::Renderer> groupLastRenderer;
    engine::Ref<GUILayoutCell> groupAlignCell;
    float alignValueAdditionalSize = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("alignType", alignType);
        v("contentCell", contentCell);
        v("groupFirstRenderer", groupFirstRenderer);
        v("groupLastRenderer", groupLastRenderer);
        v("groupAlignCell", groupAlignCell);
        v("alignValueAdditionalSize", alignValueAdditionalSize);
    }

    void Awake() override;
    void Start() override;
    // The spacer's size for the group as it stands now.
    void Align();

private:
    engine::Routine AlignNextFrame();
};

inline std::span<const engine::EnumEntry<GUIGroupAlignHelper::GUIGroupAlignType>> EnumNames(
    GUIGroupAlignHelper::GUIGroupAlignType) {
    using T = GUIGroupAlignHelper::GUIGroupAlignType;
    static constexpr engine::EnumEntry<T> names[] = {{T::Horizontal, "Horizontal"}, {T::Vertical, "Vertical"}};
    return names;
}
