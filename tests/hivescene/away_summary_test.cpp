// "While you were away": what the restore counts of the time away (against records whose
// production is known), the panel that tells it before Bea's welcome back, and its lines.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hive/building.h"
#include "hive/hive_pictures.h"
#include "hive/resource_manager.h"
#include "hivescene/away_panel.h"
#include "hivescene/hive_snapshot.h"
#include "tests/support/saved_hive.h"
#include "ui/tips.h"
#include "ui/transition_panel.h"

using namespace game;
using std::chrono::seconds;

namespace {

// These tests check the account of the time away at three levels. The first builds hive records by
// hand, saves each as if the hive had been closed for a given time, opens it and compares the
// summary the manager holds with known production. The panel tests open hives the same way and
// step frames to see when the panel shows, what closes it and how it takes turns with the tips.
// The last test calls the text functions directly, with no engine. A record has to be saved before
// the hive is opened, because the account is read from the manager only after the restore.
const std::string kQueen = "0a000000-0000-4000-8000-000000000001";
const std::string kWorker = "0a000000-0000-4000-8000-000000000002";
// These are ids only; the caste comes from the first field of a bee's record. This one belongs to
// a ConstructionBee in one case and to a second WorkerBee in another. A building's last field
// repeats a bee's id to tie the two together.
const std::string kForager = "0a000000-0000-4000-8000-000000000003";
const std::string kBaker = "0a000000-0000-4000-8000-000000000004";

// The start ring around the throne: the centre (22, 22) and its six free neighbours.
const std::vector<std::pair<int, int>> kRing = {{22, 22}, {22, 21}, {23, 21}, {21, 22},
                                                {23, 22}, {22, 23}, {23, 23}};

// The smallest hive the cases share: seven revealed cells and a finished throne. Resources are
// wax, bread and nectar in that order, and the expected figures rest on them: with 10 wax in a
// stock of 20, only 10 more can be credited before the rest is lost.
HiveProgress Ring() {
    HiveProgress p;
    for (auto [i, j] : kRing)
        p.ActiveHexes.push_back({i, j, 0.0f});
    p.Buildings.push_back({22, 22, "Throne", 1, 100.0f, ""});
    p.Resources = {10, 3, 0};
    return p;
}

// Every free cell of the ring holds an item.
void FillRing(HiveProgress& p) {
    // Starts at 1 because entry 0 is the throne's own cell, which is not free.
    for (size_t k = 1; k < kRing.size(); ++k)
        p.Items.push_back({kRing[k].first, kRing[k].second, "HiveBeesWax", 1});
}

class AwaySummaryTest : public testing_support::SavedHiveTest {
protected:
    const std::optional<AwaySummary>& Told() { return Manager().Away; }
    AwayPanel* Panel() { return engine.FindFirst<AwayPanel>(); }
    // Asks for a state dump as an outside observer would. The entry starts as null and stays so
    // unless a listener fills it in, which is how a test sees that there is no account to show.
    nlohmann::ordered_json Dump() {
        nlohmann::ordered_json state;
        state["away"] = nullptr;
        engine.DumpRequested.Invoke(state);
        return state["away"];
    }
};

TEST_F(AwaySummaryTest, TheRestoreCountsWhatTheTimeAwayGave) {
    const int jarHoney = HoneyJar::CalculateHoneyPower(1);
    // The record is a function, not a value, so every call builds a fresh one: once to save it and
    // once more to read the stock it started from.
    struct Case {
        const char* name;
        HiveProgress (*record)();
        int away;
        AwaySummary want;
    };
    const Case cases[] = {
        // One wax a minute: six onto the free cells, the other four into the stock.
        {"a worker with free cells",
         [] {
             HiveProgress p = Ring();
             p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
             return p;
         },
         600, AwaySummary{.seconds = 600, .wax = 4, .items = 6}},
        // The comb full: each stock takes what its capacity holds and the rest is lost.
        {"a full comb, room in the stock",
         [] {
             HiveProgress p = Ring();
             FillRing(p);
             // Each of the three bees makes 10 of its own resource in 600 s. From 15, 3 and 18 the
             // stocks have room for 5, 2 and 2, which leaves 5, 8 and 8 lost.
             p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
             p.Bees.push_back({"ConstructionBee", 1, kForager, 1});
             p.Bees.push_back({"BakerBee", 1, kBaker, 1});
             p.Resources = {15, 3, 18};  // of 20, 5 and 20
             return p;
         },
         600,
         AwaySummary{.seconds = 600,
                     .wax = 5,
                     .waxLost = 5,
                     .bread = 2,
                     .breadLost = 8,
                     .nectar = 2,
                     .nectarLost = 8}},
        // A house and a building site finished by their bees; they then make wax as well.
        {"constructions",
         [] {
             HiveProgress p = Ring();
             p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
             p.Bees.push_back({"WorkerBee", 1, kForager, 1});
             // Progress 0 with a bee's id marks a house still being built by that bee; finished
             // buildings here carry 100 and an empty id. The wax adds up to 20: six pieces on
             // cells, ten that fill the stock from 10 to 20, and four lost.
             p.Buildings.push_back({23, 22, "House", 1, 0.0f, kWorker});
             p.InProgressScaffolds.push_back({24, 22, 2.0f, kForager});
             return p;
         },
         600, AwaySummary{.seconds = 600, .wax = 10, .waxLost = 4, .items = 6, .constructions = 2}},
        // The queen lays while there is room: 3 of the hive's own and 1 of the house, one hers.
        {"larvae",
         [] {
             HiveProgress p = Ring();
             p.Bees.push_back({"QueenBee", 1, kQueen, 1});
             p.Buildings.push_back({23, 22, "House", 1, 100.0f, ""});
             return p;
         },
         600, AwaySummary{.seconds = 600, .larvae = 3}},
        // The jar that stood full when the hive closed is not new honey.
        {"a honey jar finished",
         [] {
             HiveProgress p = Ring();
             FillRing(p);
             // The first two items lie on (22, 21) and (23, 21), where the two jars are about to
             // stand. With the other four cells still covered, the one wax made in 90 s goes to
             // the stock and not onto the comb.
             p.Items.erase(p.Items.begin(), p.Items.begin() + 2);
             p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
             p.Buildings.push_back({22, 21, "HoneyJar", 1, 100.0f, ""});
             p.Buildings.push_back({23, 21, "HoneyJar", 1, 0.0f, kWorker});
             return p;
         },
         90, AwaySummary{.seconds = 90, .wax = 1, .constructions = 1}},
        // Timers of 30 and 90 s, away 60 s: 30 + 60 s ran down.
        {"fast-forward",
         [] {
             HiveProgress p = Ring();
             // The third timer had already run out, so its negative rest must not reduce the
             // total.
             p.FastTimers = {{90.0f}, {30.0f}, {-4.0f}};
             return p;
         },
         60, AwaySummary{.seconds = 60, .fastForwardSeconds = 90}},
        {"the clock went back",
         [] {
             HiveProgress p = Ring();
             p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
             // With a negative time away, neither the worker nor the timer may yield anything, and
             // the seconds are told as 0. The summary itself still exists.
             p.FastTimers = {{30.0f}};
             return p;
         },
         -300, AwaySummary{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord(c.record(), seconds{c.away});
        Open();
        ASSERT_TRUE(Told().has_value());
        // The jar's yield comes from the game's own formula, so the table leaves honey out and it
        // is filled in on this copy. Only the jar finished while away counts: one yield, not two.
        AwaySummary want = c.want;
        if (std::string_view(c.name) == "a honey jar finished")
            want.honey = jarHoney;
        // Compared field by field so that a failure names the figure that is off.
        EXPECT_EQ(Told()->seconds, want.seconds);
        EXPECT_EQ(Told()->wax, want.wax);
        EXPECT_EQ(Told()->waxLost, want.waxLost);
        EXPECT_EQ(Told()->bread, want.bread);
        EXPECT_EQ(Told()->breadLost, want.breadLost);
        EXPECT_EQ(Told()->nectar, want.nectar);
        EXPECT_EQ(Told()->nectarLost, want.nectarLost);
        EXPECT_EQ(Told()->items, want.items);
        EXPECT_EQ(Told()->larvae, want.larvae);
        EXPECT_EQ(Told()->constructions, want.constructions);
        EXPECT_EQ(Told()->fastForwardSeconds, want.fastForwardSeconds);
        EXPECT_EQ(Told()->honey, want.honey);
        // What was credited is what the stock shows.
        const BeeResources before = c.record().Resources;
        // Ties the account to the hive itself: only the credited amounts may be in the stock. Lost
        // units and wax lying on cells as items must not show up here.
        const BeeResources& stock = Manager().ResourceManager->RawResources;
        EXPECT_EQ(stock.BeesWax, before.BeesWax + Told()->wax);
        EXPECT_EQ(stock.BeeBread, before.BeeBread + Told()->bread);
        EXPECT_EQ(stock.Nectar, before.Nectar + Told()->nectar);
    }
}

class AwayPanelTest : public AwaySummaryTest {
protected:
    // Turns tips on and marks the first welcome as already given, so the only greeting still due
    // is the welcome back. Tests that need another starting point change these flags before they
    // open the hive.
    void SetUp() override {
        AwaySummaryTest::SetUp();
        RegisterTipScene(engine);
        TipHelper::DEBUG_SHOWTIPS() = true;
        Save().TutorialProgress.HiveWelcome = true;
    }
    void RunSeconds(double s) { engine.RunFrames(static_cast<int>(s * 60.0)); }
    // Press and release each get a frame of their own, so the UI sees the pointer go down and then
    // up.
    void TapAt(engine::Vec2 at) {
        engine.Input().PressPointer(at);
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Matches the whole text of a visible widget, not a part of it.
    bool TextShown(const std::string& text) {
        bool seen = false;
        engine.UI().ForEachVisible([&](engine::Widget& w) {
            if (auto* t = dynamic_cast<engine::Text*>(&w))
                seen = seen || t->text == text;
        });
        return seen;
    }
    static HiveProgress Worked() {
        HiveProgress p = Ring();
        p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
        return p;
    }
};

TEST_F(AwayPanelTest, ComesBeforeTheWelcomeBackTipAndATapAnywhereClosesIt) {
    // 3 h 12 min is 11520 s, or 192 minutes at one wax each: 6 go onto the free cells, 10 fill the
    // stock from 10 to 20, and the remaining 176 are lost.
    SaveRecord(Worked(), std::chrono::hours{3} + std::chrono::minutes{12});
    Open();
    RunSeconds(2);
    AwayPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Shown());
    EXPECT_TRUE(TextShown("While you were away"));
    EXPECT_TRUE(TextShown("3 h 12 min"));
    EXPECT_TRUE(TextShown("+6 items on the comb"));
    // Bea waits for the account to be read.
    EXPECT_EQ(engine.FindFirst<TipObject>(), nullptr);
    EXPECT_FALSE(Save().TutorialProgress.WelcomeBack);
    const auto away = Dump();
    EXPECT_EQ(away["seconds"], 11520);
    EXPECT_EQ(away["items"], 6);
    EXPECT_EQ(away["wax"], 10);
    EXPECT_EQ(away["waxLost"], 176);
    EXPECT_EQ(away["shown"], true);

    // A tap on the dim backdrop, over the HUD's top row, closes it; then Bea speaks.
    TapAt({540, 60});
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(Dump()["shown"], false);
    RunSeconds(1.2);
    EXPECT_EQ(TipHelper::ShownLine(), TipDialogue::WelcomeBack.front());
    EXPECT_TRUE(Save().TutorialProgress.WelcomeBack);
}

TEST_F(AwayPanelTest, TheBeekeeperSpeaksOnceTheCurtainHasOpenedOnTheHive) {
    Save().TutorialProgress.HiveWelcome = false;
    Open();  // a new hive, whose welcome is due
    const auto* curtain = engine.FindFirst<TransitionPanel>();
    ASSERT_NE(curtain, nullptr);
    const auto* cloth = curtain->FindInChildren<engine::Panel>();
    ASSERT_NE(cloth, nullptr);
    int frames = 0;
    // Stops at the first frame that has a tip, so the curtain is judged at the very moment she
    // appears. Running a fixed time instead would let the curtain open afterwards and hide a tip
    // that came too early.
    for (; frames < 180 && !engine.FindFirst<TipObject>(); ++frames)
        engine.Frame();
    ASSERT_NE(engine.FindFirst<TipObject>(), nullptr) << "no welcome within three seconds";
    // Her overlay comes up over the hive, not over the closed curtain.
    EXPECT_FLOAT_EQ(cloth->alpha, 0.0f);
}

// Escape (a phone's back button) closes the account, not the hive under it; only the next one
// leaves.
TEST_F(AwayPanelTest, TheBackKeyClosesTheAccountAndOnlyTheNextOneLeaves) {
    // With the welcome back already told, no tip is due once the account closes, so the second key
    // press meets the bare hive.
    Save().TutorialProgress.WelcomeBack = true;
    SaveRecord(Worked(), std::chrono::hours{1});
    Open();
    RunSeconds(2);
    AwayPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Shown());
    auto back = [this] {
        engine.Input().PressKey(engine::Key::Escape);
        engine.Frame();
        engine.Input().ReleaseKey(engine::Key::Escape);
        RunSeconds(2);
    };
    back();
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(SceneName(), "GameScene");
    back();
    EXPECT_EQ(SceneName(), MainMenuScript::MainMenuSceneName);
}

TEST_F(AwayPanelTest, NothingToTellForANewHiveOrOneOpenedAgainAtOnce) {
    Open();  // a new hive
    EXPECT_FALSE(Told().has_value());
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Dump().is_null());
    Leave();
    // A summary and a panel are separate things: after 59 s the restore does leave a summary, yet
    // no panel is made for it and the dump stays null.
    Away(seconds{59});
    Open();
    ASSERT_TRUE(Told().has_value());
    EXPECT_EQ(Told()->seconds, 59);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Dump().is_null());
    // The welcome back is not held back when there is nothing to tell: it comes once the
    // curtain has opened.
    RunSeconds(2.0);
    EXPECT_EQ(TipHelper::ShownLine(), TipDialogue::WelcomeBack.front());
}

TEST_F(AwayPanelTest, WaitsWhileATipShowsAndTheContinueButtonClosesIt) {
    Open();
    bool flag = false;
    const std::vector<std::string> lines = {"One."};
    TipHelper::LoadTips(&Manager(), lines, flag, nullptr);
    RunSeconds(1.2);
    ASSERT_EQ(TipHelper::ShownLine(), "One.");
    int closed = 0;
    // Opened directly with a made-up summary, so no saved record is needed. The panel object
    // exists from here on but stays hidden for as long as the tip is up.
    AwayPanel* panel = AwayPanel::Open(*engine.ActiveScene(), AwaySummary{.seconds = 120},
                                       [&closed] { ++closed; });
    RunSeconds(0.5);
    EXPECT_FALSE(panel->Shown());
    TipObject::Current()->CloseTipsClicked();
    RunSeconds(2);
    ASSERT_EQ(engine.FindFirst<TipObject>(), nullptr);
    EXPECT_TRUE(panel->Shown());
    const engine::Rect r = panel->ContinueButton->ScreenRect();
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // The hit test has to return the button itself; a label or backdrop lying over its middle
    // would take the tap instead.
    EXPECT_EQ(engine.UI().HitTest(centre), panel->ContinueButton);
    TapAt(centre);
    EXPECT_FALSE(panel->Shown());
    // The callback has to run exactly once for one closing.
    EXPECT_EQ(closed, 1);
}

TEST(AwayPanelText, TellsEachNonZeroLineWithItsPicture) {
    // The numbers are arbitrary but distinct, so a mixed-up picture shows.
    HivePictures pictures;
    pictures.WaxIcon = 11;
    pictures.HoneyIcon = 12;
    pictures.WorkerLarva = 13;
    struct Case {
        AwaySummary summary;
        std::vector<std::string> texts;
    };
    // A line appears when its figure is not zero, and a loss alone is enough: 3 lost with nothing
    // gained still gives "+0 wax". One item, larva or building takes the singular. Fast-forward is
    // cut to whole seconds, so 30.4 reads 30 s and 0.4 gives no line.
    const Case cases[] = {
        {AwaySummary{.seconds = 600}, {}},
        {AwaySummary{.wax = 40, .waxLost = 12, .larvae = 1},
         {"+40 wax / 12 lost: storage full", "+1 larva"}},
        {AwaySummary{.waxLost = 3, .bread = 2, .nectar = 5, .items = 1, .constructions = 1},
         {"+0 wax / 3 lost: storage full", "+2 bee bread", "+5 nectar", "+1 item on the comb",
          "1 building finished"}},
        {AwaySummary{
             .items = 6, .larvae = 3, .constructions = 2, .fastForwardSeconds = 30.4, .honey = 3},
         {"+3 honey to harvest", "+6 items on the comb", "+3 larvae", "2 buildings finished",
          "30 s of fast-forward used"}},
        {AwaySummary{.fastForwardSeconds = 0.4}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        // Joins a line's detail to its text with a slash, so one string per line covers both.
        for (const AwayLine& line : AwayLines(c.summary, pictures))
            texts.push_back(line.detail.empty() ? line.text : line.text + " / " + line.detail);
        EXPECT_EQ(texts, c.texts);
    }
    // Honey is listed between wax and larvae although its field is set last, so the icons must
    // come out as 11, 12, 13.
    const auto lines = AwayLines(AwaySummary{.wax = 1, .larvae = 2, .honey = 1}, pictures);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].icon, 11);
    EXPECT_EQ(lines[1].icon, 12);
    EXPECT_EQ(lines[2].icon, 13);

    // Fractions are cut, not rounded: 59.9 gives 59 s. A second unit of zero is left out, so 7200
    // is just 2 h. A year counts as 365 days, which makes 400 days 1 y 35 d, and a negative time
    // reads as 0 s.
    const std::pair<double, const char*> durations[] = {
        {0, "0 s"},
        {59.9, "59 s"},
        {60, "1 min"},
        {150, "2 min 30 s"},
        {11520, "3 h 12 min"},
        {7200, "2 h"},
        {90000, "1 d 1 h"},
        {86400 * 400.0, "1 y 35 d"},
        {-5, "0 s"},
    };
    for (const auto& [s, text] : durations)
        EXPECT_EQ(AwayDuration(s), text) << s;
}

}  // namespace
