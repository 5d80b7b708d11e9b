#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "host/TypeInfo.h"
#include "platform/core/Delegate.h"
#include "platform/core/Exceptions.h"

// Member access by name. C++ has no reflection, so a type lists the members
// it lets others reach by name once, next to its definition, the way it
// registers for the container:
//
//   inline auto DescribeMembers(Modules::Trellis::TypeTag<Door>) {
//       using namespace Modules::Trellis::Reflection;
//       return MembersOf<Door>()
//           .Field("isOpen", &Door::isOpen)
//           .Property("Width", &Door::Width, &Door::SetWidth)
//           .Method("Open", &Door::Open, {"force"}, Access::NonPublic);
//   }
//   TRELLIS_REGISTER_MEMBERS(Door);   // in its .cpp
//
// A name that is not listed is not found: the lookups answer none, the
// setters do nothing and binding fails the way the caller asked.
namespace Modules::Trellis::Reflection {

enum class BindingFlags : int { Default = 0, Instance = 4, Static = 8, Public = 16, NonPublic = 32 };
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(BindingFlags v, BindingFlags f) { return (static_cast<int>(v) & static_cast<int>(f)) != 0; }

enum class Access : int { Public = 0, NonPublic = 1 };

// An object to reach members on: a pointer with its registered type.
struct Target {
    void* ptr = nullptr;
    Type type = nullptr;

    Target() = default;
    Target(std::nullptr_t) {}
    template <class T>
    Target(T* object) : ptr(const_cast<std::remove_cv_t<T>*>(object)), type(object ? TypeOf<T>() : nullptr) {}
    explicit operator bool() const { return ptr != nullptr; }
};

struct ParameterInfo {
    std::string name;
    std::type_index type;
};

class MemberInfo {
public:
    std::string Name;
    bool IsStatic = false;
    bool IsPublic = true;
    std::type_index ValueType = typeid(void);
};

// Fields and properties: a getter and, when writable, a setter, over the
// object converted to the declaring type (null for static members).
class FieldInfo : public MemberInfo {
public:
    std::function<std::any(void* object)> get;
    std::function<void(void* object, const std::any& value)> set;
};
class PropertyInfo final : public FieldInfo {
public:
    bool CanRead() const { return static_cast<bool>(get); }
    bool CanWrite() const { return static_cast<bool>(set); }
};

class MethodInfo final : public MemberInfo {
public:
    std::vector<ParameterInfo> Parameters;
    // ValueType is the return type.
    std::function<std::any(void* object, std::vector<std::any>& arguments)> invoke;
};

struct MemberTable {
    Type declaringType = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
};

namespace detail {
template <class V>
V ArgumentAs(std::any& a) {
    if (auto* v = std::any_cast<V>(&a)) return std::move(*v);
    throw engine::ArgumentException("Object of type '" + std::string(a.type().name()) +
                                    "' cannot be converted to the parameter type.");
}
template <class V>
const V& ValueAs(const std::any& value) {
    if (auto* v = std::any_cast<V>(&value)) return *v;
    throw engine::ArgumentException("Object of type '" + std::string(value.type().name()) +
                                    "' cannot be converted to the member's type.");
}
template <class R, class F, class... A, std::size_t... I>
std::any Call(const F& f, std::vector<std::any>& args, std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) throw engine::ArgumentException("Parameter count mismatch.");
    if constexpr (std::is_void_v<R>) {
        f(ArgumentAs<std::decay_t<A>>(args[I])...);
        return {};
    } else {
        return std::any(f(ArgumentAs<std::decay_t<A>>(args[I])...));
    }
}
}  // namespace detail

// The builder of one type's member table.
template <class T>
class MembersOf {
public:
    template <class V>
    MembersOf&& Field(std::string name, V T::*member, Access access = Access::Public) && {
        FieldInfo f = Info<FieldInfo, V>(std::move(name), false, access);
        f.get = [member](void* o) { return std::any(static_cast<T*>(o)->*member); };
        f.set = [member](void* o, const std::any& v) { static_cast<T*>(o)->*member = detail::ValueAs<V>(v); };
        table.fields.push_back(std::move(f));
        return std::move(*this);
    }
    template <class V>
    MembersOf&& StaticField(std::string name, V* field, Access access = Access::Public) && {
        FieldInfo f = Info<FieldInfo, V>(std::move(name), true, access);
        f.get = [field](void*) { return std::any(*field); };
        f.set = [field](void*, const std::any& v) { *field = detail::ValueAs<V>(v); };
        table.fields.push_back(std::move(f));
        return std::move(*this);
    }
    // A read-only property when no setter is given.
    template <class V, class S = std::nullptr_t>
    MembersOf&& Property(std::string name, V (T::*getter)() const, S setter = nullptr,
                         Access access = Access::Public) && {
        using Value = std::decay_t<V>;
        PropertyInfo p = Info<PropertyInfo, Value>(std::move(name), false, access);
        p.get = [getter](void* o) { return std::any(Value((static_cast<T*>(o)->*getter)())); };
        if constexpr (!std::is_null_pointer_v<S>) {
            p.set = [setter](void* o, const std::any& v) { (static_cast<T*>(o)->*setter)(detail::ValueAs<Value>(v)); };
        }
        table.properties.push_back(std::move(p));
        return std::move(*this);
    }
    template <class V, class S = std::nullptr_t>
    MembersOf&& StaticProperty(std::string name, V (*getter)(), S setter = nullptr, Access access = Access::Public) && {
        using Value = std::decay_t<V>;
        PropertyInfo p = Info<PropertyInfo, Value>(std::move(name), true, access);
        p.get = [getter](void*) { return std::any(Value(getter())); };
        if constexpr (!std::is_null_pointer_v<S>) {
            p.set = [setter](void*, const std::any& v) { setter(detail::ValueAs<Value>(v)); };
        }
        table.properties.push_back(std::move(p));
        return std::move(*this);
    }
    template <class R, class... A>
    MembersOf&& Method(std::string name, R (T::*method)(A...), std::vector<std::string> parameterNames = {},
                       Access access = Access::Public) && {
        MethodInfo m = MethodOf<R, A...>(std::move(name), false, access, std::move(parameterNames));
        m.invoke = [method](void* o, std::vector<std::any>& args) {
            auto call = [&](auto&&... a) -> R {
                return (static_cast<T*>(o)->*method)(std::forward<decltype(a)>(a)...);
            };
            return detail::Call<R, decltype(call), A...>(call, args, std::index_sequence_for<A...>{});
        };
        table.methods.push_back(std::move(m));
        return std::move(*this);
    }
    template <class R, class... A>
    MembersOf&& StaticMethod(std::string name, R (*method)(A...), std::vector<std::string> parameterNames = {},
                             Access access = Access::Public) && {
        MethodInfo m = MethodOf<R, A...>(std::move(name), true, access, std::move(parameterNames));
        m.invoke = [method](void*, std::vector<std::any>& args) {
            return detail::Call<R, R (*)(A...), A...>(method, args, std::index_sequence_for<A...>{});
        };
        table.methods.push_back(std::move(m));
        return std::move(*this);
    }

    MemberTable table;

private:
    template <class I, class V>
    static I Info(std::string name, bool isStatic, Access access) {
        I info;
        info.Name = std::move(name);
        info.IsStatic = isStatic;
        info.IsPublic = access == Access::Public;
        info.ValueType = typeid(V);
        return info;
    }
    template <class R, class... A>
    static MethodInfo MethodOf(std::string name, bool isStatic, Access access, std::vector<std::string> names) {
        MethodInfo m = Info<MethodInfo, R>(std::move(name), isStatic, access);
        const std::type_index types[] = {typeid(void), std::type_index(typeid(std::decay_t<A>))...};
        for (std::size_t i = 0; i < sizeof...(A); ++i) {
            m.Parameters.push_back({i < names.size() ? names[i] : "arg" + std::to_string(i), types[i + 1]});
        }
        return m;
    }
};

// The tables by type. Filled at start-up by TRELLIS_REGISTER_MEMBERS; code,
// not state, so never reset.
class MemberRegistry {
public:
    static const MemberTable* Find(Type type);
    static bool Register(Type type, std::shared_ptr<const MemberTable> table);
    // The registered type whose FullName() is `fullName`; an assembly part
    // after a comma ("Ns.Type, Assembly") is ignored. Null when none is.
    static Type FindType(std::string_view fullName);
};

template <class T>
bool RegisterMembers() {
    auto table = std::make_shared<MemberTable>(DescribeMembers(TypeTag<T>{}).table);
    table->declaringType = TypeOf<T>();
    return MemberRegistry::Register(TypeOf<T>(), std::move(table));
}

// A callable for a static method built by name: takes the method's own
// parameters (Parameters() names them) as values in order.
class DynamicMethod {
public:
    DynamicMethod() = default;
    explicit DynamicMethod(const MethodInfo* method) : method_(method) {}
    explicit operator bool() const { return method_ != nullptr; }
    const std::vector<ParameterInfo>& Parameters() const { return method_->Parameters; }
    std::any Invoke(std::vector<std::any> arguments) const { return method_->invoke(nullptr, arguments); }

private:
    const MethodInfo* method_ = nullptr;
};

class ReflectionHelper {
public:
    // With an object, its instance members; without, the static ones.
    // Public and non-public alike. A null type finds nothing.
    static const PropertyInfo* GetPropertyInfo(Type type, Target obj, std::string_view name);
    static const FieldInfo* GetFieldInfo(Type type, Target obj, std::string_view name);

    // None when the member is not found; a value of another type than V
    // throws InvalidCastException.
    template <class V>
    static std::optional<V> GetPropertyValue(Type type, Target obj, std::string_view name) {
        const PropertyInfo* p = GetPropertyInfo(type, obj, name);
        if (!p || !p->CanRead()) return std::nullopt;
        return Cast<V>(p->get(Object(type, obj)));
    }
    template <class V>
    static std::optional<V> GetFieldValue(Type type, Target obj, std::string_view name) {
        const FieldInfo* f = GetFieldInfo(type, obj, name);
        if (!f) return std::nullopt;
        return Cast<V>(f->get(Object(type, obj)));
    }
    // Nothing when the member is not found; a read-only property or a value
    // of another type throws ArgumentException.
    template <class V>
    static void SetPropertyValue(Type type, Target obj, std::string_view name, V value) {
        const PropertyInfo* p = GetPropertyInfo(type, obj, name);
        if (!p) return;
        if (!p->CanWrite()) throw engine::ArgumentException("Property set method not found.");
        p->set(Object(type, obj), std::any(std::move(value)));
    }
    template <class V>
    static void SetFieldValue(Type type, Target obj, std::string_view name, V value) {
        if (const FieldInfo* f = GetFieldInfo(type, obj, name)) f->set(Object(type, obj), std::any(std::move(value)));
    }

    // F is engine::Func<R()> for a getter, engine::Action<V> for a setter.
    // What cannot be bound throws ArgumentException when asked to, else
    // gives an empty F.
    template <class F>
    static F CreateDelegateToPropertyGet(Type type, Target obj, std::string_view name, bool throwOnBindFailure) {
        return Bind<F>(GetPropertyInfo(type, obj, name), type, obj, throwOnBindFailure, true);
    }
    template <class F>
    static F CreateDelegateToPropertySet(Type type, Target obj, std::string_view name, bool throwOnBindFailure) {
        return Bind<F>(GetPropertyInfo(type, obj, name), type, obj, throwOnBindFailure, false);
    }
    // The named method found under `bindingFlags`, bound to `instance` (for
    // instance methods) as an F = engine::Func<R(A...)>.
    template <class F>
    static F CreateDelegateToMethod(Type type, std::string_view methodName, BindingFlags bindingFlags,
                                    bool throwOnBindFailure, Target instance = nullptr) {
        return BindMethod<F>(FindMethod(type, methodName, bindingFlags), type, instance, throwOnBindFailure);
    }
    static DynamicMethod CreateDelegateToMethod(Type type, std::string_view methodName, BindingFlags bindingFlags);

    static const MethodInfo* FindMethod(Type type, std::string_view methodName, BindingFlags bindingFlags);

private:
    static constexpr const char* BindFailure =
        "Cannot bind to the target method because its signature is not compatible with that of the delegate type.";

    // The object as the declaring type; throws ArgumentException when it is
    // not one.
    static void* Object(Type type, Target obj);

    template <class V>
    static std::optional<V> Cast(const std::any& value) {
        if (!value.has_value()) return std::nullopt;
        if (auto* v = std::any_cast<V>(&value)) return *v;
        throw engine::InvalidCastException("Specified cast is not valid.");
    }

    template <class F>
    static F Fail(bool throwOnBindFailure) {
        if (throwOnBindFailure) throw engine::ArgumentException(BindFailure);
        return F();
    }

    template <class F>
    struct Signature;
    template <class R, class... A>
    struct Signature<engine::Func<R(A...)>> {
        using Result = R;
        static constexpr std::size_t Arity = sizeof...(A);
        static bool Matches(const std::vector<ParameterInfo>& parameters) {
            if (parameters.size() != sizeof...(A)) return false;
            const std::type_index types[] = {typeid(void), std::type_index(typeid(std::decay_t<A>))...};
            for (std::size_t i = 0; i < sizeof...(A); ++i) {
                if (parameters[i].type != types[i + 1]) return false;
            }
            return true;
        }
        template <class Invoke>
        static engine::Func<R(A...)> Make(Invoke invoke) {
            return engine::Func<R(A...)>([invoke](A... args) -> R {
                std::vector<std::any> packed{std::any(std::decay_t<A>(args))...};
                std::any result = invoke(packed);
                if constexpr (!std::is_void_v<R>) return std::any_cast<R>(result);
            });
        }
    };

    template <class F>
    static F Bind(const PropertyInfo* p, Type type, Target obj, bool throwOnBindFailure, bool getter) {
        using S = Signature<F>;
        if (!p) return Fail<F>(throwOnBindFailure);
        void* object = p->IsStatic ? nullptr : Object(type, obj);
        if (getter) {
            if constexpr (S::Arity == 0 && !std::is_void_v<typename S::Result>) {
                if (p->CanRead() && p->ValueType == typeid(typename S::Result)) {
                    return S::Make([p, object](std::vector<std::any>&) { return p->get(object); });
                }
            }
        } else if constexpr (S::Arity == 1 && std::is_void_v<typename S::Result>) {
            if (p->CanWrite() && S::Matches({ParameterInfo{"value", p->ValueType}})) {
                return S::Make([p, object](std::vector<std::any>& args) {
                    p->set(object, args[0]);
                    return std::any();
                });
            }
        }
        return Fail<F>(throwOnBindFailure);
    }

    template <class F>
    static F BindMethod(const MethodInfo* m, Type type, Target instance, bool throwOnBindFailure) {
        using S = Signature<F>;
        if (!m || m->ValueType != typeid(typename S::Result) || !S::Matches(m->Parameters)) {
            return Fail<F>(throwOnBindFailure);
        }
        void* object = nullptr;
        if (!m->IsStatic) {
            if (!instance) return Fail<F>(throwOnBindFailure);
            object = Object(type, instance);
        }
        return S::Make([m, object](std::vector<std::any>& args) { return m->invoke(object, args); });
    }
};

}  // namespace Modules::Trellis::Reflection

#define TRELLIS_MEMBERS_CONCAT_(a, b) a##b
#define TRELLIS_MEMBERS_CONCAT(a, b) TRELLIS_MEMBERS_CONCAT_(a, b)
#define TRELLIS_REGISTER_MEMBERS(Type)                                                                 \
    [[maybe_unused]] static const bool TRELLIS_MEMBERS_CONCAT(trellis_registered_members_, __LINE__) = \
        ::Modules::Trellis::Reflection::RegisterMembers<Type>()
