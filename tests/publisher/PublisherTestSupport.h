#pragma once
#include <string>
#include <vector>

#include "platform/android/EngineCallStandIn.h"
#include "platform/android/JavaCallLog.h"
#include "support/EngineTest.h"

namespace publishertest {

// The test world with the SDK stand-in answering at once (next frame).
class PublisherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::android::EngineCallStandInSettings s;
        s.loginDelay = s.configDelay = s.fetchDelay = s.showDelay = s.closeDelay = s.answerDelay = 0.0f;
        engine::android::EngineCallStandIn::SetSettings(s);
    }

    // Calls the stand-in received, of one method or all.
    static std::vector<engine::android::JavaCall> Calls(std::string_view method = {}) {
        return engine::android::JavaCallLog::CallsOf(engine::android::EngineCallStandIn::ClassName, method);
    }
};

}  // namespace publishertest
