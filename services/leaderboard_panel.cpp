/*
 * Builds the score screen from a list the caller supplies; no store is read here. Show destroys
 * the panel that Current finds, copies the entries into rows, then lays out the frame, the message
 * or rows, and the Close button from those copies. The new panel stands until Close, Back or
 * another Show destroys it.
 */
#include "services/leaderboard_panel.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "ui/dialogs.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {
constexpr engine::Color kMine = engine::Color::Rgb(0xF6C343);
constexpr engine::Color kRowLight = engine::Color::Rgb(0xFFF8DD);
constexpr engine::Color kRowShade = engine::Color::Rgb(0xF2E6BE);
}  // namespace

LeaderboardPanel* LeaderboardPanel::Show(engine::Scene& scene,
                                         const std::vector<CloudStore::ScoreEntry>& entries,
                                         std::string_view player, std::string message) {
    // One screen at a time: a second press shows the scores anew.
    if (LeaderboardPanel* open = Current(scene.GetEngine()))
        open->Destroy();
    auto* panel = scene.Create<LeaderboardPanel>();
    panel->SetName("LeaderboardPanel");
    panel->sortOrder = 3000;
    panel->message = std::move(message);
    // Rank is the position in the list, so entries must come best first; two equal scores at the
    // top still get ranks 1 and 2.
    for (size_t k = 0; k < entries.size(); ++k)
        panel->rows.push_back({static_cast<int>(k) + 1, entries[k].player, entries[k].score,
                               entries[k].player == player});

    engine::Panel* box = AddDialogFrame(scene, panel, "LeaderboardFrame", "Leaderboard",
                                        {70, 240, 940, 1400}, 0.75f, 72.0f)
                             .box;
    AddAlignedText(scene, box, "Honey Harvested", {0, 140, 940, 60}, 40, kDarkColor,
                   engine::HAlign::Center);
    float y = 230;
    // A message replaces the empty-list text but does not stop the row loop, so entries passed
    // with it would be drawn across it.
    if (!panel->message.empty()) {
        auto* why = AddAlignedText(scene, box, panel->message, {70, 480, 800, 200}, 48, kDarkColor,
                                   engine::HAlign::Center);
        why->wrap = true;
    } else if (panel->rows.empty()) {
        AddAlignedText(scene, box, "No scores yet: harvest honey to post one", {70, 480, 800, 120},
                       44, kDarkColor, engine::HAlign::Center);
    }
    // Rows are 86 high and step by 96 from 230: the tenth spans 1094 to 1180, above Close at 1220,
    // while an eleventh would reach 1276 and overlap it.
    for (const Row& row : panel->rows) {
        const engine::Color face = row.mine ? kMine : row.rank % 2 ? kRowLight : kRowShade;
        auto* line = AddPanel(scene, box, {50, y, 840, 86}, face, false);
        AddAlignedText(scene, line, fmt::format("{0}.", row.rank), {20, 0, 100, 86}, 44, kDarkColor,
                       engine::HAlign::Left, true);
        AddAlignedText(scene, line, row.mine ? row.player + " (you)" : row.player,
                       {130, 0, 450, 86}, 44, kDarkColor, engine::HAlign::Left, row.mine);
        AddAlignedText(scene, line, fmt::format("{0}", row.score), {580, 0, 240, 86}, 44,
                       kDarkColor, engine::HAlign::Right, true);
        y += 96;
    }
    auto* close =
        AddTextButton(scene, box, "Close", {320, 1220, 300, 120}, kHoneyColor, kDarkColor, 52);
    // The handler captures a bare pointer, so the button must not outlive the panel.
    close->Keep(close->onClick.Subscribe([panel] { panel->Destroy(); }));
    // Back closes it as its button does.
    engine::PressOnBack(*box, *close);
    return panel;
}

LeaderboardPanel* LeaderboardPanel::Current(engine::Engine& engine) {
    LeaderboardPanel* found = nullptr;
    // A panel already marked destroyed can still be visited, so it is skipped; among several live
    // ones the last visited wins.
    engine.ForEach<LeaderboardPanel>([&found](LeaderboardPanel* p) {
        if (!p->IsDestroyed())
            found = p;
    });
    return found;
}

}  // namespace game
