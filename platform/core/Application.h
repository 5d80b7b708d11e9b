#pragma once
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability : int { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class RuntimePlatform : int { LinuxPlayer = 13, Android = 11 };

// The stand-in device's application facts and settings. Every value can be
// set from the runner's command line and from tests.
class Application {
public:
    // The game's data (resources, templates, texts); default: the source
    // tree's assets/ folder.
    static const std::string& dataPath();
    static void SetDataPath(std::string path);
    // assets/streaming under the data path.
    static std::string streamingAssetsPath();
    // Where stored settings, logs and saved files go. Default: the user's
    // data home ($XDG_DATA_HOME or ~/.local/share) plus "/penguin-launch".
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string temporaryCachePath();

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isPlaying() { return true; }
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return platform() == RuntimePlatform::Android; }
    static const std::string& version();
    static void SetVersion(std::string version);
    static const std::string& identifier();
    static void SetIdentifier(std::string identifier);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Opens a web page; the desktop stand-in hands the URL to the opener
    // (none by default, so nothing is launched) and logs it.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::string& lastOpenedURL();
    // Asks the running engine to quit at the end of the frame.
    static void Quit();
};

const char* ToString(NetworkReachability reachability);

}  // namespace engine
