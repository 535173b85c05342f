/*
 * Holds the fixed table of flower kinds, the reward functions its active rows point to, and the
 * FlowerKind methods that read one row. A passive row names a bonus field, which ApplyBonus
 * raises; an active row names a reward, which HarvestAction runs on the save game. Rewards either
 * add to a counter or move stored start times into the past. The bonus and reward pointers decide
 * how a row behaves, so exactly one of them should be set, and FlowerKindProblems reports rows
 * that break this.
 */
#include "upgrades/flower_kinds.h"

#include <array>

#include "engine/saturating.h"
#include "record/text_formats.h"

namespace game {

namespace {

// Moves a stored save-time text `minutes` back; a text that does not read stays as it is.
bool MoveBack(std::string& saveTime, int minutes) {
    // An earlier start means more time has passed: a start of 12:00 moved back by 30 minutes
    // becomes 11:30, so the growth or progress measured from it is half an hour further on.
    const auto earlier = EarlierSaveTime(saveTime, std::chrono::minutes{minutes});
    if (!earlier)
        return false;
    saveTime = FormatSaveTime(*earlier);
    return true;
}

// Counters held at the largest int: a stored game may already stand there.
bool OneCrystal(SaveData& save, engine::Random&) {
    save.PremiumCurrency = engine::SaturatingAdd(save.PremiumCurrency, 1);
    return true;
}

bool FiveCrystals(SaveData& save, engine::Random&) {
    save.PremiumCurrency = engine::SaturatingAdd(save.PremiumCurrency, 5);
    return true;
}

// Honey belongs to the current run, while crystals are kept on the save game itself, outside
// CurrentRunData.
bool TenHoney(SaveData& save, engine::Random&) {
    save.CurrentRunData.CurrentHoney = engine::SaturatingAdd(save.CurrentRunData.CurrentHoney, 10);
    return true;
}

// With no hives there is no index to draw, so the function leaves before asking for a random
// number and reports no change. A drawn hive whose time does not read also counts as no change; no
// second hive is tried.
bool OneHiveTenMinutes(SaveData& save, engine::Random& random) {
    auto& hives = save.CurrentRunData.PruchasedHives;
    if (hives.empty())
        return false;
    const int pick = random.Range(0, static_cast<int>(hives.size()));
    return MoveBack(hives[static_cast<size_t>(pick)].HiveProgress.SaveTime, 10);
}

bool AllHivesThirtyMinutes(SaveData& save, engine::Random&) {
    bool changed = false;
    // MoveBack must stay on the left of the ||. With `changed` first, short-circuiting would skip
    // the remaining hives as soon as one had been moved.
    for (HiveData& hive : save.CurrentRunData.PruchasedHives)
        changed = MoveBack(hive.HiveProgress.SaveTime, 30) || changed;
    return changed;
}

bool AllFlowersThirtyMinutes(SaveData& save, engine::Random&) {
    bool changed = false;
    // Same operand order as for the hives, so one flower that has moved does not stop the others
    // from moving.
    for (ItemData& item : save.Items)
        changed = MoveBack(item.StartPrepareTime, 30) || changed;
    return changed;
}

using E = UpgradeEffect;

namespace P = flower_pictures;

// A passive kind gets a growth time of 1 minute, because FlowerKindProblems rejects zero, and has
// neither flash text nor reward. The amount is 10 unless the row gives another.
constexpr FlowerKindRow Passive(std::string_view id, FlowerDrawing picture,
                                std::string_view description, int32_t E::*field,
                                int32_t amount = 10) {
    return {id, picture, description, 1, field, amount, {}, nullptr};
}

// The null bonus field marks the row as active and makes ApplyBonus skip it.
constexpr FlowerKindRow Active(std::string_view id, FlowerDrawing picture,
                               std::string_view description, int minutes, std::string_view flash,
                               bool (*reward)(SaveData&, engine::Random&)) {
    return {id, picture, description, minutes, nullptr, 0, flash, reward};
}

// The amount added comes from the row's last argument, not from its description: Myosotia and
// Narcissus state no number and take the default 10, while Violet passes 1 because its field
// counts minutes. Reductions are stored as positive amounts too.
constexpr std::array kRows{
    Passive("Amorphophallus", P::Amorphophallus, "Increase Bees Wax Collected by 10%",
            &E::BeesWaxCollectedPerHarvestPercent),
    Passive("Andre", P::Andre, "Increase Bees Wax Storage by 10%",
            &E::BeesWaxStoragePerBankPercantage),
    Passive("BleedingHeart", P::BleedingHeart, "Reduce Hex Build time by 10%",
            &E::HexBuildTimeReductionPercent),
    Passive("Buttercup", P::Buttercup, "Increase Nectar Collection by 10%",
            &E::NectarCollectedPerHarvestPercent),
    Passive("Calla", P::Calla, "Increase Nectar Storage by 10%", &E::NectarStoragePerFlower),
    Passive("Chamomile", P::Chamomile, "Reduce House Build Time by 10%",
            &E::HouseBuildTimeReductionPercent),
    Passive("Dandelion", P::Dandelion, "Reduce House build Cost by 10%",
            &E::HouseBuildCostReductionPercent),
    Passive("Ficaria", P::Ficaria, "Reduce Bank build Cost by 10%",
            &E::BankBuildCostReductionPercent),
    Passive("Fuchsia", P::Fuchsia, "Reduce Bank build Time by 10%",
            &E::BankBuildTimetReductionPercent),
    Passive("Gerbara", P::Gerbara, "Reduce Honey build Cost by 10%",
            &E::HoneyBuildCostReductionPercent),
    Passive("Iris", P::Iris, "Reduce Honey build Time by 10%", &E::HoneyBuildTimeReductionPercent),
    Active("Lavender", P::Lavender, "Provides a Crystal", 60, "+1 Crystal", OneCrystal),
    Active("Lily", P::Lily, "Provides 5 Crystals", 600, "+5 Crystals", FiveCrystals),
    Active("Lotus", P::Lotus, "Advance a random Hive +10 mins", 60, "Advance 10 Minutes",
           OneHiveTenMinutes),
    Active("MayLily", P::MayLily, "Advance All Hives +30 mins", 600, "All Hives +30 Minutes",
           AllHivesThirtyMinutes),
    Active("Mimosa", P::Mimosa, "Advance All Flowers 30 Minutes", 600, "All Flowers +30 Minutes",
           AllFlowersThirtyMinutes),
    Passive("Myosotia", P::Myosotia, "Reduce Honey Cost of Resource Upgrades",
            &E::ResourceUpgradeCostReductionPercent),
    Passive("Narcissus", P::Narcissus, "Reduce Honey Cost of Bee Upgrades",
            &E::BeeUpgradeCostReductionPercent),
    Active("Sunflower", P::Sunflower, "10 Honey", 120, "+10 Honey", TenHoney),
    Passive("Violet", P::Violet, "Increase Duration of Fast Forward",
            &E::FastForwardTimeBonusMinutes, 1),
};

}  // namespace

// The rows are constant static data, so the span, and a FlowerKind pointing at one of its rows,
// stay valid for the whole program.
std::span<const FlowerKindRow> FlowerKindRows() {
    return kRows;
}

std::vector<std::string> FlowerKindProblems(std::span<const FlowerKindRow> rows) {
    std::vector<std::string> lines;
    // `present` is the condition that should hold; a line is added when it is false.
    auto need = [&lines](bool present, std::string_view kind, const char* missing) {
        if (!present)
            lines.push_back("flower kind '" + std::string(kind) + "': " + missing);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const FlowerKindRow& row = rows[i];
        // The other messages quote the name, so a nameless row gets this single line and its
        // remaining checks are skipped.
        if (row.TemplateID.empty()) {
            lines.emplace_back("flower kind without a name");
            continue;
        }
        // Comparing with earlier rows only reports a pair once, at its later row. A name used
        // three times gives three lines: one at the second row and two at the third.
        for (size_t j = 0; j < i; ++j)
            need(rows[j].TemplateID != row.TemplateID, row.TemplateID, "named twice");
        need(row.Picture != nullptr, row.TemplateID, "no picture");
        need(!row.Description.empty(), row.TemplateID, "no description");
        need(row.PrepareMinutes > 0, row.TemplateID, "no growth time");
        // Passive, with a bonus, or active, with a harvest: never both, never neither.
        need((row.BonusField != nullptr) != (row.Reward != nullptr), row.TemplateID,
             "neither a bonus nor a harvest, or both");
        if (row.BonusField)
            need(row.BonusAmount != 0, row.TemplateID, "a bonus of nothing");
        if (row.Reward)
            need(!row.FlashText.empty(), row.TemplateID, "a harvest without a flash text");
    }
    return lines;
}

void RegisterFlowerPictures(engine::PictureLibrary& library) {
    for (const FlowerKindRow& row : kRows)
        RegisterFlowerPicture(library, row.TemplateID, row.Picture);
    RegisterFlowerPicture(library, "Default", flower_pictures::Default);
}

// "Default" is left out, since it is a picture without a kind.
std::vector<std::string_view> FlowerPictureKinds() {
    std::vector<std::string_view> kinds;
    for (const FlowerKindRow& row : kRows)
        kinds.push_back(row.TemplateID);
    return kinds;
}

engine::Ticks FlowerKind::PrepareTime() const {
    return std::chrono::minutes{row_->PrepareMinutes};
}

// Adds to what the field already holds, so bonuses stack: two Iris flowers applied to a zeroed
// field give 10 + 10 = 20. The sum stops at the integer limit instead of overflowing.
void FlowerKind::ApplyBonus(UpgradeEffect& bonus) const {
    if (row_->BonusField)
        bonus.*(row_->BonusField) =
            engine::SaturatingAdd(bonus.*(row_->BonusField), row_->BonusAmount);
}

// An empty result means the kind has no harvest. An active kind returns an outcome even when its
// reward changed nothing: Lotus with no hives still carries its flash text, with false beside it.
std::optional<HarvestOutcome> FlowerKind::HarvestAction(SaveData& save,
                                                        engine::Random& random) const {
    if (!row_->Reward)
        return std::nullopt;
    const bool changed = row_->Reward(save, random);
    return HarvestOutcome{std::string(row_->FlashText), changed};
}

}  // namespace game
