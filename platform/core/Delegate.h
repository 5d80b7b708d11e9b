#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

template <class Sig>
class Func;

// A callable that compares by identity the way managed delegates do: two
// delegates made from the same function bound to the same object are equal,
// so handlers can be removed and matched by value. A delegate made from a
// lambda is equal only to its own copies, unless made with Keyed().
template <class R, class... A>
class Func<R(A...)> {
public:
    Func() = default;
    Func(std::nullptr_t) {}

    // A free or static function.
    Func(R (*f)(A...)) {
        if (!f) return;
        fn_ = f;
        SetKey(&typeid(f), &f, sizeof(f));
    }

    // A member function bound to an object. Bound to an engine object it
    // shares the object's life record and calls nothing once the object is
    // destroyed (a void result, or R's default value).
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> Func(T* object, M method) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            std::shared_ptr<detail::Life> life = object ? object->life() : nullptr;
            fn_ = [object, method, life](A... args) -> R {
                if (!life || !life->object) {
                    if constexpr (std::is_void_v<R>)
                        return;
                    else
                        return R{};
                }
                return (object->*method)(std::forward<A>(args)...);
            };
        } else {
            fn_ = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        }
        target_ = object;
        SetKey(&typeid(M), &method, sizeof(method));
    }

    // Any other callable: a fresh identity.
    template <class F>
    requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::decay_t<F>, Func> &&
             !std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>) Func(F f)
        : fn_(std::move(f)), token_(std::make_shared<char>(0)) {}

    // A callable with an explicit identity: equal to every delegate keyed by
    // the same target and key.
    template <class F>
    static Func Keyed(const void* target, const void* key, F f) {
        Func d;
        d.fn_ = std::move(f);
        d.target_ = target;
        d.SetKey(&typeid(void*), &key, sizeof(key));
        return d;
    }

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
    R Invoke(A... args) const { return fn_(std::forward<A>(args)...); }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    // The object a member function is bound to, or null.
    const void* Target() const { return target_; }

    friend bool operator==(const Func& a, const Func& b) {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        if (a.token_ || b.token_) return a.token_ == b.token_;
        return a.target_ == b.target_ && a.keyType_ == b.keyType_ && a.key_ == b.key_;
    }
    friend bool operator==(const Func& a, std::nullptr_t) { return !a.fn_; }

private:
    void SetKey(const std::type_info* type, const void* bytes, std::size_t size) {
        static_assert(sizeof(void(Func::*)()) <= sizeof(key_));
        keyType_ = type;
        std::memcpy(key_.data(), bytes, size < key_.size() ? size : key_.size());
    }

    std::function<R(A...)> fn_;
    const void* target_ = nullptr;
    const std::type_info* keyType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> key_{};
    std::shared_ptr<char> token_;
};

template <class... A>
using Action = Func<void(A...)>;

}  // namespace engine
