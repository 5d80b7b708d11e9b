#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "framework/native/ThreadDispatcher.h"
#include "platform/android/JavaClass.h"
#include "platform/core/StaticState.h"
#include "platform/core/TypeName.h"
#include "platform/format/Format.h"

// Binds a bridge type T to one Java class of the native library set,
// "com.kxtoolset.{0}.{1}" with both placeholders the class word (T's simple
// name unless one was registered before the first use), and calls its
// static methods by name. Callable from any thread.
template <class T>
class KXAndroidJavaSingletone final {
public:
    static constexpr const char* ClassNameFormat = "com.kxtoolset.{0}.{1}";

    KXAndroidJavaSingletone() = delete;

    // Takes effect only before the first use of Instance.
    static void RegisterClassName(std::string name) {
        Statics& s = statics();
        std::lock_guard lock(s.mutex);
        s.className = std::move(name);
    }

    // The class handle, made on first use and kept. An unknown class throws
    // engine::android::JavaException.
    static std::shared_ptr<const engine::android::JavaClass> Instance() {
        Statics& s = statics();
        {
            std::lock_guard lock(s.mutex);
            if (s.instance) return s.instance;
        }
        std::shared_ptr<const engine::android::JavaClass> made;
        ThreadDispatcher::CheckThreadAttach([&] {
            std::string word;
            {
                std::lock_guard lock(s.mutex);
                if (s.className.empty()) s.className = engine::SimpleTypeName<T>();
                word = s.className;
            }
            made = std::make_shared<const engine::android::JavaClass>(engine::Format(ClassNameFormat, word, word));
        });
        // Two threads racing here each make a handle for the same class; the later one is kept.
        std::lock_guard lock(s.mutex);
        s.instance = made;
        return made;
    }

    // R is void (the default) or the Java method's result type; see
    // engine::android::JavaClass::CallStatic. Java errors pass to the caller.
    template <class R = void, class... A>
    static R CallStatic(std::string_view methodName, A&&... args) {
        engine::android::JavaArgs list = engine::android::MakeArgs(std::forward<A>(args)...);
        if constexpr (std::is_void_v<R>) {
            ThreadDispatcher::CheckThreadAttach([&] { Instance()->CallStaticWith(methodName, list); });
        } else {
            R result{};
            ThreadDispatcher::CheckThreadAttach([&] {
                auto handle = Instance();
                result = engine::android::FromJava<R>(handle->CallStaticWith(methodName, list),
                                                      handle->name() + "." + std::string(methodName));
            });
            return result;
        }
    }

private:
    struct Statics {
        std::mutex mutex;
        std::string className;
        std::shared_ptr<const engine::android::JavaClass> instance;
    };
    static Statics& statics() {
        static Statics s;
        static engine::StaticReset reset{"KXAndroidJavaSingletone<" + engine::SimpleTypeName<T>() + ">", [] {
                                             std::lock_guard lock(s.mutex);
                                             s.className.clear();
                                             s.instance.reset();
                                         }};
        return s;
    }
};
