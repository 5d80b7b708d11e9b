#include "platform/resources/TemplatePeek.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"
#include "platform/serialization/Files.h"

namespace engine {
namespace {

std::map<std::pair<std::string, std::string>, std::vector<std::string>, std::less<>> g_read;
StaticReset reset_{"engine::TemplatePeek", [] { g_read.clear(); }};

// Follows the parse only as far as the root's "components" list goes, then
// stops it: root object > "components" array > component object >
// "fields" object > the field.
class RootFieldScan : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit RootFieldScan(std::string_view field) : field_(field) {}

    std::vector<std::string> found;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool string(string_t& value) override {
        if (AtField()) {
            current_ = value;  // the last of a repeated key counts, as in a loaded object
            return true;
        }
        return Value();
    }
    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override { return Open(); }
    bool key(string_t& key) override {
        keys_.back() = key;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Depth 1 the root, 2 its components, 3 one component, 4 its fields.
    bool InComponents() const { return keys_.size() >= 2 && keys_[0] == "components"; }
    bool AtField() const { return keys_.size() == 4 && InComponents() && keys_[2] == "fields" && keys_[3] == field_; }
    bool Value() {
        if (AtField()) current_.reset();
        return true;
    }
    bool Open() {
        if (AtField()) current_.reset();
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        keys_.pop_back();
        if (keys_.size() == 2 && InComponents()) {
            // A component ends.
            if (current_) found.push_back(std::move(*current_));
            current_.reset();
        }
        // The components' list ends: nothing after it is read.
        return !(keys_.size() == 1 && keys_[0] == "components");
    }

    std::string_view field_;
    std::vector<std::string> keys_;  // the key being read at each open level
    std::optional<std::string> current_;
};

}  // namespace

std::vector<std::string> RootComponentStrings(std::string_view templateName, std::string_view field) {
    std::pair<std::string, std::string> key{templateName, field};
    if (auto it = g_read.find(key); it != g_read.end()) return it->second;
    std::vector<std::string> values;
    if (Resources::TemplateExists(templateName)) {
        if (std::optional<std::string> text = ReadAllText(Resources::TemplateFile(templateName))) {
            RootFieldScan scan(field);
            nlohmann::json::sax_parse(*text, &scan);
            values = std::move(scan.found);
        }
    }
    g_read.emplace(std::move(key), values);
    return values;
}

}  // namespace engine
