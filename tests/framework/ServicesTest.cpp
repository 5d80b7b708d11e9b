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
struct LoudSound : ISoundManager {};
struct QuietSound : ISoundManager {};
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
    EXPECT_NE(std::dynamic_pointer_cast<QuietSound>(Services::GetService<ISoundManager>()), nullptr);
    EXPECT_EQ(Services::SoundManager(), loud);

    EXPECT_TRUE(Services::Container().RemoveService(
        ServiceDescriptorOf<LoudSound>(loud, {{Trellis::TypeOf<ISoundManager>(), ServiceBindingOptions::None}})));
    EXPECT_EQ(Services::SoundManager(), loud);
}

TEST_F(ServicesTest, AGetterThatFoundNothingAsksAgain) {
    EXPECT_EQ(Services::AbTestService(), nullptr);
    auto trials = std::make_shared<Fixture::Trials>();
    Services::CreateServiceSingleton<General::Abstraction::IAbTestService, Fixture::Trials>(trials);
    EXPECT_EQ(Services::AbTestService(), trials);
}

TEST_F(ServicesTest, RequiredLookupsNameTheMissingInterface) {
    try {
        Services::GetRequiredService<ISoundManager>();
        ADD_FAILURE() << "expected InvalidOperationException";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "There is no service of type 'Modules.Sound.ISoundManager'.");
    }
}

TEST_F(ServicesTest, UnfinishedOrMismatchedRegistrationsRegisterNothing) {
    const int fresh = Services::Container().Count();
    auto builder = Services::CreateService<ISoundManager, LoudSound>();
    std::shared_ptr<ISoundManager> quiet = std::make_shared<QuietSound>();
    Services::CreateServiceSingleton<ISoundManager, LoudSound>(quiet);
    EXPECT_FALSE((Services::CreateService<ISoundManager, LoudSound>(quiet).has_value()));
    EXPECT_EQ(Services::Container().Count(), fresh);
    EXPECT_EQ(Services::GetService<ISoundManager>(), nullptr);
    // The held builder still registers when finished.
    builder.AsScoped();
    EXPECT_NE(Services::GetService<ISoundManager>(), nullptr);
}

TEST_F(ServicesTest, TheSchedulerComesFromTheLocatorWhenOneIsRegistered) {
    auto* go = engine::GameObject::Create("Registered scheduler");
    auto* registered = go->AddComponent<General::Scheduler>();
    Services::CreateEngineService<General::Abstraction::IScheduler, General::Scheduler>(registered).AsSingleton();
    EXPECT_EQ(General::Scheduler::Instance(), registered);
    EXPECT_EQ(engine::GameObject::Find("Scheduler"), nullptr);
}

}  // namespace
