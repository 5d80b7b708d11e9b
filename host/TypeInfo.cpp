/*
 * Answers questions about registered types: their names, their constructors' signatures, and
 * whether an object of one type can be seen as another. Other types are reached through getters
 * called on demand, and types compare by pointer because each has a single TypeInfo.
 */
#include "host/TypeInfo.h"

#include "host/TypeNameHelper.h"

namespace Modules::Trellis {

std::vector<Type> ConstructorInfo::GetParameterTypes() const {
    std::vector<Type> types;
    types.reserve(parameters_.size());
    for (TypeGetter p : parameters_) types.push_back(p());
    return types;
}

std::string ConstructorInfo::ToString() const {
    std::string text = TypeNameHelper::GetTypeDisplayName(declaringType_()) + "(";
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (i > 0) text += ", ";
        text += TypeNameHelper::GetTypeDisplayName(parameters_[i]());
    }
    return text + ")";
}

std::string TypeInfo::FullName() const {
    // The declaring type supplies the namespace: Inner nested in Game.Outer gives
    // "Game.Outer+Inner".
    if (IsNested()) return DeclaringType()->FullName() + "+" + d_.name;
    if (IsArray()) {
        // One comma fewer than the rank: 1 gives "[]" and 3 gives "[,,]".
        std::string dims(static_cast<std::size_t>(d_.rank > 1 ? d_.rank - 1 : 0), ',');
        return ElementType()->FullName() + "[" + dims + "]";
    }
    return d_.ns.empty() ? d_.name : d_.ns + "." + d_.name;
}

std::vector<Type> TypeInfo::GenericArguments() const {
    std::vector<Type> types;
    types.reserve(d_.genericArguments.size());
    for (TypeGetter g : d_.genericArguments) types.push_back(g());
    return types;
}

bool TypeInfo::IsAssignableFrom(Type other) const {
    if (!other) return false;
    if (other == this) return true;
    for (const BaseLink& b : other->d_.bases) {
        // Recursion makes indirect bases count, but only registered ones; C++ inheritance that was
        // not registered stays unseen.
        if (IsAssignableFrom(b.type())) return true;
    }
    return false;
}

void* TypeInfo::CastTo(void* object, Type target) const {
    if (!object || !target) return nullptr;
    if (target == this) return object;
    for (const BaseLink& b : d_.bases) {
        // Each link's cast adjusts the address, since with multiple inheritance a base may start
        // elsewhere in the object. The first path that reaches the target wins.
        if (void* converted = b.type()->CastTo(b.cast(object), target)) return converted;
    }
    return nullptr;
}

bool IsCollectionType(Type type, Type* element) {
    // An open definition such as IReadOnlyList`1 itself is turned away here, and on false the
    // caller's element is left untouched.
    if (!type || !type->IsConstructedGenericType()) return false;
    Type definition = type->GenericTypeDefinition();
    if (definition != GenericDefinition<IReadOnlyList>::Get() &&
        definition != GenericDefinition<IReadOnlyCollection>::Get() &&
        definition != GenericDefinition<IEnumerable>::Get()) {
        return false;
    }
    if (element) *element = type->GenericArguments().front();
    return true;
}

}  // namespace Modules::Trellis
