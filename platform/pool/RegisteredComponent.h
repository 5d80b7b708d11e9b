#pragma once
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

// A component that is listed by type while it lives: it registers when it
// wakes and leaves the list when it is destroyed. A subclass that overrides
// Awake or OnDestroy calls the base's first.
class RegisteredComponent : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

// The live registered components, by type.
class RegisteredComponentController {
public:
    // Every registered component that is a T (subclasses included), in no
    // promised order.
    template <class T>
    static std::vector<T*> GetAllOfType() {
        std::vector<T*> out;
        ForEachOfType<T>([&out](T* t) { out.push_back(t); });
        return out;
    }
    // The same walk without a new list, for callers that keep their own
    // scratch list warm. `f` must not register or destroy components.
    template <class T, class F>
    static void ForEachOfType(F&& f) {
        for (const auto& [type, bucket] : Buckets()) {
            for (const auto& c : bucket) {
                RegisteredComponent* r = c.get();
                if (!r) continue;
                T* t = dynamic_cast<T*>(r);
                if (!t) break;  // every entry of a bucket has the same type
                f(t);
            }
        }
    }

private:
    friend class RegisteredComponent;
    // Keyed by each component's own (most derived) type.
    using BucketMap = std::unordered_map<std::type_index, std::vector<Ref<RegisteredComponent>>>;
    static BucketMap& Buckets();
};

}  // namespace engine
