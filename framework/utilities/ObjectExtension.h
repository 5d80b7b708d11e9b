#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

// A null test that knows destroyed engine objects.
namespace ObjectExtension {

// Engine objects: null or destroyed. Any other object: only null.
template <class T>
bool IsNull(const T* obj) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        return !engine::IsAlive(obj);
    } else {
        return obj == nullptr;
    }
}
template <class T>
bool IsNull(const engine::Ref<T>& obj) {
    return !obj;
}
inline bool IsNull(std::nullptr_t) { return true; }

}  // namespace ObjectExtension
