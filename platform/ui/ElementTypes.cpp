// The header-only UI elements, as templates name them.
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace engine {

// The plain UI elements keep their namespace in their names.
[[maybe_unused]] static const ComponentType& uiRawImage = RegisterComponentType<UI::RawImage>("UI.RawImage");
[[maybe_unused]] static const ComponentType& uiText = RegisterComponentType<UI::Text>("UI.Text");
[[maybe_unused]] static const ComponentType& uiButton = RegisterComponentType<UI::Button>("UI.Button");
[[maybe_unused]] static const ComponentType& uiLayout = RegisterComponentType<UI::LayoutElement>("UI.LayoutElement");

}  // namespace engine
