/*
 * Runs the test program with an extra listener that turns unexpected log errors into failures. For
 * each test it subscribes to the engine log at the start, gathers problem messages, then
 * unsubscribes and reports them at the end.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "support/LogCapture.h"

namespace {

// Fails every test, a plain TEST() too, that logs an error while no
// LogCapture is there to look at it.
class UnexpectedErrors final : public ::testing::EmptyTestEventListener {
public:
    // GoogleTest sends this event before the fixture is built, so errors logged during set-up are
    // caught too.
    void OnTestStart(const ::testing::TestInfo&) override {
        {
            std::lock_guard lock(mutex_);
            errors_.clear();
        }
        id_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& message, const std::string&,
                                                const engine::Object*) {
            if (type != engine::LogType::Error && type != engine::LogType::Assert && type != engine::LogType::Exception)
                return;
            if (testsupport::LogCapture::LiveCount() > 0) return;  // that capture answers for it
            std::lock_guard lock(mutex_);
            errors_.push_back(message);
        });
    }
    // GoogleTest passes end events to listeners in reverse order, so this one, appended after the
    // default printer, adds its failures before the printer writes the test's result.
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Debug::RemoveListener(id_);
        std::vector<std::string> errors;
        {
            std::lock_guard lock(mutex_);
            errors.swap(errors_);
        }
        for (const auto& e : errors) ADD_FAILURE() << "unexpected error in the log: " << e;
    }

private:
    int id_ = 0;
    std::mutex mutex_;
    std::vector<std::string> errors_;
};

}  // namespace

// GoogleTest owns an appended listener and deletes it, so the bare new needs no matching delete.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedErrors);
    return RUN_ALL_TESTS();
}
