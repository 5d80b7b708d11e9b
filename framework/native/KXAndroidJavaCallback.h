#pragma once
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/SchedulerTask.h"
#include "framework/native/KXAndroidCallback.h"
#include "platform/android/JavaObject.h"
#include "platform/core/Delegate.h"

namespace native_detail {

template <class... A>
using Form = std::tuple<A...>;
using Text = std::string;
using Int = std::int32_t;
using Texts = engine::android::JavaStringArray;

// The parameter lists of the native callback interface's "OnCallback", one
// per argument form.
using CallbackForms =
    std::tuple<Form<>, Form<Text>, Form<Text, bool>, Form<Text, Int>, Form<Text, Text>, Form<Text, Text, bool, bool>,
               Form<bool>, Form<Int>, Form<Text, Text, Text, Int>, Form<Text, Text, Int>, Form<Text, Text, Int, Int>,
               Form<Int, bool>, Form<Texts>, Form<Int, Text, Text>, Form<Int, Text>, Form<Int, Int, Text>,
               Form<Int, Int, Text, Text>, Form<Int, Int, Int, Text>, Form<Int, Int, Int, Text, Text>>;

template <class F, class Tuple>
struct IsOneOf;
template <class F, class... Fs>
struct IsOneOf<F, std::tuple<Fs...>> : std::bool_constant<(std::is_same_v<F, Fs> || ...)> {};

template <class... A>
concept CallbackForm = IsOneOf<Form<A...>, CallbackForms>::value;

template <class F>
struct IsAction : std::false_type {};
template <class... A>
struct IsAction<engine::Action<A...>> : std::true_type {};

}  // namespace native_detail

// Wraps managed callbacks into Java proxies of the native library set's one
// callback interface, to be passed as arguments of a static Java call. The
// Java side keeps a proxy and answers through it any number of times.
class KXAndroidJavaCallback {
public:
    static constexpr const char* InterfaceName = "com.kxtoolset.KXActivity.IKXToolsetCallback";
    static constexpr const char* DummyObjectName = "AndroidCallbacksDummy";

    // The proxy that Java code calls. Whatever form of "OnCallback" arrives,
    // its arguments go to the one callback.
    class JavaCallbackProxy final : public engine::android::JavaProxy {
    public:
        JavaCallbackProxy(KXAndroidCallback::Delegate callback, float time);

        const KXAndroidCallback* proxyCallback() const { return proxyCallback_.get(); }

        // The scheduler target of delayed deliveries: the "AndroidCallbacksDummy"
        // object's identity, compared but never followed, so a delivery still
        // runs after a scene change destroyed the object.
        static Modules::General::SchedulerTarget DeliveryTarget();

    protected:
        engine::android::JavaValue Invoke(std::string_view method, const engine::android::JavaArgs& args) override;

    private:
        std::unique_ptr<KXAndroidCallback> proxyCallback_;
    };

    // `time`: seconds of unscaled time before the answer runs on the main
    // thread; negative runs it at once on the answering thread. Callable from
    // any thread. A callback form outside the interface does not compile.
    template <class... A>
    requires native_detail::CallbackForm<A...>
    static std::shared_ptr<JavaCallbackProxy> ProxyCallback(engine::Action<A...> callback, float time) {
        return Make(KXAndroidCallback::Wrap(std::move(callback)), time);
    }
    // The same for a lambda or function: ProxyCallback<std::string, bool>(f, 0).
    template <class... A, class F>
    requires(native_detail::CallbackForm<A...> && !native_detail::IsAction<std::decay_t<F>>::value &&
             std::is_invocable_v<F&, A...>) static std::shared_ptr<JavaCallbackProxy> ProxyCallback(F callback,
                                                                                                    float time) {
        return ProxyCallback(engine::Action<A...>(std::move(callback)), time);
    }

private:
    static std::shared_ptr<JavaCallbackProxy> Make(KXAndroidCallback::Delegate callback, float time);
};
