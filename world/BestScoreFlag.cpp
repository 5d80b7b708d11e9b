/*
 * Places the best-distance flag so that its parallax lag cancels out, then moves it by scaled
 * offsets.
 */
#include "world/BestScoreFlag.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BestScoreFlag);

void BestScoreFlag::Init(engine::Vector2 initRelativeSpeed, float xPosition) {
    relativeSpeed = initRelativeSpeed;
    // For xPosition 1000 and speed 0.8 the shift is 200; 1000 of offset adds the other 800.
    transform()->SetPosition(transform()->position() +
                             engine::Vector3{xPosition * (1.0f - relativeSpeed.x), 0.0f, 0.0f});
}

void BestScoreFlag::UpdateFlag(engine::Vector2 flagOffset) {
    transform()->SetPosition(transform()->position() +
                             engine::Vector3{flagOffset.x * relativeSpeed.x, flagOffset.y * relativeSpeed.y, 0.0f});
}
