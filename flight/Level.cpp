#include "flight/Level.h"

#include "platform/core/StaticState.h"

engine::Event<LevelState, engine::Vector3>& Level::OnLevelStateChanged() {
    static engine::Event<LevelState, engine::Vector3> event;
    static engine::StaticReset reset{"Level", [] { event.Clear(); }};
    return event;
}
