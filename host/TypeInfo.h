#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

// The framework's run-time type information. C++ has no reflection, so every
// type the container or the event aggregator meets registers itself once,
// next to its definition, with an overload found by argument-dependent lookup:
//
//   namespace Game {
//   class Sword : public IWeapon {
//   public:
//       explicit Sword(std::shared_ptr<IForge> forge);
//   };
//   inline auto DescribeType(Modules::Trellis::TypeTag<Sword>) {
//       return Modules::Trellis::TypeSpec<Sword>("Game", "Sword")
//           .Implements<IWeapon>()
//           .Constructors<Modules::Trellis::Ctor<IForge>>();
//   }
//   }
//
// `Implements` lists the bases a service can be resolved by (IDisposable is
// found by itself); `Constructors` lists the public constructors by their
// parameters' service types. An unregistered type used as a key does not
// compile, so the registry stays closed and compiled in.
namespace Modules::Trellis {

class TypeInfo;
// A type key: one TypeInfo per type for the whole program, so keys compare
// and hash as pointers. Null is "no type".
using Type = const TypeInfo*;
using TypeGetter = Type (*)();

template <class T>
struct TypeTag {};
template <template <class...> class G>
struct GenericTag {};
template <class... T>
struct TypeList {};

// Something that owns resources and releases them on Dispose().
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// An object with its runtime type, shared by whoever holds it (the container
// never copies one). Engine objects are held weakly: once destroyed, they
// read as none.
class ServiceObject {
public:
    ServiceObject() = default;
    ServiceObject(std::nullptr_t) {}

    // The runtime type is T, the static type it is handed over with.
    template <class T>
    static ServiceObject Of(std::shared_ptr<T> object);

    bool IsAlive() const { return ptr_ && (!engineLife_ || engineLife_->object); }
    explicit operator bool() const { return IsAlive(); }
    Type RuntimeType() const { return IsAlive() ? type_ : nullptr; }
    // The object's address, for identity.
    const void* Get() const { return IsAlive() ? ptr_.get() : nullptr; }

    // The object as a T when its type is T or lists T among its bases;
    // otherwise null.
    template <class T>
    std::shared_ptr<T> As() const;

    friend bool operator==(const ServiceObject& a, const ServiceObject& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<void> ptr_;
    Type type_ = nullptr;
    std::shared_ptr<engine::detail::Life> engineLife_;
};

// A handle to an engine object that does not own it (the scene does): it
// keeps the object's life record, so a ServiceObject made from it reads as
// none once the object is destroyed.
template <class T>
requires std::is_base_of_v<engine::Object, T> std::shared_ptr<T> EngineObjectPtr(T* object) {
    if (!object) return nullptr;
    return std::shared_ptr<T>(object->life(), object);
}

enum class TypeKind : int { Class = 0, BuiltIn = 1, Array = 2, GenericParameter = 3 };

struct BaseLink {
    TypeGetter type;
    void* (*cast)(void*);
};

// One public constructor: its parameters' service types and how to call it.
class ConstructorInfo {
public:
    using Invoker = ServiceObject (*)(const std::vector<ServiceObject>& arguments);
    ConstructorInfo(TypeGetter declaringType, std::vector<TypeGetter> parameters, Invoker invoke)
        : declaringType_(declaringType), parameters_(std::move(parameters)), invoke_(invoke) {}

    std::size_t ParameterCount() const { return parameters_.size(); }
    std::vector<Type> GetParameterTypes() const;
    ServiceObject Invoke(const std::vector<ServiceObject>& arguments) const { return invoke_(arguments); }
    // "Game.Sword(Game.IForge, int)".
    std::string ToString() const;

private:
    TypeGetter declaringType_;
    std::vector<TypeGetter> parameters_;
    Invoker invoke_;
};

// What a registration records. Other types are referred to through getters
// so that registrations never run each other while they are being made.
struct TypeData {
    using CollectionMaker = ServiceObject (*)(std::vector<ServiceObject>&& items);

    TypeKind kind = TypeKind::Class;
    std::string ns;
    std::string name;     // with the generic arity after a backtick: "IReadOnlyList`1"
    std::string keyword;  // built-in types: "int"
    TypeGetter declaringType = nullptr;
    std::vector<TypeGetter> genericArguments;  // all of them, the declaring type's first
    TypeGetter genericTypeDefinition = nullptr;
    TypeGetter elementType = nullptr;  // arrays
    int rank = 1;
    bool isAbstract = false;
    std::vector<BaseLink> bases;
    std::vector<ConstructorInfo> constructors;
    CollectionMaker makeCollection = nullptr;  // collection abstractions
    TypeGetter readOnlyList = nullptr;         // IReadOnlyList of this type
};

class TypeInfo {
public:
    explicit TypeInfo(TypeData data) : d_(std::move(data)) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    TypeKind Kind() const { return d_.kind; }
    const std::string& Namespace() const { return d_.ns; }
    // The plain runtime name: "Sword", "IReadOnlyList`1", "Int32".
    const std::string& Name() const { return d_.name; }
    // Namespace-qualified, nested types joined by "+", no generic arguments.
    std::string FullName() const;
    const std::string& Keyword() const { return d_.keyword; }
    Type DeclaringType() const { return d_.declaringType ? d_.declaringType() : nullptr; }
    bool IsNested() const { return d_.declaringType != nullptr; }
    bool IsGenericType() const { return !d_.genericArguments.empty(); }
    bool IsGenericParameter() const { return d_.kind == TypeKind::GenericParameter; }
    bool IsGenericTypeDefinition() const { return IsGenericType() && !d_.genericTypeDefinition; }
    bool IsConstructedGenericType() const { return d_.genericTypeDefinition != nullptr; }
    std::vector<Type> GenericArguments() const;
    Type GenericTypeDefinition() const { return d_.genericTypeDefinition ? d_.genericTypeDefinition() : nullptr; }
    bool IsArray() const { return d_.kind == TypeKind::Array; }
    Type ElementType() const { return d_.elementType ? d_.elementType() : nullptr; }
    int ArrayRank() const { return d_.rank; }
    bool IsAbstract() const { return d_.isAbstract; }
    const std::vector<ConstructorInfo>& Constructors() const { return d_.constructors; }

    // True when `other` is this type or lists it among its bases.
    bool IsAssignableFrom(Type other) const;
    // `object` (of this type) converted to `target`; null when not a base.
    void* CastTo(void* object, Type target) const;
    // For a collection abstraction: a new array of its element type.
    ServiceObject MakeCollection(std::vector<ServiceObject>&& items) const {
        return d_.makeCollection ? d_.makeCollection(std::move(items)) : ServiceObject();
    }
    // IReadOnlyList of this type; null for collection keys and arrays.
    Type ReadOnlyListType() const { return d_.readOnlyList ? d_.readOnlyList() : nullptr; }

private:
    TypeData d_;
};

// [SECTION] Registration

// Keys under which the container hands out every service bound to T, as a
// ReadOnlyList<T>. They are only keys: nothing derives from them.
template <class T>
struct IEnumerable {};
template <class T>
struct IReadOnlyCollection {};
template <class T>
struct IReadOnlyList {};

// The array the container makes for a collection request.
template <class T>
using ReadOnlyList = std::vector<std::shared_ptr<T>>;

template <class T>
struct IsCollectionKey : std::false_type {};
template <class T>
struct IsCollectionKey<IEnumerable<T>> : std::true_type {};
template <class T>
struct IsCollectionKey<IReadOnlyCollection<T>> : std::true_type {};
template <class T>
struct IsCollectionKey<IReadOnlyList<T>> : std::true_type {};

// A public constructor, by its parameters' service types.
template <class... P>
struct Ctor {};

// What a constructor parameter of service type P receives: a shared object
// for services, a value (defaulted when nothing is resolved) for built-in
// value types. Collection abstractions specialise it below.
template <class P>
struct ServiceArg {
    using Handle = std::shared_ptr<P>;
    static Handle From(const ServiceObject& o) { return o.As<P>(); }
};
template <class P>
requires(std::is_arithmetic_v<P> || std::is_same_v<P, std::string>) struct ServiceArg<P> {
    using Handle = P;
    static Handle From(const ServiceObject& o) {
        auto p = o.As<P>();
        return p ? *p : P{};
    }
};

template <class T>
Type TypeOf();

namespace detail {
template <class T, class B>
void* UpCast(void* p) {
    return static_cast<B*>(static_cast<T*>(p));
}

template <class T, class... P, std::size_t... I>
ServiceObject InvokeWith(const std::vector<ServiceObject>& args, std::index_sequence<I...>) {
    return ServiceObject::Of(std::make_shared<T>(ServiceArg<P>::From(args[I])...));
}
template <class T, class C>
struct CtorMaker;
template <class T, class... P>
struct CtorMaker<T, Ctor<P...>> {
    static_assert(std::is_constructible_v<T, typename ServiceArg<P>::Handle...>,
                  "the registered constructor does not exist");
    static ServiceObject Invoke(const std::vector<ServiceObject>& args) {
        return InvokeWith<T, P...>(args, std::index_sequence_for<P...>{});
    }
    static ConstructorInfo Make() { return ConstructorInfo(&TypeOf<T>, {&TypeOf<P>...}, &Invoke); }
};

template <class L, class... B>
struct Append;
template <class... A, class... B>
struct Append<TypeList<A...>, B...> {
    using type = TypeList<A..., B...>;
};
}  // namespace detail

// The registration of a generic template: where it lives and the names of
// its type parameters, found through DescribeGeneric(GenericTag<G>).
struct GenericSpec {
    std::string ns;
    std::string name;  // "IReadOnlyList`1"
    std::vector<std::string> parameterNames;
};

template <template <class...> class G>
struct GenericDefinition {
    static Type Get();
};

// The description of type T; Bases is the compile-time list of the bases
// it registered.
template <class T, class BasesL = TypeList<>>
class TypeSpec {
public:
    using Bases = BasesL;

    // A class or interface.
    TypeSpec(std::string_view ns, std::string_view name) {
        data.ns = ns;
        data.name = name;
        data.isAbstract = std::is_abstract_v<T>;
        if constexpr (!IsCollectionKey<T>::value && !std::is_void_v<T>) data.readOnlyList = &TypeOf<IReadOnlyList<T>>;
        if constexpr (std::is_base_of_v<IDisposable, T> && !std::is_same_v<IDisposable, T>) {
            data.bases.push_back({&TypeOf<IDisposable>, &detail::UpCast<T, IDisposable>});
        }
    }
    explicit TypeSpec(TypeData d) : data(std::move(d)) {}

    // A built-in type shown by its keyword ("int"), with its runtime name.
    static TypeSpec BuiltIn(std::string_view keyword, std::string_view ns, std::string_view name) {
        TypeSpec s(ns, name);
        s.data.kind = TypeKind::BuiltIn;
        s.data.keyword = keyword;
        return s;
    }
    // A constructed generic G<Args...>.
    template <template <class...> class G, class... Args>
    static TypeSpec Generic() {
        GenericSpec g = DescribeGeneric(GenericTag<G>{});
        TypeSpec s(g.ns, g.name);
        s.data.genericArguments = {&TypeOf<Args>...};
        s.data.genericTypeDefinition = &GenericDefinition<G>::Get;
        return s;
    }
    // An array of E with `rank` dimensions.
    template <class E>
    static TypeSpec ArrayOf(int rank = 1) {
        TypeData d;
        d.kind = TypeKind::Array;
        d.elementType = &TypeOf<E>;
        d.rank = rank;
        return TypeSpec(std::move(d));
    }

    template <class... B>
    TypeSpec<T, typename detail::Append<BasesL, B...>::type> Implements() && {
        static_assert((std::is_base_of_v<B, T> && ...), "a listed base is not a base of the type");
        (data.bases.push_back({&TypeOf<B>, &detail::UpCast<T, B>}), ...);
        return TypeSpec<T, typename detail::Append<BasesL, B...>::type>(std::move(data));
    }
    template <class... C>
    TypeSpec Constructors() && {
        static_assert(!std::is_abstract_v<T>, "an abstract type has no constructors to call");
        static_assert(!std::is_base_of_v<engine::Object, T>,
                      "engine objects are made by the engine, not by constructor");
        (data.constructors.push_back(detail::CtorMaker<T, C>::Make()), ...);
        return std::move(*this);
    }
    template <class D>
    TypeSpec NestedIn() && {
        data.declaringType = &TypeOf<D>;
        return std::move(*this);
    }

    TypeData data;
};

template <class T>
concept Registered = requires {
    DescribeType(TypeTag<T>{});
};

namespace detail {
template <class T>
struct BasesOfImpl {
    using type = TypeList<>;
};
template <Registered T>
struct BasesOfImpl<T> {
    using type = typename decltype(DescribeType(TypeTag<T>{}))::Bases;
};
template <class B, class L>
struct ListsBase;
template <class B, class... L>
struct ListsBase<B, TypeList<L...>>
    : std::bool_constant<((std::is_same_v<B, L> || ListsBase<B, typename BasesOfImpl<L>::type>::value) || ...)> {};
}  // namespace detail

// The bases T registered directly.
template <class T>
using BasesOf = typename detail::BasesOfImpl<T>::type;
// Whether T registered B as a base, directly or through another base.
template <class T, class B>
inline constexpr bool RegistersBase =
    std::is_same_v<T, B> ||
    (std::is_same_v<B, IDisposable> && std::is_base_of_v<IDisposable, T>) || detail::ListsBase<B, BasesOf<T>>::value;

template <class T>
Type TypeOf() {
    using U = std::remove_cv_t<T>;
    static_assert(Registered<U>, "register the type with DescribeType(TypeTag<T>) next to its definition");
    static const TypeInfo info(DescribeType(TypeTag<U>{}).data);
    return &info;
}

namespace detail {
template <template <class...> class G, std::size_t I>
Type GenericParameter() {
    static const TypeInfo info([] {
        TypeData d;
        d.kind = TypeKind::GenericParameter;
        GenericSpec spec = DescribeGeneric(GenericTag<G>{});
        d.name = I < spec.parameterNames.size() ? spec.parameterNames[I] : "T";
        return d;
    }());
    return &info;
}
}  // namespace detail

// The open definition of G (its arguments are its type parameters); up to
// four parameters.
template <template <class...> class G>
Type GenericDefinition<G>::Get() {
    static const TypeInfo info([] {
        GenericSpec g = DescribeGeneric(GenericTag<G>{});
        TypeData d;
        d.ns = g.ns;
        d.name = g.name;
        constexpr TypeGetter parameters[] = {&detail::GenericParameter<G, 0>, &detail::GenericParameter<G, 1>,
                                             &detail::GenericParameter<G, 2>, &detail::GenericParameter<G, 3>};
        for (std::size_t i = 0; i < g.parameterNames.size() && i < 4; ++i) d.genericArguments.push_back(parameters[i]);
        return d;
    }());
    return &info;
}

// [SECTION] ServiceObject

template <class T>
ServiceObject ServiceObject::Of(std::shared_ptr<T> object) {
    ServiceObject o;
    if (!object) return o;
    if constexpr (std::is_base_of_v<engine::Object, T>) o.engineLife_ = object->life();
    o.type_ = TypeOf<T>();
    o.ptr_ = std::const_pointer_cast<std::remove_cv_t<T>>(std::move(object));
    return o;
}

template <class T>
std::shared_ptr<T> ServiceObject::As() const {
    if (!IsAlive()) return nullptr;
    void* p = type_->CastTo(ptr_.get(), TypeOf<T>());
    if (!p) return nullptr;
    return std::shared_ptr<T>(ptr_, static_cast<T*>(p));
}

// [SECTION] Built-in types

// Keyword names, as the framework's messages print them.
inline auto DescribeType(TypeTag<bool>) { return TypeSpec<bool>::BuiltIn("bool", "System", "Boolean"); }
inline auto DescribeType(TypeTag<char>) { return TypeSpec<char>::BuiltIn("char", "System", "Char"); }
inline auto DescribeType(TypeTag<char16_t>) { return TypeSpec<char16_t>::BuiltIn("char", "System", "Char"); }
inline auto DescribeType(TypeTag<std::int8_t>) { return TypeSpec<std::int8_t>::BuiltIn("sbyte", "System", "SByte"); }
inline auto DescribeType(TypeTag<std::uint8_t>) { return TypeSpec<std::uint8_t>::BuiltIn("byte", "System", "Byte"); }
inline auto DescribeType(TypeTag<std::int16_t>) { return TypeSpec<std::int16_t>::BuiltIn("short", "System", "Int16"); }
inline auto DescribeType(TypeTag<std::uint16_t>) {
    return TypeSpec<std::uint16_t>::BuiltIn("ushort", "System", "UInt16");
}
inline auto DescribeType(TypeTag<std::int32_t>) { return TypeSpec<std::int32_t>::BuiltIn("int", "System", "Int32"); }
inline auto DescribeType(TypeTag<std::uint32_t>) {
    return TypeSpec<std::uint32_t>::BuiltIn("uint", "System", "UInt32");
}
inline auto DescribeType(TypeTag<std::int64_t>) { return TypeSpec<std::int64_t>::BuiltIn("long", "System", "Int64"); }
inline auto DescribeType(TypeTag<std::uint64_t>) {
    return TypeSpec<std::uint64_t>::BuiltIn("ulong", "System", "UInt64");
}
inline auto DescribeType(TypeTag<float>) { return TypeSpec<float>::BuiltIn("float", "System", "Single"); }
inline auto DescribeType(TypeTag<double>) { return TypeSpec<double>::BuiltIn("double", "System", "Double"); }
inline auto DescribeType(TypeTag<std::string>) { return TypeSpec<std::string>::BuiltIn("string", "System", "String"); }
inline auto DescribeType(TypeTag<void>) { return TypeSpec<void>::BuiltIn("void", "System", "Void"); }
inline auto DescribeType(TypeTag<IDisposable>) { return TypeSpec<IDisposable>("System", "IDisposable"); }

// [SECTION] Collection abstractions

inline GenericSpec DescribeGeneric(GenericTag<IEnumerable>) {
    return {"System.Collections.Generic", "IEnumerable`1", {"T"}};
}
inline GenericSpec DescribeGeneric(GenericTag<IReadOnlyCollection>) {
    return {"System.Collections.Generic", "IReadOnlyCollection`1", {"T"}};
}
inline GenericSpec DescribeGeneric(GenericTag<IReadOnlyList>) {
    return {"System.Collections.Generic", "IReadOnlyList`1", {"T"}};
}

template <class T>
auto DescribeType(TypeTag<ReadOnlyList<T>>) {
    return TypeSpec<ReadOnlyList<T>>::template ArrayOf<T>();
}

namespace detail {
template <class T>
ServiceObject MakeReadOnlyList(std::vector<ServiceObject>&& items) {
    auto list = std::make_shared<ReadOnlyList<T>>();
    list->reserve(items.size());
    for (const auto& item : items) list->push_back(item.template As<T>());
    return ServiceObject::Of(std::move(list));
}
template <template <class...> class G, class T>
auto DescribeCollection() {
    auto spec = TypeSpec<G<T>>::template Generic<G, T>();
    spec.data.makeCollection = &MakeReadOnlyList<T>;
    return spec;
}
}  // namespace detail

template <class T>
auto DescribeType(TypeTag<IEnumerable<T>>) {
    return detail::DescribeCollection<IEnumerable, T>();
}
template <class T>
auto DescribeType(TypeTag<IReadOnlyCollection<T>>) {
    return detail::DescribeCollection<IReadOnlyCollection, T>();
}
template <class T>
auto DescribeType(TypeTag<IReadOnlyList<T>>) {
    return detail::DescribeCollection<IReadOnlyList, T>();
}

template <template <class...> class G, class E>
struct CollectionArg {
    using Handle = std::shared_ptr<const ReadOnlyList<E>>;
    static Handle From(const ServiceObject& o) { return o.As<ReadOnlyList<E>>(); }
};
template <class E>
struct ServiceArg<IEnumerable<E>> : CollectionArg<IEnumerable, E> {};

// What a typed lookup of T gives: a shared T, or the list for a collection
// key; null when nothing is bound or the service is not a T.
template <class T>
struct ServiceLookup {
    using Handle = std::shared_ptr<T>;
    static Handle From(const ServiceObject& o) { return o.As<T>(); }
};
template <class T>
requires IsCollectionKey<T>::value struct ServiceLookup<T> : ServiceArg<T> {
};
template <class E>
struct ServiceArg<IReadOnlyCollection<E>> : CollectionArg<IReadOnlyCollection, E> {};
template <class E>
struct ServiceArg<IReadOnlyList<E>> : CollectionArg<IReadOnlyList, E> {};

// Whether `type` is one of the three collection abstractions; then `element`
// is its type argument.
bool IsCollectionType(Type type, Type* element = nullptr);

}  // namespace Modules::Trellis
