// Taps in busy hives (hundreds of bees over a full comb), through the real input path: a tap at
// the middle of a cell that holds an item must reach the item, not a bee resting there, and a tap
// at a bee's middle must reach that bee, not one crowding it. The shares are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <fmt/format.h>

#include "bench/busy_hive.h"
#include "engine/ui.h"
#include "hive/input_manager.h"
#include "tests/support/fresh_run.h"

using namespace game;

namespace {

struct Tally {
    int itemTaps = 0;
    int itemSelected = 0;
    int beeTaps = 0;
    int beeSelected = 0;

    [[nodiscard]] double ItemShare() const {
        return itemTaps ? static_cast<double>(itemSelected) / itemTaps : 0.0;
    }
    [[nodiscard]] double BeeShare() const {
        return beeTaps ? static_cast<double>(beeSelected) / beeTaps : 0.0;
    }
};

// One busy hive grown from `seed`, tapped `taps` times at item cells and as often at bees.
class TapStudy {
public:
    explicit TapStudy(uint64_t seed) {
        testing_support::ResetRun();
        engine_.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        TipHelper::DEBUG_SHOWTIPS() = false;
        engine_.RegisterScene("GameScene", BuildGameScene);
        engine_.LoadScene("GameScene");
        engine_.RunFrames(3);
        engine_.Rng().Seed(seed);
        bench::FillBusyHive(engine_, false);
        input_ = Game::Manager->Input;
        selected_ = input_->OnItemSelected.Subscribe([this](IGrabbable* item) { last_ = item; });
    }
    TapStudy(const TapStudy&) = delete;
    TapStudy& operator=(const TapStudy&) = delete;
    ~TapStudy() { testing_support::ResetRun(); }

    void Run(int taps, Tally& tally) {
        engine::Random& pick = engine_.Rng();
        for (int k = 0; k < taps; ++k) {
            if (HiveItem* item = AnyItem(pick)) {
                if (IGrabbable* got = nullptr; Tap(item->Position().XY(), got)) {
                    ++tally.itemTaps;
                    tally.itemSelected += got == static_cast<IGrabbable*>(item) ? 1 : 0;
                }
            }
            if (InsideBee* bee = AnyFreeBee(pick)) {
                if (IGrabbable* got = nullptr; Tap(bee->Position().XY(), got)) {
                    ++tally.beeTaps;
                    tally.beeSelected += got == static_cast<IGrabbable*>(bee) ? 1 : 0;
                }
            }
        }
    }

private:
    HiveItem* AnyItem(engine::Random& pick) {
        std::vector<HiveItem*> items = Game::Manager->GetScene().All<HiveItem>().ToVector();
        std::erase_if(items, [](HiveItem* i) { return !i->LivingHex.Get() || !i->Draggable(); });
        if (items.empty())
            return nullptr;
        return items[static_cast<size_t>(pick.Range(0, static_cast<int>(items.size())))];
    }
    // A bee the player can take: neither at work nor merging.
    InsideBee* AnyFreeBee(engine::Random& pick) {
        std::vector<InsideBee*> bees = Game::Manager->GetScene().All<InsideBee>().ToVector();
        std::erase_if(bees, [](InsideBee* b) { return !b->CanGrab() || b->IsMerging; });
        if (bees.empty())
            return nullptr;
        return bees[static_cast<size_t>(pick.Range(0, static_cast<int>(bees.size())))];
    }

    // Taps the world point and tells what the tap left selected, then lets the hive run past the
    // double-tap time; false when the point is off screen or under the HUD, where a tap is not the
    // comb's.
    bool Tap(engine::Vec2 world, IGrabbable*& selected) {
        const engine::Camera& camera = engine_.MainCamera();
        const engine::Vec2 screen = camera.WorldToScreen(world);
        if (screen.x < 0 || screen.y < 0 || screen.x >= camera.screenSize.x ||
            screen.y >= camera.screenSize.y || engine_.UI().IsPointerOverUI(screen))
            return false;
        last_ = nullptr;
        engine::InputState& in = engine_.Input();
        in.MovePointer(screen);
        in.PressPointer(screen);
        engine_.Frame();
        in.ReleasePointer();
        engine_.Frame();
        selected = last_;
        engine_.RunFrames(30);
        return true;
    }

    engine::NullPlatform platform_;
    engine::Engine engine_{platform_};
    InputManager* input_ = nullptr;
    IGrabbable* last_ = nullptr;
    engine::Subscription selected_;
};

TEST(TapStudyTest, TapsReachWhatTheyAimAtInBusyHives) {
    Tally tally;
    for (const uint64_t seed : {11u, 23u, 37u, 41u, 59u}) {
        TapStudy study(seed);
        study.Run(40, tally);
    }
    const std::string shares = fmt::format(
        "item-cell taps selecting the item: {}/{} ({:.1f} %), bee-centre taps "
        "selecting the bee: {}/{} ({:.1f} %)",
        tally.itemSelected, tally.itemTaps, 100.0 * tally.ItemShare(), tally.beeSelected,
        tally.beeTaps, 100.0 * tally.BeeShare());
    RecordProperty("shares", shares);
    std::printf("%s\n", shares.c_str());
    ASSERT_GT(tally.itemTaps, 100) << shares;
    ASSERT_GT(tally.beeTaps, 100) << shares;
    EXPECT_GT(tally.ItemShare(), 0.9) << shares;
    EXPECT_GT(tally.BeeShare(), 0.9) << shares;
}

}  // namespace
