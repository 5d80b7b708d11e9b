#pragma once
#include <string>
#include <string_view>

namespace engine {
class BaseSprite;
}

// Text and picture helpers shared by the menu's screens and popups.
namespace ScreenText {

// Every occurrence of `tag` replaced.
std::string ReplaceTag(std::string text, std::string_view tag, std::string_view value);
// The text of the key in the current language; the key itself without a table.
std::string Localized(std::string_view key);
// The number's plain general form ("600", "12.5").
std::string PlainNumber(float value);
// Shows the named picture when the sprite's sheet has it; else keeps the template's.
void SetSpriteIfKnown(engine::BaseSprite* sprite, const std::string& name);

}  // namespace ScreenText
