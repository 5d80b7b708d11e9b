#pragma once
#include <memory>
#include <string>

#include "host/Serialization/JsonSerializer.h"
#include "host/Storage/DataSourceUtilities.h"
#include "host/Storage/IDataSource.h"
#include "platform/core/Debug.h"

namespace Modules::Trellis::Storage {

// The common part of every data source: holds at most one model, made by
// Load (fresh when nothing usable is stored) and written back by Save. A
// stored copy that could not be read leaves the source unloaded, so no fresh
// model is ever saved over it.
template <DataModelType T>
class DataSource : public IDataSourceOf<T> {
public:
    const std::string& Identifier() const override { return identifier_; }
    std::shared_ptr<T> DataModel() const override { return model_; }
    std::shared_ptr<Storage::DataModel> DataModelObject() const override { return model_; }
    const std::type_info& DataModelType() const override { return typeid(T); }
    bool IsLoaded() const override { return model_ != nullptr; }

    void Load() override {
        if (model_) return;
        Serialization::SerializedObject stored;
        if (!TryLoadDataModel(stored)) return;
        auto model = DataSourceUtilities::ConvertToDataModel<T>(std::move(stored));
        if (!model) model = std::make_shared<T>();
        model->OnAfterLoad();
        model->SetDataSource(this->weak_from_this().lock());
        model_ = std::move(model);
    }

    bool Save() override {
        if (!model_) return false;
        model_->OnBeforeSave();
        return SaveDataModel(*model_);
    }

    void Close(bool save = true) override {
        if (!model_) return;
        if (save && !Save()) {
            // Dropping it would lose the changes the failed save carried.
            engine::Debug::LogError("Failed to save data source '" + identifier_ +
                                    "' on close; its model stays loaded.");
            return;
        }
        model_.reset();
    }

protected:
    explicit DataSource(const std::string& identifier)
        : identifier_(identifier.empty() ? DataSourceUtilities::GetIdentifierFromType<T>() : identifier) {}

    static const Serialization::SerializableType& ModelType() { return Serialization::SerializableType::Of<T>(); }

    virtual Serialization::SerializedObject LoadDataModel() = 0;
    // False when the stored data exists but could not be read (as opposed
    // to missing or undecodable, which load as nothing).
    virtual bool TryLoadDataModel(Serialization::SerializedObject& stored) {
        stored = LoadDataModel();
        return true;
    }
    virtual bool SaveDataModel(const T& model) = 0;

private:
    std::string identifier_;
    std::shared_ptr<T> model_;
};

}  // namespace Modules::Trellis::Storage
