/*
 * Supplies the device id, the model name and the process's memory use. The id and the model sit in
 * a static State behind a mutex; the id is worked out on first request and then kept, unless a
 * setter or a reset replaces it. Memory use is read afresh from /proc on each call and needs no
 * lock.
 */
#include "platform/device/SystemInfo.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Guid.h"
#include "platform/core/StaticState.h"

namespace engine {
namespace {

constexpr const char* kDeviceModel = "Linux PC";

struct State {
    std::mutex mutex;
    std::optional<std::string> id;
    std::string model = kDeviceModel;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::SystemInfo", [] {
                       std::lock_guard lock(state().mutex);
                       state().id.reset();
                       state().model = kDeviceModel;
                   }};

// Writes two digits per byte, high half first, so the byte 0x3f becomes "3f" and SHA-1's 20 bytes
// become 40 digits. A failed digest gives an empty string, which MakeId checks for.
std::string Sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 0x0f];
    }
    return out;
}

std::string MakeId() {
    std::ifstream in("/etc/machine-id");
    std::string machine;
    std::getline(in, machine);
    if (machine.empty()) machine = Guid::NewGuid().ToString("N");
    std::string id = Sha1Hex(Application::identifier() + ":" + machine);
    return id.empty() ? Guid::NewGuid().ToString("N") : id;
}

}  // namespace

const std::string& SystemInfo::deviceUniqueIdentifier() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.id) s.id = MakeId();
    return *s.id;
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.id = std::move(id);
}

const std::string& SystemInfo::deviceModel() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.model;
}

void SystemInfo::SetDeviceModel(std::string model) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.model = std::move(model);
}

std::uint64_t SystemInfo::residentMemoryBytes() {
    // statm: total and resident sizes in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // sysconf returns -1 on failure, so the sign is tested before the cast to unsigned. With
    // 4096-byte pages, 2500 resident pages give 10240000 bytes.
    long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace engine
