#pragma once
#include "platform/math/Color.h"

namespace Modules::Legacy::Tweens {

// A component whose colour a colour tween may drive.
class ITweenColor {
public:
    virtual ~ITweenColor() = default;
    virtual engine::Color Color() const = 0;
    virtual void SetColor(engine::Color color) = 0;
};

}  // namespace Modules::Legacy::Tweens
