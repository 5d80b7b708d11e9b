/*
 * Opens popups from templates, stacks them and runs the waiting queue. ShowPopup either drops a
 * request, opens it through OpenPopup or queues it. When a popup raises its static hide event,
 * GUIPopup_OnHide takes it off the open list, destroys it and, once that list is empty, feeds the
 * oldest waiting request back into ShowPopup. The open list runs from bottom to top, and its
 * length sets the sorting order and depth of the next popup.
 */
#include "screens/GUIPopupManager.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplatePeek.h"
#include "platform/sprites/SortingGroup.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(GUIPopupManager);

// [SECTION] Requests

void GUIPopupManager::ShowPopup(GUIPopupType popupType, const GUIControl::Callback& onFinished, bool isOverlayedPopup,
                                bool isDuplicationAllowed, bool isImmediately) {
    // A popup destroyed from outside is no longer open.
    std::erase_if(activePopups, [](const engine::Ref<GUIPopup>& popup) { return !popup; });
    // The shell asks for the no-internet popup every offline frame: one shown
    // or waiting is enough, else the queue grows without end.
    if (popupType == GUIPopupType::NoInternet) isDuplicationAllowed = false;
    if (!isDuplicationAllowed) {
        const bool queued = std::any_of(popupsQueue.begin(), popupsQueue.end(),
                                        [popupType](const GUIPopupInfo& info) { return info.popupType == popupType; });
        if (queued || IsPopupActive(popupType)) return;
    }
    if (activePopups.empty() || isOverlayedPopup) {
        OpenPopup(popupType, onFinished, isImmediately);
        return;
    }
    // Applies even when duplicates are allowed: a request for the type at the bottom of the stack
    // is dropped and its callback never runs. With A open and B overlaid, another A is dropped
    // here while another B is queued. The front reference can be used unchecked because dead ones
    // were erased above.
    if (activePopups.front()->PopupType() == popupType) return;
    popupsQueue.emplace_back(popupType, onFinished, isImmediately);
}

bool GUIPopupManager::IsPopupQueued(GUIPopupType popupType) const {
    return std::any_of(popupsQueue.begin(), popupsQueue.end(),
                       [popupType](const GUIPopupInfo& info) { return info.popupType == popupType; });
}

void GUIPopupManager::OpenPopup(GUIPopupType popupType, const GUIControl::Callback& onFinished, bool isImmediately) {
    const engine::TemplateRef* source = PopupTemplateByType(popupType);
    if (!source) return;
    GUIPopup* popup = source->Instantiate<GUIPopup>(transform());
    if (!popup) return;
    // Counted before the new popup joins the list. The first popup gets order 100 and z -150, the
    // second 110 and -300, so each later one sorts above those already open.
    const int openBefore = static_cast<int>(activePopups.size());
    if (auto* group = popup->GetComponent<engine::SortingGroup>())
        group->SetSortingOrder(POPUPS_SORTING_GROUP_BASE_ORDER + POPUPS_SORTING_GROUP_ORDER_DIFFERENCE * openBefore);
    // Listed before Show runs, so a request made from a show event already sees this popup as
    // open.
    activePopups.emplace_back(popup);
    engine::Transform* t = popup->transform();
    t->SetParent(transform(), false);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    t->SetLocalPosition(
        {0.0f, 0.0f, POPUPS_MAX_Z_POSITION - POPUPS_Z_POSITION_DIFFERENCE * static_cast<float>(openBefore + 1)});
    // A second lock under the manager's key, beside the one GUIPopup::Show takes under the
    // popup's. Both are released before the caller's callback runs, and OnShow is raised after it.
    GUIManager::InputDisable(this);
    const GUIControl::Callback callback = onFinished;
    popup->Show(
        [this, callback](GUIControl* control) {
            GUIManager::InputEnable(this);
            if (callback) callback(control);
        },
        isImmediately, true);
}

bool GUIPopupManager::IsPopupActive(GUIPopupType popupType) const {
    return std::any_of(activePopups.begin(), activePopups.end(), [popupType](const engine::Ref<GUIPopup>& popup) {
        return popup && popup->PopupType() == popupType;
    });
}

// The list can hold dead references, since it is only pruned in ShowPopup and GUIPopup_OnHide, so
// its size alone would not answer this.
bool GUIPopupManager::IsAnyPopupActive() const {
    return std::any_of(activePopups.begin(), activePopups.end(),
                       [](const engine::Ref<GUIPopup>& popup) { return static_cast<bool>(popup); });
}

// [SECTION] Templates

const engine::TemplateRef* GUIPopupManager::PopupTemplateByType(GUIPopupType popupType) const {
    // The returned pointer points into popupTemplates and is good only until that vector changes.
    for (const engine::TemplateRef& source : popupTemplates) {
        if (PopupTypeOf(source) == popupType) return &source;
    }
    CustomDebug::LogError("There is no popup prefab with type " + engine::EnumToString(popupType));
    return nullptr;
}

GUIPopupType GUIPopupManager::PopupTypeOf(const engine::TemplateRef& popupTemplate) {
    // Read from the file's top, so finding one popup does not load every
    // popup before it in the list.
    if (!popupTemplate.empty()) {
        for (const std::string& name : engine::RootComponentStrings(popupTemplate.name(), GUIPopup::PopupTypeField)) {
            if (auto type = engine::EnumFromString<GUIPopupType>(name)) return *type;
        }
    }
    // Reached when the quick read gave no known type name; this way needs the whole template.
    const engine::Template* source = popupTemplate.Get();
    if (!source) return GUIPopupType::None;
    // Every popup derives GUIPopup and names its type in the template's data,
    // so the key is read without making a copy.
    for (const auto& component : source->data()->root.components) {
        auto it = component.fields.find(GUIPopup::PopupTypeField);
        if (it == component.fields.end() || !it->is_string()) continue;
        if (auto type = engine::EnumFromString<GUIPopupType>(it->get<std::string>())) return *type;
    }
    return GUIPopupType::None;
}

// [SECTION] Hiding and the queue

void GUIPopupManager::GUIPopup_OnHide(GUIPopup* popup) {
    std::erase_if(activePopups, [](const engine::Ref<GUIPopup>& open) { return !open; });
    if (!activePopups.empty()) {
        // Hiding a popup from under another is logged but still carried out.
        if (activePopups.back().get() != popup)
            CustomDebug::Log("You hiding not the last popup in popups queue. Is it right?");
        std::erase_if(activePopups, [popup](const engine::Ref<GUIPopup>& open) { return open.get() == popup; });
        if (popup) engine::Object::Destroy(popup->gameObject());
    }
    // Overlays hold the queue back as well. With A open, B overlaid and C waiting, hiding B leaves
    // A, so C waits on; hiding A then opens C.
    if (!activePopups.empty() || popupsQueue.empty()) return;
    // Copied and erased before ShowPopup runs, because erasing destroys the front entry, and a
    // no-internet request still in the queue would count as its own duplicate and be dropped.
    const GUIPopupInfo next = popupsQueue.front();
    popupsQueue.erase(popupsQueue.begin());
    ShowPopup(next.popupType, next.onShowCallback, false, true, next.isImmediately);
}

// [SECTION] Developer entries

void GUIPopupManager::ShowDebugPopup() {
    if (debugShowButton.empty()) return;
    ShowPopup(debugPopupType, nullptr, false, true, false);
}

void GUIPopupManager::HideDebugPopup() {
    if (debugHideButton.empty()) return;
    for (GUIPopup* popup : GetComponentsInChildren<GUIPopup>(true)) {
        if (popup->PopupType() != debugPopupType) continue;
        popup->Hide([](GUIControl* control) { engine::Object::Destroy(control->gameObject()); });
        return;
    }
}

// [SECTION] Lifecycle

void GUIPopupManager::OnEnable() { GUIPopup::OnHide().Add({this, &GUIPopupManager::GUIPopup_OnHide}); }

// While the manager is disabled, hidden popups are not destroyed by it and the queue does not
// move.
void GUIPopupManager::OnDisable() { GUIPopup::OnHide().Remove({this, &GUIPopupManager::GUIPopup_OnHide}); }
