/*
 * Tests the small data contracts the modules share: the choice of consent dialog by version, the
 * dialog texts, the stored list of required test-data types, and the privacy events. Most are
 * plain records whose rules show in their setters and lookups. Types are stored by name and
 * resolved later, so a name may outlive its type. Events go through a static dispatcher, so a
 * subscription has to be ended by its token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/abstraction/AbTestPopupData.h"
#include "framework/abstraction/PrivacyEvents.h"
#include "framework/abstraction/PrivacyPopupContentTexts.h"
#include "framework/abstraction/RequiredAbDataStorage.h"
#include "framework/services/RemoteAvailabilityAbTestData.h"
#include "host/Ioc/EventDispatcher.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

namespace {

using namespace Modules::General::Abstraction;
using namespace Modules::General::Abstraction::Privacy;

class ContractRecordsTest : public testsupport::EngineTest {};

TEST_F(ContractRecordsTest, ConsentDialogChoiceFollowsTheVersions) {
    AbTestPopupData data;
    EXPECT_EQ(data.AttPopupTargetIosVersion(), "14.5");
    // The current version 1.0 is below the target 14.5, so the GDPR dialog is chosen.
    EXPECT_FALSE(data.IsShowAttPopup());
    EXPECT_TRUE(data.IsShowGdprPopup());
    EXPECT_EQ(data.CurrentIosVersion().ToString(), "1.0");

    // Reaching the target is enough: 1.0 against 1.0 switches the choice to the ATT dialog.
    data.SetAttPopupTargetIosVersion("1.0");
    EXPECT_TRUE(data.IsShowAttPopup());
    EXPECT_FALSE(data.IsShowGdprPopup());

    data.SetAttPopupTargetIosVersion("14.10");
    // 14.9 is below 14.10 because 9 is less than 10. Compared as text, "9" would sort after "1"
    // and the other dialog would be chosen.
    data.SetCurrentIosVersion(Modules::Trellis::ExtendedVersion("14.9"));
    EXPECT_TRUE(data.IsShowGdprPopup());  // by number, not as text
    // Text that does not parse as a version throws before anything is stored, so 14.10 is still
    // the target afterwards.
    EXPECT_THROW(data.SetAttPopupTargetIosVersion("fourteen"), engine::ArgumentException);
    EXPECT_EQ(data.AttPopupTargetIosVersion(), "14.10");
}

class TwoDialogs final : public PrivacyPopupContentTexts {
public:
    const PopupContentTexts& FirstSystemPopupContentTexts() const override { return first; }
    const PopupContentTexts& SecondSystemPopupContentTexts() const override { return second; }
    PopupContentTexts first{"h1", "m1", "yes", "no"};
    PopupContentTexts second;
};

TEST_F(ContractRecordsTest, DialogTextsByTypeAndChainedSetters) {
    TwoDialogs texts;
    // Each setter returns the record it changed, so the chain edits this member in place, and
    // OfType, which answers with a pointer, sees the result.
    texts.second.WithHeader("h2").WithMessage("m2").WithFirstButtonText("ok").WithSecondButtonText("later");
    EXPECT_EQ(texts.OfType(SystemPopupType::None), nullptr);
    EXPECT_EQ(texts.OfType(SystemPopupType::First)->Header, "h1");
    EXPECT_EQ(texts.OfType(SystemPopupType::Second)->SecondButtonText, "later");
    try {
        // None gives a null pointer, but a value outside the enumeration, such as 3, throws.
        texts.OfType(static_cast<SystemPopupType>(3));
        FAIL();
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("'systemPopupType'"), std::string::npos);
    }
    texts.first.UpdateAll("a", "b", "c", "d");
    EXPECT_EQ(texts.first.FirstButtonText, "c");
}

TEST_F(ContractRecordsTest, RequiredRecordsResolveOnlyToMarkedTypes) {
    RequiredAbDataStorage storage;
    const auto popup = Modules::Trellis::TypeOf<AbTestPopupData>();
    storage.AddTestData(popup);
    // Adding the same type again leaves a single name in the list.
    storage.AddTestData(popup);
    EXPECT_EQ(storage.requiredAbDataClasses, std::vector<std::string>{"Modules.General.Abstraction.AbTestPopupData"});
    // Names from data: an assembly-qualified form, a gone type, an unmarked one.
    storage.requiredAbDataClasses.push_back("Modules.General.Abstraction.AbTestPopupData, Modules.General");
    storage.requiredAbDataClasses.push_back("Game.RemovedAbData");
    // An unmarked type is accepted into the list; it is turned down later, when the names are
    // resolved.
    storage.AddTestData(Modules::Trellis::TypeOf<RemoteAvailabilityAbTestData>());
    // One slot for each stored name, in order. The plain and the assembly-qualified name both
    // resolve to the same type, while the gone and the unmarked one stay as nulls instead of being
    // dropped.
    EXPECT_EQ(storage.GetAllTestDataTypes(), (std::vector<Modules::Trellis::Type>{popup, popup, nullptr, nullptr}));
    // Takes the plain name out of the four. The assembly-qualified spelling of the same type is
    // not matched, as the unchanged count after the second call shows.
    storage.RemoveTestData(popup);
    EXPECT_EQ(storage.requiredAbDataClasses.size(), 3u);
    storage.RemoveTestData(popup);  // absent now: nothing changes
    EXPECT_EQ(storage.requiredAbDataClasses.size(), 3u);
    CodeStrippingResolver::Initialize();
}

TEST_F(ContractRecordsTest, PrivacyEventsTravelThroughTheDispatcher) {
    int seen = 0;
    auto token = Modules::Trellis::Ioc::EventDispatcher::Subscribe<PrivacyPersonalDataDeletingDetected>(
        Modules::Trellis::Ioc::EventHandler<PrivacyPersonalDataDeletingDetected>(
            [&](std::shared_ptr<PrivacyPersonalDataDeletingDetected>) {
                ++seen;
                // The handler's work is finished when it returns, so an already completed task
                // will do.
                return engine::Task<>::CompletedTask();
            }));
    Modules::Trellis::Ioc::EventDispatcher::Dispatch(std::make_shared<PrivacyPersonalDataDeletingDetected>());
    // An event of another type must not reach the handler, which keeps the count at 1.
    Modules::Trellis::Ioc::EventDispatcher::Dispatch(std::make_shared<PrivacyFirstGdprPopupReadyToShow>());
    EXPECT_EQ(seen, 1);
    // The handler refers to the local counter, so it must be off the dispatcher before this
    // function returns.
    Modules::Trellis::Ioc::EventDispatcher::Unsubscribe(token);
}

}  // namespace
