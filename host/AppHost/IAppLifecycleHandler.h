#pragma once

namespace Modules::Trellis {

// Told of the application's launch, resume, pause and quit by the host.
class IAppLifecycleHandler {
public:
    virtual ~IAppLifecycleHandler() = default;
    virtual void OnAppLaunch() = 0;
    virtual void OnAppResume() = 0;
    virtual void OnAppPause() = 0;
    virtual void OnAppQuit() = 0;
};

}  // namespace Modules::Trellis
