#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"

// Base of the publisher plug-in's managers and advert logics: one component
// of T, found in the scene or made on its own persistent object named
// after T. Init runs once on a component Instance made; InitData after a
// successful publisher login.
template <class T>
class QuelbyMoveBehaviourSingleton : public engine::Component {
public:
    static T* Instance() {
        engine::Ref<T>& held = instance();
        engine::Engine& e = engine::Engine::Get();
        if (!held) held = e.FindObjectOfType<T>();
        if (!held && e.FindObjectsOfType<T>().size() <= 1) {
            const std::string name = engine::SimpleTypeName<T>();
            engine::GameObject* go = engine::GameObject::Find(name);
            if (!go) go = engine::GameObject::Create(name);
            go->transform()->SetPosition(engine::Vector3::zero());
            go->transform()->SetRotation(engine::Quaternion::identity());
            go->transform()->SetLocalScale(engine::Vector3::one());
            T* made = go->template AddComponent<T>();
            held = made;
            made->Init();
            engine::Object::DontDestroyOnLoad(go);
        }
        return held.get();
    }

    virtual void Init() {}
    virtual void InitData() {}

private:
    static engine::Ref<T>& instance() {
        static engine::Ref<T> r;
        static engine::StaticReset reset{"QuelbyMoveBehaviourSingleton<" + engine::SimpleTypeName<T>() + ">",
                                         [] { r.Reset(); }};
        return r;
    }
};
