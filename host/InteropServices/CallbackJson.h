#pragma once
#include <string>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/TypeName.h"
#include "platform/serialization/JsonReader.h"

namespace Modules::Trellis::InteropServices {

// Reads a callback's JSON text into a T. Text from native code that does not
// parse, or does not fit T, is logged as an error and gives false.
template <class T>
bool TryReadCallbackJson(std::string_view text, T& out) {
    nlohmann::json json;
    std::string error;
    const std::string where = "JSON callback of " + engine::SimpleTypeName<T>();
    if (!engine::ParseJson(text, json, error)) {
        engine::Debug::LogError(where + ": the text is not JSON: " + error);
        return false;
    }
    engine::ReadContext ctx(where);
    T value{};
    engine::ReadValue(json, value, ctx);
    if (!ctx.ok()) {
        ctx.LogErrors();
        return false;
    }
    out = std::move(value);
    return true;
}

}  // namespace Modules::Trellis::InteropServices
