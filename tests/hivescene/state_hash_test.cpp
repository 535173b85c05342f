// The game's digest: what moves it and what does not.
#include <gtest/gtest.h>

#include <cmath>

#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/input_manager.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/hive_automation.h"
#include "hivescene/state_hash.h"
#include "tests/support/stand_in_hive.h"
#include "ui/shared_ui.h"

namespace game {
namespace {

TEST(StateDigest, IsFnv1aAndQuantisesFloats) {
    StateDigest a;
    a.Bytes("a", 1);
    EXPECT_EQ(FormatDigest(a.Value()), "af63dc4c8601ec8c");  // the published FNV-1a of "a"

    struct Row {
        double from, to;
        bool same;
    };
    const float frameOfFlight = 1.75f / 60.0f;
    const Row rows[] = {
        {22.5, 22.5 + 1e-6, true},            // arithmetic noise
        {-0.0, 0.0, true},                    // the sign of zero
        {22.5, 22.5 + frameOfFlight, false},  // a bee's flight over one frame
        {6.0, 6.0 - 1.0 / 60.0, false},       // a timer over one frame
        {NAN, NAN, true},
        {INFINITY, -INFINITY, false},
        {1e300, 1e300, true},
    };
    for (const Row& r : rows) {
        StateDigest x, y;
        x.Quantised(r.from);
        y.Quantised(r.to);
        EXPECT_EQ(x.Value() == y.Value(), r.same) << r.from << " " << r.to;
    }
    // Texts are told apart where they split.
    StateDigest ab, a_b;
    ab.Text("ab");
    ab.Text("c");
    a_b.Text("a");
    a_b.Text("bc");
    EXPECT_NE(ab.Value(), a_b.Value());
}

class StateHashTest : public testing_support::StandInHiveTest {};

TEST_F(StateHashTest, FollowsTheHiveAndNotItsDescription) {
    std::string error;
    ASSERT_TRUE(PlaceThing("HiveBeesWax", 21, 22, 1, error)) << error;
    ASSERT_TRUE(PlaceThing("HiveBeesWax", 22, 21, 1, error)) << error;
    HexTile* cell = manager->LevelManager->InsideHexMap->FindHex(21, 22);
    ASSERT_NE(cell, nullptr);
    auto* wax = dynamic_cast<HiveItem*>(cell->ZonedPermanent.Get());
    ASSERT_NE(wax, nullptr);
    if (InputManager* input = manager->Input; input && input->OnItemSelected.HasSubscribers())
        input->InvokeSelect(wax);
    else
        manager->SharedUI->OnItemSelected(wax);
    engine.RunFrames(2);
    ASSERT_NE(DescribeHive()["selected"], nullptr);

    // Describing the selected wax checks its merge, a search that shuffles with the engine's
    // generator; restored around it, as the automation's dump does, the digest is as before.
    const uint64_t before = HashGameState(engine);
    {
        const engine::KeepRandomState keep(engine.Rng());
        (void)DescribeHive();
    }
    EXPECT_EQ(HashGameState(engine), before);
    (void)DescribeHive();
    EXPECT_NE(HashGameState(engine), before) << "the draws of the search count";
    engine.Rng() = engine::Random(7);

    // A bee nudged by noise counts as where it was; one frame of its flight does not.
    InsideBee* bee = engine.ActiveScene()->FindFirst<InsideBee>();
    ASSERT_NE(bee, nullptr);
    const uint64_t resting = HashGameState(engine);
    const engine::Vec3 at = bee->localPosition;
    bee->localPosition = at + engine::Vec3(1e-6f, 0.0f, 0.0f);
    EXPECT_EQ(HashGameState(engine), resting);
    bee->localPosition = at + engine::Vec3(InsideBee::kMoveSpeed / 60.0f, 0.0f, 0.0f);
    EXPECT_NE(HashGameState(engine), resting);
    bee->localPosition = at;
    EXPECT_EQ(HashGameState(engine), resting);

    // Build progress and the stock count.
    wax->BuildTime -= 1.0f / 60.0f;
    EXPECT_NE(HashGameState(engine), resting);
    wax->BuildTime += 1.0f / 60.0f;
    EXPECT_EQ(HashGameState(engine), resting);
    ++manager->ResourceManager->RawResources.Nectar;
    EXPECT_NE(HashGameState(engine), resting);
}

}  // namespace
}  // namespace game
