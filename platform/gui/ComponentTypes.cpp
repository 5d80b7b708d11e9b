// The component types of this folder, as templates name them.
#include "platform/gui/Button.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/Text.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

// The plain UI elements keep their namespace in their names.
[[maybe_unused]] static const ComponentType& uiRawImage = RegisterComponentType<UI::RawImage>("UI.RawImage");
[[maybe_unused]] static const ComponentType& uiText = RegisterComponentType<UI::Text>("UI.Text");
[[maybe_unused]] static const ComponentType& uiButton = RegisterComponentType<UI::Button>("UI.Button");
[[maybe_unused]] static const ComponentType& uiLayout = RegisterComponentType<UI::LayoutElement>("UI.LayoutElement");

}  // namespace engine
