#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/pooling/Pool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Modules::General::Pool {

// Keeps the named pools and the scene object "PoolManager" with its two
// children: "Work" for objects in use and the inactive "Idle" for parked
// ones. Main thread only.
class PoolManager {
public:
    static constexpr const char* DefaultPoolName = "Pool";
    static constexpr const char* RootName = "PoolManager";
    static constexpr const char* WorkName = "Work";
    static constexpr const char* IdleName = "Idle";

    // Made on first use, with its scene objects.
    static PoolManager& Instance();

    PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The pool of that name, made when missing.
    Pool& MakePool(std::string_view name = DefaultPoolName);
    // The pool of that name, or null.
    Pool* FindPool(std::string_view name) const;

    // The scene objects, made again when something destroyed them.
    engine::GameObject* Root();
    engine::Transform* Work();
    engine::Transform* Idle();

private:
    void EnsureObjects();

    std::map<std::string, std::unique_ptr<Pool>, std::less<>> pools_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Transform> work_;
    engine::Ref<engine::Transform> idle_;
};

}  // namespace Modules::General::Pool
