#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/pool/IPoolCallback.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Resources.h"
#include "support/EngineTest.h"

namespace pooltest {

// Pool callbacks of every probe, in order, as "<callback> <object name>".
std::vector<std::string>& Events();

// Records the pool callbacks it gets and counts its activations.
class PoolProbe : public engine::Component, public Modules::General::Obsolete::IPoolCallback {
public:
    int enables = 0;
    int disables = 0;
    std::function<void()> onReturnToPool;

    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnCreateFromPool() override { Record("OnCreateFromPool"); }
    void OnReturnToPool() override {
        Record("OnReturnToPool");
        if (onReturnToPool) onReturnToPool();
    }
    void OnPop() override { Record("OnPop"); }
    void OnPush() override { Record("OnPush"); }

private:
    void Record(const char* what) { Events().push_back(std::string(what) + " " + gameObject()->name()); }
};

// The test world with this folder's templates (data/templates/).
class PoolTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    static engine::Template* Load(const char* name) { return engine::Resources::Load<engine::Template>(name); }
    static PoolProbe* Probe(engine::GameObject* go) { return go->GetComponent<PoolProbe>(); }
    static PoolProbe* Probe(engine::GameObject* go, const char* path) {
        return go->transform()->Find(path)->gameObject()->GetComponent<PoolProbe>();
    }
    // Pool callbacks since the last call.
    static std::vector<std::string> TakeEvents();
};

}  // namespace pooltest
