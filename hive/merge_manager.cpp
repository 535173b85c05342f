/*
 * Makes the hive's bees, larvae, eggs, items and buildings from templates looked up by kind, and
 * fuses groups of them at a point. BuildTables fills the tables that the lookups and the factory
 * methods rely on. The merges and the evolution are routines: they mark the members as merging,
 * aim them at the point, wait out the flight on game time and then clear them away. Members are
 * held by handle across the wait, since one may be destroyed during it. A merge leaves its result
 * to the caller's callback, while an evolution plants the new larva itself.
 */
#include "hive/merge_manager.h"

#include <cassert>
#include <cmath>

#include "collectibles/selectable_skin.h"
#include "engine/engine.h"
#include "engine/saturating.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/build_building_action.h"
#include "hive/building.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/hive_item.h"
#include "hive/inside_bee.h"
#include "hive/kinds.h"
#include "hive/level_manager.h"
#include "hive/pinch_zoom.h"
#include "hive/resource_manager.h"

namespace game {

namespace {

// Called by the factory methods after a supply is set, so that the count sees it; without a
// resource manager it does nothing.
void RecountPopulation(const engine::Object& inHive) {
    if (ResourceManager* r = ResourcesOf(inHive))
        r->UpdatePopulation();
}

// Speed at which `from` reaches `to` in exactly `seconds`.
float FlightSpeed(engine::Vec3 from, engine::Vec3 to, float seconds) {
    // Covering 3 units in 0.5 seconds gives a speed of 6, and a thing already at the point gets 0.
    // `seconds` must not be zero.
    return (to - from).Length() / seconds;
}

// Returns a reference in every case. Where asserts are compiled out, a miss yields one shared
// empty entry, static so that the reference outlives the call.
template <class T>
const T& Lookup(const KindTable<T>& table, std::string_view kind) {
    const T* found = table.Find(kind);
    // Every kind that play can produce has an entry; a miss is a fault in the scene's tables.
    assert(found && "kind missing from the merge manager's tables");
    if (!found) {
        static const T none{};
        return none;
    }
    return *found;
}

}  // namespace

// The flag lets the tables be built ahead of Start without being built a second time here.
void MergeManager::Start() {
    if (!tablesBuilt_)
        BuildTables();
}

void MergeManager::BuildTables() {
    // Every kind of the tables has an entry, so a saved hive naming one always finds it.
    auto cover = [](auto& table, auto rows) {
        // Adds an empty entry only where a kind has none, so templates already in the table are
        // kept.
        for (const auto& row : rows)
            if (!table.Find(row.Kind))
                table.Add(std::string(row.Kind), {});
    };
    cover(BeeTemplates, BeeKinds());
    cover(LarvaTemplates, LarvaKinds());
    cover(BuildingTemplates, BuildingKinds());
    cover(ItemTemplates, ItemKinds());

    // Built from BuildingTemplates, so this has to follow the cover calls above. Clearing first
    // keeps entries of an earlier build from staying behind.
    BuildActions.Clear();
    for (const auto& [kind, t] : BuildingTemplates.Entries())
        BuildActions.Add(kind, BuildBuildingAction(t, BuildingContainer, GetScene()));

    BeeProductTemplates.Clear();
    for (const BeeKind& bee : BeeKinds()) {
        if (bee.Product.empty())
            continue;
        // A product is looked for among the items first and the larvae second; both are stored as
        // templates of their common base Permanent. A caste without a product gets no entry, which
        // ProductItemOf answers with null.
        if (const ItemTemplate* item = ItemTemplates.Find(bee.Product))
            BeeProductTemplates.Add(std::string(bee.Kind), TemplateAs<Permanent>(*item));
        else if (const LarvaTemplate* larva = LarvaTemplates.Find(bee.Product))
            BeeProductTemplates.Add(std::string(bee.Kind), TemplateAs<Permanent>(*larva));
    }
    tablesBuilt_ = true;
}

const BeeTemplate& MergeManager::BeeTemplateOf(std::string_view kind) const {
    return Lookup(BeeTemplates, kind);
}

const LarvaTemplate& MergeManager::LarvaTemplateOf(std::string_view kind) const {
    return Lookup(LarvaTemplates, kind);
}

const ItemTemplate& MergeManager::ItemTemplateOf(std::string_view kind) const {
    return Lookup(ItemTemplates, kind);
}

const BuildingTemplate& MergeManager::BuildingTemplateOf(std::string_view kind) const {
    return Lookup(BuildingTemplates, kind);
}

// Goes from the caste to its product's template and from that template's kind back to the item
// table. A caste whose product is a larva kind finds no item there and gives null, as does one
// with no product or an empty template.
const ItemTemplate* MergeManager::ProductItemOf(std::string_view casteKind) const {
    const Template<Permanent>* product = BeeProductTemplates.Find(casteKind);
    return product && *product ? ItemTemplates.Find(product->Kind) : nullptr;
}

// --- the factory ---

InsideBee* MergeManager::CreateBee(int level, const BeeTemplate& beeTemplate, int supply) {
    InsideBee* bee = beeTemplate(GetScene());
    if (!bee)
        return nullptr;
    if (engine::Object* container = QueenContainer.Get())
        bee->SetParent(container);
    // The supply is set before the recount below, which would otherwise miss it.
    bee->SupplyCost = supply;
    bee->Level = level;
    // Levels start at 1 and picture tables at 0. The saturating subtraction keeps the lowest int
    // from overflowing, and GetSprite clamps whatever comes out.
    bee->BeeImage = GetBeeSprite(*bee, engine::SaturatingSub(level, 1));
    RecountPopulation(*this);
    return bee;
}

engine::PictureId MergeManager::GetSprite(int index, const PictureTable& table) {
    if (table.empty())
        return engine::kNoPicture;
    const int last = static_cast<int>(table.size()) - 1;
    // A level beyond the table shows the last picture and one below it the first: with three
    // pictures, index 5 gives 2 and index -1 gives 0.
    return table[static_cast<size_t>(std::clamp(index, 0, last))];
}

// A kind without a table of its own keeps the picture the bee already has.
engine::PictureId MergeManager::GetBeeSprite(const InsideBee& bee, int index) const {
    if (const PictureTable* table = LevelPictures.Find(bee.KindText()))
        return GetSprite(index, *table);
    return bee.BeeImage;
}

// A template that makes nothing leaves the cell untouched. Otherwise the larva is parented and
// zoned on the cell before its sort order is updated, and its supply is set before the recount.
LarvaeScript* MergeManager::PlantLarvaeBee(int supply, const LarvaTemplate& larvaTemplate,
                                           HexTile& cell) {
    LarvaeScript* larva = larvaTemplate(GetScene());
    if (!larva)
        return nullptr;
    larva->SetParent(&cell);
    cell.ZonedBy(larva, true);
    larva->supply = supply;
    RecountPopulation(*this);
    larva->UpdateSortOrder();
    return larva;
}

// Follows the same steps as PlantLarvaeBee, with a fixed supply of 1, and puts the player's egg
// skin on last so that it replaces the template's picture.
Egg* MergeManager::PlantEgg(HexTile& cell) {
    Egg* egg = EggTemplate(GetScene());
    if (!egg)
        return nullptr;
    egg->SetParent(&cell);
    cell.ZonedBy(egg, true);
    egg->supply = 1;
    RecountPopulation(*this);
    egg->UpdateSortOrder();
    ApplyEggSkin(*egg);
    return egg;
}

void MergeManager::ApplyEggSkin(Egg& egg) {
    HiveContext* hive = HiveOf(*this);
    const SelectableSkin* skin = hive ? hive->Skin() : nullptr;
    if (!skin || skin->SkinEggImage.empty())
        return;  // no skin loaded: the egg keeps its template picture
    const engine::PictureId picture = GetEngine().Pictures().Find(skin->SkinEggImage);
    // A skin that names an unregistered picture leaves the egg as it was.
    if (picture != engine::kNoPicture)
        egg.PermanentImage = picture;
}

HiveItem* MergeManager::PlantItem(HexTile& cell, const ItemTemplate& itemTemplate, int level) {
    HiveItem* item = itemTemplate(GetScene());
    if (!item)
        return nullptr;
    item->SetParent(&cell);
    // The level has to be set before GetItemSprite is called, because that reads it from the item
    // to choose the picture.
    item->SetLevel(level);
    cell.ZonedBy(item, true);
    const engine::PictureId picture = GetItemSprite(*item);
    if (picture != engine::kNoPicture)
        item->PermanentImage = picture;
    item->UpdateSortOrder();
    return item;
}

engine::PictureId MergeManager::GetItemSprite(const Permanent& thing) const {
    const PictureTable* table = LevelPictures.Find(thing.KindText());
    // No table, or an empty one, means the thing keeps its present picture; the empty case is
    // caught here because GetSprite would answer it with no picture at all.
    if (!table || table->empty())
        return thing.PermanentImage;
    return GetSprite(engine::SaturatingSub(thing.Level, 1), *table);
}

// Goes through the building's factory action, so a level and a cell are all it needs. An unknown
// kind gives null where asserts are compiled out.
Building* MergeManager::CreateBuilding(std::string_view kind, int level, HexTile& cell) {
    const BuildBuildingAction* factory = BuildActions.Find(kind);
    assert(factory && "building kind without a factory");
    if (!factory)
        return nullptr;
    return factory->DoActionLevel(level, &cell);
}

// --- the merges ---

void MergeManager::MoveCameraTo(engine::Vec3 point) {
    engine::Camera& camera = GetEngine().MainCamera();
    // The merge shows in the middle of what the HUD leaves free, not under its panels. Merges
    // are rare: the camera's controller is looked up each time.
    const PinchZoom* zoom = GetScene().FindFirst<PinchZoom>();
    const float below = zoom ? zoom->FreeBand.MiddleBelowCentre(camera) : 0.0f;
    // Raising the camera makes the point appear lower on the screen: with an offset of 1.5, a
    // point at y 4 puts the camera at 5.5, and the merge shows 1.5 units below the centre.
    camera.position = {point.x, point.y + below};
}

void MergeManager::Merge(std::vector<InsideBee*> bees, std::function<void(engine::Vec3)> done,
                         engine::Vec3 mergePoint) {
    // The list and the callback are moved into the routine, which goes on after this call has
    // returned and so cannot borrow them from the caller.
    StartRoutine(BeeMergeRoutine(this, std::move(bees), std::move(done), mergePoint));
}

engine::Routine MergeManager::BeeMergeRoutine(MergeManager* self, std::vector<InsideBee*> bees,
                                              std::function<void(engine::Vec3)> done,
                                              engine::Vec3 mergePoint) {
    std::vector<engine::Handle<InsideBee>> flying;
    flying.reserve(bees.size());
    for (InsideBee* bee : bees) {
        // The cell the bee was flying to is given back, as the bee will now never arrive and the
        // cell would stay reserved.
        if (HiveHex* heading = bee->movingToward.Get())
            heading->CurrentState = HexState::Idle;
        bee->DisableCollider();
        bee->movingTowardPosition = mergePoint;
        bee->IsMerging = true;
        // Each bee gets its own speed, so near and far ones arrive together after mergeTime.
        bee->moveSpeed = FlightSpeed(bee->Position(), mergePoint, self->mergeTime);
        flying.emplace_back(bee);
    }
    self->MoveCameraTo(mergePoint);
    // The extra delay holds the gathered bees at the point for a moment before they vanish.
    engine::WaitSeconds flight{static_cast<double>(self->mergeTime + self->mergeTimeDelay)};
    co_await flight;
    for (const auto& bee : flying)
        if (InsideBee* b = bee.Get())
            b->Destroy();
    // Called once the old bees have been told to go, and even if some were lost in flight.
    if (done)
        done(mergePoint);
    if (LevelManager* levels = LevelsOf(*self))
        levels->DoFireWorks(mergePoint);
}

void MergeManager::MergeBuildings(std::vector<Permanent*> things, PlacedMergeDone done,
                                  engine::Vec3 mergePoint) {
    StartRoutine(MergeBuildingRoutine(this, std::move(things), std::move(done), mergePoint));
}

// Works like BeeMergeRoutine, but it also frees the cells and tells the callback how many results
// to place.
engine::Routine MergeManager::MergeBuildingRoutine(MergeManager* self,
                                                   std::vector<Permanent*> things,
                                                   PlacedMergeDone done, engine::Vec3 mergePoint) {
    std::vector<engine::Handle<Permanent>> flying;
    flying.reserve(things.size());
    for (Permanent* thing : things) {
        if (HexTile* cell = thing->LivingHex.Get()) {
            // The cell is free at once, so the merge's results can land on it.
            cell->CurrentState = HexState::Idle;
            cell->UnZone();
        }
        thing->DisableCollider();
        thing->MovingTowardPosition = mergePoint;
        thing->IsMerging = true;
        thing->MoveSpeed = FlightSpeed(thing->Position(), mergePoint, self->mergeTime);
        flying.emplace_back(thing);
    }
    // Counted from the things handed in, before the wait, so one that disappears during the flight
    // does not change the outcome.
    const auto [up, same] = MergeCalc(static_cast<int>(things.size()));
    self->MoveCameraTo(mergePoint);
    engine::WaitSeconds flight{static_cast<double>(self->mergeTime + self->mergeTimeDelay)};
    co_await flight;
    for (const auto& thing : flying)
        if (Permanent* p = thing.Get())
            p->Destroy();
    if (done)
        done(mergePoint, up, same);
}

// Gives how many things of the next level and how many of the same level come out of merging x.
// Fewer than three give nothing. Each full five gives two of the next level, and the rest decides
// the remainder: 5 and 6 give {2, 0}, 7 gives {2, 1}, 8 and 9 give {3, 0}, and 10 gives {4, 0}.
std::pair<int, int> MergeManager::MergeCalc(int x) {
    if (x < 3)
        return {0, 0};
    if (x == 3)
        return {1, 0};
    if (x == 4)
        return {1, 1};
    // Two for every five. Callers take the remainder off first, so n is a multiple of five and the
    // division comes out exact: 5 gives 2 and 10 gives 4.
    auto fifths = [](int n) { return static_cast<int>(static_cast<double>(n) / 2.5); };
    switch (x % 5) {
        case 0:
            return {fifths(x), 0};
        case 1:
            return {fifths(x - 1), 0};
        case 2:
            return {fifths(x - 2), 1};
        case 3:
            return {fifths(x - 3) + 1, 0};
        default:
            return {fifths(x - 4) + 1, 0};
    }
}

// --- larva evolution ---

int MergeManager::CountEvolvePartners(const LarvaeScript& me, KindTest isOld) const {
    // Uses the same test as the search in EvolveRoutine, leaving out the larva itself and those
    // already merging. An evolution needs at least two partners.
    int count = 0;
    for (const LarvaeScript* larva : GetScene().All<LarvaeScript>())
        if (larva != &me && !larva->IsMerging && isOld(*larva))
            ++count;
    return count;
}

void MergeManager::StartEvolve(LarvaeScript& me, KindTest isOld, std::string_view newKind,
                               EvolveDone done) {
    // The kind is copied into a string because the routine reads it after the flight, when the
    // text behind the view may be gone.
    StartRoutine(EvolveRoutine(this, &me, isOld, std::string(newKind), std::move(done)));
}

// Frees the larva's cell and sends it off as the building merge does with its things. It does not
// clear the larva's own LivingHex, which EvolveRoutine reads again after the flight.
void MergeManager::SetEggToMerge(engine::Vec3 mergePoint, LarvaeScript& larva) {
    if (HexTile* cell = larva.LivingHex.Get()) {
        cell->CurrentState = HexState::Idle;
        cell->CurrentZonedState = ZonedState::UnZoned;
        cell->ZonedPermanent = nullptr;
    }
    larva.DisableCollider();
    larva.MovingTowardPosition = mergePoint;
    larva.IsMerging = true;
    larva.MoveSpeed = FlightSpeed(larva.Position(), mergePoint, mergeTime);
}

engine::Routine MergeManager::EvolveRoutine(MergeManager* self, engine::Handle<LarvaeScript> me,
                                            KindTest isOld, std::string newKind, EvolveDone done) {
    // The larva may have gone before the routine runs, and then nothing happens.
    LarvaeScript* mine = me.Get();
    if (!mine)
        co_return;
    std::vector<engine::Handle<LarvaeScript>> group;
    for (LarvaeScript* larva : self->GetScene().All<LarvaeScript>()) {
        if (larva != mine && !larva->IsMerging && isOld(*larva))
            group.emplace_back(larva);
        // Two partners are enough; further matching larvae are left alone.
        if (group.size() == 2)
            break;
    }
    // Nothing has been changed by this point, so leaving here keeps the larvae as they were, and
    // `done` is not called.
    if (group.size() < 2)
        co_return;  // the partners went away since the action was offered
    // The larva itself joins as the third member. The group meets at its position, so its own
    // flight has no length and its speed is 0.
    group.emplace_back(me);
    int total = 0;
    // The new larva carries the supply of all three, so 1, 1 and 1 make 3. Saturating keeps huge
    // values from overflowing.
    for (const auto& larva : group)
        total = engine::SaturatingAdd(total, larva->GetSupplyCost());
    const engine::Vec3 point = mine->Position();
    // The handles can be followed without a check here, as the routine has not waited since they
    // were gathered.
    for (const auto& larva : group)
        self->SetEggToMerge(point, *larva);
    engine::WaitSeconds flight{static_cast<double>(self->mergeTime)};
    co_await flight;
    mine = me.Get();
    // If the larva or its cell is gone after the flight, no new one is planted, but the rest of
    // the group is still destroyed below.
    HexTile* cell = mine ? mine->LivingHex.Get() : nullptr;
    if (cell) {
        const LarvaTemplate& next = Lookup(self->LarvaTemplates, newKind);
        LarvaeScript* evolved = self->PlantLarvaeBee(total, next, *cell);
        // The callback gets a larva that already has its supply and its cell.
        if (evolved && done)
            done(*evolved);
    }
    for (const auto& larva : group)
        if (LarvaeScript* l = larva.Get())
            l->Destroy();
}

}  // namespace game
