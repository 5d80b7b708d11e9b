#include "platform/serialization/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/serialization/Files.h"
#include "platform/serialization/JsonEscape.h"
#include "platform/serialization/JsonScanner.h"

namespace engine {

std::string ReadContext::Location() const {
    std::string out;
    for (std::size_t i = 0; i < depth_; ++i) {
        const std::string& s = segments_[i];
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

JsonReader::JsonReader(const nlohmann::json& object, ReadContext& ctx) : ctx_(ctx), members_(inline_) {
    if (!object.is_object()) return;
    const auto& map = object.get_ref<const nlohmann::json::object_t&>();
    if (map.size() > kInlineMembers) {
        more_.resize(map.size());
        members_ = more_.data();
    }
    for (const auto& [key, value] : map) members_[count_++] = Member{key, &value, false};
}

void JsonReader::Finish() {
    // In the object's order, as its members were listed.
    for (std::size_t i = 0; i < count_; ++i) {
        const Member& m = members_[i];
        if (m.used || (!m.key.empty() && m.key.front() == '$')) continue;
        ctx_.UnknownField(m.key);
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
// Whether an object or array opens inside MaxJsonDepth others, counted the
// way the parser meets them (brackets in strings do not count). Up to the
// first fault in the text the count is the parser's own; after it the parser
// stops, so a "no" here means the parser cannot meet too deep a nesting.
bool MayNestTooDeep(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '"':
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\') ++i;
                }
                break;
            case '[':
            case '{':
                if (depth >= MaxJsonDepth) return true;
                ++depth;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

// Reads well-formed text in one pass, without the general parser's token
// bookkeeping (it copies every character it reads for its error texts). It
// gives up on anything it does not take: a fault, a byte-order mark, a
// number out of range, nesting past the bound. The general parser then
// reads the text, so the errors are always its own, and a value read here
// is the one it would give.
template <class JsonType>
class QuickReader : detail::JsonScanner {
public:
    using JsonScanner::JsonScanner;

    bool Read(JsonType& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

    // One value at the start of the text, inside `depth` lists and objects;
    // `used` is how much of the text it took.
    bool ReadOne(JsonType& out, int depth, std::size_t& used) {
        const char* start = p_;
        if (!Value(out, depth)) return false;
        used = static_cast<std::size_t>(p_ - start);
        return true;
    }

private:
    bool Value(JsonType& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                out = true;
                return Word("true");
            case 'f':
                out = false;
                return Word("false");
            case 'n':
                out = nullptr;
                return Word("null");
            default:
                return Number(out);
        }
    }

    bool Object(JsonType& out, int depth) {
        if (depth >= MaxJsonDepth) return false;
        ++p_;
        out = JsonType::object();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        auto& members = out.template get_ref<typename JsonType::object_t&>();
        std::string key;
        for (;;) {
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // Keys that come in order go in at the end without a search. A
            // repeated key keeps its last value, as the parser does.
            JsonType* slot;
            if constexpr (std::is_same_v<JsonType, nlohmann::ordered_json>) {
                slot = &members[std::move(key)];
            } else if (members.empty() || members.rbegin()->first < key) {
                slot = &members.emplace_hint(members.end(), std::move(key), JsonType())->second;
            } else {
                slot = &members[std::move(key)];
            }
            if (!Value(*slot, depth + 1)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array(JsonType& out, int depth) {
        if (depth >= MaxJsonDepth) return false;
        ++p_;
        out = JsonType::array();
        auto& items = out.template get_ref<typename JsonType::array_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        // Most lists are a vector's or a colour's few numbers: room for them
        // at once rather than three growths.
        items.reserve(4);
        for (;;) {
            items.emplace_back();
            if (!Value(items.back(), depth + 1)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Number(JsonType& out) {
        JsonScanner::Number n;
        if (!ReadNumber(n)) return false;
        if (n.kind == JsonScanner::Number::Float) {
            out = n.d;
        } else if (n.kind == JsonScanner::Number::Integer) {
            out = static_cast<typename JsonType::number_integer_t>(n.i);
        } else {
            out = static_cast<typename JsonType::number_unsigned_t>(n.u);
        }
        return true;
    }
};

template <class JsonType>
bool ParseBounded(std::string_view text, JsonType& out, std::string& error) {
    // The parser itself does not recurse, but copying, writing and reading
    // a value does: nesting from outside text is bounded here. The parser
    // that watches every value is slower than the plain one, so it reads
    // only texts a quick count cannot clear.
    if (JsonType quick; QuickReader<JsonType>(text).Read(quick)) {
        out = std::move(quick);
        return true;
    }
    const bool watch = MayNestTooDeep(text);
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
        out = watch ? JsonType::parse(text.begin(), text.end(), bound) : JsonType::parse(text.begin(), text.end());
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

namespace detail {
bool QuickJsonValue(std::string_view text, int depth, nlohmann::json& out, std::size_t& used) {
    return QuickReader<nlohmann::json>(text).ReadOne(out, depth, used);
}
}  // namespace detail

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    return ParseBounded(text, out, error);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    return ParseBounded(text, out, error);
}

}  // namespace engine
