#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/Asset.h"
#include "platform/core/Delegate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/net/WebRequest.h"

// The loaded content of one asset (an engine object or a finished web
// request, never both) and the loads that fill it, shared by the asset
// kinds. Pending loads hold the content only weakly, so an asset may be
// moved or destroyed while one runs.
class AssetLoader {
public:
    AssetLoader();
    AssetLoader(AssetLoader&& other) noexcept;
    AssetLoader& operator=(AssetLoader&& other) noexcept;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // A live loaded object (a destroyed one counts as absent), or a request
    // that has finished without error. A request still running is not
    // loaded.
    bool IsLoaded() const;
    bool HasAsset() const;
    bool HasWWW() const;
    engine::Object* asset() const;
    engine::WebRequest* www() const;

    void LoadResource(const std::string& resourcePath);
    void LoadResourceAsync(const std::string& resourcePath, engine::Action<> callback);
    // A streaming read started while another one runs waits for that one.
    void LoadStreaming(const std::string& url);
    void LoadStreamingAsync(const std::string& url, engine::Action<> callback);
    // Unloads the object from the engine's resources or disposes the request
    // (also one still running); both are dropped.
    void Unload();

    // The getters of the asset kinds: load through the owner when it is not
    // loaded, then hand out what it holds (none when it is still not
    // loaded). The asynchronous forms call back at once when loaded, else
    // after the owner's LoadAsync; an empty callback is not called.
    engine::Object* GetAsset(Asset& owner);
    engine::GameObject* GetInstance(Asset& owner);
    engine::WebRequest* GetWWW(Asset& owner);
    void GetAssetAsync(Asset& owner, engine::Action<engine::Object*> callback);
    void GetInstanceAsync(Asset& owner, engine::Action<engine::GameObject*> callback);
    void GetWWWAsync(Asset& owner, engine::Action<engine::WebRequest*> callback);

    struct State;

private:
    std::shared_ptr<State> state_;
};
