#include "hive/kinds.h"

#include <stdexcept>
#include <type_traits>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hive_item.h"
#include "record/save_data.h"

namespace game {

namespace {

using HP = HivePictures;

constexpr KindTip kNoTip{};

// The order of each table is the order the game has always made, offered and read its kinds in.
const BuildingKind kBuildings[] = {
    {Throne::kKind,
     Throne::kName,
     &CreateKind<Throne, Building>,
     Throne::kBuildTime,
     OnePicture(&HP::Throne),
     {},
     CostType::NoType,
     {},
     {},
     BuildBonus::None,
     {"ThroneSelected", true, {}}},
    {House::kKind,
     House::kName,
     &CreateKind<House, Building>,
     House::kBuildTime,
     ByLevel(&HP::House),
     WorkerBee::kKind,
     CostType::Wax,
     "HousePurchased",
     {PriceGrowth::SevenPercent, 10.0},
     BuildBonus::House,
     {"HouseSelected", false, {}}},
    {Crystal::kKind,
     Crystal::kName,
     &CreateKind<Crystal, Building>,
     Crystal::kBuildTime,
     OnePicture(&HP::Crystal),
     NurseryBee::kKind,
     CostType::Nectar,
     "CrystalsCreated",
     {PriceGrowth::Tenfold, 10.0},
     BuildBonus::None,
     kNoTip},
    {Bank::kKind,
     Bank::kName,
     &CreateKind<Bank, Building>,
     Bank::kBuildTime,
     ByLevel(&HP::Bank),
     ConstructionBee::kKind,
     CostType::Wax,
     "BankPurchased",
     {PriceGrowth::SevenPercent, 10.0},
     BuildBonus::Bank,
     kNoTip},
    {HoneyJar::kKind,
     HoneyJar::kName,
     &CreateKind<HoneyJar, Building>,
     HoneyJar::kBuildTime,
     ByLevel(&HP::Honey),
     ConstructionBee::kKind,
     CostType::Nectar,
     "HoneyJarPurchased",
     {PriceGrowth::SevenPercent, 10.0},
     BuildBonus::Honey,
     {"HoneySelected", false, "FirstHoneyHarvest"}},
    {Flower::kKind,
     Flower::kName,
     &CreateKind<Flower, Building>,
     Flower::kBuildTime,
     ByLevel(&HP::NectarStorage),
     BakerBee::kKind,
     CostType::Nectar,
     "FlowerPurchased",
     {PriceGrowth::SevenPercent, 15.0},
     BuildBonus::NectarStorage,
     kNoTip},
    {Bakery::kKind,
     Bakery::kName,
     &CreateKind<Bakery, Building>,
     Bakery::kBuildTime,
     ByLevel(&HP::Bakery),
     BakerBee::kKind,
     CostType::Wax,
     "BakeryPurchased",
     {PriceGrowth::SevenPercent, 10.0},
     BuildBonus::None,
     kNoTip},
    {HiveSwarm::kKind,
     HiveSwarm::kName,
     &CreateKind<HiveSwarm, Building>,
     HiveSwarm::kBuildTime,
     OnePicture(&HP::Swarm),
     {},
     CostType::NoType,
     {},
     {},
     BuildBonus::None,
     kNoTip},
};

const ItemKind kItems[] = {
    {HiveBeesWax::kKind,
     HiveBeesWax::kName,
     &CreateKind<HiveBeesWax, HiveItem>,
     HiveBeesWax::kProductionTime,
     ByLevel(&HP::BeesWax),
     {"BeesWax", false, {}}},
    {HiveNectar::kKind, HiveNectar::kName, &CreateKind<HiveNectar, HiveItem>,
     HiveNectar::kProductionTime, ByLevel(&HP::Nectar), kNoTip},
    {HiveBeeBread::kKind, HiveBeeBread::kName, &CreateKind<HiveBeeBread, HiveItem>,
     HiveBeeBread::kProductionTime, ByLevel(&HP::Bread), kNoTip},
    {HiveCoin::kKind, HiveCoin::kName, &CreateKind<HiveCoin, HiveItem>, HiveCoin::kProductionTime,
     OnePicture(&HP::Coin), kNoTip},
};

const LarvaKind kLarvae[] = {
    {WorkerBeeLarvae::kKind, WorkerBeeLarvae::kName, &CreateKind<WorkerBeeLarvae, LarvaeScript>,
     OnePicture(&HP::WorkerLarva), true},
    {ConstructionBeeLarvae::kKind, ConstructionBeeLarvae::kName,
     &CreateKind<ConstructionBeeLarvae, LarvaeScript>, OnePicture(&HP::ForagerLarva), false},
    {BakerBeeLarvae::kKind, BakerBeeLarvae::kName, &CreateKind<BakerBeeLarvae, LarvaeScript>,
     OnePicture(&HP::BakerLarva), false},
    {GardenerBeeLarvae::kKind, GardenerBeeLarvae::kName,
     &CreateKind<GardenerBeeLarvae, LarvaeScript>, OnePicture(&HP::GardenerLarva), false},
    {NurseryBeeLarvae::kKind, NurseryBeeLarvae::kName, &CreateKind<NurseryBeeLarvae, LarvaeScript>,
     OnePicture(&HP::NurseLarva), false},
    {QueenLarvae::kKind, QueenLarvae::kName, &CreateKind<QueenLarvae, LarvaeScript>,
     OnePicture(&HP::QueenLarva), false},
    // Laid by the harvest and military queens, so stored with a hive and read back with it.
    {HarvestQueenLarvae::kKind, HarvestQueenLarvae::kName,
     &CreateKind<HarvestQueenLarvae, LarvaeScript>, OnePicture(&HP::HarvestQueenLarva), false},
    {MilitaryQueenLarvae::kKind, MilitaryQueenLarvae::kName,
     &CreateKind<MilitaryQueenLarvae, LarvaeScript>, OnePicture(&HP::MilitaryQueenLarva), false},
};

// The worker bee's tips depend on the hive (see SharedUI::SelectionTipFor), so its row has none.
const BeeKind kBees[] = {
    {QueenBee::kKind,
     {},
     &CreateKind<QueenBee, InsideBee>,
     OnePicture(&HP::Queen),
     WorkerBeeLarvae::kKind,
     {"QueenBeeSelected", false, {}}},
    {WorkerBee::kKind,
     {},
     &CreateKind<WorkerBee, InsideBee>,
     ByLevel(&HP::WorkerBee),
     HiveBeesWax::kKind,
     kNoTip},
    {ConstructionBee::kKind,
     {},
     &CreateKind<ConstructionBee, InsideBee>,
     ByLevel(&HP::ForagerBee),
     HiveNectar::kKind,
     {"ConstructionBeeSelected", false, {}}},
    {BakerBee::kKind,
     {},
     &CreateKind<BakerBee, InsideBee>,
     ByLevel(&HP::BakerBee),
     HiveBeeBread::kKind,
     kNoTip},
    {NurseryBee::kKind, {}, &CreateKind<NurseryBee, InsideBee>, ByLevel(&HP::NurseBee), {}, kNoTip},
    {GardenerBee::kKind,
     {},
     &CreateKind<GardenerBee, InsideBee>,
     OnePicture(&HP::Gardener),
     {},
     kNoTip},
    {HarvestQueen::kKind,
     {},
     &CreateKind<HarvestQueen, InsideBee>,
     OnePicture(&HP::HarvestQueen),
     {},
     kNoTip},
    {MilitaryQueen::kKind,
     {},
     &CreateKind<MilitaryQueen, InsideBee>,
     OnePicture(&HP::MilitaryQueen),
     {},
     kNoTip},
};

template <class Row>
const Row* FindIn(std::span<const Row> rows, std::string_view kind) {
    for (const Row& row : rows)
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

bool IsCounter(std::string_view name) {
    Purchases purchases;
    bool found = false;
    Purchases::Visit(purchases, [&](std::string_view key, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int>)
            if (key == name)
                found = true;
    });
    return found;
}

bool IsTutorialFlag(std::string_view name) {
    TutorialProgress progress;
    bool found = false;
    TutorialProgress::Visit(progress, [&](std::string_view key, auto&) {
        if (key == name)
            found = true;
    });
    return found;
}

class Report {
public:
    explicit Report(std::vector<std::string>& lines) : lines_(lines) {}

    void Need(bool present, const char* family, std::string_view kind, const char* missing) {
        if (!present)
            lines_.push_back(std::string(family) + " kind '" + std::string(kind) + "': " + missing);
    }

    void Tip(const KindTip& tip, const char* family, std::string_view kind) {
        if (tip.Name.empty())
            return;
        Need(IsTutorialFlag(tip.Name), family, kind, "a tip with no tutorial flag of its name");
        if (!tip.UnlessDone.empty())
            Need(IsTutorialFlag(tip.UnlessDone), family, kind,
                 "a tip gated by an unknown tutorial flag");
    }

    // The common pieces, and a kind named once across every family.
    template <class Row>
    void Rows(std::span<const Row> rows, const char* family, std::vector<std::string_view>& seen) {
        for (const Row& row : rows) {
            if (row.Kind.empty()) {
                lines_.push_back(std::string(family) + " kind without a name");
                continue;
            }
            for (std::string_view other : seen)
                Need(other != row.Kind, family, row.Kind, "named twice");
            seen.push_back(row.Kind);
            Need(row.Create != nullptr, family, row.Kind, "no factory");
            Need(static_cast<bool>(row.Picture), family, row.Kind, "no picture");
        }
    }

private:
    std::vector<std::string>& lines_;
};

}  // namespace

engine::PictureId KindPicture::First(const HivePictures& pictures) const {
    if (Levels) {
        const HivePictures::Table& table = pictures.*Levels;
        return table.empty() ? engine::kNoPicture : table.front();
    }
    return Single ? pictures.*Single : engine::kNoPicture;
}

std::span<const BuildingKind> BuildingKinds() {
    return kBuildings;
}

std::span<const ItemKind> ItemKinds() {
    return kItems;
}

std::span<const LarvaKind> LarvaKinds() {
    return kLarvae;
}

std::span<const BeeKind> BeeKinds() {
    return kBees;
}

const BuildingKind* FindBuildingKind(std::string_view kind) {
    return FindIn(BuildingKinds(), kind);
}

const BeeKind* FindBeeKind(std::string_view kind) {
    return FindIn(BeeKinds(), kind);
}

const KindTip* TipOfKind(std::string_view kind) {
    const KindTip* tip = nullptr;
    if (const BuildingKind* building = FindBuildingKind(kind))
        tip = &building->Tip;
    else if (const ItemKind* item = FindIn(ItemKinds(), kind))
        tip = &item->Tip;
    else if (const BeeKind* bee = FindBeeKind(kind))
        tip = &bee->Tip;
    return tip && !tip->Name.empty() ? tip : nullptr;
}

std::vector<std::string> KindProblems(const KindTables& tables) {
    std::vector<std::string> lines;
    Report report(lines);
    std::vector<std::string_view> seen;
    report.Rows(tables.Buildings, "building", seen);
    report.Rows(tables.Items, "item", seen);
    report.Rows(tables.Larvae, "larva", seen);
    report.Rows(tables.Bees, "bee", seen);

    for (const BuildingKind& b : tables.Buildings) {
        if (b.Kind.empty())
            continue;
        report.Need(b.BuildTime > 0.0f, "building", b.Kind, "no built-in build time");
        report.Tip(b.Tip, "building", b.Kind);
        if (b.Builder.empty())
            continue;  // put up by play, never bought
        report.Need(FindIn(tables.Bees, b.Builder) != nullptr, "building", b.Kind,
                    "a builder that is no bee kind");
        report.Need(b.Cost != CostType::NoType, "building", b.Kind, "no cost type");
        report.Need(b.Price.Base > 0.0, "building", b.Kind, "no price");
        report.Need(IsCounter(b.Counter), "building", b.Kind,
                    "no save counter (a Purchases field)");
    }
    for (const ItemKind& i : tables.Items) {
        if (i.Kind.empty())
            continue;
        report.Need(i.ProductionTime > 0.0f, "item", i.Kind, "no built-in production time");
        report.Tip(i.Tip, "item", i.Kind);
    }
    for (const BeeKind& bee : tables.Bees) {
        if (bee.Kind.empty())
            continue;
        report.Tip(bee.Tip, "bee", bee.Kind);
        if (!bee.Product.empty())
            report.Need(FindIn(tables.Items, bee.Product) || FindIn(tables.Larvae, bee.Product),
                        "bee", bee.Kind, "a product that is no item or larva kind");
    }
    return lines;
}

void RequireComplete(const KindTables& tables) {
    const std::vector<std::string> problems = KindProblems(tables);
    if (problems.empty())
        return;
    std::string message = "The hive's kind tables are incomplete:";
    for (const std::string& line : problems)
        message += "\n  " + line;
    throw std::logic_error(message);
}

void RequireCompleteKinds() {
    RequireComplete({BuildingKinds(), ItemKinds(), LarvaKinds(), BeeKinds()});
}

}  // namespace game
