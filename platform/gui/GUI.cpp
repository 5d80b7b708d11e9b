/*
 * Turns the first touch or the left mouse button into a press point and a release point once per
 * frame, and answers button calls by testing their rectangles against both. BeginFrame runs as an
 * Input-phase frame hook that empties the draw list and refreshes the pointer; Button and Label
 * calls then read that state and append draw commands. Those calls also bind the hook, so no press
 * is tracked before the first of them.
 */
#include "platform/gui/GUI.h"

#include <optional>

#include "platform/camera/Screen.h"
#include "platform/core/StaticState.h"
#include "platform/device/FrameHookBinding.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

struct GUIState {
    std::vector<GUI::DrawCommand> draws;
    std::optional<Vector2> press;    // where the held pointer went down
    std::optional<Vector2> release;  // where it came up this frame
    Vector2 pointer;
    bool held = false;
    bool releaseTaken = false;
};

void BeginFrame();

GUIState g_gui;
FrameHookBinding g_hook{FramePhase::Input, [] { BeginFrame(); }};
StaticReset reset_{"engine::GUI", [] {
                       g_hook.Unbind();
                       g_gui = GUIState{};
                   }};

// Screen pixels from the bottom-left to GUI pixels from the top-left.
Vector2 ToGui(Vector2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

void BeginFrame() {
    g_gui.draws.clear();
    g_gui.releaseTaken = false;
    // The press outlives its release for the rest of that frame because Button needs both points.
    // Clearing them before new input is read lets a press in this frame start afresh.
    if (g_gui.release) {
        g_gui.release.reset();
        g_gui.press.reset();
    }
    bool down = false, up = false;
    Vector2 at;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        at = t.position;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        g_gui.held = !up;
    } else {
        Vector3 m = Input::mousePosition();
        at = {m.x, m.y};
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
        g_gui.held = Input::GetMouseButton(0);
    }
    // On a screen 600 high, an input y of 580 becomes 20, matching rectangles measured from the
    // top.
    g_gui.pointer = ToGui(at);
    if (down) g_gui.press = g_gui.pointer;
    if (up && g_gui.press) g_gui.release = g_gui.pointer;
}

void EnsureHook() {
    // BeginFrame reads what Input's own hook prepares, so that one is bound too, and first.
    Input::EnsureFrameHook();
    g_hook.Bind();
}

}  // namespace

bool GUI::Button(Rect position, std::string_view text) {
    EnsureHook();
    bool clicked = !g_gui.releaseTaken && g_gui.press && g_gui.release && position.Contains(*g_gui.press) &&
                   position.Contains(*g_gui.release);
    if (clicked) g_gui.releaseTaken = true;
    // Only the start of the press is tested, so the button stays pressed while a held pointer
    // slides off it.
    bool pressed = g_gui.held && g_gui.press && position.Contains(*g_gui.press);
    g_gui.draws.push_back({DrawCommand::Kind::Button, position, std::string(text), GUIStyle{}, pressed});
    return clicked;
}

void GUI::Label(Rect position, std::string_view text) { Label(position, text, GUIStyle{}); }

void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
    EnsureHook();
    g_gui.draws.push_back({DrawCommand::Kind::Label, position, std::string(text), style, false});
}

const std::vector<GUI::DrawCommand>& GUI::drawList() { return g_gui.draws; }

}  // namespace engine
