/*
 * Frees the platform data of sprite collections that nobody retains, by group and optionally after
 * a delay, and keeps a list of the collections now initialized. The unload methods differ only in
 * which records they pick; all go through RunOrSchedule and Release. The list is fed by the
 * engine's initialize and reset events and can be logged from a debug button. A small component at
 * the end applies a stored sorting layer and order to the renderer beside it.
 */
#include "world/SpriteCollectionsManager.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "framework/CustomGUI.h"
#include "framework/Scheduler.h"
#include "framework/pebblejson/Json.h"
#include "platform/gui/GUI.h"
#include "platform/math/Rect.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SpriteCollectionsManager);
ENGINE_REGISTER_COMPONENT(SortingLayerRenderer);

// Reads a link from the collection's name. Null is valid and means no collection; another type or
// a name that does not load fails with a message in error.
bool ReadJsonValue(const nlohmann::json& j, SpriteCollectionLink& out, std::string& error) {
    if (j.is_null()) {
        out.data.reset();
        return true;
    }
    if (!j.is_string()) {
        error = "expected a sprite collection's name";
        return false;
    }
    out.data = engine::SpriteCollectionData::Load(j.get<std::string>());
    if (!out.data) {
        error = "no sprite collection '" + j.get<std::string>() + "'";
        return false;
    }
    return true;
}

namespace {

std::string ListedName(std::string name) {
    for (const char* suffix : {"@2x", "@4x"}) {
        // Both suffixes are three characters long, hence the 3. "hud@2x" and "hud@4x" both become
        // "hud", so the variants of a collection share one name in the list.
        for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix)) name.erase(at, 3);
    }
    return name;
}

}  // namespace

void SpriteCollectionsManager::OnEnable() {
    // Collections initialized while this component is disabled are not added later, as the list is
    // built from events alone.
    engine::SpriteCollectionData::OnSpriteCollectionInitialize +=
        {this, &SpriteCollectionsManager::SpriteCollectionData_OnInitialize};
    engine::SpriteCollectionData::OnSpriteCollectionReset +=
        {this, &SpriteCollectionsManager::SpriteCollectionData_OnReset};
    CustomGUI::OnDebugGUI() += {this, &SpriteCollectionsManager::CustomGUI_OnDebugGUI};
}

void SpriteCollectionsManager::OnDisable() {
    engine::SpriteCollectionData::OnSpriteCollectionInitialize -=
        {this, &SpriteCollectionsManager::SpriteCollectionData_OnInitialize};
    engine::SpriteCollectionData::OnSpriteCollectionReset -=
        {this, &SpriteCollectionsManager::SpriteCollectionData_OnReset};
    CustomGUI::OnDebugGUI() -= {this, &SpriteCollectionsManager::CustomGUI_OnDebugGUI};
}

void SpriteCollectionsManager::RunOrSchedule(float delay, engine::Action<> release) {
    // Only a negative delay runs at once; zero still goes through the scheduler.
    if (delay < 0.0f) {
        release();
        return;
    }
    // Game time, so a paused game keeps its collections.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(this, std::move(release), delay, false);
}

void SpriteCollectionsManager::Release(std::span<const SpriteCollectionLink> collections) {
    for (const SpriteCollectionLink& link : collections) {
        // The count is read when the release runs, not when it was requested. A collection still
        // retained then is skipped and not tried again until another unload call.
        if (link.data && link.data->RetainCount() <= 0) link.data->ResetPlatformData();
    }
}

void SpriteCollectionsManager::UnloadGeneralSpriteCollection(SpriteCollectionType spriteCollectionType, float delay) {
    RunOrSchedule(delay, [this, spriteCollectionType] {
        for (const GeneralSpriteCollection& record : generalSpriteCollections) {
            if (record.spriteCollectionType != spriteCollectionType) continue;
            Release(record.spriteCollections);
            // Stops at the first record of the type, unlike the background version, which goes
            // through every match.
            return;
        }
    });
}

void SpriteCollectionsManager::UnloadGeneralSpriteCollections(float delay) {
    RunOrSchedule(delay, [this] {
        for (const GeneralSpriteCollection& record : generalSpriteCollections) Release(record.spriteCollections);
    });
}

void SpriteCollectionsManager::UnloadBackgroundSpriteCollections(BackgroundType backgroundType, float delay) {
    RunOrSchedule(delay, [this, backgroundType] {
        for (const BackgroundSpriteCollection& record : backgroundsSpriteCollections) {
            if (record.backgroundType == backgroundType) Release(record.spriteCollections);
        }
    });
}

void SpriteCollectionsManager::UnloadAllBackgroundSpriteCollections(BackgroundType excludeBackgroundType, float delay) {
    RunOrSchedule(delay, [this, excludeBackgroundType] {
        for (const BackgroundSpriteCollection& record : backgroundsSpriteCollections) {
            // Spares only the records of the excluded type. A collection that is also listed under
            // another type is still released if nothing retains it.
            if (record.backgroundType != excludeBackgroundType) Release(record.spriteCollections);
        }
    });
}

void SpriteCollectionsManager::SpriteCollectionData_OnInitialize(engine::SpriteCollectionData* collection) {
    if (!collection || collection->name().empty()) return;
    std::string name = ListedName(collection->name());
    // Keeps each name once, so initializing a second variant of a listed collection changes
    // nothing.
    if (std::find(activeSpriteCollections.begin(), activeSpriteCollections.end(), name) ==
        activeSpriteCollections.end()) {
        activeSpriteCollections.push_back(std::move(name));
    }
}

void SpriteCollectionsManager::SpriteCollectionData_OnReset(engine::SpriteCollectionData* collection) {
    if (!collection || collection->name().empty()) return;
    // Uses the same shortened name as the initialize handler; with the raw name a suffixed
    // collection would never be found.
    std::erase(activeSpriteCollections, ListedName(collection->name()));
}

void SpriteCollectionsManager::CustomGUI_OnDebugGUI() {
    if (engine::GUI::Button(engine::Rect(100, 0, 100, 100), "Collections")) {
        CustomDebug::Log(PebbleJSON::Json::Serialize(activeSpriteCollections));
    }
}

engine::Renderer* SortingLayerRenderer::CachedRenderer() {
    if (!rendererLookedUp) {
        cachedRenderer = GetComponent<engine::Renderer>();
        // Remembers a failed search too, so an object without a renderer is not searched on every
        // call.
        rendererLookedUp = true;
    }
    return cachedRenderer.get();
}

// Copies the stored values to the renderer, including those set through the setters before this
// ran.
void SortingLayerRenderer::Awake() {
    if (engine::Renderer* renderer = CachedRenderer()) {
        renderer->SetSortingLayerID(sortingLayerID);
        renderer->SetSortingOrder(sortingOrder);
    }
}

void SortingLayerRenderer::SetSortingLayerID(int value) {
    // Stored first, so the value is kept even when there is no renderer to take it.
    sortingLayerID = value;
    if (engine::Renderer* renderer = CachedRenderer()) renderer->SetSortingLayerID(value);
}

void SortingLayerRenderer::SetSortingOrder(int value) {
    sortingOrder = value;
    if (engine::Renderer* renderer = CachedRenderer()) renderer->SetSortingOrder(value);
}
