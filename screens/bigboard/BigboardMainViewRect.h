#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

// The visible window of the league map: `size` around the object's position.
class BigboardMainViewRect : public engine::Component {
public:
    engine::Vector2 size{0, 0};

    template <class V>
    void Fields(V& v) {
        v("size", size);
    }

    engine::Vector2 ViewRectSize() const { return size; }
};
