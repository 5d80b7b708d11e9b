/*
 * Converts the two engine colour types to and from a JSON object with one member per channel.
 * CanConvert accepts just these two; the other methods test for Color32 and treat anything else as
 * Color, so callers must ask CanConvert first. Channels are read by name, so their order in the
 * JSON does not matter.
 */
#include "host/Serialization/Converters/ColorConverter.h"

#include "platform/math/Color.h"

namespace Modules::Trellis::Serialization::Converters {
namespace {

std::uint8_t ReadByte(const Json& in, const char* name) {
    int v = detail::ReadNumber<int>(in.at(name));
    // Checked as an int before narrowing: the cast alone would turn 256 into 0 and -1 into 255.
    if (v < 0 || v > 255) throw Json::out_of_range::create(406, std::string("colour byte out of range: ") + name, &in);
    return static_cast<std::uint8_t>(v);
}

}  // namespace

bool ColorConverter::CanConvert(std::type_index type) const {
    return type == typeid(engine::Color) || type == typeid(engine::Color32);
}

void ColorConverter::WriteJson(Json& out, const void* value, std::type_index type) const {
    if (!value) {
        out = nullptr;
        return;
    }
    out = Json::object();
    if (type == typeid(engine::Color32)) {
        const auto& c = *static_cast<const engine::Color32*>(value);
        out["a"] = c.a, out["r"] = c.r, out["g"] = c.g, out["b"] = c.b;
    } else {
        const auto& c = *static_cast<const engine::Color*>(value);
        out["a"] = c.a, out["r"] = c.r, out["g"] = c.g, out["b"] = c.b;
    }
}

void ColorConverter::ReadJson(const Json& in, std::type_index type, void* value) const {
    if (type == typeid(engine::Color32)) {
        auto& c = *static_cast<engine::Color32*>(value);
        // The channels are read before the assignment, so a missing or out-of-range one throws and
        // leaves c unchanged.
        c = in.is_null() ? engine::Color32()
                         : engine::Color32(ReadByte(in, "r"), ReadByte(in, "g"), ReadByte(in, "b"), ReadByte(in, "a"));
    } else {
        auto& c = *static_cast<engine::Color*>(value);
        c = in.is_null() ? engine::Color(0, 0, 0, 0)
                         : engine::Color(detail::ReadNumber<float>(in.at("r")), detail::ReadNumber<float>(in.at("g")),
                                         detail::ReadNumber<float>(in.at("b")), detail::ReadNumber<float>(in.at("a")));
    }
}

}  // namespace Modules::Trellis::Serialization::Converters
