/*
 * Checks how the player information used by the advertising code is gathered from services that
 * may appear later than the object asking for them. In both tests the object is built first and
 * its sources are registered or initialized afterwards, so a lookup has to happen at the moment of
 * a read. A successful read also starts the forwarding of that source's events to the object's own
 * listeners. The getters are read twice before events are raised, because a repeated read must not
 * subscribe a second time.
 */
#include <vector>

#include "framework/Services.h"
#include "framework/abstraction/PrivacyEvents.h"
#include "framework/services/StatisticsManager.h"
#include "host/Ioc/EventDispatcher.h"
#include "monetization/KXStoreManager.h"
#include "monetization/ads/AdsNecessaryInfoServiceImplementation.h"
#include "monetization/inapp/StoreManager.h"
#include "support/EngineTest.h"

namespace privacytest {

// Starts as deleted because the answer without a privacy service is false, so a true result can
// come from nowhere but this fake.
class FakePrivacyManager final : public Modules::General::Abstraction::IPrivacyManager {
public:
    bool WasPersonalDataDeleted() const override { return deleted; }
    bool deleted = true;
};

inline auto DescribeType(Modules::Trellis::TypeTag<FakePrivacyManager>) {
    return Modules::Trellis::TypeSpec<FakePrivacyManager>("Tests.Privacy", "FakePrivacyManager")
        .Implements<Modules::General::Abstraction::IPrivacyManager>();
}

}  // namespace privacytest

namespace {

using namespace Modules;
using Advertising::AdsNecessaryInfoServiceImplementation;

class AdsNecessaryInfoServiceTest : public testsupport::EngineTest {
protected:
    template <class T, class I>
    static void Register(std::shared_ptr<T> service) {
        Trellis::Ioc::ServiceDescriptorExtensions::AddSingletonService<T, I>(General::Services::Container(),
                                                                             std::move(service));
    }
};

TEST_F(AdsNecessaryInfoServiceTest, WithoutServicesTheDefaultsAnswerAndFoundServicesAreHeardOnce) {
    AdsNecessaryInfoServiceImplementation info;
    std::vector<int> levels;
    int deletions = 0;
    info.OnPlayerLevelUpdate() += [&levels](int level) { levels.push_back(level); };
    info.OnPersonalDataDeletingDetect() += [&deletions] { ++deletions; };
    // With nothing registered, the level reads -1 and the data counts as not deleted.
    EXPECT_EQ(info.CurrentPlayerLevel(), -1);
    EXPECT_FALSE(info.IsPersonalDataDeleted());

    auto statistics = std::make_shared<General::StatisticsManager>();
    Register<General::StatisticsManager, General::Abstraction::IStatisticsManager>(statistics);
    Register<privacytest::FakePrivacyManager, General::Abstraction::IPrivacyManager>(
        std::make_shared<privacytest::FakePrivacyManager>());
    EXPECT_EQ(info.CurrentPlayerLevel(), 1);
    EXPECT_EQ(info.CurrentPlayerLevel(), 1);
    EXPECT_TRUE(info.IsPersonalDataDeleted());
    EXPECT_TRUE(info.IsPersonalDataDeleted());

    // This change and the forged event after it are two events, both heard as level 4. Two entries
    // rather than four show that the two level reads left one subscription.
    statistics->SetCurrentLevelNumber(4);
    // The handler reads the level again instead of taking the event's value.
    statistics->OnCurrentLevelChanged()(99);
    EXPECT_EQ(levels, (std::vector<int>{4, 4}));

    Trellis::Ioc::EventDispatcher::Dispatch(
        std::make_shared<General::Abstraction::Privacy::PrivacyPersonalDataDeletingDetected>());
    // The frame runs before the count is checked, so the test also holds if delivery waits for a
    // frame.
    engine->RunFrame();
    EXPECT_EQ(deletions, 1);
}

TEST_F(AdsNecessaryInfoServiceTest, TheStoreIsHeardOnlyOnceSomethingReadsIt) {
    AdsNecessaryInfoServiceImplementation info;
    int updates = 0;
    info.OnPurchasesListUpdate() += [&updates] { ++updates; };
    auto& manager = General::InAppPurchase::StoreManager::Instance();
    manager.Initialize({std::make_shared<General::InAppPurchase::StoreItem>(
        "coins", "p.coins", 1, General::InAppPurchase::StoreItemType::Consumable)});
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Failed to resolve class Modules.AppsFlyer."));
    // This restore completes before the store was read, so nobody is listening and it is not made
    // up for later.
    manager.RestorePurchases({});
    KXStoreManager::RestoreComplete(true);
    EXPECT_EQ(updates, 0);

    EXPECT_EQ(info.StoreManager(), &manager);
    EXPECT_EQ(info.StoreManager(), &manager);
    // One restore and one failed purchase follow two reads of the store, and the expected total is
    // two updates, so a purchase that fails is announced as well.
    manager.RestorePurchases({});
    KXStoreManager::RestoreComplete(true);
    manager.PurchaseItem("coins", {});
    KXStoreManager::PurchaseFailed("p.coins", "");
    EXPECT_EQ(updates, 2);
}

}  // namespace
