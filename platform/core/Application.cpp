/*
 * Keeps the application's paths, identity, language, network status and URL handling in one State
 * that the static accessors read and write. The streaming and cache paths are derived from their
 * base path on each call, so they follow a changed base at once. A static reset replaces the whole
 * State, which undoes the setters and drops the URL opener.
 */
#include "platform/core/Application.h"

#include <cstdlib>

#include "SourcePaths.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"

#ifndef GAME_SOURCE_DIR
// When the macro is not defined by this point, the default data path becomes ./assets, relative to
// the working directory.
#define GAME_SOURCE_DIR "."
#endif

namespace engine {
namespace {

std::string DefaultPersistentPath() {
    // An empty variable counts as unset; otherwise the path would start at the filesystem root.
    // HOME is tried next, then a folder under the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/penguin-launch";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/penguin-launch";
    return "./data";
}

struct State {
    std::string dataPath = std::string(GAME_SOURCE_DIR) + "/assets";
    std::string persistentPath = DefaultPersistentPath();
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string version = "1.0.0";
    std::string identifier = "com.polarbat.penguinlaunch";
    std::string productName = "Penguin Launch";
    SystemLanguage language = SystemLanguage::English;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<void(const std::string&)> opener;
    std::string lastUrl;
};

State& state() {
    // Built on the first call, so static initializers in other source files can use it whatever
    // order they run in.
    static State s;
    return s;
}

// Building the new State calls DefaultPersistentPath again, so the environment is read afresh at
// each reset.
StaticReset reset_{"engine::Application", [] { state() = State{}; }};

}  // namespace

// The reference is to the stored string, so a later SetDataPath or reset changes what a holder
// sees; copy it to keep the old value.
const std::string& Application::dataPath() { return state().dataPath; }
void Application::SetDataPath(std::string path) { state().dataPath = std::move(path); }
std::string Application::streamingAssetsPath() { return state().dataPath + "/streaming"; }
const std::string& Application::persistentDataPath() { return state().persistentPath; }
void Application::SetPersistentDataPath(std::string path) { state().persistentPath = std::move(path); }
// Only builds the name; it does not create the folder.
std::string Application::temporaryCachePath() { return state().persistentPath + "/cache"; }
RuntimePlatform Application::platform() { return state().platform; }
void Application::SetPlatform(RuntimePlatform platform) { state().platform = platform; }
const std::string& Application::version() { return state().version; }
void Application::SetVersion(std::string version) { state().version = std::move(version); }
const std::string& Application::identifier() { return state().identifier; }
void Application::SetIdentifier(std::string identifier) { state().identifier = std::move(identifier); }
const std::string& Application::productName() { return state().productName; }
void Application::SetProductName(std::string name) { state().productName = std::move(name); }
SystemLanguage Application::systemLanguage() { return state().language; }
void Application::SetSystemLanguage(SystemLanguage language) { state().language = language; }
NetworkReachability Application::internetReachability() { return state().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { state().reachability = r; }

void Application::OpenURL(const std::string& url) {
    auto& s = state();
    // Recorded before the opener runs, so the opener can already read it through lastOpenedURL,
    // and recorded even when no opener is set.
    s.lastUrl = url;
    Debug::Log("Open URL: " + url);
    if (s.opener) s.opener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { state().opener = std::move(opener); }
const std::string& Application::lastOpenedURL() { return state().lastUrl; }

void Application::Quit() {
    // Without a current engine the request is dropped, not remembered for one started later.
    if (Engine* e = Engine::Current()) e->Quit();
}

const char* ToString(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // A value outside the enum reads as no connection.
    return "NotReachable";
}

}  // namespace engine
