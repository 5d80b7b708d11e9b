#pragma once
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// Marks a type as an A/B record that the registry asset may name. The
// names resolve only to types marked this way, so text in data never picks
// an arbitrary type. Place in the record's .cpp: REQUIRED_AB_DATA(MyAbData);
class RequiredAbData {
public:
    template <class T>
    static bool Register() {
        return Register(Trellis::TypeOf<T>());
    }
    static bool Register(Trellis::Type type);
    // A marked type by its stored name, or null.
    static Trellis::Type Find(const std::string& name);
    // The name a type is stored under: its namespace-qualified name.
    static std::string StoredName(Trellis::Type type);
};

// The settings asset listing the A/B records the application requires.
class RequiredAbDataStorage : public ScriptableSingleton<RequiredAbDataStorage> {
public:
    std::vector<std::string> requiredAbDataClasses;

    template <class V>
    void Fields(V& v) {
        v("requiredAbDataClasses", requiredAbDataClasses);
    }

    // Appends the type's name when absent.
    void AddTestData(Trellis::Type type);
    // Removes the type's name when present.
    void RemoveTestData(Trellis::Type type);
    // The types in list order; null for a name that no longer resolves (a
    // name with an assembly part after a comma is looked up by the name
    // alone as well).
    std::vector<Trellis::Type> GetAllTestDataTypes() const;
};

// Keeps the framework's types from being stripped; nothing to do here.
class CodeStrippingResolver {
public:
    static void Initialize() {}
};

}  // namespace Modules::General::Abstraction

#define REQUIRED_AB_DATA_CONCAT_(a, b) a##b
#define REQUIRED_AB_DATA_CONCAT(a, b) REQUIRED_AB_DATA_CONCAT_(a, b)
#define REQUIRED_AB_DATA(Type)                                                                \
    [[maybe_unused]] static const bool REQUIRED_AB_DATA_CONCAT(required_ab_data_, __LINE__) = \
        ::Modules::General::Abstraction::RequiredAbData::Register<Type>()
