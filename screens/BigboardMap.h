#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

// The league map shown at the end of a run. Filled in with the result screens.
class BigboardMap : public engine::Component {
public:
    // The map's finish flag and distance have appeared.
    static engine::Event<>& OnBigboardAppear();

    void ShowBigboard(engine::Vector3 appearPosition, float distance);
};
