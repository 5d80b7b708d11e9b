#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

namespace Modules::Legacy::Tweens {

// A call named in template data: a registered method of a component (by
// the name SendMessage uses), or a code action.
class InvokeData {
public:
    engine::Ref<engine::Component> script;
    engine::Ref<engine::Component> newScript;
    std::string method;
    float delay = 0.0f;
    engine::Action<> toDo;
    bool isTrigger = false;

    template <class V>
    void Fields(V& v) {
        v("script", script);
        v("newScript", newScript);
        v("method", method);
        v("delay", delay);
        v("isTrigger", isTrigger);
    }

    bool Call() { return Call(0.0f); }
    // True when something was called (or, with a delay, scheduled).
    bool Call(float delay);
    void Reset();
};

}  // namespace Modules::Legacy::Tweens
