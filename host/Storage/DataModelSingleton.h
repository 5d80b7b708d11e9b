#pragma once
#include <memory>
#include <mutex>

#include "host/Storage/DataModel.h"
#include "host/Storage/IDataSourceHub.h"
#include "host/Storage/StorageServicePlugin.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis::Storage {

// One shared model of type T (T derives from DataModelSingleton<T>), loaded
// through the running host's storage service: from the hub's source of T's
// name, or from a new default file source (Roaming, "<T>.dat", with backup)
// that the hub then keeps.
template <class T>
class DataModelSingleton : public DataModel {
public:
    static std::shared_ptr<T> Instance() {
        auto& held = instance();
        if (held) return held;
        auto service = ActiveStorageService::Get();
        std::string identifier = DataSourceUtilities::GetIdentifierFromType<T>();
        auto hub = service->DataSources();
        auto source = DataSourceHubExtensions::GetDataSource<T>(*hub, identifier);
        if (!source) {
            source = service->DataSourceFactory()->template CreateDefaultDataSource<T>(identifier);
            hub->Add(source);
        }
        source->Load();
        held = source->DataModel();
        if (!held) {
            // The stored model could not be read: a stand-in whose saves
            // fail, so nothing is written over it; Close lets the next
            // Instance read again.
            held = std::make_shared<T>();
            held->SetDataSource(source);
        }
        return held;
    }

    // Saves, leaves the hub and forgets the instance: the next Instance
    // reads the model again. A model whose save failed stays, with its
    // source in the hub, so its changes are not lost.
    void Close() override {
        auto keep = instance();  // this may be the instance itself
        auto source = DataSource();
        DataModel::Close();
        if (source && source->IsLoaded()) return;
        if (source) {
            if (auto service = ActiveStorageService::TryGet()) service->DataSources()->Remove(source);
        }
        instance().reset();
    }

private:
    static std::shared_ptr<T>& instance() {
        static struct Held {
            std::shared_ptr<T> value;
            engine::StaticReset reset{"Modules::Trellis::Storage::DataModelSingleton", [this] { value.reset(); }};
        } held;
        return held.value;
    }
};

}  // namespace Modules::Trellis::Storage
