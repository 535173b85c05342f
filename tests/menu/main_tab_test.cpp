// The home tab against a live engine: its buttons before and after the first harvest, the mail
// box's bee facts as tips, the panels, and the way to the mission scene and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "menu/main_tab.h"
#include "mission/pachinko_scene.h"
#include "record/game_loader.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"

using namespace engine;
using namespace game;

namespace {

using Pieces = std::vector<std::string>;

// Tests the home tab in two layers: the text helpers as plain static functions, then the built tab
// inside an engine that also knows the tip and mission scenes. A mail box click joins the two:
// Beefacts is split into lines, one line is picked, and that line is cut into pieces which the tip
// shows one after the other. The fixture tests change the save game or the tab, call ActivateTab
// so that the buttons follow, and read back visible buttons, panels and the shown tip line.
TEST(MainTabTextTest, ChunksUptoCutsFromTheStartAndKeepsShortTextsWhole) {
    struct Case {
        std::string text;
        int size;
        Pieces pieces;
    };
    // The last piece takes what is left: seven characters at size 3 give 3, 3 and 1. An empty text
    // gives one empty piece, not an empty list. In the last case each letter is two bytes long, so
    // a size of 2 cuts after four bytes.
    const std::vector<Case> cases = {
        {"abcdef", 3, {"abc", "def"}},
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"abc", 3, {"abc"}},
        {"ab", 3, {"ab"}},
        {"", 3, {""}},
        // Characters, not bytes: a letter is never split.
        {"\xC3\xA4\xC3\xB6\xC3\xBC", 2, {"\xC3\xA4\xC3\xB6", "\xC3\xBC"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainTab::ChunksUpto(c.text, c.size), c.pieces) << c.text << " / " << c.size;
}

TEST(MainTabTextTest, SplitLinesBreaksAtEveryKindOfLineEndAndKeepsEmptyLines) {
    // A carriage return followed by a newline is one break, not two. A line end closes its line
    // and opens no new one, so "a\nb\n" gives two lines, a lone newline gives one empty line and
    // an empty text gives none.
    const std::vector<std::pair<std::string, Pieces>> cases = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\r\n\r\nc", {"a", "", "b", "", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(MainTab::SplitLines(text), lines);
}

TEST(MainTabTextTest, TheBeeFactsAreManyAndEachFitsOneBubble) {
    AssetLoader assets;
    assets.SetRoot(COMBWRIGHT_ASSETS_DIR);
    const Pieces lines = MainTab::SplitLines(MainTab::LoadBeefacts(assets));
    int facts = 0;
    for (const std::string& line : lines) {
        // Empty lines do not count as facts, yet they pass the size check below, since an empty
        // text is one piece.
        facts += line.empty() ? 0 : 1;
        EXPECT_EQ(MainTab::ChunksUpto(line, MainTab::kChunkSize).size(), 1u) << line;
    }
    EXPECT_GE(facts, 30);
}

class MainTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        RegisterTipScene(engine);
        // The callback runs when the scene is built, not when it is registered, so tab is null
        // until Main has been loaded.
        engine.RegisterScene("Main",
                             [this](Scene& s) { tab = BuildMainTab(s, s.Create<Canvas>()); });
        engine.RegisterScene("Pachinko", [](Scene& s) { BuildPachinkoScene(s); });
        engine.LoadScene("Main");
        engine.Frame();
    }
    void TearDown() override { testing_support::ResetRun(); }
    // Seconds become frames at 60 a second, so 1.2 s is 72 frames. Rounding keeps a product that
    // lands just below a whole number from losing a frame.
    void RunSeconds(double seconds) {
        engine.RunFrames(static_cast<int>(std::lround(seconds * 60)));
    }
    // A failed ASSERT_NE leaves this helper alone; the calling test records the failure and
    // carries on.
    void Tap(const char* label) {
        Button* b = engine.UI().FindVisibleButton(label);
        ASSERT_NE(b, nullptr) << label;
        const Rect r = b->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // The result follows the order of this list, not the order on the screen, and expected lists
    // must be written the same way. "Cheats" is asked for so that its showing up would break the
    // comparison.
    std::vector<std::string> VisibleButtons() {
        std::vector<std::string> labels;
        for (const char* label :
             {"Swarm Mission", "Mail Box", "Bulletin", "Settings", "Credits", "Cheats"})
            if (engine.UI().FindVisibleButton(label))
                labels.emplace_back(label);
        return labels;
    }
    // Past the overlay's opening, then its line.
    std::optional<std::string> ShownAfterOpening() {
        RunSeconds(1.2);
        return TipHelper::ShownLine();
    }
    // Closes one piece, then waits for the overlay to go. Call it on the last piece, because
    // closing an earlier one brings up the next. Without a tip it just waits.
    void CloseTip() {
        if (TipObject* tip = TipObject::Current())
            tip->CloseTipsClicked();
        RunSeconds(2.0);
    }

    NullPlatform platform;
    Engine engine{platform};
    MainTab* tab = nullptr;
};

TEST_F(MainTabTest, ShowsTheVersionAndOnlySettingsUntilTheFirstHarvest) {
    EXPECT_EQ(tab->AppVerText->text, std::string("v") + COMBWRIGHT_VERSION);
    tab->ActivateTab();
    engine.Frame();
    EXPECT_EQ(VisibleButtons(), std::vector<std::string>{"Settings"});

    GameLoader::GameSaveData()->TutorialProgress.FirstHoneyHarvest = true;
    tab->ActivateTab();
    engine.Frame();
    EXPECT_EQ(VisibleButtons(), (std::vector<std::string>{"Swarm Mission", "Mail Box", "Bulletin",
                                                          "Settings", "Credits"}));
}

TEST_F(MainTabTest, PanelsOpenFromTheirButtonsCloseAndAreHiddenWhenTheTabOpens) {
    GameLoader::GameSaveData()->TutorialProgress.FirstHoneyHarvest = true;
    tab->ActivateTab();
    engine.Frame();
    for (auto [label, panel] :
         {std::pair{"Bulletin", tab->Bulletin}, std::pair{"Settings", tab->Settings},
          std::pair{"Credits", tab->Credits}}) {
        Tap(label);
        EXPECT_TRUE(panel->ActiveSelf()) << label;
        // The button is found by its label, so each panel is closed before the next one opens.
        Tap("Close");
        EXPECT_FALSE(panel->ActiveSelf()) << label;
    }
    // The panel is left open on purpose: ActivateTab itself has to hide it, with no frame run
    // before the check.
    Tap("Credits");
    tab->ActivateTab();
    EXPECT_FALSE(tab->Credits->ActiveSelf());
}

TEST_F(MainTabTest, TheMailBoxShowsAFactInPiecesOnEveryClick) {
    // One line leaves nothing to chance in the pick. Its eight characters at size 5 make "abcde"
    // and "fgh".
    tab->Beefacts = "abcdefgh";
    tab->ChunkSize = 5;
    for (int click = 0; click < 2; ++click) {
        tab->MailBoxClicked();
        EXPECT_EQ(ShownAfterOpening(), "abcde") << click;
        // The first close moves on to the second piece at once, with no frame needed; the close
        // inside CloseTip then ends the tip.
        TipObject::Current()->CloseTipsClicked();
        EXPECT_EQ(TipHelper::ShownLine(), "fgh") << click;
        CloseTip();
        EXPECT_EQ(TipHelper::ShownLine(), std::nullopt);
    }
}

TEST_F(MainTabTest, TheMailBoxPicksAmongTheLinesAndShowsNothingWithoutFacts) {
    // Mixes all three kinds of line end. The last one adds no fourth, empty line, which would
    // otherwise turn up as a tip without text.
    tab->Beefacts = "One.\r\nTwo.\rThree.\n";
    std::vector<std::string> seen;
    for (int click = 0; click < 12; ++click) {
        tab->MailBoxClicked();
        const auto line = ShownAfterOpening();
        ASSERT_TRUE(line.has_value());
        seen.push_back(*line);
        CloseTip();
    }
    for (const std::string& line : seen)
        EXPECT_TRUE(line == "One." || line == "Two." || line == "Three.") << line;
    // If the three facts were equally likely, twelve equal picks would come about once in 3^11, or
    // 177147, runs.
    EXPECT_LT(std::count(seen.begin(), seen.end(), seen.front()), 12) << "always the same fact";

    // An empty text splits into no lines at all, so there is nothing to pick and no tip may open.
    tab->Beefacts.clear();
    tab->MailBoxClicked();
    EXPECT_EQ(ShownAfterOpening(), std::nullopt);
}

TEST_F(MainTabTest, TheMissionButtonLeadsToThePlaceholderAndBackReturnsToTheMenu) {
    GameLoader::GameSaveData()->TutorialProgress.FirstHoneyHarvest = true;
    tab->ActivateTab();
    engine.Frame();
    Tap("Swarm Mission");
    // Gives the scene change time to finish before the name is read. The further second below lets
    // the mission's start panel become reachable.
    RunSeconds(1.2);
    ASSERT_EQ(engine.ActiveScene()->Name(), "Pachinko");
    RunSeconds(1.0);
    ASSERT_NE(engine.UI().FindVisibleButton("Start"), nullptr) << "the mission's start panel";
    Tap("Back");
    RunSeconds(1.2);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
}

}  // namespace
