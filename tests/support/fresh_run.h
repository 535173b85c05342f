// Every test starts with a fresh run: the test program keeps one GameRun for its whole life and
// resets it before each test (fresh_run.cpp). ResetRun() is the one call that puts every part of
// the run state back to a new start, for a fixture that needs it again within a test.
#pragma once

namespace testing_support {

void ResetRun();

}  // namespace testing_support
