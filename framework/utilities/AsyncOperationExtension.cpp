#include "framework/utilities/AsyncOperationExtension.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

namespace {

struct State {
    engine::Ref<AsyncOperationBehaviour> host;
    std::vector<engine::Coroutine> allRoutines;
};

State& state() {
    static State s;
    static engine::StaticReset reset{"AsyncOperationExtension", [] { s = State{}; }};
    return s;
}

void Forget(engine::Coroutine handle) {
    if (!handle) return;
    std::erase(state().allRoutines, handle);
}

// Shared between StartRoutine and the routine it started: the first step
// runs before the handle is known, so whichever side finishes last tidies.
struct Tracker {
    engine::Coroutine handle;
    bool ended = false;
};

// Lives in the routine's frame: however the routine ends (by itself, by an
// error, stopped, or with its host), its handle leaves the list.
struct TrackerGuard {
    std::shared_ptr<Tracker> tracker;
    ~TrackerGuard() {
        tracker->ended = true;
        Forget(tracker->handle);
    }
};

// Owns a step-wise task's coroutine and resumes it one step at a time.
class StepTask {
public:
    explicit StepTask(engine::Routine task) : h_(task.Release()) {}
    StepTask(const StepTask&) = delete;
    StepTask& operator=(const StepTask&) = delete;
    ~StepTask() {
        if (h_) h_.destroy();
    }

    // Advances one step; true while more steps remain.
    bool MoveNext() {
        if (!h_ || h_.done()) return false;
        h_.resume();
        auto& promise = h_.promise();
        if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
        // The step's value is ignored: a nested routine it awaits is dropped.
        if (promise.child) std::exchange(promise.child, {}).destroy();
        promise.wait = {};
        return !h_.done();
    }

private:
    engine::Routine::Handle h_;
};

engine::Routine WaitSteps(engine::Routine task, engine::Action<> finishCallback, std::shared_ptr<Tracker> tracker) {
    TrackerGuard guard{std::move(tracker)};
    StepTask steps(std::move(task));
    while (steps.MoveNext()) co_await engine::NextFrame();
    if (finishCallback) finishCallback();
}

engine::Routine WaitDone(std::function<bool()> isDone, engine::Action<> finishCallback,
                         std::shared_ptr<Tracker> tracker) {
    TrackerGuard guard{std::move(tracker)};
    while (!isDone()) co_await engine::NextFrame();
    if (finishCallback) finishCallback();
}

engine::Coroutine Track(engine::Coroutine handle, const std::shared_ptr<Tracker>& tracker) {
    tracker->handle = handle;
    if (handle && !tracker->ended) state().allRoutines.push_back(handle);
    return handle;
}

}  // namespace

void AsyncOperationExtension::Initialize() {
    State& s = state();
    if (s.host) return;
    engine::GameObject* go = engine::GameObject::Create(HostObjectName);
    engine::Object::DontDestroyOnLoad(go);
    s.host = go->AddComponent<AsyncOperationBehaviour>();
    // Routines of a destroyed host died with it.
    s.allRoutines.clear();
}

engine::Coroutine AsyncOperationExtension::StartRoutine(engine::Routine task, engine::Action<> finishCallback) {
    Initialize();
    auto tracker = std::make_shared<Tracker>();
    return Track(state().host->StartCoroutine(WaitSteps(std::move(task), std::move(finishCallback), tracker)), tracker);
}

engine::Coroutine AsyncOperationExtension::StartPolling(std::function<bool()> isDone, engine::Action<> finishCallback) {
    Initialize();
    auto tracker = std::make_shared<Tracker>();
    return Track(state().host->StartCoroutine(WaitDone(std::move(isDone), std::move(finishCallback), tracker)),
                 tracker);
}

void AsyncOperationExtension::StopRoutine(engine::Coroutine handle) {
    State& s = state();
    if (!handle || !s.host) return;
    auto it = std::find(s.allRoutines.begin(), s.allRoutines.end(), handle);
    if (it == s.allRoutines.end()) return;
    s.allRoutines.erase(it);
    s.host->StopCoroutine(handle);
}

const std::vector<engine::Coroutine>& AsyncOperationExtension::AllRoutines() { return state().allRoutines; }

AsyncOperationBehaviour* AsyncOperationExtension::Host() { return state().host.get(); }
