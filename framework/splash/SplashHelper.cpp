/*
 * Fetches the packaged splash picture with a web request, decodes it into a texture and works out
 * the size to show it at. The static front passes its calls to a single implementor that is
 * created on demand and keeps the computed size between calls. LoadSplash has to succeed before
 * SplashSize reports anything but 0 x 0, and it blocks the calling thread until the request is
 * done.
 */
#include "framework/splash/SplashHelper.h"

#include <chrono>
#include <thread>

#include "framework/assets/AssetPaths.h"
#include "framework/splash/SplashHelperUtility.h"
#include "framework/utilities/PathUtils.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/HideFlags.h"
#include "platform/core/StaticState.h"
#include "platform/net/WebRequest.h"

namespace Modules::General::Utilities {

namespace {

std::unique_ptr<ISplashHelper>& implementor() {
    static std::unique_ptr<ISplashHelper> instance;
    return instance;
}

// Dropping the implementor also drops its stored size, so after a reset SplashSize is 0 x 0 again
// until the next successful load.
engine::StaticReset reset_{"SplashHelper", [] { implementor().reset(); }};

constexpr const char* kNotImplemented = "not implemented";

}  // namespace

std::shared_ptr<engine::Texture2D> SplashHelperAndroid::LoadSplash() {
    const std::string path = PathUtils::RemoveLastPathComponent(engine::Application::streamingAssetsPath()) +
                             "/res/drawable/" + SplashImageFileName;
    std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(AssetPaths::AppendWwwFilePrefix(path));
    // The loop below polls every 5 ms, so the result is complete before it is examined.
    request->SendWebRequest();
    while (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::shared_ptr<engine::Texture2D> texture;
    // A failed request or an empty body leaves the texture null and the stored size as it was.
    if (!request->isNetworkError() && !request->isHttpError() && !request->data().empty()) {
        // The 4 x 4 size is only a starting value; the width and height used for the splash size
        // are read after LoadImage.
        texture = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBA32, false);
        // Bytes that are no picture leave no splash rather than a blank one.
        if (!texture->LoadImage(request->data())) texture.reset();
    }
    // Disposed only after the last use of the request's data, and on the failure paths too.
    request->Dispose();
    if (texture) {
        texture->SetHideFlags(engine::HideFlags::DontSave);
        texture->SetWrapMode(engine::TextureWrapMode::Clamp);
        // Type 0 keeps a picture that fits the screen at its own size and shrinks a larger one.
        splashSize_ = SplashHelperUtility::CalculateSplashSize(
            {static_cast<float>(texture->width()), static_cast<float>(texture->height())}, 0);
    }
    return texture;
}

engine::Vector2 SplashHelperDummy::SplashSize() const { throw engine::NotImplementedException(kNotImplemented); }

std::shared_ptr<engine::Texture2D> SplashHelperDummy::LoadSplash() {
    throw engine::NotImplementedException(kNotImplemented);
}

void SplashHelperDummy::UnloadSplash(const std::shared_ptr<engine::Texture2D>&) {
    throw engine::NotImplementedException(kNotImplemented);
}

ISplashHelper& SplashHelper::SplashHelperImplementor() {
    if (!implementor()) implementor() = std::make_unique<SplashHelperAndroid>();
    return *implementor();
}

engine::Vector2 SplashHelper::SplashSize() { return SplashHelperImplementor().SplashSize(); }

std::shared_ptr<engine::Texture2D> SplashHelper::LoadSplash() { return SplashHelperImplementor().LoadSplash(); }

void SplashHelper::UnloadSplash(const std::shared_ptr<engine::Texture2D>& texture) {
    SplashHelperImplementor().UnloadSplash(texture);
}

}  // namespace Modules::General::Utilities
