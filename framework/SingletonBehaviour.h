/*
 * Gives each manager type T one registered scene object, found or made on request. Awake and
 * OnDestroy of SingletonBehaviour<T> report to EngineSingleton<T>, which counts the awake objects
 * and keeps the first as the instance. Instance returns that object or creates one under a shared
 * root, while InstanceIfExist never creates. Once the last counted object is destroyed, automatic
 * creation stays off until the state is reset, so callers of Instance must expect null.
 */
#pragma once
#include <string>

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/StaticState.h"
#include "platform/core/TypeName.h"

// Not a template, so code can ask a component whether it counts as a singleton without knowing T.
class ISingletonBehaviour {
public:
    virtual ~ISingletonBehaviour() = default;
    virtual bool IsSingletonObject() const = 0;
};

namespace InternalSingleton {

// Per-type bookkeeping behind SingletonBehaviour<T>: the registered object,
// how many objects of T are awake, and whether the last one went away.
template <class T>
class EngineSingleton {
public:
    // Tries the registered object first, then creation if it is allowed. After the last destroy
    // the flag blocks creation, but an object that awakes later still registers through
    // InternalAwake.
    static T* GetSingleton(bool autoCreate) {
        State& s = state();
        if (T* live = s.instanceT.get()) return live;
        T* result = nullptr;
        if (autoCreate && !s.destroySingletonCalled) {
            const std::string name = engine::SimpleTypeName<T>();
            engine::GameObject* go = engine::GameObject::Create(name);
            go->AddComponent<T>();
            go->transform()->SetParent(AutocreateRoot());
            CustomDebug::LogWarning("Create singleton : " + name);
            result = go->GetComponent<T>();
            if (!result) CustomDebug::LogError("Auto created object does not have component " + name);
        }
        // Reached only when no live object was registered on entry; a null result is stored as
        // well.
        s.instanceT = result;
        return result;
    }

    // Only the awake that raises the count from 0 to 1 registers. With two objects the second
    // makes it 2, logs a warning and leaves the first in place.
    static void InternalAwake(T* instance) {
        State& s = state();
        ++s.globalInstanceCount;
        if (s.globalInstanceCount > 1) {
            CustomDebug::LogWarning("More than one awake of SingletonBehaviour " + engine::SimpleTypeName<T>());
            return;
        }
        s.instanceT = instance;
    }

    // Works by count alone. With two awake objects the first call goes from 2 to 1 and returns;
    // the second reaches 0, clears the instance and blocks automatic creation.
    static void InternalDestroy() {
        State& s = state();
        if (s.globalInstanceCount <= 0) {
            CustomDebug::LogWarning("More than one destroy of SingletonBehaviour " + engine::SimpleTypeName<T>());
            return;
        }
        if (--s.globalInstanceCount > 0) return;
        s.destroySingletonCalled = true;
        s.instanceT = nullptr;
    }

    static bool HasFoundInstance() { return static_cast<bool>(state().instanceT); }

    // The persistent "AutoSingletons" object that auto-made managers live under.
    static engine::Transform* AutocreateRoot() {
        // State exists once per T, so each manager type keeps its own reference to the root. The
        // search by name is what lets different types share one root object.
        State& s = state();
        if (engine::Transform* t = s.autoCreateRoot.get()) return t;
        engine::GameObject* root = engine::GameObject::Find(autocreateRooName);
        if (!root) {
            root = engine::GameObject::Create(autocreateRooName);
            // Keeps the root, and the managers under it, alive across scene loads.
            engine::Object::DontDestroyOnLoad(root);
        }
        s.autoCreateRoot = root->transform();
        return root->transform();
    }

    static constexpr const char* autocreateRooName = "AutoSingletons";

private:
    struct State {
        engine::Ref<T> instanceT;
        int globalInstanceCount = 0;
        bool destroySingletonCalled = false;
        engine::Ref<engine::Transform> autoCreateRoot;
    };
    static State& state() {
        static State s;
        // Registered once per T, on first use, under a name that contains the type.
        static engine::StaticReset reset{"EngineSingleton<" + engine::SimpleTypeName<T>() + ">", [] { s = State{}; }};
        return s;
    }
};

}  // namespace InternalSingleton

// Base of the managers that live once per type on a scene object. A subclass
// that overrides Awake or OnDestroy calls the base's first.
template <class T>
class SingletonBehaviour : public engine::Component, public ISingletonBehaviour {
public:
    static T* Instance() { return InternalSingleton::EngineSingleton<T>::GetSingleton(true); }
    static T* InstanceIfExist() { return InternalSingleton::EngineSingleton<T>::GetSingleton(false); }
    static bool HasFoundInstance() { return InternalSingleton::EngineSingleton<T>::HasFoundInstance(); }

    // A subclass that returns false stays out of the bookkeeping. The answer must be the same in
    // Awake and OnDestroy, or the count no longer matches.
    bool IsSingletonObject() const override { return true; }

    void Awake() override {
        // The cast requires T to be the class that derives from SingletonBehaviour<T>.
        if (IsSingletonObject()) InternalSingleton::EngineSingleton<T>::InternalAwake(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (IsSingletonObject()) InternalSingleton::EngineSingleton<T>::InternalDestroy();
    }
};
