/*
 * Turns template text or JSON into checked TemplateData and builds object trees from it. Parsing
 * reads the file into declaration structs, and Convert makes TemplateNodes of them while a
 * ReadContext gathers errors; data with an error is dropped whole, so the building code can rely
 * on what it gets. The Instantiate overloads all end in Build, which creates the tree with waking
 * deferred, resolves references once every node exists and records the data behind the new root.
 * Cloning uses that record to build the template again and does not copy the original's current
 * state.
 */
#include "platform/resources/Template.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TemplateText.h"
#include "platform/serialization/FormReader.h"

namespace engine {
namespace {

// [SECTION] The file's shape, read with the same field reader as any data

struct LayerValue {
    // Empty when the file gives no layer; Convert then uses 0.
    std::optional<int> layer;
};

bool ReadJsonValue(const nlohmann::json& j, LayerValue& out, std::string& error) {
    if (j.is_string()) {
        int layer = LayerMask::NameToLayer(j.get<std::string>());
        if (layer < 0) {
            error = "unknown layer '" + j.get<std::string>() + "'";
            return false;
        }
        out.layer = layer;
        return true;
    }
    if (j.is_number_integer()) {
        // Read at 64 bits so the range check sees the whole number: 4294967296 is refused here,
        // where a narrowing to int first could have turned it into layer 0.
        auto v = j.get<std::int64_t>();
        if (v < 0 || v >= LayerMask::kLayerCount) {
            error = "layer " + std::to_string(v) + " is out of range 0-31";
            return false;
        }
        out.layer = static_cast<int>(v);
        return true;
    }
    error = "expected a layer name or number";
    return false;
}

struct TransformDecl {
    Vector3 position;
    // Optional, like euler, so that Convert can tell an angle of zero from one left out and refuse
    // a file that gives both.
    std::optional<float> rotation;  // degrees about z
    std::optional<Vector3> euler;   // degrees
    Vector3 scale{1, 1, 1};
    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("rotation", rotation);
        v("euler", euler);
        v("scale", scale);
    }
};

// The component's fields as they stand in the parsed file: taken (moved
// from the file's tree when Parse owns it) rather than copied at read.
struct FieldsAt {
    // Points into the parsed tree, so the tree must outlive the declaration. Null means the
    // component gave no fields.
    const nlohmann::json* json = nullptr;
};

// Accepts any kind of value; Convert checks that it is an object, where it can report the
// component's location.
void ReadJsonValue(const nlohmann::json& j, FieldsAt& out, ReadContext&) { out.json = &j; }

// The fields' value: where it stands in the file's tree (read through the
// tree), or the value itself (read in one pass from the text).
const nlohmann::json* FieldsJson(const FieldsAt& f) { return f.json; }
const nlohmann::json* FieldsJson(const nlohmann::json& f) { return &f; }

// Fields left out are an empty object.
template <class FieldsKind>
FieldsKind NoFields() {
    // A default-made json is null, not an object, and Convert would report it as an error for
    // every component without fields.
    if constexpr (std::is_same_v<FieldsKind, nlohmann::json>) {
        return nlohmann::json::object();
    } else {
        return FieldsKind{};
    }
}

template <class FieldsKind>
struct ComponentDeclOf {
    // Optional so that a missing type is reported by Convert together with the component's place.
    std::optional<std::string> type;
    bool enabled = true;
    FieldsKind fields = NoFields<FieldsKind>();
    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("enabled", enabled);
        v("fields", fields);
    }
};

template <class FieldsKind>
struct NodeDeclOf {
    // When left out, the name already set on the node stands: the template's own for the root,
    // "New Game Object" for a child.
    std::optional<std::string> name;
    bool active = true;
    LayerValue layer;
    std::string tag = "Untagged";
    TransformDecl transform;
    std::vector<ComponentDeclOf<FieldsKind>> components;
    std::vector<NodeDeclOf> children;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("active", active);
        v("layer", layer);
        v("tag", tag);
        v("transform", transform);
        v("components", components);
        v("children", children);
    }
};

using NodeDecl = NodeDeclOf<FieldsAt>;
using TextNodeDecl = NodeDeclOf<nlohmann::json>;

// Builds the paths used in messages. The root's base is empty, giving "components[0]"; under the
// second child it becomes "children[1].components[0]".
std::string Join(const std::string& base, const std::string& more) { return base.empty() ? more : base + "." + more; }

// `ownsJson`: the parsed tree is Parse's own and dropped after, so the
// components' fields are moved out of it rather than copied.
template <class Decl>
void Convert(Decl& decl, TemplateNode& node, const std::string& location, bool ownsJson, ReadContext& ctx) {
    if (decl.name) node.name = std::move(*decl.name);
    node.active = decl.active;
    node.layer = decl.layer.layer.value_or(0);
    node.tag = std::move(decl.tag);
    node.position = decl.transform.position;
    node.scale = decl.transform.scale;
    // Errors are gathered and the conversion goes on, so one pass can report several mistakes.
    if (decl.transform.rotation && decl.transform.euler) {
        ctx.ErrorAt(Join(location, "transform"), "give either \"rotation\" or \"euler\", not both");
    } else if (decl.transform.euler) {
        node.rotation = Quaternion::Euler(*decl.transform.euler);
    } else if (decl.transform.rotation) {
        node.rotation = Quaternion::Euler(0, 0, *decl.transform.rotation);
    }
    node.components.reserve(decl.components.size());
    for (std::size_t i = 0; i < decl.components.size(); ++i) {
        auto& c = decl.components[i];
        const nlohmann::json* fields = FieldsJson(c.fields);
        std::string where = Join(location, "components[" + std::to_string(i) + "]");
        TemplateNode::ComponentEntry entry;
        entry.location = where;
        entry.fieldsLocation = where + ".fields";
        entry.enabled = c.enabled;
        if (!c.type) {
            ctx.ErrorAt(where, "a component needs a \"type\"");
        } else if (!(entry.type = ComponentRegistry::Find(*c.type))) {
            ctx.ErrorAt(where + ".type", "unknown component type '" + *c.type +
                                             "' (registered with ENGINE_REGISTER_COMPONENT and linked in?)");
        }
        if (!fields) {
            entry.fields = nlohmann::json::object();
        } else if (!fields->is_object()) {
            ctx.ErrorAt(where + ".fields", std::string("expected an object, found ") + fields->type_name());
        } else if (ownsJson) {
            // Casting away const is valid because ownsJson is true only when the tree is a
            // non-const object that the caller gives up: the rvalue overload of Parse or the
            // declaration read from text. With the const overload this would alter the caller's
            // data.
            entry.fields = std::move(const_cast<nlohmann::json&>(*fields));
        } else {
            entry.fields = *fields;
        }
        node.components.push_back(std::move(entry));
    }
    // Sized once before the recursion, so the references to the child nodes stay valid.
    node.children.resize(decl.children.size());
    for (std::size_t i = 0; i < decl.children.size(); ++i) {
        node.children[i].name = "New Game Object";
        Convert(decl.children[i], node.children[i], Join(location, "children[" + std::to_string(i) + "]"), ownsJson,
                ctx);
    }
}

// [SECTION] Clone sources: which template each instance's root came from

struct CloneSource {
    // Reads null once the instance is destroyed, which marks the entry for pruning.
    Ref<GameObject> object;
    // Shared ownership keeps the data alive, so an instance can be cloned even after its template
    // was unloaded.
    std::shared_ptr<const TemplateData> data;
};

struct CloneState {
    std::map<std::int32_t, CloneSource> sources;
    std::size_t pruneAt = 64;
};

CloneState& clones() {
    static CloneState s;
    return s;
}

StaticReset reset_{"engine::Template clones", [] { clones() = CloneState{}; }};

void RememberSource(GameObject* go, std::shared_ptr<const TemplateData> data) {
    auto& s = clones();
    // Dead entries are swept only when the table reaches the limit, which is then set to twice the
    // survivors. If 50 of 64 are alive the next sweep comes at 100; if 10 are alive it stays at
    // 64. This spreads the cost of sweeping over many instantiations.
    if (s.sources.size() >= s.pruneAt) {
        std::erase_if(s.sources, [](const auto& kv) { return !kv.second.object; });
        s.pruneAt = std::max<std::size_t>(64, s.sources.size() * 2);
    }
    s.sources[go->GetInstanceID()] = CloneSource{Ref<GameObject>(go), std::move(data)};
}

// [SECTION] Building

class DeferAwake {
public:
    // Pairs the begin and end calls across early returns and exceptions. It cannot be copied, as a
    // copy would end the deferral twice.
    explicit DeferAwake(Engine& e) : e_(e) { e_.BeginDeferredAwake(); }
    ~DeferAwake() { e_.EndDeferredAwake(); }
    DeferAwake(const DeferAwake&) = delete;
    DeferAwake& operator=(const DeferAwake&) = delete;

private:
    Engine& e_;
};

// Builds a node, then its components, then its children, depth first. Types are used without a
// null test because parsing rejects a template with an unknown one.
GameObject* BuildNode(const TemplateNode& node, Transform* parent, std::string name, ReadContext& ctx) {
    GameObject* go = GameObject::Create(std::move(name));
    Transform* t = go->transform();
    if (parent) t->SetParent(parent, false);
    // The local pose is written after the parent is set, so the template's values are the ones
    // that stand.
    t->SetLocalPosition(node.position);
    t->SetLocalRotation(node.rotation);
    t->SetLocalScale(node.scale);
    go->SetLayer(node.layer);
    go->SetTag(node.tag);
    if (!node.active) go->SetActive(false);
    for (const auto& entry : node.components) {
        Component* c = go->AddComponent(entry.type->create(), entry.type->executionOrder);
        if (!entry.enabled) c->SetEnabled(false);
        // The stored location goes in front of errors met while reading, so they name the
        // component within the file.
        ctx.Push(entry.fieldsLocation);
        entry.type->readFields(*c, entry.fields, ctx);
        ctx.Pop();
    }
    for (const auto& child : node.children) BuildNode(child, t, child.name, ctx);
    return go;
}

// Runs after the whole tree is built, because a field may refer to an object created later than
// its own component. A failed reference is reported and the rest are still tried.
void ResolveReferences(GameObject* root, ReadContext& ctx) {
    for (PendingReference& ref : ctx.references()) {
        // An empty path means the root itself; other paths are searched from the root, not from
        // the object that holds the reference.
        GameObject* target = root;
        if (!ref.path.empty()) {
            Transform* t = root->transform()->Find(ref.path);
            if (!t) {
                ctx.ErrorAt(ref.location, "no object '" + ref.path + "' in the template");
                continue;
            }
            target = t->gameObject();
        }
        // Stays null when the reference names no component, leaving assign to work with the object
        // alone.
        Component* named = nullptr;
        if (!ref.component.empty()) {
            const ComponentType* type = ComponentRegistry::Find(ref.component);
            if (!type) {
                ctx.ErrorAt(ref.location, "unknown component type '" + ref.component + "'");
                continue;
            }
            named = type->findOn(*target);
            if (!named) {
                ctx.ErrorAt(ref.location,
                            "'" + (ref.path.empty() ? target->name() : ref.path) + "' has no " + ref.component);
                continue;
            }
        }
        std::string error;
        // The field has the last word: it can refuse the target and give the reason.
        if (!ref.assign(target, named, error)) ctx.ErrorAt(ref.location, error);
    }
}

// Null position or rotation leaves the template's own value for that part. Returns null after
// logging if anything failed, so no caller receives a partly read tree.
GameObject* Build(const std::shared_ptr<const TemplateData>& data, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    Engine& engine = Engine::Get();
    ReadContext ctx(data->file, true);
    Ref<GameObject> root;
    {
        // The inner block ends the deferral before the return below, so the caller gets an object
        // whose waking has been released.
        DeferAwake defer(engine);
        try {
            root = BuildNode(data->root, parent, data->root.name + "(Clone)", ctx);
            // Set after parenting and the local pose, so the requested position and rotation
            // replace those of the template's root.
            if (position) root->transform()->SetPosition(*position);
            if (rotation) root->transform()->SetRotation(*rotation);
            ResolveReferences(root.get(), ctx);
        } catch (const std::exception& e) {
            // An exception from a component's constructor or field reader becomes an ordinary
            // error and follows the same clean-up.
            ctx.Error(std::string("instantiation failed: ") + e.what());
        }
        if (!ctx.ok()) {
            ctx.LogErrors();
            // Nothing has woken yet, so this runs no hook of the half-made tree.
            if (root) Object::DestroyImmediate(root.get());
            return nullptr;
        }
        // Recorded before the deferral ends, so code that runs on waking can already clone this
        // object.
        RememberSource(root.get(), data);
    }
    // Read through the Ref again, since code run on waking may have destroyed the object; the
    // result is then null.
    return root.get();
}

GameObject* ByName(std::string_view name, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    Template* t = Resources::Load<Template>(name);
    if (!t) {
        // Load gives null both for a missing file and for bad data, so the file is checked again
        // to choose the message. The detailed errors were logged when the data was first parsed.
        if (Resources::TemplateExists(name)) {
            Debug::LogError("Cannot instantiate template '" + std::string(name) + "': its data has errors");
        } else {
            Debug::LogError("No template '" + std::string(name) + "' (" +
                            Resources::DisplayName(Resources::TemplateFile(name)) + ")");
        }
        return nullptr;
    }
    return Build(t->data(), parent, position, rotation);
}

GameObject* Clone(const GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!IsAlive(original)) {
        Debug::LogError("The object to instantiate is null or destroyed");
        return nullptr;
    }
    auto& s = clones().sources;
    auto it = s.find(original->GetInstanceID());
    // Only roots are recorded, so a child of an instance is refused. Comparing the object as well
    // as the ID rejects an entry left by another object.
    if (it == s.end() || it->second.object.get() != original) {
        Debug::LogError("Cannot clone '" + original->name() + "': only objects made from a template can be cloned");
        return nullptr;
    }
    return Build(it->second.data, parent, position, rotation);
}

}  // namespace

// [SECTION] Template

Template::Template(std::shared_ptr<const TemplateData> data) : Object(data->name), data_(std::move(data)) {}

namespace {
std::shared_ptr<TemplateData> NewData(std::string name, std::string file) {
    auto data = std::make_shared<TemplateData>();
    data->name = std::move(name);
    data->file = std::move(file);
    // "enemies/Bat" gives "Bat". Without a slash rfind returns npos, and npos + 1 wraps to 0,
    // which keeps the whole name. A name in the file replaces this later.
    data->root.name = data->name.substr(data->name.rfind('/') + 1);
    return data;
}

template <class Decl>
std::shared_ptr<const TemplateData> Converted(Decl& decl, std::shared_ptr<TemplateData> data, bool ownsJson,
                                              ReadContext& ctx) {
    // Converts only a declaration that was read without errors; the second test catches those that
    // Convert adds.
    if (ctx.ok()) Convert(decl, data->root, "", ownsJson, ctx);
    if (!ctx.ok()) {
        ctx.LogErrors();
        return nullptr;
    }
    return data;
}

std::shared_ptr<const TemplateData> ParseTemplate(const nlohmann::json& j, bool ownsJson, std::string name,
                                                  std::string file) {
    // Must come before the next line, which moves the file name away.
    ReadContext ctx(file);
    auto data = NewData(std::move(name), std::move(file));
    if (auto it = j.is_object() ? j.find("$type") : j.end(); it != j.end() && *it != "Template") {
        // Does not stop the reading, so errors in the fields are reported along with the wrong
        // type.
        ctx.ErrorAt("$type", "a template file has \"$type\": \"Template\" or none");
    }
    NodeDecl decl;
    ReadFields(j, decl, ctx);
    return Converted(decl, std::move(data), ownsJson, ctx);
}
}  // namespace

std::shared_ptr<const TemplateData> Template::Parse(const nlohmann::json& j, std::string name, std::string file) {
    return ParseTemplate(j, false, std::move(name), std::move(file));
}

std::shared_ptr<const TemplateData> Template::Parse(nlohmann::json&& j, std::string name, std::string file) {
    // Leaves the caller's tree without its components' fields, which are moved into the result.
    return ParseTemplate(j, true, std::move(name), std::move(file));
}

namespace detail {
std::shared_ptr<const TemplateData> ParseTemplateText(std::string_view text, std::string name, std::string file) {
    // A good file is read in one pass into its checked form, the components'
    // fields into their own trees; any other goes through the file's tree,
    // which gives its errors.
    TextNodeDecl decl;
    // Preset to the accepted name, so text without a "$type" can pass the comparison below.
    std::string type = "Template";
    if (ReadFormQuickly(text, decl, &type) && type == "Template") {
        // The declaration owns the components' fields here, so Convert may move them out.
        ReadContext ctx(file);
        return Converted(decl, NewData(std::move(name), std::move(file)), true, ctx);
    }
    nlohmann::json j;
    std::string error;
    if (!ParseJson(text, j, error)) {
        Debug::LogError("Data error in '" + file + "': " + error);
        return nullptr;
    }
    // A wrong "$type" also ends up here, and the tree route reports it.
    return Template::Parse(std::move(j), std::move(name), std::move(file));
}
}  // namespace detail

GameObject* Instantiate(const Template* source, Transform* parent) {
    if (!IsAlive(source)) {
        Debug::LogError("The template to instantiate is null or unloaded");
        return nullptr;
    }
    // No position or rotation: the root keeps the template's local pose under the parent.
    return Build(source->data(), parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template* source, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!IsAlive(source)) {
        Debug::LogError("The template to instantiate is null or unloaded");
        return nullptr;
    }
    // The addresses are those of this call's own parameters, which live until Build returns.
    return Build(source->data(), parent, &position, &rotation);
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    return ByName(templateName, parent, nullptr, nullptr);
}

GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation, Transform* parent) {
    return ByName(templateName, parent, &position, &rotation);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // Gives a fresh instance of the original's template; changes made to the original since then
    // are not carried over.
    return Clone(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Clone(original, parent, &position, &rotation);
}

namespace detail {
void DiscardInstance(GameObject* go, std::string_view path, const std::string& typeName) {
    Debug::LogError("Template '" + std::string(path) + "' has no " + typeName + " on its root");
    // Destroys the whole instance at once, so none is left in the scene when the wanted component
    // is absent.
    Object::DestroyImmediate(go);
}
}  // namespace detail

}  // namespace engine
