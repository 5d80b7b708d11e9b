/*
 * Runs a small planar particle simulation inside a component. Update passes frame time and
 * Simulate passes a given time into the same Step, which ages and moves the live particles and
 * then, while playing, walks the cycle clock in slices. EmitOver turns each slice into bursts and
 * a steady rate, and EmitOne builds the single particle from the shape and main settings. The
 * control calls do not step anything; they change state or the particle list, on this system and
 * optionally on those below it.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Floor for the cycle length. A looping system with a zero duration would otherwise take slices of
// zero length in Step and never use up the frame's time.
constexpr float kMinCycle = 0.05f;
constexpr float kFixedStep = 0.02f;

// Visits the systems on active objects below `t` (not on t's own object).
template <class F>
bool VisitBelow(const Transform* t, F& f) {
    // Depth first; a true result from `f` ends the whole walk. An inactive child is skipped
    // together with everything below it.
    for (Transform* child : t->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                if (f(*ps)) return true;
            }
        }
        if (VisitBelow(child, f)) return true;
    }
    return false;
}

Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }

Vector3 RandomPlanarDirection() {
    Vector2 v = Random::insideUnitCircle();
    float len = v.magnitude();
    // A sample this close to the centre has no usable direction, and dividing by its length could
    // divide by zero.
    if (len < 1e-4f) return Up();
    return {v.x / len, v.y / len, 0.0f};
}

}  // namespace

// This system is visited first, whether or not its own object is active. The visitor returns false
// so that the walk never ends early.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    f(*this);
    if (!withChildren) return;
    auto visit = [&](ParticleSystem& ps) {
        f(ps);
        return false;
    };
    VisitBelow(transform(), visit);
}

template <class F>
bool ParticleSystem::AnyOf(bool withChildren, F f) const {
    if (f(*this)) return true;
    if (!withChildren) return false;
    auto visit = [&](const ParticleSystem& ps) { return f(ps); };
    return VisitBelow(transform(), visit);
}

float ParticleSystem::CycleLength() const { return std::max(main.duration, kMinCycle); }

// Leaves live particles alone, so a replay after a plain Stop keeps the old ones until they die;
// callers wanting an empty start clear the list themselves.
void ParticleSystem::Restart() {
    state_ = State::Playing;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    cycleStarted_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
        } else if (ps.state_ == State::Stopped) {
            ps.Restart();
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.state_ = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    ForEach(withChildren, [=](ParticleSystem& ps) {
        if (restart) {
            ps.particles_.clear();
            ps.Restart();
        }
        // Written as a negation so that NaN is rejected too; infinity would never run out in the
        // loop below.
        if (!(t > 0.0f) || !std::isfinite(t)) return;
        if (!fixedTimeStep) {
            ps.Step(t);
            return;
        }
        float left = t;
        while (left > 0.0f) {
            // The last step takes the remainder: 0.05 s runs as 0.02, 0.02 and about 0.01.
            float dt = std::min(left, kFixedStep);
            ps.Step(dt);
            left -= dt;
        }
    });
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && (main.loop || time_ < CycleLength()); }

bool ParticleSystem::IsAlive(bool withChildren) const {
    return AnyOf(withChildren, [](const ParticleSystem& ps) {
        if (!ps.particles_.empty()) return true;
        // A paused system counts as alive while cycle time is left, since Play would resume it.
        return ps.state_ != State::Stopped && (ps.main.loop || ps.time_ < ps.CycleLength());
    });
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) {
        particles_.clear();
        Restart();
    }
}

void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    particles_.clear();
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    // A stopped system is still stepped while it has particles, so that they age out.
    if (state_ == State::Stopped && particles_.empty()) return;
    Step(Time::deltaTime());
}

void ParticleSystem::Step(float dt) {
    if (!(dt > 0.0f)) return;
    // Age and move what is out, then emit into the time that passed. Forces
    // given as two constants act with their middle value, so every particle
    // moves alike and a frame draws no random numbers for them. One pass:
    // each particle ages, moves on its old velocity, then falls.
    Vector3 extra;
    if (velocityOverLifetime.enabled) {
        extra = {velocityOverLifetime.x.Evaluate(0.5f), velocityOverLifetime.y.Evaluate(0.5f),
                 velocityOverLifetime.z.Evaluate(0.5f)};
    }
    const float gravity = main.gravityModifier.Evaluate(0.5f) * kGravity;
    const bool falls = gravity != 0.0f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // Fills the gap with the last particle, which makes removal cheap but does not keep
            // order. `i` stays put because the particle moved here has not been aged yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.position += (p.velocity + extra) * dt;
        if (falls) p.velocity.y -= gravity * dt;
        ++i;
    }

    if (state_ == State::Playing) {
        const float cycle = CycleLength();
        float left = dt;
        while (left > 0.0f) {
            if (!main.loop && time_ >= cycle) break;
            // A slice ends at the cycle's end at the latest. With a cycle of 5 s, a time of 4.99
            // and a step of 0.02, a loop emits over 4.99 to 5, wraps, then emits over 0 to 0.01.
            float span = std::min(left, cycle - time_);
            float from = time_;
            time_ += span;
            left -= span;
            EmitOver(from, time_, span);
            if (time_ >= cycle) {
                if (!main.loop) {
                    time_ = cycle;
                    break;
                }
                time_ = 0.0f;
                cycleStarted_ = false;
            }
        }
        // Runs after ageing and emission, so a one-shot system stops in the step that finds its
        // cycle over and no particle left.
        if (!main.loop && time_ >= cycle && particles_.empty()) state_ = State::Stopped;
    }
}

void ParticleSystem::EmitOver(float from, float to, float dt) {
    if (!emission.enabled) return;
    for (const auto& burst : emission.bursts) {
        // The window excludes `from` and includes `to`, so a burst on the border of two slices
        // fires once. Only a cycle's first slice includes its start, which lets a burst at 0 fire.
        bool due = burst.time <= to && (burst.time > from || (!cycleStarted_ && burst.time >= from));
        if (due) {
            for (int i = 0; i < burst.count; ++i) EmitOne();
        }
    }
    cycleStarted_ = true;
    float rate = emission.rateOverTime.Evaluate(Random::value());
    if (rate > 0.0f) {
        emitCarry_ += rate * dt;
        // Emits whole particles and carries the fraction over. At rate 10 and 0.016 s steps the
        // carry grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not postponed: the carry has already been spent.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 position;
    Vector3 direction = Up();
    if (shape.enabled) {
        using S = ParticleSystemShapeType;
        switch (shape.shapeType) {
            case S::Sphere:
            case S::SphereShell:
            case S::Hemisphere:
            case S::HemisphereShell:
            case S::Circle:
            case S::CircleEdge:
            case S::Donut: {
                direction = RandomPlanarDirection();
                // Thickness sets the inner border as a share of the radius: 0.25 with radius 2
                // gives distances from 1.5 to 2. Position and velocity share one direction, so a
                // positive speed leads outwards.
                float inner = 1.0f - Mathf::Clamp01(shape.radiusThickness);
                position = direction * (shape.radius * Random::Range(inner, 1.0f));
                break;
            }
            case S::Cone:
            case S::ConeShell:
            case S::ConeVolume:
            case S::ConeVolumeShell: {
                float a = Random::Range(-shape.angle, shape.angle) * Mathf::Deg2Rad;
                // This is +y turned by `a`, so angle 0 goes straight up. The start point is drawn
                // separately along the x axis.
                direction = {-std::sin(a), std::cos(a), 0.0f};
                position = {Random::Range(-shape.radius, shape.radius), 0.0f, 0.0f};
                break;
            }
            case S::Box:
            case S::BoxShell:
            case S::BoxEdge:
            case S::Rectangle:
                position = {Random::Range(-0.5f, 0.5f) * shape.scale.x, Random::Range(-0.5f, 0.5f) * shape.scale.y,
                            0.0f};
                break;
            case S::SingleSidedEdge:
                position = {Random::Range(-shape.radius, shape.radius), 0.0f, 0.0f};
                break;
            default:
                break;
        }
    }
    Particle p;
    p.position = position;
    // Each property takes its own random draw, so speed, size, colour and lifetime vary
    // independently. The draw happens even for constants; reordering these lines changes which
    // draw each property gets.
    p.velocity = direction * main.startSpeed.Evaluate(Random::value());
    p.size = main.startSize.Evaluate(Random::value());
    p.color = main.startColor.Evaluate(Random::value());
    p.startLifetime = main.startLifetime.Evaluate(Random::value());
    p.remainingLifetime = p.startLifetime;
    if (p.remainingLifetime <= 0.0f) return;
    particles_.push_back(p);
}

}  // namespace engine
