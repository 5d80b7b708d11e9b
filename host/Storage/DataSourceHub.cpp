/*
 * Keeps shared data sources in a map keyed by the identifier each one reports when it is added.
 * Lookups by name and checks by object share that map: Remove asks Contains, which asks
 * GetDataSource. Saving, closing and deleting in bulk go through VisitAll, which runs one action
 * on each source of a copied list and holds exceptions back until the last source has been
 * visited.
 */
#include "host/Storage/DataSourceHub.h"

#include "platform/tasks/AggregateException.h"

namespace Modules::Trellis::Storage {

std::shared_ptr<IDataSource> DataSourceHub::GetDataSource(const std::string& identifier) const {
    auto it = dataSources_.find(identifier);
    return it == dataSources_.end() ? nullptr : it->second;
}

std::shared_ptr<IDataSource> DataSourceHub::At(const std::string& identifier) const {
    auto it = dataSources_.find(identifier);
    if (it == dataSources_.end()) {
        throw engine::KeyNotFoundException("The given key '" + identifier + "' was not present in the dictionary.");
    }
    return it->second;
}

void DataSourceHub::Add(std::shared_ptr<IDataSource> dataSource) {
    if (!dataSource) throw engine::ArgumentNullException("dataSource");
    // This reference is still in use while the pointer moves into the map; the move keeps the
    // source alive, and the map key is a copy of the string.
    const std::string& id = dataSource->Identifier();
    if (dataSources_.count(id))
        throw engine::ArgumentException("An item with the same key has already been added. Key: " + id);
    dataSources_.emplace(id, std::move(dataSource));
}

bool DataSourceHub::Contains(const std::shared_ptr<IDataSource>& dataSource) const {
    // Compares pointers, so another object with the same identifier does not count. Null gives
    // false before it is dereferenced.
    return dataSource && GetDataSource(dataSource->Identifier()) == dataSource;
}

bool DataSourceHub::Remove(const std::shared_ptr<IDataSource>& dataSource) {
    if (!Contains(dataSource)) return false;
    dataSources_.erase(dataSource->Identifier());
    return true;
}

std::vector<std::shared_ptr<IDataSource>> DataSourceHub::DataSources() const {
    std::vector<std::shared_ptr<IDataSource>> out;
    out.reserve(dataSources_.size());
    for (const auto& [id, source] : dataSources_) out.push_back(source);
    return out;
}

void DataSourceHub::CopyTo(std::vector<std::shared_ptr<IDataSource>>& array, std::size_t index) const {
    auto all = DataSources();
    // Slots are assigned, not appended, so the array must already have room: three sources at
    // index 2 need a size of 5, and a size of 4 throws before a slot is written.
    if (index + all.size() > array.size()) throw engine::ArgumentException("Destination array is not long enough.");
    for (std::size_t i = 0; i < all.size(); ++i) array[index + i] = all[i];
}

template <class F>
void DataSourceHub::VisitAll(const char* operation, F&& f) {
    std::vector<std::exception_ptr> errors;
    // A snapshot: a source may leave the hub while it is visited.
    for (const auto& source : DataSources()) {
        try {
            f(*source);
        } catch (...) {
            // Catches everything, so one failing source does not keep the rest from being visited.
            errors.push_back(std::current_exception());
        }
    }
    if (!errors.empty()) {
        throw engine::AggregateException(std::move(errors),
                                         std::string("One or more exceptions occurred in method '") + operation + "'.");
    }
}

void DataSourceHub::SaveAll() {
    VisitAll("SaveAll", [](IDataSource& s) { s.Save(); });
}

void DataSourceHub::CloseAll(bool save) {
    VisitAll("CloseAll", [save](IDataSource& s) { s.Close(save); });
}

void DataSourceHub::DeleteAll() {
    VisitAll("DeleteAll", [](IDataSource& s) { s.Delete(); });
}

}  // namespace Modules::Trellis::Storage
