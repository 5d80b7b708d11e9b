#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object's
// destruction takes effect.
struct Life {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything the engine owns and may destroy: scene objects and their
// components. Destroyed objects read as null through every Ref.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    std::int32_t GetInstanceID() const { return instanceId_; }

    // True from the moment the object's destruction took effect.
    bool IsDestroyed() const { return !life_->object; }
    // True once Destroy was called, even before it takes effect.
    bool IsDestroyPending() const { return destroyPending_; }

    // Destroys after this frame's updates (or after `delay` seconds of scaled
    // time). A scene object takes its components and children with it.
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (and its children) across scene unloads.
    static void DontDestroyOnLoad(Object* object);

    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    explicit Object(std::string name = {});

private:
    friend class Engine;
    friend class GameObject;
    void MarkDestroyed() { life_->object = nullptr; }

    std::string name_;
    std::int32_t instanceId_;
    std::shared_ptr<detail::Life> life_;
    bool destroyPending_ = false;
};

// A weak handle to an engine object: reads as null once the object is
// destroyed. Keep these, not raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

// Null and destroyed objects both count as null.
inline bool IsAlive(const Object* o) { return o && !o->IsDestroyed(); }

}  // namespace engine
