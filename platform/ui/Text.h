#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/gui/GUI.h"
#include "platform/math/Color.h"
#include "platform/text/TextAnchor.h"

namespace engine::UI {

// An engine UI text label. On a canvas it is drawn inside its
// RectTransform's rectangle, wrapped at its width, with fontSize in canvas
// units; raycastTarget lets it take the pointer.
class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color = Color::black();
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool raycastTarget = true;

    template <class V>
    void Fields(V& v) {
        v("text", text_);
        v("color", color);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("raycastTarget", raycastTarget);
    }

private:
    std::string text_;
};

}  // namespace engine::UI
