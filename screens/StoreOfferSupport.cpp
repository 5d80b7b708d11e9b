/*
 * Shared helpers for popups that sell something: button wiring, connection check, pooled effects,
 * price text and a single running purchase. A purchase goes from Start to the product, comes back
 * through one of the two item handlers, and passes Undo before the owner's callback runs. Unset
 * buttons, parents, labels and groups are skipped, so popups can pass their fields unchecked.
 */
#include "screens/StoreOfferSupport.h"

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/math/Vector3.h"
#include "progression/ShopItem.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

namespace storeoffer {

void WireAll(const std::vector<engine::Ref<engine::UIItem>>& buttons, const engine::Action<>& handler, bool on) {
    for (const auto& button : buttons) {
        if (!button) continue;
        if (on)
            button->OnClick.Add(handler);
        else
            button->OnClick.Remove(handler);
    }
}

bool IsOnline() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

void ShowNoInternet(bool isDuplicationAllowed) {
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::NoInternet, nullptr, true, isDuplicationAllowed, false);
}

ParticleSystemHandler* MakeEffect(std::string_view name, engine::Transform* parent, bool isWorldMode) {
    // An unset anchor means no effect, so callers test the result before they store or play it.
    if (!parent) return nullptr;
    return isWorldMode ? ScreenEffects::CreateAtWorld(name, true, parent)
                       : ScreenEffects::CreateLocal(name, true, parent);
}

void ClearEffect(engine::Ref<ParticleSystemHandler>& handler) { ScreenEffects::ClearAndHide(handler); }

void ClearEffects(std::vector<engine::Ref<ParticleSystemHandler>>& handlers) {
    for (auto& handler : handlers) ClearEffect(handler);
}

void ShowPrice(const ShopItem* item, SpriteTextMesh* label, engine::GameObject* priceGroup,
               engine::GameObject* loadingGroup, std::string_view suffix) {
    // A null item counts as a product without a price, so the loading group shows. While the price
    // is empty the label keeps its old text. With "$4.99" and the suffix " a week" it reads "$4.99
    // a week".
    const std::string price = item ? item->PriceString() : std::string();
    if (loadingGroup) loadingGroup->SetActive(price.empty());
    if (priceGroup) priceGroup->SetActive(!price.empty());
    if (label && !price.empty()) label->SetText(price + std::string(suffix));
}

PurchaseFlow::~PurchaseFlow() {
    if (item) Undo();
}

void PurchaseFlow::LockWithLoading(engine::Component* owner) {
    GUIManager::InputDisable(owner);
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
        screens->ShowScreen(GUIScreenType::Loading, nullptr, false);
}

void PurchaseFlow::UnlockAndHideLoading(engine::Component* owner) {
    GUIManager::InputEnable(owner);
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
        screens->HideScreen(GUIScreenType::Loading, nullptr, false, true);
}

void PurchaseFlow::Start(ShopItem* product, Answer purchased, Answer failed) {
    // A second Start during a running purchase is dropped, and neither of its callbacks is called.
    if (!product || item) return;
    item = product;
    onPurchased = std::move(purchased);
    onFailed = std::move(failed);
    // Listening begins before TryBuy, so an answer given during that call is heard too.
    item->OnItemPurchased += {this, &PurchaseFlow::Item_OnPurchased};
    item->OnItemPurchaseFailed += {this, &PurchaseFlow::Item_OnFailed};
    LockWithLoading(owner);
    // Uses product and not item, because an answer inside TryBuy would already have cleared item.
    // Undo on this path calls neither callback.
    if (!product->IsDataReceived() || !product->TryBuy()) Undo();
}

void PurchaseFlow::Undo() {
    // Makes Undo repeatable: the input lock is released once for each Start.
    if (!item) return;
    item->OnItemPurchased -= {this, &PurchaseFlow::Item_OnPurchased};
    item->OnItemPurchaseFailed -= {this, &PurchaseFlow::Item_OnFailed};
    item = nullptr;
    UnlockAndHideLoading(owner);
}

void PurchaseFlow::Item_OnPurchased(ShopItem* answered) {
    Undo();
    // The copy keeps the callable alive while it runs, even if it starts another purchase and so
    // replaces onPurchased.
    if (Answer answer = onPurchased) answer(answered);
}

void PurchaseFlow::Item_OnFailed(ShopItem* answered) {
    Undo();
    if (Answer answer = onFailed) answer(answered);
}

}  // namespace storeoffer
