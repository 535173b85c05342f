// The mission's tuning file: the shipped one says what the built-in values say, and a bad value
// keeps its built-in value and is named.
#include "mission/mission_tuning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"

namespace game {
namespace {

// Checks MissionTuning::Parse against a default-built MissionTuning, which holds the built-in
// values. Parse returns a complete set of values and appends one text to the problems list for
// each value it cannot take. The first test reads the shipped file as it is; the second spoils one
// setting at a time in its text. Since file and built-in values agree, a setting that was left
// alone and one that fell back read the same.
bool SameArea(const FieldArea& a, const FieldArea& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

TEST(MissionTuningTest, TheShippedFileReadsCleanAndMatchesTheBuiltInValues) {
    engine::AssetLoader assets;
    assets.SetRoot(COMBWRIGHT_ASSETS_DIR);
    const auto text = assets.ReadText("tuning/mission.json");
    ASSERT_TRUE(text);
    std::vector<std::string> problems;
    const MissionTuning read = MissionTuning::Parse(*text, problems);
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const MissionTuning built;
    EXPECT_EQ(read.StartTime, built.StartTime);
    EXPECT_EQ(read.BoostCooldownTimeMax, built.BoostCooldownTimeMax);
    EXPECT_EQ(read.StartSwarmCost, built.StartSwarmCost);
    EXPECT_EQ(read.launcherPosition, built.launcherPosition);
    EXPECT_EQ(read.MinH, built.MinH);
    EXPECT_EQ(read.MaxH, built.MaxH);
    EXPECT_EQ(read.VerticalForce, built.VerticalForce);
    EXPECT_EQ(read.CollisionStartYThreshold, built.CollisionStartYThreshold);
    EXPECT_EQ(read.OutofBoundsYThreshold, built.OutofBoundsYThreshold);
    EXPECT_EQ(read.PinCount, built.PinCount);
    EXPECT_TRUE(SameArea(read.PinArea, built.PinArea));
    EXPECT_TRUE(SameArea(read.BearSpawnArea, built.BearSpawnArea));
    EXPECT_TRUE(SameArea(read.CameraBounds, built.CameraBounds));
    // The animals carry their hit values in a hit member of the same type as the pins' values, so
    // one loop covers all five; the animals' speeds follow separately.
    for (auto [a, b] :
         {std::pair{read.NormalPin, built.NormalPin}, std::pair{read.BluePin, built.BluePin},
          std::pair{read.RedPin, built.RedPin}, std::pair{read.Hornet.hit, built.Hornet.hit},
          std::pair{read.Bear.hit, built.Bear.hit}}) {
        EXPECT_EQ(a.HitPointMax, b.HitPointMax);
        EXPECT_EQ(a.DiePoints, b.DiePoints);
        EXPECT_EQ(a.radius, b.radius);
    }
    EXPECT_EQ(read.Bear.Speed, built.Bear.Speed);
    EXPECT_EQ(read.Hornet.Speed, built.Hornet.Speed);
}

TEST(MissionTuningTest, ABadValueIsNamedAndKeepsItsBuiltInValue) {
    engine::AssetLoader assets;
    assets.SetRoot(COMBWRIGHT_ASSETS_DIR);
    const std::string shipped = *assets.ReadText("tuning/mission.json");
    struct Case {
        const char* from;
        const char* to;
        const char* problem;
    };
    // Each row replaces a piece of the file and names the problem expected from it. The limits
    // differ: a start time of 0 is refused, while a cooldown may be 0 but not -1. A swarm cost of
    // 1.5 lies in its range but is not whole, and a minX of 4 lies above the maxX of 3.9.
    const Case cases[] = {
        {"\"StartTime\": 40", "\"StartTime\": 0", "run.StartTime: must be a number above 0"},
        {"\"StartTime\": 40", "\"StartTime\": \"long\"", "run.StartTime: must be a number above 0"},
        {"\"BoostCooldownTimeMax\": 8", "\"BoostCooldownTimeMax\": -1",
         "run.BoostCooldownTimeMax: must be a number of 0 or more"},
        {"\"StartSwarmCost\": 1", "\"StartSwarmCost\": 0",
         "run.StartSwarmCost: must be a whole number from 1 to 1000"},
        {"\"StartSwarmCost\": 1", "\"StartSwarmCost\": 1.5",
         "run.StartSwarmCost: must be a whole number from 1 to 1000"},
        {"\"minX\": -3.9, \"minY\": -4.6, \"maxX\": 3.9",
         "\"minX\": 4, \"minY\": -4.6, \"maxX\": 3.9",
         "field.PinArea: its minimum must not lie above its maximum"},
        {"\"Damage\": 1", "\"Damage\": 0", "bee.Damage: must be a whole number from 1 to 1000000"},
        {"\"PinCount\": 60,", "", "field.PinCount: missing"},
    };
    const MissionTuning built;
    for (const Case& c : cases) {
        std::string text = shipped;
        // The search is literal and takes the first match, so the rows depend on the file's
        // spacing and number format. A changed value or layout in the file ends the test here.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // In the last row an empty replacement removes the setting together with its comma, so the
        // rest still parses and the setting is simply missing.
        text.replace(at, std::string(c.from).size(), c.to);
        std::vector<std::string> problems;
        const MissionTuning t = MissionTuning::Parse(text, problems);
        // One bad value must give one problem, without others in its wake. It also makes
        // problems[0] valid to read.
        ASSERT_EQ(problems.size(), 1u) << c.to;
        EXPECT_EQ(problems[0], c.problem);
        // These four are checked for each row, so a bad value must not disturb its neighbours
        // either.
        EXPECT_EQ(t.StartTime, built.StartTime);
        EXPECT_EQ(t.StartSwarmCost, built.StartSwarmCost);
        EXPECT_TRUE(SameArea(t.PinArea, built.PinArea));
        EXPECT_EQ(t.PinCount, built.PinCount);
    }
    // Readable JSON of the wrong shape: the file is refused as a whole with one problem, not with
    // one for each missing setting.
    std::vector<std::string> problems;
    (void)MissionTuning::Parse("[1, 2]", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "not readable: the file must hold one object");
}

}  // namespace
}  // namespace game
