/*
 * Steps particle systems through a fixed-step engine and compares their play state, particle
 * count, clock and particle values with numbers worked out by hand. A test gets a stopped system
 * from Make, adjusts its settings, calls Play and lets RunFrames move time on; one test drives the
 * system through Simulate instead. Expected values are mostly frame counts, so they depend on the
 * step set in SetUp and on a burst being born in the first frame of its cycle.
 */
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Frames of 1/8 s.
class ParticleSystemTest : public testsupport::EngineTest {
protected:
    // The base SetUp runs first because the next line already uses the engine.
    void SetUp() override {
        EngineTest::SetUp();
        // 0.125 is a power of two, so frame times add up without rounding and 8 frames make
        // exactly 1 s.
        engine->SetFixedStep(0.125);
    }
    // A stopped system that bursts `burst` particles at the start of each
    // cycle and emits nothing else.
    static ParticleSystem* Make(GameObject* go, float duration, bool loop, float lifetime, int burst = 4) {
        auto* ps = go->AddComponent<ParticleSystem>();
        // Stopping and clearing first leaves the moment the cycle starts to each test. The false
        // keeps the call to this one system.
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->main.duration = duration;
        ps->main.loop = loop;
        ps->main.startLifetime = lifetime;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, burst}};
        return ps;
    }
    // The first frame (counted from now) at which the system is no longer alive.
    int FramesUntilDead(ParticleSystem* ps, int limit) {
        for (int f = 1; f <= limit; ++f) {
            engine->RunFrames(1);
            if (!ps->IsAlive()) return f;
        }
        return -1;
    }
};

TEST_F(ParticleSystemTest, OneShotStaysAliveUntilItsDurationAndItsParticlesAreOver) {
    // The expected frame is the later of two ends: duration / 0.125, and 1 + lifetime / 0.125
    // because the burst is born in frame 1. For 1.0 and 0.5 that is the later of 8 and 5; for 0.25
    // and 0.25 it is the later of 2 and 3.
    struct Case {
        float duration;
        float lifetime;
        int deadAtFrame;
    } cases[] = {
        {1.0f, 0.5f, 8},   // the cycle outlasts the particles
        {1.0f, 2.0f, 17},  // born in frame 1, they die 16 frames later
        {0.25f, 0.25f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " lifetime " << c.lifetime);
        auto* ps = Make(GameObject::Create("Fx"), c.duration, false, c.lifetime);
        EXPECT_FALSE(ps->IsAlive());
        ps->Play();
        EXPECT_TRUE(ps->isPlaying());
        // Alive as soon as Play is called, before a frame has run and a particle exists.
        EXPECT_TRUE(ps->IsAlive());
        EXPECT_EQ(FramesUntilDead(ps, 40), c.deadAtFrame);
        EXPECT_TRUE(ps->isStopped());
        EXPECT_EQ(ps->particleCount(), 0);
    }
}

TEST_F(ParticleSystemTest, OneShotPastItsDurationStillPlaysWhileParticlesLive) {
    auto* ps = Make(GameObject::Create("Fx"), 0.5f, false, 2.0f);
    ps->Play();
    // The cycle ended after 4 frames and the burst lives until frame 17, so frame 8 lies between
    // the two: emission is over but the system still counts as playing.
    engine->RunFrames(8);  // 1 s
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, LoopingLivesUntilStoppedThenUntilItsParticlesDie) {
    auto* ps = Make(GameObject::Create("Fx"), 0.5f, true, 0.75f);
    ps->Play();
    // A cycle is 4 frames, so bursts come in frames 1, 5, 9 and so on up to 37. The burst of frame
    // 33 is gone by 39, which leaves the last one.
    engine->RunFrames(40);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);

    // The default Stop ends emission but keeps the particles, so stopped and alive hold together
    // until the last particle dies.
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());  // what was emitted lives out its lifetime
    // The last burst came in frame 37 and lives 6 frames.
    EXPECT_EQ(FramesUntilDead(ps, 10), 3);

    // Playing again after a full stop begins a new cycle at time zero, unlike Play after Pause.
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycle) {
    // A lifetime of 10 s outlasts the test, so the count can change only through new bursts.
    auto* ps = Make(GameObject::Create("Fx"), 0.5f, true, 10.0f, 3);
    ps->Play();
    engine->RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 3);
    // Frames 2 to 4 still belong to the first 0.5 s cycle and must not add a burst.
    engine->RunFrames(3);
    EXPECT_EQ(ps->particleCount(), 3);
    engine->RunFrames(1);  // second cycle starts
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceAndClearKeepsPlaying) {
    auto* ps = Make(GameObject::Create("Fx"), 1.0f, true, 5.0f);
    ps->Play();
    engine->RunFrames(1);
    // Clear takes the particles away but leaves the play state alone.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    // With nothing left to live out, the system is dead at once, without another frame.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PauseFreezesParticlesAndPlayResumes) {
    auto* ps = Make(GameObject::Create("Fx"), 1.0f, false, 0.5f);
    ps->Play();
    engine->RunFrames(1);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    // 20 frames are 2.5 s, five times the lifetime, so particles that aged during the pause would
    // be gone.
    engine->RunFrames(20);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // One of the cycle's 8 frames ran before the pause, which leaves 7. A restart from zero would
    // give 8.
    EXPECT_EQ(FramesUntilDead(ps, 20), 7);  // the cycle resumes at 0.125 s
}

TEST_F(ParticleSystemTest, ChildrenFollowWithChildrenAndCountForAlive) {
    GameObject* root = GameObject::Create("Fx");
    GameObject* child = GameObject::Create("Sparks");
    GameObject* hidden = GameObject::Create("Hidden");
    child->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(child->transform());
    // The parent is over by frame 2, while the child's cycle lasts 16 frames. The check after 4
    // frames falls between them, so the two forms of IsAlive must differ.
    auto* parent = Make(root, 0.25f, false, 0.125f);
    auto* sparks = Make(child, 2.0f, false, 1.0f);
    auto* off = Make(hidden, 1.0f, true, 1.0f);
    // Switched off before Play, so the call with children has an inactive looping system to pass
    // over.
    hidden->SetActive(false);

    parent->Play(false);
    EXPECT_FALSE(sparks->isPlaying());
    // Puts the parent back to its stopped state, so the next Play starts the whole tree afresh.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);

    parent->Play(true);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_FALSE(off->isPlaying());  // inactive objects are left out
    engine->RunFrames(4);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));  // the child still emits and has particles

    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(sparks->isStopped());
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleSystemTest, SimulateAdvancesUnderTimeScaleZero) {
    auto* ps = Make(GameObject::Create("Fx"), 1.0f, false, 0.5f);
    ps->Play();
    Time::SetTimeScale(0.0f);
    engine->RunFrames(10);
    EXPECT_EQ(ps->particleCount(), 0);  // frozen: not even the first burst
    // The last argument turns the restart off, so the three steps add up to 0.375 s. The burst
    // appears in the first of them and is younger than 0.5 s at the end.
    for (int i = 0; i < 3; ++i) ps->Simulate(0.125f, true, false);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_NEAR(ps->time(), 0.375f, 1e-5f);
    // Takes the clock to 1.375 s, past both the duration of 1 s and the particles' lifetime.
    ps->Simulate(1.0f, true, false);
    EXPECT_FALSE(ps->IsAlive());

    ps->Simulate(0.0f);  // restart by default
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClearsAndPlayOnAwakeRestarts) {
    GameObject* go = GameObject::Create("Fx");
    auto* ps = Make(go, 1.0f, true, 5.0f);
    ps->Play();
    engine->RunFrames(2);
    go->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());

    // Changed while the object is inactive, because the flag takes effect at the next activation.
    ps->main.playOnAwake = false;
    go->SetActive(true);
    EXPECT_TRUE(ps->isStopped());
    go->SetActive(false);
    ps->main.playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, ParticlesTakeTheMainValuesAndMoveBySpeedAndGravity) {
    // Twenty particles give the random size range several samples to be checked against.
    auto* ps = Make(GameObject::Create("Fx"), 1.0f, false, 5.0f, 20);
    ps->main.startSpeed = 2.0f;
    ps->main.startSize = MinMaxCurve(0.5f, 1.5f);
    ps->main.startColor = Color::red();
    ps->main.gravityModifier = 1.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    // With no angle and no radius each particle starts at the origin and heads straight up, so
    // position and velocity have one exact answer.
    ps->shape.angle = 0.0f;
    ps->shape.radius = 0.0f;
    ps->Play();
    engine->RunFrames(1);
    ASSERT_EQ(ps->particleCount(), 20);
    // Particles born in this frame are not yet moved or pulled down: they still show their start
    // values although gravity is on.
    for (const auto& p : ps->particles()) {
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.5f);
        EXPECT_EQ(p.color, Color::red());
        EXPECT_EQ(p.position, Vector3());
        EXPECT_EQ(p.velocity, Vector3(0, 2, 0));
    }
    engine->RunFrames(1);
    const Particle& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(p.position.y, 0.25f);  // moved at 2 per second
    // Gravity acts after the move. If it came first, y would be about 0.097 instead of 0.25.
    EXPECT_FLOAT_EQ(p.velocity.y, 2.0f - 9.81f * 0.125f);
}

// A step ages every particle, drops the dead ones (the last takes a dead
// one's place), then moves the rest on their old velocity and lets them
// fall: the particles left, their order and their values must come out
// exactly as those three passes give them.
TEST_F(ParticleSystemTest, AStepAgesDropsMovesAndDropsInOrder) {
    auto* ps = Make(GameObject::Create("Fx"), 10.0f, false, 1.0f, 12);
    // At 0.125 s a step, a particle of 0.05 s dies in the first step and one of 0.6 s in the
    // fifth, so the five steps below see drops at different places in the list.
    ps->main.startLifetime = MinMaxCurve(0.05f, 0.6f);  // some die within a frame or two
    ps->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
    ps->main.gravityModifier = 0.5f;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = MinMaxCurve(-1.0f, 2.0f);
    ps->velocityOverLifetime.y = 0.25f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->Play();
    engine->RunFrames(1);
    const float dt = 0.125f;
    // The x range from -1 to 2 counts as its midpoint, 0.5, for each particle.
    const Vector3 extra{0.5f, 0.25f, 0.0f};
    const float gravity = 0.5f * 9.81f;
    int dropped = 0;
    for (int frame = 0; frame < 5; ++frame) {
        // A copy, because the frame run below changes the system's own particles.
        std::vector<Particle> expected(ps->particles().begin(), ps->particles().end());
        for (std::size_t i = 0; i < expected.size();) {
            expected[i].remainingLifetime -= dt;
            // A lifetime of exactly zero counts as dead. The index stays put after a drop, since
            // the particle moved into this slot has not been aged yet.
            if (expected[i].remainingLifetime <= 0.0f) {
                expected[i] = expected.back();
                expected.pop_back();
                ++dropped;
                continue;
            }
            ++i;
        }
        for (auto& p : expected) p.position += (p.velocity + extra) * dt;
        for (auto& p : expected) p.velocity.y -= gravity * dt;
        engine->RunFrames(1);
        // Must hold before the loop below, which indexes both lists with the same i. The
        // comparisons there are exact, so the order of float operations counts too.
        ASSERT_EQ(ps->particleCount(), static_cast<int>(expected.size())) << "frame " << frame;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Particle& got = ps->particles()[i];
            EXPECT_EQ(got.remainingLifetime, expected[i].remainingLifetime) << "frame " << frame << ", particle " << i;
            EXPECT_EQ(got.position, expected[i].position) << "frame " << frame << ", particle " << i;
            EXPECT_EQ(got.velocity, expected[i].velocity) << "frame " << frame << ", particle " << i;
        }
    }
    // Guards the test itself: without a drop, the order of the survivors would prove nothing.
    EXPECT_GT(dropped, 0);
}

TEST_F(ParticleSystemTest, EmissionRateAndMaxParticles) {
    auto* ps = Make(GameObject::Create("Fx"), 10.0f, false, 100.0f, 0);
    ps->emission.rateOverTime = 8.0f;  // one per frame
    ps->Play();
    engine->RunFrames(10);
    EXPECT_EQ(ps->particleCount(), 10);
    // The limit is changed while playing. Ten more frames would bring 20 particles, but the count
    // stops at 12.
    ps->main.maxParticles = 12;
    engine->RunFrames(10);
    EXPECT_EQ(ps->particleCount(), 12);
}

}  // namespace
