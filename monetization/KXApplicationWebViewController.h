#pragma once
#include <string>

#include "platform/core/Application.h"

// An in-application web page: here the system browser, through the
// engine's URL opener (never a shell). The title is not shown.
class KXApplicationWebViewController {
public:
    KXApplicationWebViewController() = delete;
    static void ShowUrlInApplication(const std::string& url, const std::string& /*title*/) {
        engine::Application::OpenURL(url);
    }
};
