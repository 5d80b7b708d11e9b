/*
 * Once a frame, works out how many seconds have passed and passes them with the registered sources
 * to the current back end. Register binds the Input-phase hook that calls Step, which does both.
 * The list holds plain pointers and owns none of them, so a source must be unregistered before it
 * is destroyed. A static reset returns to the silent back end, an empty list and no known last
 * time.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/device/FrameHookBinding.h"

namespace engine {
namespace {

void Step();

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    std::vector<AudioSource*> sources;
    double lastTime = -1.0;
    FrameHookBinding hook{FramePhase::Input, [] { Step(); }};
};

State& state() {
    static State s;
    return s;
}

void Step() {
    State& s = state();
    // A fixed step is taken as it is, so frames add up to exact sample counts;
    // on the real clock the step comes from the double-precision time.
    const double now = Time::unscaledTimeAsDouble();
    // The frame delta serves when there is no earlier reading (lastTime is -1) or the clock has
    // gone backwards.
    double step = Time::unscaledDeltaTime();
    if (const Engine* e = Engine::Current(); e && !e->options().realTime) {
        step = e->options().fixedStep;
    } else if (s.lastTime >= 0.0 && now >= s.lastTime) {
        step = now - s.lastTime;
    }
    // Stored before the early return, so a stretch without sources is not added to the next
    // source's first step.
    s.lastTime = now;
    if (s.sources.empty()) return;
    s.backend->Advance(s.sources, step);
}

StaticReset reset_{"engine::AudioSystem", [] {
                       State& s = state();
                       s.backend = std::make_unique<SilentAudioBackend>();
                       s.sources.clear();
                       s.lastTime = -1.0;
                   }};

}  // namespace

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null selects the silent back end, so backend() and Step can dereference without a check.
    state().backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

AudioBackend& AudioSystem::backend() { return *state().backend; }
const std::vector<AudioSource*>& AudioSystem::sources() { return state().sources; }

void AudioSystem::Register(AudioSource* source) {
    State& s = state();
    if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) s.sources.push_back(source);
    s.hook.Bind();
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(state().sources, source); }

}  // namespace engine
