#pragma once
#include <memory>
#include <string>

#include "framework/CustomDebug.h"
#include "platform/core/StaticState.h"
#include "platform/core/TypeName.h"
#include "platform/resources/Resources.h"

// Base of settings assets that exist once per type. Instance loads the
// resource named after the type and falls back to the type's defaults.
template <class T>
class ScriptableSingleton {
public:
    // The resource name: the type's simple name.
    static std::string FileName() { return engine::SimpleTypeName<T>(); }

    static T& Instance() {
        State& s = state();
        if (!s.cachedInstance) s.cachedInstance = engine::Resources::Load<T>(FileName());
        if (!s.cachedInstance) {
            CustomDebug::LogWarning("No instance of " + FileName() + " found, using default values");
            s.defaultInstance = std::make_unique<T>();
            s.cachedInstance = s.defaultInstance.get();
        }
        return *s.cachedInstance;
    }

    // Tries the resource once more but never makes the default instance.
    static bool DoesInstanceExist() {
        State& s = state();
        if (!s.cachedInstance) s.cachedInstance = engine::Resources::Load<T>(FileName());
        return s.cachedInstance != nullptr;
    }

private:
    struct State {
        T* cachedInstance = nullptr;
        std::unique_ptr<T> defaultInstance;
    };
    static State& state() {
        static State s;
        static engine::StaticReset reset{"ScriptableSingleton<" + engine::SimpleTypeName<T>() + ">",
                                         [] { s = State{}; }};
        return s;
    }
};
