// The stored settings as the game reads them back: the preferences file
// (any bytes), then every kind of value under each key: numbers, flags,
// double and date texts, and objects through both JSON readers.
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Application.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// One shape of stored object, a number with two texts, read as the element of a list.
struct Place {
    float xPosition = 0;
    std::string animationName;
    std::string skinName;
    template <class V>
    void Fields(V& v) {
        v("xPosition", xPosition);
        v("animationName", animationName);
        v("skinName", skinName);
    }
};

// A second shape, with a 64-bit number, a map and a value that may be absent, so that nested and
// optional fields are read too.
struct Mission {
    int id = 0;
    std::int64_t started = 0;
    std::map<std::string, int> counts;
    std::optional<double> progress;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("started", started);
        v("counts", counts);
        v("progress", progress);
    }
};

const fs::path& Folder() {
    static const fs::path folder = [] {
        // The process id in the name keeps runs side by side out of each other's preferences file.
        fs::path path = fs::temp_directory_path() / ("fuzz-stored-settings-" + std::to_string(::getpid()));
        fs::create_directories(path);
        engine::Application::SetPersistentDataPath(path.string());
        // The input is the bytes of a real file, so the preferences must not stay in memory.
        engine::PlayerPrefs::SetInMemory(false);
        return path;
    }();
    return folder;
}

template <class T>
void Object(const char* key) {
    // A std::exception is an accepted outcome of a read; a crash or any other kind of exception is
    // not caught here.
    try {
        (void)CustomPrefs::GetObjectValue<T>(key);
    } catch (const std::exception&) {
    }
}

}  // namespace

FUZZ_TARGET() {
    const fs::path& folder = Folder();
    std::error_code ec;
    // Files left by the previous input would otherwise carry over into this one.
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    {
        // The inner block closes the stream, and so flushes it, before Load reads the file.
        std::ofstream file(folder / engine::PlayerPrefs::kFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::Load();
    for (const char* key : {"a", "b", "c", "dead_characters", "missions"}) {
        (void)CustomPrefs::GetInt(key);
        (void)CustomPrefs::GetBool(key);
        (void)CustomPrefs::GetFloat(key);
        (void)CustomPrefs::GetDouble(key);
        (void)CustomPrefs::GetString(key);
        // Unlike the getters above, whose exceptions would escape, this one may reject a value by
        // throwing.
        try {
            (void)CustomPrefs::GetDateTime(key);
        } catch (const std::exception&) {
        }
        Object<std::vector<Place>>(key);
        Object<std::vector<Mission>>(key);
        Object<std::vector<int>>(key);
        Object<std::map<std::string, std::vector<std::string>>>(key);
        Object<std::optional<Mission>>(key);
    }
}
