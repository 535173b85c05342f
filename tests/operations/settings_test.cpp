// Deleting the save game from the settings: handed to the online games service, which deletes
// everywhere and quits, and refused without one; neither marks the run for a write.
#include <gtest/gtest.h>

#include <memory>

#include "operations/settings.h"
#include "record/game_loader.h"

using namespace game;

namespace {

// Counts the deletions asked for; does nothing else.
class CountingGames : public OnlineGamesService {
public:
    int Deletions = 0;
    void LoadCloudData() override {}
    void SaveData() override {}
    void ReportLeaderboardScore(std::string_view, int64_t) override {}
    void StartSignIn(std::function<void()>) override {}
    void SignOutPlayer() override {}
    [[nodiscard]] bool IsSignedIn() const override { return false; }
    void ShowLeaderboard(std::string_view) override {}
    void DeleteSaveEverywhere() override { ++Deletions; }
    void FinishPending() override {}
};

TEST(SettingsOperationsTest, DeleteSaveAsksTheServiceOnceOrSaysWhyNot) {
    for (const bool service : {true, false}) {
        SCOPED_TRACE(service ? "with a service" : "without one");
        GameLoader::SetStore(nullptr);
        GameLoader::GameSaveData() = std::make_unique<game::SaveData>(game::SaveData::Default());
        GameLoader::WriteIfChanged();
        CountingGames games;
        const SaveDeletion result = DeleteSave(service ? &games : nullptr);
        EXPECT_EQ(result.Result, service ? SaveDeletion::Why::Done : SaveDeletion::Why::NoService);
        EXPECT_EQ(games.Deletions, service ? 1 : 0);
        EXPECT_FALSE(GameLoader::Changed());
    }
}

}  // namespace
