#include "flight/GameManager.h"

#include "platform/core/StaticState.h"

namespace {
struct Statics {
    engine::Event<bool, bool, engine::TimeSpan> onGameSuspend;
    engine::Event<> onGameUnload;
    engine::Event<> onGamePostLoad;
    engine::Event<> onGameMemoryWarning;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"GameManager", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<bool, bool, engine::TimeSpan>& GameManager::OnGameSuspend() { return statics().onGameSuspend; }
engine::Event<>& GameManager::OnGameUnload() { return statics().onGameUnload; }
engine::Event<>& GameManager::OnGamePostLoad() { return statics().onGamePostLoad; }
engine::Event<>& GameManager::OnGameMemoryWarning() { return statics().onGameMemoryWarning; }
