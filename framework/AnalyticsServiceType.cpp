/*
 * Keeps one process-wide table of registered service types, found by name or by C++ type. Register
 * fills both maps under the mutex and both lookups read under it, so they may run on different
 * threads. The name map owns the records, while the type map only points at them.
 */
#include "framework/AnalyticsServiceType.h"

#include <map>
#include <memory>
#include <mutex>

namespace Modules::Analytics {
namespace {

// Describes code, so it is filled at start and never reset.
struct Table {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<AnalyticsServiceType>, std::less<>> byName;
    std::map<std::type_index, const AnalyticsServiceType*> byIndex;
};

// Built on first use, so static initialisers in other source files can register in whatever order
// they run.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

const AnalyticsServiceType& AnalyticsServiceType::Register(std::string name, std::type_index index) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // A type already known keeps its first record, and the name passed this time is ignored.
    if (auto it = t.byIndex.find(index); it != t.byIndex.end()) return *it->second;
    // The constructor is private, so std::make_unique could not call it.
    auto made = std::unique_ptr<AnalyticsServiceType>(new AnalyticsServiceType(name, index));
    const AnalyticsServiceType* type = made.get();
    t.byName[name] = std::move(made);
    t.byIndex[index] = type;
    return *type;
}

const AnalyticsServiceType* AnalyticsServiceType::Find(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const AnalyticsServiceType* AnalyticsServiceType::Find(std::type_index index) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.byIndex.find(index);
    return it == t.byIndex.end() ? nullptr : it->second;
}

}  // namespace Modules::Analytics
