/*
 * Declares a texture holder with a three-step load state and its two sources, packed resources and
 * picture files. The public calls drive the state, and the protected virtual functions do only the
 * source-specific work, without touching the state themselves.
 */
#pragma once
#include <memory>
#include <string>

#include "guikit/textures/TextureHelper.h"
#include "platform/core/Routine.h"
#include "platform/graphics/Texture2D.h"

enum class TextureState : int { NotLoaded = 0, Loading = 1, Loaded = 2 };

// One texture loaded on demand, synchronously or with callbacks shared by
// everyone waiting on the same path.
class TextureProvider {
public:
    using Callback = TextureHelper::Callback;

    virtual ~TextureProvider();

    std::shared_ptr<engine::Texture2D> Load(const std::string& path, engine::TextureFormat format, bool mipmaps);
    // A second call while loading is dropped.
    void LoadAsync(const std::string& path, engine::TextureFormat format, bool mipmaps, const Callback& callback);
    void StopLoading();
    void UnloadTexture();

    bool InProgress() const { return state == TextureState::Loading; }
    // Tells that a load has ended, not that it succeeded: the texture may still be null.
    bool IsLoaded() const { return state == TextureState::Loaded; }
    TextureState State() const { return state; }
    const std::shared_ptr<engine::Texture2D>& Texture() const { return texture; }

protected:
    virtual std::shared_ptr<engine::Texture2D> LoadNow(const std::string& path, engine::TextureFormat format,
                                                       bool mipmaps) = 0;
    // Called with the state already set to loading; an implementation ends by calling Complete, at
    // once or later.
    virtual void StartLoad(const std::string& path, engine::TextureFormat format, bool mipmaps) = 0;
    // Called from StopLoading while the state is still loading.
    virtual void CancelLoad() = 0;
    // Called only for a loaded, non-null texture, before the pointer is reset.
    virtual void Release() = 0;
    // The end of a load: only while still loading.
    void Complete(std::shared_ptr<engine::Texture2D> loaded);

    // Key of the waiting callbacks, so it must stay unchanged while a load runs.
    std::string url;
    std::shared_ptr<engine::Texture2D> texture;
    TextureState state = TextureState::NotLoaded;
    // Pending loads hold it weakly and check it before touching the provider.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// From the textures packed with the application.
class TextureProviderResources : public TextureProvider {
protected:
    std::shared_ptr<engine::Texture2D> LoadNow(const std::string& path, engine::TextureFormat, bool) override;
    void StartLoad(const std::string& path, engine::TextureFormat format, bool mipmaps) override;
    void CancelLoad() override;
    void Release() override;

private:
    // The pending request, kept so that CancelLoad can stop it.
    engine::Coroutine loading;
};

// From picture files through the texture helper.
class TextureProviderStream : public TextureProvider {
protected:
    std::shared_ptr<engine::Texture2D> LoadNow(const std::string& path, engine::TextureFormat format,
                                               bool mipmaps) override;
    void StartLoad(const std::string& path, engine::TextureFormat format, bool mipmaps) override;
    void CancelLoad() override;
    void Release() override { TextureHelper::UnloadTexture(texture); }

private:
    std::string loadingKey;
};
