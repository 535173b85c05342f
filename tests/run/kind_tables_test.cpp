// The start-up check of the kind tables: the game's own pass it, and a problem is told on
// standard error and in the start-up log, and stops the start.
#include "run/kind_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(KindTablesTest, TheGamesOwnTablesAreComplete) {
    const std::vector<std::string> problems = game::KindTableProblems();
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST(KindTablesTest, AProblemIsToldOnStandardErrorAndInTheLogAndStopsTheStart) {
    std::vector<std::string> log;
    auto append = [&log](std::string_view line) { log.emplace_back(line); };
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(game::StopOnKindProblems({}, append));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.empty());

    const std::vector<std::string> problems = {"building kind 'Vault': no row in the action table",
                                               "flower kind 'Iris': no picture"};
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(game::StopOnKindProblems(problems, append), std::logic_error);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "The game's kind tables are incomplete:\n"
              "  building kind 'Vault': no row in the action table\n"
              "  flower kind 'Iris': no picture\n");
    EXPECT_EQ(log, (std::vector<std::string>{"The game's kind tables are incomplete:",
                                             "  building kind 'Vault': no row in the action table",
                                             "  flower kind 'Iris': no picture"}));
}

}  // namespace
