/*
 * Loads one asset, either as an engine resource or through a web request, and keeps the result in
 * a shared State. Running loads hold only a weak pointer to that State, so they do nothing once
 * the loader is gone, and they follow it when the loader is moved. A streaming load counts as
 * loaded only after Complete has accepted its request. The getters load through the owning Asset,
 * which knows which kind of load applies.
 */
#include "framework/assets/AssetLoader.h"

#include <utility>

#include "framework/CustomDebug.h"
#include "framework/assets/StreamingAssetRequest.h"
#include "framework/utilities/AsyncOperationExtension.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

struct AssetLoader::State {
    engine::Ref<engine::Object> asset;
    std::shared_ptr<engine::WebRequest> www;
    // Set only by Complete and only without an error, so a request that is done but not yet
    // settled still counts as streaming.
    bool wwwFinished = false;
    // Callbacks of asynchronous streaming loads waiting for the running one.
    std::vector<engine::Action<>> waiting;

    bool IsLoaded() const { return static_cast<bool>(asset) || (www && wwwFinished); }
    bool IsStreaming() const { return www && !wwwFinished; }

    // Settles the request once it is done, when it is still the current one:
    // an error is logged and the request dropped.
    void Complete(const std::shared_ptr<engine::WebRequest>& request) {
        // A request that was unloaded or replaced in the meantime no longer matches and is
        // ignored. One that a synchronous load has already settled is not settled twice.
        if (www != request || wwwFinished) return;
        const std::string error = request->error();
        if (error.empty()) {
            wwwFinished = true;
            return;
        }
        CustomDebug::LogError("AssetLink Error WWW :: " + error);
        request->Dispose();
        www.reset();
    }
};

namespace {

using StatePtr = std::weak_ptr<AssetLoader::State>;

// What the waiting routines need: a done flag they may poll.
struct ResourceLoad {
    std::shared_ptr<engine::ResourceRequest> request;
    bool isDone() const { return request->isDone(); }
};

struct StreamingLoad {
    std::shared_ptr<engine::WebRequest> request;
    bool isDone() const { return request->isDone(); }
};

// A null asset fails both casts and gives null, as does an object of another type.
engine::GameObject* InstanceOf(engine::Object* asset) {
    if (auto* t = dynamic_cast<engine::Template*>(asset)) return engine::Instantiate(t);
    if (auto* go = dynamic_cast<engine::GameObject*>(asset)) return engine::Instantiate(go);
    return nullptr;
}

}  // namespace

AssetLoader::AssetLoader() : state_(std::make_shared<State>()) {}

// The moved-from loader gets a new State, because the methods use state_ without a null test. The
// old State keeps its address, so loads in progress finish into the new owner.
AssetLoader::AssetLoader(AssetLoader&& other) noexcept
    : state_(std::exchange(other.state_, std::make_shared<State>())) {}

AssetLoader& AssetLoader::operator=(AssetLoader&& other) noexcept {
    if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
    return *this;
}

bool AssetLoader::IsLoaded() const { return state_->IsLoaded(); }
bool AssetLoader::HasAsset() const { return static_cast<bool>(state_->asset); }
bool AssetLoader::HasWWW() const { return state_->www && state_->wwwFinished; }
engine::Object* AssetLoader::asset() const { return state_->asset.get(); }
engine::WebRequest* AssetLoader::www() const { return HasWWW() ? state_->www.get() : nullptr; }

// [SECTION] Loads

void AssetLoader::LoadResource(const std::string& resourcePath) {
    State& s = *state_;
    // Dropping the request keeps the two kinds exclusive; its routine later fails the identity
    // test in Complete.
    s.www.reset();
    s.wwwFinished = false;
    s.asset = engine::Resources::Load(resourcePath);
}

void AssetLoader::LoadResourceAsync(const std::string& resourcePath, engine::Action<> callback) {
    state_->www.reset();
    state_->wwwFinished = false;
    ResourceLoad load{engine::Resources::LoadAsync(resourcePath)};
    auto request = load.request;
    // The routine polls the load's isDone and then runs the function. The callback also runs when
    // the request yields no asset, so receivers have to test the result.
    AsyncOperationExtension::StartRoutine(std::make_shared<ResourceLoad>(std::move(load)),
                                          [weak = StatePtr(state_), request, callback] {
                                              auto s = weak.lock();
                                              if (!s) return;
                                              s->asset = request->asset();
                                              if (callback) callback();
                                          });
}

void AssetLoader::LoadStreaming(const std::string& url) {
    State& s = *state_;
    // A request already under way is joined rather than sent again, and the wait below blocks
    // until it is done.
    if (!s.IsStreaming()) {
        s.asset = nullptr;
        s.www = StreamingAssetRequest::Send(url);
        s.wwwFinished = false;
    }
    // A copy of its own, because Complete resets the member on an error while still using the
    // request.
    auto request = s.www;
    StreamingAssetRequest::WaitUntilDone(*request);
    s.Complete(request);
}

void AssetLoader::LoadStreamingAsync(const std::string& url, engine::Action<> callback) {
    State& s = *state_;
    // Queued before the test below so that callers who arrive during a load share its request: two
    // calls give one request and two callbacks, run in call order.
    if (callback) s.waiting.push_back(std::move(callback));
    if (s.IsStreaming()) return;
    s.asset = nullptr;
    s.www = StreamingAssetRequest::Send(url);
    s.wwwFinished = false;
    auto request = s.www;
    AsyncOperationExtension::StartRoutine(std::make_shared<StreamingLoad>(StreamingLoad{request}),
                                          [weak = StatePtr(state_), request] {
                                              auto s = weak.lock();
                                              if (!s) return;
                                              s->Complete(request);
                                              // The list is emptied before the callbacks run, so
                                              // one that starts another load adds to a new list
                                              // and not to the one being walked. The locked
                                              // pointer keeps the State alive even if a callback
                                              // destroys the loader.
                                              auto waiting = std::exchange(s->waiting, {});
                                              for (auto& c : waiting) c();
                                          });
}

void AssetLoader::Unload() {
    State& s = *state_;
    if (s.asset) {
        engine::Resources::UnloadAsset(s.asset.get());
    } else if (s.www) {
        s.www->Dispose();
    } else {
        // With nothing loaded and nothing streaming there is nothing to release, so repeated calls
        // do no harm.
        return;
    }
    s.asset = nullptr;
    s.www.reset();
    s.wwwFinished = false;
}

// [SECTION] Getters

engine::Object* AssetLoader::GetAsset(Asset& owner) {
    // Goes through the owner because the loader does not know the path or the kind. The second
    // test covers a load that failed or an owner that names nothing loadable.
    if (!owner.IsLoaded()) owner.Load();
    return owner.IsLoaded() ? asset() : nullptr;
}

engine::GameObject* AssetLoader::GetInstance(Asset& owner) {
    if (!owner.IsLoaded()) owner.Load();
    // Each call makes another copy; the loaded asset itself is not handed out.
    return owner.IsLoaded() ? InstanceOf(asset()) : nullptr;
}

engine::WebRequest* AssetLoader::GetWWW(Asset& owner) {
    if (!owner.IsLoaded()) owner.Load();
    return owner.IsLoaded() ? www() : nullptr;
}

void AssetLoader::GetAssetAsync(Asset& owner, engine::Action<engine::Object*> callback) {
    // For a loaded asset the callback runs inside this call, before it returns; otherwise it runs
    // when the load ends.
    if (owner.IsLoaded()) {
        if (callback) callback(asset());
        return;
    }
    owner.LoadAsync([weak = StatePtr(state_), callback] {
        auto s = weak.lock();
        // The state is read again when the load ends, since it may have failed or been unloaded by
        // then; the callback receives null in that case.
        if (callback) callback(s && s->IsLoaded() ? s->asset.get() : nullptr);
    });
}

void AssetLoader::GetInstanceAsync(Asset& owner, engine::Action<engine::GameObject*> callback) {
    if (owner.IsLoaded()) {
        if (callback) callback(InstanceOf(asset()));
        return;
    }
    owner.LoadAsync([weak = StatePtr(state_), callback] {
        auto s = weak.lock();
        if (callback) callback(s && s->IsLoaded() ? InstanceOf(s->asset.get()) : nullptr);
    });
}

void AssetLoader::GetWWWAsync(Asset& owner, engine::Action<engine::WebRequest*> callback) {
    if (owner.IsLoaded()) {
        if (callback) callback(www());
        return;
    }
    owner.LoadAsync([weak = StatePtr(state_), callback] {
        auto s = weak.lock();
        // IsLoaded is also true for a resource, which has no request, so the finished flag is
        // tested as well and the callback receives null.
        if (callback) callback(s && s->IsLoaded() && s->wwwFinished ? s->www.get() : nullptr);
    });
}
