#pragma once
#include <memory>
#include <string>

#include "host/Serialization/ISerializer.h"
#include "host/Storage/DataSource.h"
#include "host/Storage/IKeyValueStorage.h"

namespace Modules::Trellis::Storage {

namespace detail {
// The key-value work of KeyValueDataSource<T>, the same for every model type.
class KeyValueStore {
public:
    KeyValueStore(const std::string& key, std::shared_ptr<IKeyValueStorage> storage,
                  std::shared_ptr<Serialization::ISerializer> serializer);
    Serialization::SerializedObject Load(const Serialization::SerializableType& type);
    bool Save(const Serialization::SerializedObject& model);

    std::string key;
    std::shared_ptr<Serialization::ISerializer> serializer;
    std::shared_ptr<IKeyValueStorage> storage;
};
}  // namespace detail

// Keeps a model as text under one key of a key-value store: JSON text from
// a text serializer, Base64 of the bytes of a stream serializer. A save
// flushes the store at once.
template <DataModelType T>
class KeyValueDataSource : public DataSource<T> {
public:
    KeyValueDataSource(const std::string& identifier, const std::string& key, std::shared_ptr<IKeyValueStorage> storage,
                       std::shared_ptr<Serialization::ISerializer> serializer)
        : DataSource<T>(identifier), store_(key, std::move(storage), std::move(serializer)) {}
    KeyValueDataSource(const std::string& key, std::shared_ptr<IKeyValueStorage> storage,
                       std::shared_ptr<Serialization::ISerializer> serializer)
        : KeyValueDataSource(std::string(), key, std::move(storage), std::move(serializer)) {}

    const std::string& Key() const { return store_.key; }
    const std::shared_ptr<Serialization::ISerializer>& Serializer() const { return store_.serializer; }
    const std::shared_ptr<IKeyValueStorage>& Storage() const { return store_.storage; }

    bool IsExists() const override { return store_.storage->ContainsKey(store_.key); }
    // Not flushed.
    void Delete() override { store_.storage->Remove(store_.key); }

    std::shared_ptr<T> Peek() const {
        auto model = DataSourceUtilities::ConvertToDataModel<T>(store_.Load(this->ModelType()));
        if (model) model->OnAfterLoad();
        return model;
    }

protected:
    Serialization::SerializedObject LoadDataModel() override { return store_.Load(this->ModelType()); }
    bool SaveDataModel(const T& model) override { return store_.Save(Serialization::SerializedObject::Ref(model)); }

private:
    mutable detail::KeyValueStore store_;
};

}  // namespace Modules::Trellis::Storage
