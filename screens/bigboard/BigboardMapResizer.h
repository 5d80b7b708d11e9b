#pragma once
#include "platform/core/Component.h"

// Kept on the map template; it has no behaviour.
class BigboardMapResizer : public engine::Component {
public:
    template <class V>
    void Fields(V&) {}
};
