// Linked into every test program: a programmer fault at a hook boundary
// ends the test program, and an error line that no LogCapture was there to
// expect fails the running test. A test that provokes an error holds a
// LogCapture around it (and checks the line); anything else is a fault the
// test would otherwise have passed over.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace {

class FaultGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { running = true; }
    void OnTestEnd(const ::testing::TestInfo&) override { running = false; }

    static void OnLine(engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error || !running || engine::LogCapture::Active()) return;
        ADD_FAILURE() << "unexpected error line (hold a LogCapture where a test provokes it): " << line;
    }

private:
    static inline std::atomic<bool> running{false};
};

const bool kInstalled = [] {
    engine::SetProgrammerFaults(engine::ProgrammerFaults::Abort);
    engine::Log::AddSink(&FaultGuard::OnLine);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FaultGuard);
    return true;
}();

}  // namespace
