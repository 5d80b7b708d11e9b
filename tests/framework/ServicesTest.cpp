/*
 * Exercises the service locator: typed getters that hold on to what they found, lookups by
 * interface, registration through builders, and a scheduler that prefers a registered component.
 * The sound fixtures do nothing, but they are distinct types, so a test can tell by pointer or by
 * cast which registration answered. Their DescribeType overloads state the interface each
 * implements and a constructor without arguments. A registration takes effect when its builder is
 * given a lifetime, or at once through CreateServiceSingleton.
 */
#include <string>

#include "framework/Scheduler.h"
#include "framework/Services.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace Modules;
using General::Services;
using Sound::ISoundManager;
using Trellis::Ioc::ServiceBindingOptions;
using Trellis::Ioc::ServiceDescriptorOf;

namespace Fixture {
// A sound manager that does nothing, for tests of the lookup alone.
struct SilentSound : ISoundManager {
    bool IsSoundEnabled() const override { return false; }
    void SetIsSoundEnabled(bool) override {}
    bool IsMusicEnabled() const override { return false; }
    void SetIsMusicEnabled(bool) override {}
    void SetIsMutedGlobally(bool) override {}
    void AddSound(std::string_view, std::shared_ptr<Sound::ISoundConfig>, bool, int) override {}
    void AddSound(std::string_view, std::shared_ptr<engine::AudioClip>, bool, int) override {}
    bool ContainsSound(std::string_view) const override { return false; }
    Sound::IAudioSourceWrapper* Play(std::string_view, FinishCallback) override { return nullptr; }
    Sound::IAudioSourceWrapper* AddSoundAndPlay(std::string_view, std::shared_ptr<engine::AudioClip>,
                                                FinishCallback) override {
        return nullptr;
    }
    Sound::IAudioSourceWrapper* Play(std::string_view, engine::Vector3, FinishCallback) override { return nullptr; }
    void Pause(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void PauseAll(std::string_view) override {}
    void Unpause(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void UnpauseAll(std::string_view) override {}
    void Mute(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void MuteAll(std::string_view) override {}
    void Unmute(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void UnmuteAll(std::string_view) override {}
    bool Stop(Sound::IAudioSourceWrapper*) override { return false; }
    void StopAll() override {}
    void SetMuted(Sound::IAudioSourceWrapper*, bool, std::string_view) override {}
    void SetMutedAll(bool, std::string_view) override {}
    void ToggleSoundAvailability(bool) override {}
    void SetBlocked(bool, std::string_view) override {}
};
// Same empty behaviour under two types, so that a dynamic cast can tell one registration from the
// other.
struct LoudSound : SilentSound {};
struct QuietSound : SilentSound {};
struct Trials : General::Abstraction::IAbTestService {};
inline auto DescribeType(Trellis::TypeTag<LoudSound>) {
    return Trellis::TypeSpec<LoudSound>("Fixture", "LoudSound")
        .Implements<ISoundManager>()
        .Constructors<Trellis::Ctor<>>();
}
inline auto DescribeType(Trellis::TypeTag<QuietSound>) {
    return Trellis::TypeSpec<QuietSound>("Fixture", "QuietSound")
        .Implements<ISoundManager>()
        .Constructors<Trellis::Ctor<>>();
}
// No constructor is listed, unlike for the sound types; the test that registers Trials hands over
// a finished instance.
inline auto DescribeType(Trellis::TypeTag<Trials>) {
    return Trellis::TypeSpec<Trials>("Fixture", "Trials").Implements<General::Abstraction::IAbTestService>();
}
}  // namespace Fixture

namespace {

using Fixture::LoudSound;
using Fixture::QuietSound;

class ServicesTest : public testsupport::EngineTest {};

TEST_F(ServicesTest, ATypedGetterKeepsTheFirstServiceItFinds) {
    EXPECT_EQ(Services::SoundManager(), nullptr);
    auto loud = std::make_shared<LoudSound>();
    Services::CreateServiceSingleton<ISoundManager, LoudSound>(loud);
    EXPECT_EQ(Services::SoundManager(), loud);

    Services::CreateServiceSingleton<ISoundManager, QuietSound>();
    // The lookup by interface follows the newest registration, while the typed getter below still
    // answers with the one it found first.
    EXPECT_NE(std::dynamic_pointer_cast<QuietSound>(Services::GetService<ISoundManager>()), nullptr);
    EXPECT_EQ(Services::SoundManager(), loud);

    // The descriptor is built afresh from the same instance and interface binding, and that is
    // enough for the container to find and remove the entry. The getter keeps answering with loud
    // even though its registration is gone.
    EXPECT_TRUE(Services::Container().RemoveService(
        ServiceDescriptorOf<LoudSound>(loud, {{Trellis::TypeOf<ISoundManager>(), ServiceBindingOptions::None}})));
    EXPECT_EQ(Services::SoundManager(), loud);
}

TEST_F(ServicesTest, AGetterThatFoundNothingAsksAgain) {
    EXPECT_EQ(Services::AbTestService(), nullptr);
    auto trials = std::make_shared<Fixture::Trials>();
    Services::CreateServiceSingleton<General::Abstraction::IAbTestService, Fixture::Trials>(trials);
    // The earlier null was not kept, so this second call reaches the new registration. Were it
    // kept, a service registered late would never be seen.
    EXPECT_EQ(Services::AbTestService(), trials);
}

TEST_F(ServicesTest, RequiredLookupsNameTheMissingInterface) {
    try {
        Services::GetRequiredService<ISoundManager>();
        ADD_FAILURE() << "expected InvalidOperationException";
    } catch (const engine::InvalidOperationException& e) {
        // The message uses the described name with dots, not the C++ spelling with colons.
        EXPECT_STREQ(e.what(), "There is no service of type 'Modules.Sound.ISoundManager'.");
    }
}

TEST_F(ServicesTest, UnfinishedOrMismatchedRegistrationsRegisterNothing) {
    // Later counts are compared with this baseline, not with 0, so the test does not depend on
    // what the container holds at the start.
    const int fresh = Services::Container().Count();
    // Held without a lifetime: until one is chosen, the builder adds nothing to the container.
    auto builder = Services::CreateService<ISoundManager, LoudSound>();
    // Typed as the interface, so the calls below compile and the mismatch with LoudSound can show
    // only at run time.
    std::shared_ptr<ISoundManager> quiet = std::make_shared<QuietSound>();
    Services::CreateServiceSingleton<ISoundManager, LoudSound>(quiet);
    // The optional comes back empty because a QuietSound is not a LoudSound. The inner parentheses
    // keep the comma between the template arguments from splitting the macro's argument.
    EXPECT_FALSE((Services::CreateService<ISoundManager, LoudSound>(quiet).has_value()));
    EXPECT_EQ(Services::Container().Count(), fresh);
    EXPECT_EQ(Services::GetService<ISoundManager>(), nullptr);
    // The held builder still registers when finished.
    builder.AsScoped();
    EXPECT_NE(Services::GetService<ISoundManager>(), nullptr);
}

TEST_F(ServicesTest, TheSchedulerComesFromTheLocatorWhenOneIsRegistered) {
    // The object has a name other than "Scheduler", so the last check can show that Instance made
    // no object of its own.
    auto* go = engine::GameObject::Create("Registered scheduler");
    auto* registered = go->AddComponent<General::Scheduler>();
    // Registered and finished before the first Instance call, so that call finds the component in
    // the locator.
    Services::CreateEngineService<General::Abstraction::IScheduler, General::Scheduler>(registered).AsSingleton();
    EXPECT_EQ(General::Scheduler::Instance(), registered);
    EXPECT_EQ(engine::GameObject::Find("Scheduler"), nullptr);
}

}  // namespace
