#include "tests/support/fresh_run.h"

#include <gtest/gtest.h>

#include <memory>

#include "run/game_run.h"

namespace testing_support {

namespace {

// The test program's run: made before the first test, reset before each one.
class FreshRun : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        if (!run_)
            run_ = std::make_unique<game::GameRun>();
    }
    void OnTestStart(const ::testing::TestInfo&) override { ResetRun(); }

private:
    std::unique_ptr<game::GameRun> run_;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
    return true;
}();

}  // namespace

void ResetRun() {
    game::GameRun* run = game::GameRun::Current();
    ASSERT_NE(run, nullptr) << "no GameRun installed";
    run->Reset();
}

}  // namespace testing_support
