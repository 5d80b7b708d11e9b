// The native store's answers, in any order and with any texts and states,
// to a store with a catalogue of each kind and purchases and restores under
// way. Each input is a list of steps, one byte naming the step, then its
// texts (a byte below 0x80 names a catalogue product, else the next up to 63
// bytes are the text) and numbers.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "monetization/KXStoreManager.h"
#include "monetization/inapp/StoreManager.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using namespace Modules::General::InAppPurchase;

const char* const kProducts[] = {"p.coins", "p.noads", "p.weekly", "p.gems"};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return static_cast<std::int32_t>(v);
    }
    std::string Text() {
        const std::uint8_t b = Byte();
        if (b < 0x80) return kProducts[b % std::size(kProducts)];
        std::string text;
        for (int n = b & 0x3F; n > 0 && More(); --n) text += static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

FUZZ_TARGET() {
    engine::StaticState::ResetAll();
    engine::PlayerPrefs::SetInMemory(true);
    StoreManager& store = StoreManager::Instance();
    store.Initialize({
        std::make_shared<StoreItem>("coins", "p.coins", 1, StoreItemType::Consumable),
        std::make_shared<StoreItem>("noAds", "p.noads", 2, StoreItemType::NonConsumable),
        std::make_shared<StoreItem>("weekly", "p.weekly", 3, StoreItemType::Subscription),
        std::make_shared<StoreItem>("gems", "p.gems", 60, StoreItemType::Consumable),
    });
    const char* const ids[] = {"coins", "noAds", "weekly", "gems"};
    Input in(data, size);
    // A caller's error (an operation already under way) is thrown to the
    // caller; the store goes on. The bridge's answers never throw.
    auto call = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    while (in.More()) {
        switch (in.Byte() % 10) {
            case 0: {
                const char* id = ids[in.Byte() % std::size(ids)];
                call([&] { store.PurchaseItem(id, [](const PurchaseItemResult&) {}); });
                break;
            }
            case 1:
                call([&] { store.RestorePurchases([](const RestorePurchasesResult&) {}); });
                break;
            case 2:
                call([&] { store.RequestItemsData(); });
                break;
            case 3: {
                const std::string id = in.Text();
                KXStoreManager::ReceiveProduct(id.c_str(), in.Byte() & 1);
                break;
            }
            case 4: {
                const std::string id = in.Text(), reward = in.Text(), transaction = in.Text();
                const std::int32_t state = in.Int();
                KXStoreManager::PurchaseSuccessful(
                    KXPurchaseCallbackInfo{id.c_str(), reward.c_str(), transaction.c_str(), state, in.Int()});
                break;
            }
            case 5: {
                const std::string id = in.Text(), reward = in.Text();
                const std::int32_t state = in.Int();
                KXStoreManager::PurchaseSuccessfulAndroid(id.c_str(), reward.c_str(), state, 0);
                break;
            }
            case 6: {
                const std::string id = in.Text(), reward = in.Text();
                KXStoreManager::PurchaseFailed(id.c_str(), reward.c_str());
                break;
            }
            case 7:
                KXStoreManager::RestoreComplete(in.Byte() & 1);
                break;
            case 8:
                KXStoreManager::HistoryLoaded(in.Byte() & 1);
                break;
            default:
                // A null text from the bridge.
                KXStoreManager::PurchaseFailed(nullptr, nullptr);
                KXStoreManager::ReceiveProduct(nullptr, false);
                break;
        }
        for (const auto& item : store.GetStoreItems()) {
            if (!item) fuzz::Fail("a catalogue entry vanished");
            (void)item->Status();
        }
    }
    engine::StaticState::ResetAll();
}
