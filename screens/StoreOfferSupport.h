#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

class ParticleSystemHandler;
class ShopItem;
class SpriteTextMesh;

namespace engine {
class Component;
class GameObject;
class Transform;
class UIItem;
}  // namespace engine

namespace storeoffer {

// Adds or removes one click handler on every button of a list; empty slots are skipped.
void WireAll(const std::vector<engine::Ref<engine::UIItem>>& buttons, const engine::Action<>& handler, bool on);

bool IsOnline();
void ShowNoInternet(bool isDuplicationAllowed);

// A looping effect from the pool under `parent`, scaled to one: at the
// parent's world position (world mode) or at its local zero. Null when the
// pool has none.
ParticleSystemHandler* MakeEffect(std::string_view name, engine::Transform* parent, bool isWorldMode);
void ClearEffect(engine::Ref<ParticleSystemHandler>& handler);
void ClearEffects(std::vector<engine::Ref<ParticleSystemHandler>>& handlers);

// Shows the product's price text in the label; its loading group stands in
// while there is none.
void ShowPrice(const ShopItem* item, SpriteTextMesh* label, engine::GameObject* priceGroup,
               engine::GameObject* loadingGroup, std::string_view suffix = {});

// One store purchase of a GUI piece: between the start and the product's
// answer the GUI input is locked in the owner's name and the loading screen
// covers the GUI. Start undoes at once when the product has no store data
// or the purchase does not start. Every answer undoes before the owner
// hears it.
class PurchaseFlow {
public:
    using Answer = std::function<void(ShopItem*)>;

    explicit PurchaseFlow(engine::Component* owner) : owner(owner) {}
    ~PurchaseFlow();
    PurchaseFlow(const PurchaseFlow&) = delete;
    PurchaseFlow& operator=(const PurchaseFlow&) = delete;

    // Listeners, input lock and loading screen, then the purchase.
    void Start(ShopItem* item, Answer onPurchased, Answer onFailed);
    bool IsRunning() const { return item != nullptr; }
    void Undo();

    static void LockWithLoading(engine::Component* owner);
    static void UnlockAndHideLoading(engine::Component* owner);

private:
    void Item_OnPurchased(ShopItem* answered);
    void Item_OnFailed(ShopItem* answered);

    engine::Component* owner;
    ShopItem* item = nullptr;
    Answer onPurchased;
    Answer onFailed;
};

}  // namespace storeoffer
