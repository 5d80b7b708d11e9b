/*
 * Classifies bridge values by Java type, spells those types as text, and decides whether a list of
 * arguments can be passed to a list of parameters.
 */
#include "platform/android/JavaValue.h"

namespace engine::android {

JavaType TypeOf(const JavaValue& value) {
    // The cases follow the order of the alternatives in JavaValue, so the two must change
    // together. Index 0, the empty alternative, falls to the default.
    switch (value.index()) {
        case 1:
            return JavaType::Boolean;
        case 2:
            return JavaType::Int;
        case 3:
            return JavaType::Long;
        case 4:
            return JavaType::Float;
        case 5:
            return JavaType::Double;
        case 6:
            return JavaType::String;
        case 7:
            return JavaType::StringArray;
        case 8:
            // An object reference that holds no object counts as null, just like the empty
            // alternative.
            return std::get<JavaObjectRef>(value) ? JavaType::Object : JavaType::Null;
        default:
            return JavaType::Null;
    }
}

const char* ToString(JavaType type) {
    switch (type) {
        case JavaType::Null:
            return "null";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::Float:
            return "float";
        case JavaType::Double:
            return "double";
        case JavaType::String:
            return "java.lang.String";
        case JavaType::StringArray:
            return "java.lang.String[]";
        case JavaType::Object:
            return "java.lang.Object";
    }
    // Reached only by a number cast to JavaType that matches no enumerator.
    return "?";
}

std::string SignatureText(std::span<const JavaType> types) {
    std::string out = "(";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i) out += ", ";
        out += ToString(types[i]);
    }
    out += ")";
    return out;
}

std::string SignatureText(const JavaArgs& args) {
    std::vector<JavaType> types;
    types.reserve(args.size());
    // The types come from the values, so a null argument is spelled "null" whatever the parameter
    // expects: null and 5 give "(null, int)".
    for (const auto& a : args) types.push_back(TypeOf(a));
    return SignatureText(types);
}

bool Fits(std::span<const JavaType> parameters, const JavaArgs& args) {
    if (parameters.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        JavaType p = parameters[i];
        JavaType a = TypeOf(args[i]);
        // Primitives must match exactly, with no widening: an int does not fit a long parameter.
        // For (String, boolean), the arguments null and true fit, but "a" and null do not.
        if (a == p) continue;
        bool reference = p == JavaType::String || p == JavaType::StringArray || p == JavaType::Object;
        if (a == JavaType::Null && reference) continue;
        return false;
    }
    return true;
}

}  // namespace engine::android
