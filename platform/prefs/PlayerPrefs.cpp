/*
 * Keeps int, float and string settings in one sorted map behind a mutex, backed by a JSON file.
 * Most calls run through WithState, which locks, loads the file on first use and logs load errors
 * after unlocking; Load, SetInMemory and inMemory take the lock themselves. Changes stay in memory
 * until Save turns the whole map into text and passes it to WriteAtomically. A file that cannot be
 * read or parsed is renamed out of the way and the store starts empty. In-memory mode neither
 * reads nor writes the file.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// Serialize writes this number and Parse accepts no other. Raising it makes existing files count
// as unreadable, unless Parse is taught the old form too.
constexpr int kFormat = 1;

using Entries = std::map<std::string, Value, std::less<>>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct State {
    std::mutex mutex;
    // Sorted, so the file keeps its order; the game reads some keys every
    // frame, so a hashed index of the map's nodes stands beside it (a node's
    // key and place hold until it is erased). Rebuilt on the first look-up
    // after the map was filled or cleared wholesale.
    Entries entries;
    std::unordered_map<std::string_view, Entries::iterator, KeyHash, std::equal_to<>> index;
    bool indexed = false;
    bool loaded = false;
    bool inMemory = false;
    // What the last save wrote and the file it made: a save of the same
    // bytes while that very file is still in place writes nothing (a save
    // is two syncs of the disk).
    std::string savedBytes;
    struct stat savedFile {};

    // Leaves savedBytes alone: it describes the file on disk, which clearing the map does not
    // change.
    void ClearEntries() {
        entries.clear();
        index.clear();
        indexed = false;
    }
    Entries::iterator Find(std::string_view key) {
        // Code that fills the map directly only has to set indexed to false; the index is then
        // rebuilt here before it is used.
        if (!indexed) {
            index.clear();
            index.reserve(entries.size() * 2);
            for (auto it = entries.begin(); it != entries.end(); ++it) index.emplace(it->first, it);
            indexed = true;
        }
        auto hit = index.find(key);
        return hit == index.end() ? entries.end() : hit->second;
    }
    // The key must be absent: emplace keeps an existing value and would drop the new one. Set
    // makes sure of this by calling Find first.
    void Add(std::string_view key, Value value) {
        auto it = entries.emplace(std::string(key), std::move(value)).first;
        if (indexed) index.emplace(it->first, it);
    }
    void Erase(Entries::iterator it) {
        // The index goes first, because its key is a view into the string held by the map node
        // that is erased next.
        if (indexed) index.erase(std::string_view(it->first));
        entries.erase(it);
    }
};

State& state() {
    static State s;
    return s;
}

// Changes not yet saved are dropped, and the next access reads the file again, even if the store
// was in memory before.
StaticReset reset_{"engine::PlayerPrefs", [] {
                       auto& s = state();
                       std::lock_guard lock(s.mutex);
                       s.ClearEntries();
                       s.loaded = false;
                       s.inMemory = false;
                   }};

// [SECTION] Text forms

// JSON text must be UTF-8; keys and values that are not are stored as hex so
// nothing the game stores is lost or rejected.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length: 0xC3 shifted by 5 is 6, so two
        // bytes. A stray continuation byte such as 0x80 matches no pattern and gets length 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3, and 3 * 64 + 0x29
            // gives 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects code points written longer than needed (0xC0 0x80 decodes to 0, below the
        // two-byte minimum of 0x80), surrogate halves and values past the end of Unicode.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

std::string ToHex(std::string_view s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        out += kDigits[c >> 4];
        out += kDigits[c & 0xF];
    }
    return out;
}

bool FromHex(std::string_view hex, std::string& out) {
    // Two digits make one byte, so an odd length cannot come from ToHex. Empty text is valid and
    // gives an empty string.
    if (hex.size() % 2 != 0) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool FloatFromJson(const Json& j, float& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        // A number such as 1e39 is refused instead of being turned into a float it does not fit.
        // Infinity is accepted only as the word.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!j.is_string()) return false;
    const auto& word = j.get_ref<const std::string&>();
    if (word == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (word == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (word == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// [SECTION] Writing: straight to text, since Save runs on quit and pause and
// should cost little more than the disk's sync.

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kDigits[c >> 4];
                    out += kDigits[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// Valid UTF-8 is written as a JSON string, anything else as hex under
// name + "Hex".
void AppendText(std::string& out, const char* name, std::string_view text) {
    bool plain = IsValidUtf8(text);
    out += '"';
    out += name;
    out += plain ? "\":" : "Hex\":";
    if (plain)
        AppendEscaped(out, text);
    else
        AppendEscaped(out, ToHex(text));
}

template <class N>
void AppendNumber(std::string& out, N value) {
    // Enough for the longest text of either kind: an int needs at most 11 characters and the
    // shortest form of a double at most 24, so the error code needs no check.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

// JSON has no NaN or infinity; they are written as words. Finite floats are
// written as the shortest text of the same double, so they read back exactly.
void AppendFloat(std::string& out, float f) {
    if (std::isnan(f))
        out += "\"NaN\"";
    else if (std::isinf(f))
        out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else
        AppendNumber(out, static_cast<double>(f));
}

// Reads a text field written by AppendText; false when it is missing or bad.
bool GetText(const Json& record, const char* name, std::string& out, bool& present) {
    std::string hexName = std::string(name) + "Hex";
    auto plain = record.find(name);
    auto hex = record.find(hexName);
    present = plain != record.end() || hex != record.end();
    // AppendText writes just one of the two forms, so a record with both is ambiguous and counts
    // as bad.
    if (plain != record.end() && hex != record.end()) return false;
    if (plain != record.end()) {
        if (!plain->is_string()) return false;
        out = plain->get<std::string>();
        return true;
    }
    if (hex != record.end()) return hex->is_string() && FromHex(hex->get_ref<const std::string&>(), out);
    // A missing field is not a failure here; present is false and the caller decides. Parse
    // insists on the key but treats the string as optional.
    return true;
}

std::string Serialize(const Entries& entries) {
    std::string out;
    out.reserve(64 + entries.size() * 48);
    out += "{\"format\":";
    AppendNumber(out, kFormat);
    out += ",\"entries\":[";
    bool first = true;
    for (const auto& [key, value] : entries) {
        // One entry per line. The separator comes before each entry but the first, so there is no
        // trailing comma, which JSON would not allow.
        out += first ? "\n{" : ",\n{";
        first = false;
        AppendText(out, "key", key);
        if (auto* i = std::get_if<int>(&value)) {
            out += ",\"int\":";
            AppendNumber(out, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            out += ",\"float\":";
            AppendFloat(out, *f);
        } else {
            out += ',';
            AppendText(out, "string", std::get<std::string>(value));
        }
        out += '}';
    }
    out += "\n]}\n";
    return out;
}

// Fills `out` from the file's text; returns an empty string or what is wrong.
std::string Parse(const std::string& text, Entries& out) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into a reason.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return "not valid JSON";
    if (!root.is_object()) return "not a JSON object";
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || format->get<long long>() != kFormat) {
        return "unknown format";
    }
    auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_array()) return "no entry list";
    for (std::size_t n = 0; n < entries->size(); ++n) {
        const Json& record = (*entries)[n];
        std::string where = "entry " + std::to_string(n);
        if (!record.is_object()) return where + " is not an object";
        std::string key;
        bool hasKey = false;
        if (!GetText(record, "key", key, hasKey) || !hasKey) return where + " has no valid key";
        int kinds = 0;
        Value value;
        if (auto i = record.find("int"); i != record.end()) {
            ++kinds;
            if (!i->is_number_integer()) return where + ": int is not a whole number";
            // Large unsigned numbers are caught before the conversion to signed:
            // 18446744073709551615 would become -1 and pass the range test below.
            bool tooBig = i->is_number_unsigned() &&
                          i->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            long long v = tooBig ? 0 : i->get<long long>();
            if (tooBig || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return where + ": int out of range";
            }
            value = static_cast<int>(v);
        }
        if (auto f = record.find("float"); f != record.end()) {
            ++kinds;
            float v = 0;
            if (!FloatFromJson(*f, v)) return where + ": float is not a number";
            value = v;
        }
        std::string text;
        bool hasText = false;
        if (!GetText(record, "string", text, hasText)) return where + ": string is not text";
        if (hasText) {
            ++kinds;
            value = std::move(text);
        }
        // Counts the value fields found, so a record with none, or with both an int and a string,
        // is refused and no field silently wins.
        if (kinds != 1) return where + " must hold exactly one of int, float or string";
        // Entries before the faulty one are already in the output at this point, so the caller has
        // to clear it after a failure.
        if (!out.emplace(std::move(key), std::move(value)).second) return where + " repeats a key";
    }
    return {};
}

// [SECTION] Files

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string TimestampNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // UTC, so the names do not depend on the device's time zone.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a bad file out of the way under a name not yet taken.
std::string SetAside(const fs::path& path, std::string& error) {
    std::string base = path.string() + ".corrupt-" + TimestampNow();
    std::string target = base;
    std::error_code ec;
    // The time stamp only counts seconds; a second bad file within the same second gets the suffix
    // "-2", the next one "-3".
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot set it aside");
        return {};
    }
    return target;
}

// Reads the file into the (empty) entries. Returns an error text to log.
std::string ReadFile(State& s) {
    fs::path path = PlayerPrefs::filePath();
    std::error_code ec;
    // Looks at the link itself, not its target: a dangling link counts as present and is reported
    // as unreadable, while a file that was never written is simply an empty store.
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    std::string reason;
    std::string text;
    if (fs::is_directory(path, ec)) {
        reason = "not a file";
    } else if (auto read = ReadAllText(path.string(), reason)) {
        text = std::move(*read);
    } else {
        // A read error is told as one, never parsed as a shorter file.
        reason = "cannot read: " + reason;
    }
    // Parse fills the map without going through Add, so the index must be rebuilt on the next
    // look-up.
    s.indexed = false;
    if (reason.empty()) reason = Parse(text, s.entries);
    if (reason.empty()) return {};
    // Parse may have stopped halfway; a partly read file is not used.
    s.ClearEntries();
    std::string moveError;
    std::string aside = SetAside(path, moveError);
    std::string message = "PlayerPrefs: " + path.string() + " is unreadable (" + reason + ")";
    if (!aside.empty())
        message += "; it was set aside as " + aside;
    else
        message += "; " + moveError;
    return message + "; starting with empty settings";
}

// Called with the mutex held.
void EnsureLoaded(State& s, std::vector<std::string>& errors) {
    if (s.loaded) return;
    // Set before reading, so a file that fails to load is tried and reported once, not on every
    // access.
    s.loaded = true;
    if (s.inMemory) return;
    if (auto error = ReadFile(s); !error.empty()) errors.push_back(std::move(error));
}

void LogAll(const std::vector<std::string>& errors) {
    for (const auto& e : errors) Debug::LogError(e);
}

// Runs `f(state)` under the lock after loading; logs outside the lock so a
// log listener may use the store.
template <class F>
auto WithState(F&& f) {
    auto& s = state();
    std::vector<std::string> errors;
    // Locals are destroyed in reverse order: the lock, declared last, is released first, then the
    // logger runs, and the error list it reads goes last. Moving the lock above the logger would
    // log with the mutex held.
    struct Logger {
        std::vector<std::string>& errors;
        ~Logger() { LogAll(errors); }
    } logger{errors};
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s, errors);
    return f(s);
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    return WithState([&](State& s) {
        auto it = s.Find(key);
        if (it == s.entries.end()) return defaultValue;
        // Types are not converted: a key stored as int 5 and read as a float gives the default
        // value.
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    });
}

template <class T>
void Set(std::string_view key, T value) {
    WithState([&](State& s) {
        // An existing key takes on the new value together with its type, so SetString on an int
        // key makes it a string.
        auto it = s.Find(key);
        if (it == s.entries.end())
            s.Add(key, Value(std::move(value)));
        else
            it->second = std::move(value);
        return 0;
    });
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Set<int>(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set<float>(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set<std::string>(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithState([&](State& s) { return s.Find(key) != s.entries.end(); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithState([&](State& s) {
        if (auto it = s.Find(key); it != s.entries.end()) s.Erase(it);
        return 0;
    });
}

void PlayerPrefs::DeleteAll() {
    WithState([](State& s) {
        // Clears only the map; the file keeps its old entries until the next Save.
        s.ClearEntries();
        return 0;
    });
}

int PlayerPrefs::Count() {
    return WithState([](State& s) { return static_cast<int>(s.entries.size()); });
}

bool PlayerPrefs::Save() {
    // Going through WithState loads the file first, so a Save before any other access writes back
    // the stored settings and not an empty map.
    std::string error = WithState([](State& s) -> std::string {
        // Nothing to write counts as success.
        if (s.inMemory) return {};
        // Held through the write so two saves never interleave their files.
        const std::string path = filePath();
        std::string bytes = Serialize(s.entries);
        struct stat now {};
        // Equal bytes are not enough: the file may have been deleted, replaced or edited since.
        // Inode, device, size and modification time must all match those noted after the last
        // write.
        if (!s.savedBytes.empty() && bytes == s.savedBytes && ::stat(path.c_str(), &now) == 0 &&
            now.st_ino == s.savedFile.st_ino && now.st_dev == s.savedFile.st_dev &&
            now.st_size == s.savedFile.st_size && now.st_mtim.tv_sec == s.savedFile.st_mtim.tv_sec &&
            now.st_mtim.tv_nsec == s.savedFile.st_mtim.tv_nsec)
            return {};
        // Forgotten before the write, so after a failure the next Save tries again even with the
        // same bytes.
        s.savedBytes.clear();
        std::string error = WriteAtomically(path, bytes);
        // If the new file cannot be examined, the save still succeeds, but savedBytes stays empty
        // and the next Save writes in full.
        if (error.empty() && ::stat(path.c_str(), &s.savedFile) == 0) s.savedBytes = std::move(bytes);
        return error;
    });
    if (error.empty()) return true;
    Debug::LogError("PlayerPrefs: saving failed (" + error + ")");
    return false;
}

void PlayerPrefs::Load() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        // Changes made since the last Save are lost here.
        s.ClearEntries();
        s.loaded = false;
    }
    // Called only for its side effect: WithState reads the file now and logs any error. The lock
    // above has to be released first, because std::mutex cannot be locked twice by one thread.
    Count();
}

void PlayerPrefs::SetInMemory(bool inMemory) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.inMemory = inMemory;
    // Switching in either direction starts clean: entries from the file do not leak into memory
    // mode, and test values set in memory never reach the file. After switching back, the next
    // access loads the file.
    s.ClearEntries();
    s.loaded = false;
}

bool PlayerPrefs::inMemory() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.inMemory;
}

std::string PlayerPrefs::filePath() { return (fs::path(Application::persistentDataPath()) / kFileName).string(); }

}  // namespace engine
