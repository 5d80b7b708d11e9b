#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"

namespace engine {

// A field naming another template, written {"template": "Coin"}: the
// template is loaded (and cached) when first used.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    // The loaded template, or null when it is unset, missing or bad.
    Template* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    // The new root's T (see engine::Instantiate<T>).
    template <class T>
    T* Instantiate(Transform* parent = nullptr) const {
        return engine::Instantiate<T>(name_, parent);
    }

    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;

private:
    std::string name_;
};

// Reading checks that the named template file exists, so a typo fails when
// the data is read rather than when the template is first used.
bool ReadJsonValue(const nlohmann::json& j, TemplateRef& out, std::string& error);
void WriteJsonValue(nlohmann::json& out, const TemplateRef& value);

}  // namespace engine
