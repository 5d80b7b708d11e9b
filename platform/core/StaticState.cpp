/*
 * Keeps one process-wide list of named reset callbacks behind a mutex. Registering appends an
 * entry under a fresh id, and that id is what unregistering erases by. A full reset first copies
 * the callbacks, then runs the copies.
 */
#include "platform/core/StaticState.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Entry {
    int id;
    std::string name;
    StaticState::Reset reset;
};

struct Registry {
    std::recursive_mutex mutex;
    std::vector<Entry> entries;
    int nextId = 1;
};

// Function-local so registration from other translation units' static
// initialisers is safe.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

int StaticState::Register(std::string name, Reset reset) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    r.entries.push_back({id, std::move(name), std::move(reset)});
    return id;
}

void StaticState::Unregister(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.entries, [id](const Entry& e) { return e.id == id; });
}

void StaticState::ResetAll() {
    auto& r = registry();
    std::vector<Reset> resets;
    {
        // The lock covers only the copying, so a callback may register or unregister without
        // upsetting the loop below; one removed meanwhile still runs from its copy.
        std::lock_guard lock(r.mutex);
        for (auto& e : r.entries) resets.push_back(e.reset);
    }
    for (auto& reset : resets) {
        if (reset) reset();
    }
}

int StaticState::Count() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.entries.size());
}

}  // namespace engine
