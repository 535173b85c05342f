// The whole game, twice in this process: the same seed and script end in the same state, and
// looking at the game on the way (dumps, checks, a screenshot) changes nothing, also with a wax
// cell selected, whose merge check searches the comb in a shuffled order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "tests/support/test_dir.h"

namespace {

// Bees at work, three wax cells round the throne, one of them selected; "#look" marks where the
// observing lines go; DIR is the run's folder.
const char* const kPlay = R"(waitscene GameScene 5
step 3
addbee WorkerBee
addbee WorkerBee
place HiveBeesWax 21 22
place HiveBeesWax 22 21
place HiveBeesWax 22 23
step 30
#look
wait 1
tapthing HiveBeesWax 1
step 20
#look
step 40
#look
step 200
dump DIR/final.json
)";

const char* const kLook = R"(dump DIR/look.json
expect /scene GameScene
expectcount /hive/cells 19
expectatleast /frame 1
expecttext Wax
expectnotext "Not shown anywhere"
screenshot DIR/look.png
)";

std::string WithLooks(std::string script) {
    for (size_t at; (at = script.find("#look\n")) != std::string::npos;)
        script.replace(at, 6, kLook);
    return script;
}

nlohmann::json Play(const std::string& name, const std::string& script) {
    const std::filesystem::path dir = testing_support::FreshTestDir("determinism-" + name);
    std::filesystem::create_directories(dir / "data");
    const std::filesystem::path file = dir / "play.script";
    std::string text = script;
    for (size_t at; (at = text.find("DIR/")) != std::string::npos;)
        text.replace(at, 3, dir.string());
    std::ofstream(file) << text;
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    app::Options options;
    options.headless = true;
    options.script = file.string();
    options.dataDir = (dir / "data").string();
    options.seed = 1;
    options.clock = engine::ParseIsoDateTime("2026-12-22T10:00:00Z");
    options.scene = "GameScene";
    options.noTips = true;
    EXPECT_EQ(app::Run(options), 0) << name;
    std::ifstream in(dir / "final.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Determinism, LookingAtTheGameChangesNothing) {
    const nlohmann::json first = Play("plain", kPlay);
    const nlohmann::json again = Play("again", kPlay);
    const nlohmann::json looked = Play("looked", WithLooks(kPlay));
    ASSERT_TRUE(first.is_object() && again.is_object() && looked.is_object());
    ASSERT_TRUE(first["hash"].is_string());
    EXPECT_EQ(first["hive"]["selected"]["name"], "BeesWax lv.1");
    EXPECT_EQ(again["hash"], first["hash"]);
    EXPECT_EQ(looked["hash"], first["hash"]);
    // Where the bees are, told readably when the digests differ.
    EXPECT_EQ(looked["hive"]["bees"], first["hive"]["bees"]);
    EXPECT_EQ(looked["frame"], first["frame"]);
}

}  // namespace
