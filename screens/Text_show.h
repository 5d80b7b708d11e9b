#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

// Fills the engine UI text on its own object with the fixed age-rating and
// play notice of the start-up splash's information panel.
class Text_show : public engine::Component {
public:
    // Four paragraphs joined by line feeds, each opened by two ideographic
    // spaces; the last one has a blank before its full stop.
    static const char* const Notice;

    engine::Ref<engine::UI::Text> text;

    void Awake() override;
};
