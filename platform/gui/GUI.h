#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/text/TextAnchor.h"

namespace engine {

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
inline std::span<const EnumEntry<FontStyle>> EnumNames(FontStyle) {
    static constexpr EnumEntry<FontStyle> names[] = {{FontStyle::Normal, "Normal"},
                                                     {FontStyle::Bold, "Bold"},
                                                     {FontStyle::Italic, "Italic"},
                                                     {FontStyle::BoldAndItalic, "BoldAndItalic"}};
    return names;
}

struct GUIStyleState {
    Color textColor = Color::white();
};

// How immediate-mode text is drawn. A font size of 0 means the default.
struct GUIStyle {
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    GUIStyleState normal;
};

// The immediate-mode GUI for developer overlays, called from OnGUI.
// Rectangles are screen pixels from the top-left corner. The pointer is the
// first touch, or the left mouse button when nothing touches.
class GUI {
public:
    // True in the frame a press that began inside the rectangle ends inside
    // it; one button takes a release, the first drawn that frame.
    static bool Button(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text, const GUIStyle& style);

    struct DrawCommand {
        enum class Kind { Button, Label } kind;
        Rect rect;
        std::string text;
        GUIStyle style;
        bool pressed = false;  // a button held down
    };
    // What this frame's OnGUI pass drew, for the drawing back end.
    static const std::vector<DrawCommand>& drawList();
};

}  // namespace engine
