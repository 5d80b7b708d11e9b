#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

// One object of a template as checked at load: everything but the
// components' field values, which are read into each new instance.
struct TemplateNode {
    struct ComponentEntry {
        const ComponentType* type = nullptr;
        bool enabled = true;
        nlohmann::json fields;
        std::string location;        // path inside the file, for messages
        std::string fieldsLocation;  // location + ".fields", where each instance's reads stand
    };

    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
};

struct TemplateData {
    std::string name;  // the name it was loaded by
    std::string file;  // for messages
    TemplateNode root;
};

// A template of scene objects (assets/templates/<name>.json), loaded and
// checked once through Resources. Instances copy its values, so they are
// independent of each other and of the template.
class Template final : public Object {
public:
    explicit Template(std::shared_ptr<const TemplateData> data);

    const std::shared_ptr<const TemplateData>& data() const { return data_; }

    // Checks a template's JSON; false with every error logged. `file` names
    // it in messages.
    static std::shared_ptr<const TemplateData> Parse(const nlohmann::json& j, std::string name, std::string file);
    // The same taking the components' fields out of `j` (left valid but
    // emptied), where the caller drops it after.
    static std::shared_ptr<const TemplateData> Parse(nlohmann::json&& j, std::string name, std::string file);

private:
    std::shared_ptr<const TemplateData> data_;
};

// Builds the template's whole tree under `parent` (at the root when null):
// the root gets the template's transform as its local one and the name
// "<name>(Clone)". No Awake runs before every object, component and
// reference exists; then they wake in tree order. Bad field values or
// references log errors naming the file and give null, leaving nothing
// behind.
GameObject* Instantiate(const Template* source, Transform* parent = nullptr);
// The same with the root placed at a world position and rotation.
GameObject* Instantiate(const Template* source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// By template name (assets/templates/<name>.json); a missing template logs
// an error and gives null.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Clones an object that was made from a template by building its template
// again: values changed since it was made are not copied. Other objects
// cannot be cloned (error, null).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace detail {
void DiscardInstance(GameObject* go, std::string_view path, const std::string& typeName);
}

// Instantiates the template at `path` and gives its root's T; when the root
// has no T the copy is destroyed and null returned.
template <class T>
T* Instantiate(std::string_view path, Transform* parent = nullptr) {
    GameObject* go = Instantiate(path, parent);
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    detail::DiscardInstance(go, path, SimpleTypeName<T>());
    return nullptr;
}

}  // namespace engine
