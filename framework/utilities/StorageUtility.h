#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Modules::General::Utilities::StorageUtility {

// A store of texts by key.
class IStorage {
public:
    virtual ~IStorage() = default;
    virtual void Initialize() = 0;
    // The empty text for a key never saved.
    virtual std::string Load(std::string_view key) = 0;
    // Kept in memory; it reaches the disk with the next flush of the stored
    // settings.
    virtual void Save(std::string_view key, std::string_view value) = 0;
    // On disk at once.
    virtual void Remove(std::string_view key) = 0;
};

// Texts kept in the stored settings.
class AndroidPrefsStorage : public IStorage {
public:
    void Initialize() override {}
    std::string Load(std::string_view key) override;
    void Save(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;
};

// The same store, for editor runs; nothing selects it in the game.
class EditorStorage : public AndroidPrefsStorage {};

// The text store the framework uses; its back end is the stored settings.
class StorageUtility {
public:
    static StorageUtility& Instance();

    std::string Load(std::string_view key) { return concreteStorage->Load(key); }
    void Save(std::string_view key, std::string_view value) { concreteStorage->Save(key, value); }
    void Remove(std::string_view key) { concreteStorage->Remove(key); }

private:
    StorageUtility();
    std::unique_ptr<IStorage> concreteStorage;
};

}  // namespace Modules::General::Utilities::StorageUtility
