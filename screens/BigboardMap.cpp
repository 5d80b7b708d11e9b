#include "screens/BigboardMap.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BigboardMap);

engine::Event<>& BigboardMap::OnBigboardAppear() {
    static engine::Event<> e;
    static engine::StaticReset reset{"BigboardMap", [] { e.Clear(); }};
    return e;
}

void BigboardMap::ShowBigboard(engine::Vector3, float) {}
