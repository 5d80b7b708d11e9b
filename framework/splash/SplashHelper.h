#pragma once
#include <memory>

#include "framework/splash/ISplashHelper.h"

namespace Modules::General::Utilities {

// Reads the splash picture from the package's drawable folder beside the
// streaming-assets folder and sizes it by the rule that never enlarges.
class SplashHelperAndroid : public ISplashHelper {
public:
    static constexpr const char* SplashImageFileName = "splash.png";

    engine::Vector2 SplashSize() const override { return splashSize_; }
    std::shared_ptr<engine::Texture2D> LoadSplash() override;
    void UnloadSplash(const std::shared_ptr<engine::Texture2D>&) override {}

private:
    engine::Vector2 splashSize_{0, 0};
};

// Where no splash exists: every operation throws NotImplementedException.
class SplashHelperDummy : public ISplashHelper {
public:
    engine::Vector2 SplashSize() const override;
    std::shared_ptr<engine::Texture2D> LoadSplash() override;
    void UnloadSplash(const std::shared_ptr<engine::Texture2D>& texture) override;
};

// The front every caller uses: one implementor made on first use.
class SplashHelper {
public:
    SplashHelper() = delete;

    static engine::Vector2 SplashSize();
    static std::shared_ptr<engine::Texture2D> LoadSplash();
    static void UnloadSplash(const std::shared_ptr<engine::Texture2D>& texture);

private:
    static ISplashHelper& SplashHelperImplementor();
};

}  // namespace Modules::General::Utilities
