#include "platform/serialization/JsonReader.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/serialization/Files.h"

namespace engine {

std::string ReadContext::Location() const {
    std::string out;
    for (const auto& s : segments_) {
        if (!out.empty() && s.front() != '[') out += '.';
        out += s;
    }
    return out.empty() ? std::string("(top)") : out;
}

void ReadContext::Error(std::string_view message) { ErrorAt(Location(), message); }

void ReadContext::ErrorAt(std::string_view location, std::string_view message) {
    errors_.push_back("Data error in '" + file_ + "' at '" + std::string(location) + "': " + std::string(message));
}

void ReadContext::UnknownField(std::string_view field) { Error("unknown field '" + std::string(field) + "'"); }

void ReadContext::WrongKind(std::string_view expected, const nlohmann::json& found) {
    Error("expected " + std::string(expected) + ", found " + (found.is_string() ? "a text" : found.type_name()));
}

void ReadContext::LogErrors() const {
    for (const auto& e : errors_) Debug::LogError(e);
}

void JsonReader::Finish() {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key.front() == '$') continue;
        if (std::find(known_.begin(), known_.end(), key) == known_.end()) ctx_.UnknownField(key);
    }
}

namespace detail {

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t count, ReadContext& ctx, std::string_view kind) {
    if (!j.is_array() || j.size() != count) {
        ctx.WrongKind(kind, j);
        return false;
    }
    double values[4] = {};
    if (count > 4) {
        ctx.WrongKind(kind, j);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadFloatValue(j[i], values[i])) {
            ctx.WrongKind(kind, j);
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(values[i]);
    return true;
}

bool ReadFloatValue(const nlohmann::json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (!j.is_string()) return false;
    const auto& text = j.get_ref<const std::string&>();
    if (text == "NaN")
        out = std::numeric_limits<double>::quiet_NaN();
    else if (text == "Infinity")
        out = std::numeric_limits<double>::infinity();
    else if (text == "-Infinity")
        out = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

nlohmann::json FloatJson(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" (alpha FF when left out).
bool ParseHexColor(const std::string& text, Color32& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color32(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

constexpr std::string_view kColorForm = "a colour: [r, g, b] or [r, g, b, a], or \"#RRGGBBAA\"";

}  // namespace

bool ReadColor(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        Color32 c;
        if (!ParseHexColor(j.get<std::string>(), c)) {
            ctx.Error("'" + j.get<std::string>() + "' is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
            return false;
        }
        out = Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        ctx.WrongKind(kColorForm, j);
        return false;
    }
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, j.size(), ctx, kColorForm)) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadColor32(const nlohmann::json& j, Color32& out, ReadContext& ctx) {
    if (j.is_string()) {
        if (!ParseHexColor(j.get<std::string>(), out)) {
            ctx.Error("'" + j.get<std::string>() + "' is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
            return false;
        }
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        ctx.WrongKind("a colour: [r, g, b] or [r, g, b, a] of 0-255, or \"#RRGGBBAA\"", j);
        return false;
    }
    std::uint8_t v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.PushIndex(i);
        ReadValue(j[i], v[i], ctx);
        ctx.Pop();
    }
    out = Color32(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadRect(const nlohmann::json& j, Rect& out, ReadContext& ctx) {
    float v[4];
    if (!ReadFloats(j, v, 4, ctx, "a rectangle: [x, y, width, height]")) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadReferenceForm(const nlohmann::json& j, std::string& path, std::string& component, ReadContext& ctx) {
    auto ref = j.is_object() ? j.find("ref") : j.end();
    if (!j.is_object() || ref == j.end() || !ref->is_string()) {
        ctx.WrongKind("a reference: {\"ref\": \"path\"} or {\"ref\": \"path\", \"component\": \"Type\"}", j);
        return false;
    }
    path = ref->get<std::string>();
    component.clear();
    bool good = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "ref") continue;
        if (it.key() == "component" && it.value().is_string()) {
            component = it.value().get<std::string>();
            continue;
        }
        ctx.Push(it.key());
        if (it.key() == "component") {
            ctx.WrongKind("a text", it.value());
        } else {
            ctx.Error("a reference has only \"ref\" and \"component\"");
        }
        ctx.Pop();
        good = false;
    }
    return good;
}

bool LoadJsonFile(const std::string& path, const std::string& display, nlohmann::json& out) {
    std::optional<std::string> text = ReadAllText(path);
    if (!text) {
        Debug::LogError("Data error in '" + display + "': cannot open the file");
        return false;
    }
    std::string error;
    if (!ParseJson(*text, out, error)) {
        Debug::LogError("Data error in '" + display + "': " + error);
        return false;
    }
    return true;
}

}  // namespace detail

namespace {
template <class JsonType>
bool ParseBounded(std::string_view text, JsonType& out, std::string& error) {
    // The parser itself does not recurse, but copying, writing and reading
    // a value does: nesting from outside text is bounded here.
    bool tooDeep = false;
    auto bound = [&tooDeep](int depth, typename JsonType::parse_event_t event, JsonType&) {
        if ((event == JsonType::parse_event_t::object_start || event == JsonType::parse_event_t::array_start) &&
            depth >= MaxJsonDepth) {
            tooDeep = true;
            throw std::length_error("nesting");
        }
        return true;
    };
    try {
        out = JsonType::parse(text.begin(), text.end(), bound);
        return true;
    } catch (const std::length_error&) {
        if (!tooDeep) throw;
        out = nullptr;
        error = "not valid JSON: objects and arrays nested deeper than " + std::to_string(MaxJsonDepth);
        return false;
    } catch (const nlohmann::json::exception& e) {
        // The parser's own text: "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string what = e.what();
        auto close = what.find("] ");
        error = "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
        out = nullptr;
        return false;
    }
}
}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    return ParseBounded(text, out, error);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    return ParseBounded(text, out, error);
}

}  // namespace engine
