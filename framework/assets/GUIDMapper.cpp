/*
 * Reads the GUID file into one process-wide map on the first lookup or at start-up, then answers
 * lookups from memory. Parse picks a web request or a direct file read by the form of the path,
 * and ToMap accepts or rejects the whole text. A failure is logged and leaves the map empty, so
 * later lookups find nothing.
 */
#include "framework/assets/GUIDMapper.h"

#include <chrono>
#include <filesystem>

#include "framework/CustomDebug.h"
#include "framework/assets/AssetPaths.h"
#include "framework/assets/StreamingAssetRequest.h"
#include "framework/pebblejson/Json.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/data/Files.h"
#include "platform/data/Format.h"

namespace {

struct State {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::string, std::less<>> guidMap;
    bool isParse = false;
};

State& state() {
    static State s;
    // The reset action restores an empty map and a false flag, after which the next Parse reads
    // the file again.
    static engine::StaticReset reset{"GUIDMapper", [] { s = State{}; }};
    return s;
}

std::optional<std::string> ReadThroughRequest(const std::string& path) {
    auto request = StreamingAssetRequest::Send(path);
    StreamingAssetRequest::WaitUntilDone(*request);
    std::optional<std::string> text;
    // A request aborted by the wait ends with an error, so a timeout gives no text, just like a
    // failed read. The text is taken before the request is disposed.
    if (request->error().empty()) text = request->text();
    request->Dispose();
    return text;
}

// Only an object whose every value is a text is a map.
bool ToMap(const std::string& text, std::map<std::string, std::string, std::less<>>& out) {
    std::optional<std::map<std::string, std::string>> parsed;
    try {
        parsed = PebbleJSON::Json::Deserialize<std::optional<std::map<std::string, std::string>>>(text);
    } catch (const std::exception&) {
        return false;
    }
    // The output is assigned only after this test, so a rejected text leaves the caller's map as
    // it was.
    if (!parsed) return false;
    out = std::map<std::string, std::string, std::less<>>(parsed->begin(), parsed->end());
    return true;
}

}  // namespace

std::optional<std::string> GUIDMapper::GUIDToAssetPath(std::string_view guid) {
    Parse();
    const auto& map = state().guidMap;
    if (auto it = map.find(guid); it != map.end()) return it->second;
    CustomDebug::Log("GUIDMapper.Log can't find path for Guid : " + std::string(guid));
    return std::nullopt;
}

void GUIDMapper::Parse() {
    State& s = state();
    if (s.isParse) return;
    // Set before the read, so a failed attempt also counts as done and IsParsed() is true after
    // it.
    s.isParse = true;
    const std::string path = AssetPaths::AppendPathComponent(engine::Application::streamingAssetsPath(), GuidsFileName);
    const auto started = std::chrono::steady_clock::now();

    // A streaming-assets path that is already a URL cannot be opened as an ordinary file, so it
    // goes through a request.
    std::optional<std::string> text =
        path.find("file://") != std::string::npos ? ReadThroughRequest(path) : engine::ReadAllText(path);
    if (!text) {
        CustomDebug::LogError("GUIDMapper.Error can't find file : " + path);
        return;
    }
    if (!ToMap(*text, s.guidMap)) {
        CustomDebug::LogError("GUIDMapper.Error can't parse file : " + path);
        return;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // The duration counts seconds: 0.0125 becomes 12.5 milliseconds.
    const float milliseconds = static_cast<float>(elapsed.count() * 1000.0);
    CustomDebug::Log("GUIDMapper.Parse by : " + engine::ToString(milliseconds, "f10") + " milliseconds for " +
                     std::to_string(s.guidMap.size()));
}

void GUIDMapper::RuntimeInitialize() { Parse(); }

bool GUIDMapper::IsParsed() { return state().isParse; }

// This does not parse; before the first Parse the map is empty.
const std::map<std::string, std::string, std::less<>>& GUIDMapper::GuidMap() { return state().guidMap; }
