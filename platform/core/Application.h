#pragma once
#include <functional>
#include <span>
#include <string>

#include "platform/core/EnumNames.h"

namespace engine {

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
enum class RuntimePlatform : int { LinuxPlayer = 13, Android = 11 };

// The language the device is set to.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};
inline std::span<const EnumEntry<SystemLanguage>> EnumNames(SystemLanguage) {
    static constexpr EnumEntry<SystemLanguage> names[] = {
        {SystemLanguage::Afrikaans, "Afrikaans"},
        {SystemLanguage::Arabic, "Arabic"},
        {SystemLanguage::Basque, "Basque"},
        {SystemLanguage::Belarusian, "Belarusian"},
        {SystemLanguage::Bulgarian, "Bulgarian"},
        {SystemLanguage::Catalan, "Catalan"},
        {SystemLanguage::Chinese, "Chinese"},
        {SystemLanguage::Czech, "Czech"},
        {SystemLanguage::Danish, "Danish"},
        {SystemLanguage::Dutch, "Dutch"},
        {SystemLanguage::English, "English"},
        {SystemLanguage::Estonian, "Estonian"},
        {SystemLanguage::Faroese, "Faroese"},
        {SystemLanguage::Finnish, "Finnish"},
        {SystemLanguage::French, "French"},
        {SystemLanguage::German, "German"},
        {SystemLanguage::Greek, "Greek"},
        {SystemLanguage::Hebrew, "Hebrew"},
        {SystemLanguage::Hungarian, "Hungarian"},
        {SystemLanguage::Icelandic, "Icelandic"},
        {SystemLanguage::Indonesian, "Indonesian"},
        {SystemLanguage::Italian, "Italian"},
        {SystemLanguage::Japanese, "Japanese"},
        {SystemLanguage::Korean, "Korean"},
        {SystemLanguage::Latvian, "Latvian"},
        {SystemLanguage::Lithuanian, "Lithuanian"},
        {SystemLanguage::Norwegian, "Norwegian"},
        {SystemLanguage::Polish, "Polish"},
        {SystemLanguage::Portuguese, "Portuguese"},
        {SystemLanguage::Romanian, "Romanian"},
        {SystemLanguage::Russian, "Russian"},
        {SystemLanguage::SerboCroatian, "SerboCroatian"},
        {SystemLanguage::Slovak, "Slovak"},
        {SystemLanguage::Slovenian, "Slovenian"},
        {SystemLanguage::Spanish, "Spanish"},
        {SystemLanguage::Swedish, "Swedish"},
        {SystemLanguage::Thai, "Thai"},
        {SystemLanguage::Turkish, "Turkish"},
        {SystemLanguage::Ukrainian, "Ukrainian"},
        {SystemLanguage::Vietnamese, "Vietnamese"},
        {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
        {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
        {SystemLanguage::Hindi, "Hindi"},
        {SystemLanguage::Unknown, "Unknown"},
    };
    return names;
}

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
    // The product's display name; default "Penguin Launch".
    static const std::string& productName();
    static void SetProductName(std::string name);
    // The device's language; English unless the runner (--language) or a
    // test sets another.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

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
