#pragma once
#include "guikit/sprites/UIMask.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "screens/bigboard/BigboardMainViewRect.h"
#include "screens/bigboard/BigboardSpritesPositionizer.h"

// Two masks just outside the map's window hide the strip beyond it.
class BigboardMaskController : public engine::Component {
public:
    static constexpr float MASK_OFFSET_MULTIPLIER = 1.2f;

    engine::Ref<BigboardMainViewRect> mainViewRect;
    engine::Ref<UIMask> leftMask;
    engine::Ref<UIMask> rightMask;
    engine::Ref<BigboardSpritesPositionizer> spritePositionizer;

    template <class V>
    void Fields(V& v) {
        v("mainViewRect", mainViewRect);
        v("leftMask", leftMask);
        v("rightMask", rightMask);
        v("spritePositionizer", spritePositionizer);
    }

    void Update() override;

    // Each mask becomes `length` wide and a little higher than the window.
    void SetMaskWidthWithContentLength(float length);
};
