#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"

namespace engine {

// The sound a click on an item asks for.
enum class UISoundType : int { None = 0, Default = 1, Button = 2 };
const char* ToString(UISoundType type);
inline std::span<const EnumEntry<UISoundType>> EnumNames(UISoundType) {
    static constexpr EnumEntry<UISoundType> names[] = {
        {UISoundType::None, "None"}, {UISoundType::Default, "Default"}, {UISoundType::Button, "Button"}};
    return names;
}

// A GUI item of the sprite kit: it is pressed by a touch that begins on its
// object's BoxCollider (hit through a GUI camera, topmost first) and
// released when that touch ends; a release over the item is a click.
// A disabled item, or one on an inactive object, takes no presses, and its
// collider still blocks the items behind it.
class UIItem : public Component {
public:
    Event<> OnDown;
    Event<> OnUp;
    Event<> OnClick;
    Event<UIItem*> OnDownUIItem;
    Event<UIItem*> OnUpUIItem;
    Event<UIItem*> OnClickUIItem;
    // Every click on any item, with that item's sound type.
    static Event<UISoundType> OnStaticClick;

    UISoundType uiSoundType = UISoundType::None;

    bool IsPressed() const { return pressed_; }
    // The touch pressing the item (position in screen pixels), as of this
    // frame; the last one seen once released.
    const Touch& touch() const { return touch_; }

    template <class V>
    void Fields(V& v) {
        v("uiSoundType", uiSoundType);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UIManager;
    bool pressed_ = false;
    Touch touch_;
};

}  // namespace engine
