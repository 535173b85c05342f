/*
 * Holds four constant tables with a row per kind of building, item, larva and bee, tying the
 * kind's name to its factory, its picture and, by family, its times, price, builder, product or
 * tip. The lookups scan a table by name and hand out pointers into it, while PicturesOf turns a
 * row's picture choice into actual picture ids. Builder, product, counter and tip links are plain
 * text, so the compiler cannot tell whether the row or save field they name exists. KindProblems
 * checks those links and the required values, and RequireCompleteKinds throws if the built-in
 * tables fail. The lookups do not run that check themselves.
 */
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

// The order of each table is the order the game has always offered and read its kinds in.
const BuildingKind kBuildings[] = {
    {.Kind = Throne::kKind,
     .Name = Throne::kName,
     .Create = &CreateKind<Throne, Building>,
     .BuildTime = Throne::kBuildTime,
     .Picture = OnePicture(&HP::Throne),
     .Tip = {.Name = "ThroneSelected", .FastForwardAfter = true}},
    {.Kind = House::kKind,
     .Name = House::kName,
     .Create = &CreateKind<House, Building>,
     .BuildTime = House::kBuildTime,
     .Picture = ByLevel(&HP::House),
     .Power = BuildingPower::Population,
     .Builder = WorkerBee::kKind,
     .Cost = CostType::Wax,
     .Counter = "HousePurchased",
     .Price = {PriceGrowth::SevenPercent, 10.0},
     .Bonus = BuildBonus::House,
     .Tip = {.Name = "HouseSelected"}},
    {.Kind = Crystal::kKind,
     .Name = Crystal::kName,
     .Create = &CreateKind<Crystal, Building>,
     .BuildTime = Crystal::kBuildTime,
     .Picture = OnePicture(&HP::Crystal),
     .Builder = NurseryBee::kKind,
     .Cost = CostType::Nectar,
     .Counter = "CrystalsCreated",
     .Price = {PriceGrowth::Tenfold, 10.0}},
    {.Kind = Bank::kKind,
     .Name = Bank::kName,
     .Create = &CreateKind<Bank, Building>,
     .BuildTime = Bank::kBuildTime,
     .Picture = ByLevel(&HP::Bank),
     .Power = BuildingPower::Wax,
     .Builder = ConstructionBee::kKind,
     .Cost = CostType::Wax,
     .Counter = "BankPurchased",
     .Price = {PriceGrowth::SevenPercent, 10.0},
     .Bonus = BuildBonus::Bank},
    {.Kind = HoneyJar::kKind,
     .Name = HoneyJar::kName,
     .Create = &CreateKind<HoneyJar, Building>,
     .BuildTime = HoneyJar::kBuildTime,
     .Picture = ByLevel(&HP::Honey),
     .Power = BuildingPower::Honey,
     .Builder = ConstructionBee::kKind,
     .Cost = CostType::Nectar,
     .Counter = "HoneyJarPurchased",
     .Price = {PriceGrowth::SevenPercent, 10.0},
     .Bonus = BuildBonus::Honey,
     .Tip = {.Name = "HoneySelected", .UnlessDone = "FirstHoneyHarvest"}},
    {.Kind = Flower::kKind,
     .Name = Flower::kName,
     .Create = &CreateKind<Flower, Building>,
     .BuildTime = Flower::kBuildTime,
     .Picture = ByLevel(&HP::NectarStorage),
     .Power = BuildingPower::Nectar,
     .Builder = BakerBee::kKind,
     .Cost = CostType::Nectar,
     .Counter = "FlowerPurchased",
     .Price = {PriceGrowth::SevenPercent, 15.0},
     .Bonus = BuildBonus::NectarStorage},
    {.Kind = Bakery::kKind,
     .Name = Bakery::kName,
     .Create = &CreateKind<Bakery, Building>,
     .BuildTime = Bakery::kBuildTime,
     .Picture = ByLevel(&HP::Bakery),
     .Power = BuildingPower::Bread,
     .Builder = BakerBee::kKind,
     .Cost = CostType::Wax,
     .Counter = "BakeryPurchased",
     .Price = {PriceGrowth::SevenPercent, 10.0}},
    {.Kind = HiveSwarm::kKind,
     .Name = HiveSwarm::kName,
     .Create = &CreateKind<HiveSwarm, Building>,
     .BuildTime = HiveSwarm::kBuildTime,
     .Picture = OnePicture(&HP::Swarm)},
};

// HiveCoin's row sets no Worth and KindProblems does not ask for one, so code that reads Worth has
// to allow for a row without it.
const ItemKind kItems[] = {
    {.Kind = HiveBeesWax::kKind,
     .Name = HiveBeesWax::kName,
     .Create = &CreateKind<HiveBeesWax, HiveItem>,
     .ProductionTime = HiveBeesWax::kProductionTime,
     .Picture = ByLevel(&HP::BeesWax),
     .Worth = &HiveBeesWax::Worth,
     .Tip = {.Name = "BeesWax"}},
    {.Kind = HiveNectar::kKind,
     .Name = HiveNectar::kName,
     .Create = &CreateKind<HiveNectar, HiveItem>,
     .ProductionTime = HiveNectar::kProductionTime,
     .Picture = ByLevel(&HP::Nectar),
     .Worth = &HiveNectar::Worth},
    {.Kind = HiveBeeBread::kKind,
     .Name = HiveBeeBread::kName,
     .Create = &CreateKind<HiveBeeBread, HiveItem>,
     .ProductionTime = HiveBeeBread::kProductionTime,
     .Picture = ByLevel(&HP::Bread),
     .Worth = &HiveBeeBread::Worth},
    {.Kind = HiveCoin::kKind,
     .Name = HiveCoin::kName,
     .Create = &CreateKind<HiveCoin, HiveItem>,
     .ProductionTime = HiveCoin::kProductionTime,
     .Picture = OnePicture(&HP::Coin)},
};

// Builds a larva row from the class's own constants, so the name in the table cannot drift from
// the class. tunedWork is passed as true for the worker larva alone.
template <class K>
constexpr LarvaKind Larva(KindPicture picture, bool tunedWork = false) {
    return {.Kind = K::kKind,
            .Name = K::kName,
            .Create = &CreateKind<K, LarvaeScript>,
            .Picture = picture,
            .TunedWork = tunedWork};
}

// Bee rows may name a larva as their product: QueenBee names WorkerBeeLarvae, so dropping that row
// here makes KindProblems report the queen.
const LarvaKind kLarvae[] = {
    Larva<WorkerBeeLarvae>(OnePicture(&HP::WorkerLarva), /*tunedWork=*/true),
    Larva<ConstructionBeeLarvae>(OnePicture(&HP::ForagerLarva)),
    Larva<BakerBeeLarvae>(OnePicture(&HP::BakerLarva)),
    Larva<GardenerBeeLarvae>(OnePicture(&HP::GardenerLarva)),
    Larva<NurseryBeeLarvae>(OnePicture(&HP::NurseLarva)),
    Larva<QueenLarvae>(OnePicture(&HP::QueenLarva)),
    // Laid by the harvest and military queens, so stored with a hive and read back with it.
    Larva<HarvestQueenLarvae>(OnePicture(&HP::HarvestQueenLarva)),
    Larva<MilitaryQueenLarvae>(OnePicture(&HP::MilitaryQueenLarva)),
};

// Product and tip may be left out: an empty product means the bee makes nothing the tables know
// of, an empty tip name means no tip, and KindProblems accepts both.
template <class K>
constexpr BeeKind Bee(KindPicture picture, std::string_view product = {}, KindTip tip = {}) {
    return {.Kind = K::kKind,
            .Create = &CreateKind<K, InsideBee>,
            .Picture = picture,
            .Product = product,
            .Tip = tip};
}

// The worker bee's tips depend on the hive (see SharedUI::SelectionTipFor), so its row has none.
const BeeKind kBees[] = {
    Bee<QueenBee>(OnePicture(&HP::Queen), WorkerBeeLarvae::kKind, {.Name = "QueenBeeSelected"}),
    Bee<WorkerBee>(ByLevel(&HP::WorkerBee), HiveBeesWax::kKind),
    Bee<ConstructionBee>(ByLevel(&HP::ForagerBee), HiveNectar::kKind,
                         {.Name = "ConstructionBeeSelected"}),
    Bee<BakerBee>(ByLevel(&HP::BakerBee), HiveBeeBread::kKind),
    Bee<NurseryBee>(ByLevel(&HP::NurseBee)),
    Bee<GardenerBee>(OnePicture(&HP::Gardener)),
    Bee<HarvestQueen>(OnePicture(&HP::HarvestQueen)),
    Bee<MilitaryQueen>(OnePicture(&HP::MilitaryQueen)),
};

// Exact, case-sensitive match that returns the first hit, or null when there is none. A second row
// with the same name could never be found, which is one reason Report::Rows rejects repeats. The
// pointer refers into the caller's table and lives as long as that table.
template <class Row>
const Row* FindIn(std::span<const Row> rows, std::string_view kind) {
    for (const Row& row : rows)
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

// Visits a default-built Purchases just to learn its field names; the values are not read. Only
// int fields count, so a key of another type is refused even when the name matches.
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

// Unlike IsCounter this accepts a field of whatever type, since only the key is compared.
bool IsTutorialFlag(std::string_view name) {
    TutorialProgress progress;
    bool found = false;
    TutorialProgress::Visit(progress, [&](std::string_view key, auto&) {
        if (key == name)
            found = true;
    });
    return found;
}

// Collects problems as text lines in a vector owned by the caller, which must outlive the report.
// Checking goes on after a problem, so one run lists them all.
class Report {
public:
    explicit Report(std::vector<std::string>& lines) : lines_(lines) {}

    // Adds a line only when the condition fails, for example "building kind 'X': no price".
    void Need(bool present, const char* family, std::string_view kind, const char* missing) {
        if (!present)
            lines_.push_back(std::string(family) + " kind '" + std::string(kind) + "': " + missing);
    }

    // An empty name means the kind has no tip, and then UnlessDone is not looked at either.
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
            // A nameless row gets this one line and is not added to seen, so two nameless rows are
            // not also reported as repeats of each other.
            if (row.Kind.empty()) {
                lines_.push_back(std::string(family) + " kind without a name");
                continue;
            }
            // The caller passes the same seen list for each family, so a bee and a building may
            // not share a name. Repeats are stored too: a name used three times gives one line at
            // the second row and two at the third.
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

// Levels wins over Draw, and the library is touched only when Draw is used. Single is a fallback
// for First when the level list came out empty, and ByLevel then stays empty. If nothing applies,
// both parts keep their defaults.
KindPictures PicturesOf(std::string_view kind, const KindPicture& picture, const HivePictures& hive,
                        engine::PictureLibrary& library) {
    KindPictures made;
    if (picture.Levels)
        made.ByLevel = hive.*picture.Levels;
    else if (picture.Draw)
        made.ByLevel = RegisterLevelPictures(library, kind, picture.Draw);
    if (!made.ByLevel.empty())
        made.First = made.ByLevel.front();
    else if (picture.Single)
        made.First = hive.*picture.Single;
    return made;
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

const ItemKind* FindItemKind(std::string_view kind) {
    return FindIn(ItemKinds(), kind);
}

const BeeKind* FindBeeKind(std::string_view kind) {
    return FindIn(BeeKinds(), kind);
}

// Null for an unknown kind and also for a kind whose tip has no name, so callers need only one
// test. Larvae are not searched because their rows carry no tip. The search stops at the first
// family that knows the kind, which relies on names being unique across families.
const KindTip* TipOfKind(std::string_view kind) {
    const KindTip* tip = nullptr;
    if (const BuildingKind* building = FindBuildingKind(kind))
        tip = &building->Tip;
    else if (const ItemKind* item = FindItemKind(kind))
        tip = &item->Tip;
    else if (const BeeKind* bee = FindBeeKind(kind))
        tip = &bee->Tip;
    return tip && !tip->Name.empty() ? tip : nullptr;
}

// An empty result means the tables are complete. It works on the tables it is given rather than
// the built-in ones, so links are checked within that same set. The shared checks run first, then
// those particular to a family; larvae have only the shared ones.
std::vector<std::string> KindProblems(const KindTables& tables) {
    std::vector<std::string> lines;
    Report report(lines);
    std::vector<std::string_view> seen;
    report.Rows(tables.Buildings, "building", seen);
    report.Rows(tables.Items, "item", seen);
    report.Rows(tables.Larvae, "larva", seen);
    report.Rows(tables.Bees, "bee", seen);

    for (const BuildingKind& b : tables.Buildings) {
        // Already reported by Rows, and without a name the further messages could not say which
        // row they mean.
        if (b.Kind.empty())
            continue;
        report.Need(b.BuildTime > 0.0f, "building", b.Kind, "no built-in build time");
        report.Tip(b.Tip, "building", b.Kind);
        if (b.Builder.empty())
            continue;  // put up by play, never bought
        // From here on the building is one a bee puts up for a price, so builder, cost type, price
        // and counter are all required. Throne and HiveSwarm name no builder and never get this
        // far.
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
        // A product may come from either family: the worker bee's wax is an item, the queen's
        // worker larva is a larva. Nursery and gardener bees name none and pass.
        if (!bee.Product.empty())
            report.Need(FindIn(tables.Items, bee.Product) || FindIn(tables.Larvae, bee.Product),
                        "bee", bee.Kind, "a product that is no item or larva kind");
    }
    return lines;
}

// Throws std::logic_error with every problem in one message, each on its own indented line, so a
// broken table can be mended in one go. Returns quietly when there are none.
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
