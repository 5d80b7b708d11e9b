/*
 * Turns a stored template name into a template or an instance, and reads and writes it as JSON,
 * with null standing for an unset reference.
 */
#include "platform/resources/TemplateRef.h"

#include "platform/resources/Resources.h"

namespace engine {

Template* TemplateRef::Get() const { return name_.empty() ? nullptr : Resources::Load<Template>(name_); }

GameObject* TemplateRef::Instantiate(Transform* parent) const { return engine::Instantiate(name_, parent); }

GameObject* TemplateRef::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    return engine::Instantiate(name_, position, rotation, parent);
}

bool ReadJsonValue(const nlohmann::json& j, TemplateRef& out, std::string& error) {
    if (j.is_null()) {
        out = TemplateRef();
        return true;
    }
    // A value that is not an object gives j.end(), so the next test rejects it before `it` is
    // dereferenced. The size test refuses extra members, as in {"template": "Coin", "x": 1}.
    auto it = j.is_object() ? j.find("template") : j.end();
    if (it == j.end() || !it->is_string() || j.size() != 1) {
        error = "expected a template: {\"template\": \"Name\"}";
        return false;
    }
    std::string name = it->get<std::string>();
    if (!Resources::TemplateExists(name)) {
        error = "no template '" + name + "' (" + Resources::DisplayName(Resources::TemplateFile(name)) + ")";
        return false;
    }
    // Assigned only after the checks pass, so a failed read leaves `out` as it was.
    out = TemplateRef(std::move(name));
    return true;
}

void WriteJsonValue(nlohmann::json& out, const TemplateRef& value) {
    if (value.empty()) {
        out = nullptr;
    } else {
        out = {{"template", value.name()}};
    }
}

}  // namespace engine
