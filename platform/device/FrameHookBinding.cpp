#include "platform/device/FrameHookBinding.h"

namespace engine {

struct FrameHookBinding::State {
    FramePhase phase;
    std::function<void()> hook;
    Engine* engine = nullptr;
    int id = 0;
    int generation = 0;
    bool bound = false;
};

namespace {
// Lives inside the registered hook: the engine drops it with its hooks, which
// tells the binding that the hook is gone.
struct Sentinel {
    std::function<void()> onGone;
    ~Sentinel() {
        if (onGone) onGone();
    }
};
}  // namespace

FrameHookBinding::FrameHookBinding(FramePhase phase, std::function<void()> hook) : state_(std::make_shared<State>()) {
    state_->phase = phase;
    state_->hook = std::move(hook);
}

FrameHookBinding::~FrameHookBinding() { Unbind(); }

bool FrameHookBinding::Bind() {
    Engine* current = Engine::Current();
    if (!current) return false;
    if (state_->bound && state_->engine == current) return true;
    auto sentinel = std::make_shared<Sentinel>();
    std::weak_ptr<State> weak = state_;
    const int generation = ++state_->generation;
    // A hook removed by Unbind dies later; it must not undo a newer binding.
    sentinel->onGone = [weak, generation] {
        if (auto s = weak.lock(); s && s->generation == generation) {
            s->bound = false;
            s->engine = nullptr;
        }
    };
    state_->engine = current;
    state_->bound = true;
    state_->id = current->AddFrameHook(state_->phase, [weak, sentinel] {
        if (auto s = weak.lock()) {
            if (s->hook) s->hook();
        }
    });
    return true;
}

void FrameHookBinding::Unbind() {
    if (!state_->bound) return;
    if (state_->engine && state_->engine == Engine::Current()) state_->engine->RemoveFrameHook(state_->id);
    state_->bound = false;
    state_->engine = nullptr;
}

bool FrameHookBinding::bound() const { return state_->bound && state_->engine == Engine::Current(); }

}  // namespace engine
