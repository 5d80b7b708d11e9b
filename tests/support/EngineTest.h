#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "support/LogCapture.h"

namespace testsupport {

// A fresh engine for each test, with every piece of static state reset first
// and the engine log captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::StaticState::ResetAll();
        log = std::make_unique<LogCapture>();
        engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine.reset();
        log.reset();
        engine::StaticState::ResetAll();
    }

    std::unique_ptr<LogCapture> log;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
