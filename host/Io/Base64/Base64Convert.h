#pragma once
#include <string>
#include <string_view>

namespace Modules::Trellis::Io::Base64 {

// Whole texts through the Base64 writer and reader: standard alphabet with
// padding. Decoding fails as Base64Reader does.
std::string ToBase64String(std::string_view bytes);
std::string FromBase64String(std::string_view text);

}  // namespace Modules::Trellis::Io::Base64
