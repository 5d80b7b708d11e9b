#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class Material;

enum class ParticleSystemCurveMode : int { Constant = 0, TwoConstants = 1 };

// A number given as a constant or a random pick between two constants.
// `curveMultiplier` is kept with the effect's data; the constant forms do
// not use it.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    float curveMultiplier = 1.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    float constant() const { return constantMax; }
    void SetConstant(float c) {
        mode = ParticleSystemCurveMode::Constant;
        constantMin = constantMax = c;
    }
    // `lerp` in 0..1 picks between the two constants.
    float Evaluate(float lerp) const {
        return mode == ParticleSystemCurveMode::Constant ? constantMax
                                                         : constantMin + (constantMax - constantMin) * lerp;
    }
    template <class V>
    void Fields(V& v) {
        v("mode", mode);
        v("constantMin", constantMin);
        v("constantMax", constantMax);
        v("curveMultiplier", curveMultiplier);
    }
};

enum class ParticleSystemGradientMode : int { Color = 0, TwoColors = 1 };

// A colour given as one colour or a random blend between two.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color colorMin = Color::white();
    Color colorMax = Color::white();

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color min, Color max) : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}

    Color color() const { return colorMax; }
    void SetColor(Color c) {
        mode = ParticleSystemGradientMode::Color;
        colorMin = colorMax = c;
    }
    Color Evaluate(float lerp) const {
        return mode == ParticleSystemGradientMode::Color ? colorMax : Color::Lerp(colorMin, colorMax, lerp);
    }

    template <class V>
    void Fields(V& v) {
        v("mode", mode);
        v("colorMin", colorMin);
        v("colorMax", colorMax);
    }
};

enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

enum class ParticleSystemShapeType : int {
    Sphere = 0,
    SphereShell = 1,
    Hemisphere = 2,
    HemisphereShell = 3,
    Cone = 4,
    ConeShell = 5,
    ConeVolume = 6,
    ConeVolumeShell = 7,
    Box = 8,
    BoxShell = 9,
    BoxEdge = 10,
    Circle = 11,
    CircleEdge = 12,
    SingleSidedEdge = 13,
    Rectangle = 14,
    Donut = 15,
    Mesh = 16,
    MeshRenderer = 17,
    SkinnedMeshRenderer = 18,
    Sprite = 19,
    SpriteRenderer = 20,
};
// Name tables: the text form of each member, for data and logs.
inline std::span<const EnumEntry<ParticleSystemShapeType>> EnumNames(ParticleSystemShapeType) {
    using T = ParticleSystemShapeType;
    static constexpr EnumEntry<T> names[] = {{T::Sphere, "Sphere"},
                                             {T::SphereShell, "SphereShell"},
                                             {T::Hemisphere, "Hemisphere"},
                                             {T::HemisphereShell, "HemisphereShell"},
                                             {T::Cone, "Cone"},
                                             {T::ConeShell, "ConeShell"},
                                             {T::ConeVolume, "ConeVolume"},
                                             {T::ConeVolumeShell, "ConeVolumeShell"},
                                             {T::Box, "Box"},
                                             {T::BoxShell, "BoxShell"},
                                             {T::BoxEdge, "BoxEdge"},
                                             {T::Circle, "Circle"},
                                             {T::CircleEdge, "CircleEdge"},
                                             {T::SingleSidedEdge, "SingleSidedEdge"},
                                             {T::Rectangle, "Rectangle"},
                                             {T::Donut, "Donut"},
                                             {T::Mesh, "Mesh"},
                                             {T::MeshRenderer, "MeshRenderer"},
                                             {T::SkinnedMeshRenderer, "SkinnedMeshRenderer"},
                                             {T::Sprite, "Sprite"},
                                             {T::SpriteRenderer, "SpriteRenderer"}};
    return names;
}
inline std::span<const EnumEntry<ParticleSystemCurveMode>> EnumNames(ParticleSystemCurveMode) {
    static constexpr EnumEntry<ParticleSystemCurveMode> names[] = {
        {ParticleSystemCurveMode::Constant, "Constant"}, {ParticleSystemCurveMode::TwoConstants, "TwoConstants"}};
    return names;
}
inline std::span<const EnumEntry<ParticleSystemGradientMode>> EnumNames(ParticleSystemGradientMode) {
    static constexpr EnumEntry<ParticleSystemGradientMode> names[] = {
        {ParticleSystemGradientMode::Color, "Color"}, {ParticleSystemGradientMode::TwoColors, "TwoColors"}};
    return names;
}
inline std::span<const EnumEntry<ParticleSystemStopBehavior>> EnumNames(ParticleSystemStopBehavior) {
    static constexpr EnumEntry<ParticleSystemStopBehavior> names[] = {
        {ParticleSystemStopBehavior::StopEmittingAndClear, "StopEmittingAndClear"},
        {ParticleSystemStopBehavior::StopEmitting, "StopEmitting"}};
    return names;
}

struct ParticleSystemMainModule {
    float duration = 5.0f;  // seconds of one emission cycle (at least 0.05)
    bool loop = true;
    bool playOnAwake = true;  // plays when the object becomes active
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxGradient startColor;
    MinMaxCurve gravityModifier{0.0f};  // times the world gravity, 9.81 down
    int maxParticles = 1000;

    template <class V>
    void Fields(V& v) {
        v("duration", duration);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startColor", startColor);
        v("gravityModifier", gravityModifier);
        v("maxParticles", maxParticles);
    }
};

struct ParticleBurst {
    float time = 0.0f;  // within the cycle
    int count = 30;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("count", count);
    }
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.0f};  // particles per second
    std::vector<ParticleBurst> bursts;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
    }
};

// A velocity added to every particle's own.
struct ParticleSystemVelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x, y, z;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

// Where particles are born and which way they start. In this 2D engine the
// round kinds emit in the x-y plane, the cone kinds upwards (+y) within
// `angle` of the axis, the box kinds upwards from inside `scale`; the mesh and
// sprite kinds from the origin upwards.
struct ParticleSystemShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;  // degrees, cone kinds
    float radius = 1.0f;
    MinMaxCurve radiusSpeed{0.0f};
    float radiusSpread = 0.0f;
    float radiusThickness = 1.0f;  // 0 emits from the edge, 1 from the whole area
    float arc = 360.0f;
    MinMaxCurve arcSpeed{1.0f};
    float arcSpread = 0.0f;
    float length = 5.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    float normalOffset = 0.0f;
    float donutRadius = 0.2f;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("shapeType", shapeType);
        v("angle", angle);
        v("radius", radius);
        v("radiusSpeed", radiusSpeed);
        v("radiusSpread", radiusSpread);
        v("radiusThickness", radiusThickness);
        v("arc", arc);
        v("arcSpeed", arcSpeed);
        v("arcSpread", arcSpread);
        v("length", length);
        v("scale", scale);
        v("normalOffset", normalOffset);
        v("donutRadius", donutRadius);
    }
};

// What a renderer needs to draw the particles, and where in the order.
// With a material that has a main texture each particle is a square of that
// texture tinted by its colour and the material's; without, a disc.
struct ParticleSystemRendererSettings {
    bool enabled = true;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::shared_ptr<Material> sharedMaterial;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("sortingLayerID", sortingLayerID);
        v("sortingOrder", sortingOrder);
    }
};

struct Particle {
    Vector3 position;  // in the system's local space
    Vector3 velocity;
    Color color;
    float size = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

// Emits and moves simple particles on scaled frame time; it exists for its
// state and timing (drawing is a renderer's business).
//
// States: stopped (the start), playing, paused. A playing system emits for
// `main.duration` seconds, again and again when looping; a one-shot system
// then stays playing until its last particle died and then stops by itself.
// Stopping ends emission; particles already out live on (unless cleared).
// Pausing freezes everything. A system is alive while it has particles or
// would still emit. "With children" covers the systems on active objects
// below this one. Deactivating the object stops and clears the system.
class ParticleSystem : public Component {
public:
    ParticleSystemMainModule main;
    ParticleSystemEmissionModule emission;
    ParticleSystemVelocityOverLifetimeModule velocityOverLifetime;
    ParticleSystemShapeModule shape;
    ParticleSystemRendererSettings renderer;

    template <class V>
    void Fields(V& v) {
        v("main", main);
        v("emission", emission);
        v("velocityOverLifetime", velocityOverLifetime);
        v("shape", shape);
        v("renderer", renderer);
    }

    // Starts a stopped system from the beginning of its cycle, resumes a
    // paused one; a playing one goes on.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle; the state stays.
    void Clear(bool withChildren = true);
    // Advances by `t` seconds at once, whatever the state (a paused system
    // stays paused, a stopped one only ages its particles). With `restart`
    // the system first starts over from a clear, playing state. With
    // `fixedTimeStep` the time is run in steps of 0.02 s.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isEmitting() const;
    bool IsAlive(bool withChildren = true) const;

    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class F>
    void ForEach(bool withChildren, F f);
    template <class F>
    bool AnyOf(bool withChildren, F f) const;

    void Restart();
    void Step(float dt);
    void EmitOver(float from, float to, float dt);
    void EmitOne();
    float CycleLength() const;

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool cycleStarted_ = false;  // bursts at 0 fire once per cycle
};

}  // namespace engine
