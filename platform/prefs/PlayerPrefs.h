#pragma once
#include <string>
#include <string_view>

namespace engine {

// The engine's stored preferences: int, float and text entries under text
// keys. Values live in memory; Save writes them all to one file in
// Application::persistentDataPath() (a new file, synced, renamed over the old
// one, so a crash never leaves a half-written file). The file is read on
// first use. A corrupt or unreadable file is set aside under another name,
// logged as an error, and the store starts empty.
//
// Each entry keeps its kind: reading an int entry with GetFloat (or any other
// kind mismatch) gives the default, as a missing key does.
//
// Safe to call from any thread.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every entry to disk. Returns false (and logs an error) when the
    // file could not be written; the previous file is then left untouched.
    // In the in-memory mode it writes nothing and returns true.
    static bool Save();
    // Drops what is in memory and reads the file again.
    static void Load();

    // Tests: keep everything in memory and never touch the disk. Switching
    // the mode clears the entries in memory.
    static void SetInMemory(bool inMemory);
    static bool inMemory();

    // The file Save writes: persistentDataPath()/prefs.json.
    static std::string filePath();
    static int Count();
};

}  // namespace engine
