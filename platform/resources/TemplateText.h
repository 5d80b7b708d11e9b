#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/Template.h"

namespace engine::detail {

// Template::Parse from a template file's text (`file` names it in
// messages), for the loader: the same data and the same errors, a text that
// is not JSON logged as the loader logs it.
std::shared_ptr<const TemplateData> ParseTemplateText(std::string_view text, std::string name, std::string file);

}  // namespace engine::detail
