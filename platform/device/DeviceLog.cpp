/*
 * Joins service and line into one text, sends it to the engine log, then appends it to the log
 * file, which is opened anew for each record.
 */
#include "platform/device/DeviceLog.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace engine {
namespace {
std::mutex g_fileMutex;
}

std::string DeviceLog::path() { return Application::persistentDataPath() + "/device-services.log"; }

void DeviceLog::Record(std::string_view service, std::string_view line) {
    std::string text;
    text.reserve(service.size() + line.size() + 2);
    text.append(service).append(": ").append(line);
    Debug::Log(text);
    std::lock_guard lock(g_fileMutex);
    const std::string file = path();
    std::error_code ec;
    // The error_code overload reports failure without throwing; a missing folder then shows up as
    // a stream that did not open.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    // A data folder that cannot be written loses only the file copy.
    if (out) out << text << '\n';
}

}  // namespace engine
