/*
 * Keeps one process-wide table of service class descriptions keyed by exact name, filled through
 * Register and read through Find.
 */
#include "framework/init/InitQueueServiceRegistry.h"

#include <map>
#include <memory>

namespace Modules::General::InitializationQueue {
namespace {

// Entries are kept by pointer so references handed out stay valid.
std::map<std::string, std::unique_ptr<InitQueueServiceClass>, std::less<>>& Table() {
    // Built on the first call, so a registration run by another source file's static initializer
    // finds it ready.
    static std::map<std::string, std::unique_ptr<InitQueueServiceClass>, std::less<>> table;
    return table;
}

}  // namespace

const InitQueueServiceClass& InitQueueServiceRegistry::Register(InitQueueServiceClass serviceClass) {
    auto& table = Table();
    if (table.contains(serviceClass.name)) {
        throw std::logic_error("A queue service class is already registered as " + serviceClass.name);
    }
    // Copied first, because the move below empties serviceClass, its name included.
    std::string name = serviceClass.name;
    auto& slot = table[name];
    slot = std::make_unique<InitQueueServiceClass>(std::move(serviceClass));
    return *slot;
}

const InitQueueServiceClass* InitQueueServiceRegistry::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace Modules::General::InitializationQueue
