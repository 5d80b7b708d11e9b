/*
 * Runs a stored call: a named component method takes precedence over a code action, and the result
 * tells whether either was there.
 */
#include "guikit/tweens/InvokeData.h"

#include "platform/core/Messages.h"
#include "platform/core/Routine.h"

namespace Modules::Legacy::Tweens {

namespace {
engine::Routine InvokeLater(engine::Component* script, std::string method, float delay) {
    // The component may be destroyed during the wait, so it is held by Ref and tested again before
    // the call.
    engine::Ref<engine::Component> target(script);
    co_await engine::WaitForSeconds(delay);
    if (target) engine::Messages::Invoke(target.get(), method);
}
}  // namespace

bool InvokeData::Call(float callDelay) {
    if (script && !method.empty()) {
        // An unknown name is logged by the method table.
        if (callDelay > 0.0f) {
            script->StartCoroutine(InvokeLater(script.get(), method, callDelay));
        } else {
            engine::Messages::Invoke(script.get(), method);
        }
        return true;
    }
    if (toDo) {
        const engine::Action<> action = toDo;
        action();
        return true;
    }
    if (isTrigger) Reset();
    return false;
}

void InvokeData::Reset() {
    script = nullptr;
    newScript = nullptr;
    toDo = nullptr;
    method.clear();
}

}  // namespace Modules::Legacy::Tweens
