#pragma once
#include "platform/core/Delegate.h"

// Something that names one project asset and loads it at run time. Assets
// are not copied (a link is one object that callers share by reference);
// they move, so they can sit in lists read from data.
class Asset {
public:
    Asset() = default;
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    Asset(Asset&&) = default;
    Asset& operator=(Asset&&) = default;

    virtual void Dispose() { Unload(); }
    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    // The callback runs once the load has finished; not at all when the asset
    // was loaded already or names nothing loadable.
    virtual void LoadAsync(engine::Action<> callback) = 0;
    virtual void Unload() = 0;
    // The same object.
    virtual Asset& Copy() { return *this; }
};
