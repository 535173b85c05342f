/*
 * Checks whether a group of alike buildings, items, larvae or bees can merge, starts the merge,
 * and places what comes out. A DoAction finds its group through handles that may have gone null,
 * drops the selection, and gives the group to the merge manager with a callback for the end of the
 * merge. The building, item and bee callbacks may outlive the action and the things merged, so
 * they hold copied values and a scene pointer and look the manager up again through MergesIn.
 * Building and item results are put on a free cell near the old one, while a bee appears at the
 * point the callback receives. Selection then passes to the new thing.
 */
#include "actions/merge_actions.h"

#include <utility>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/saturating.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/hive_item.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "hive/merge_burst.h"
#include "hive/resource_manager.h"
#include "record/game_loader.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

void Deselect(const engine::Object& inHive) {
    if (InputManager* input = InputOf(inHive))
        input->InvokeDeselect();
}

template <class T>
void Select(T* thing) {
    if (InputManager* input = thing ? InputOf(*thing) : nullptr)
        input->InvokeSelect(thing);
}

// The merge manager of the hive `scene` runs, for a merge's end, which may come after the
// thing that started it is gone.
MergeManager* MergesIn(const engine::Scene& scene) {
    HiveContext* hive = HiveOf(scene);
    return hive ? hive->Merges() : nullptr;
}

void Touched(engine::Object& thing) {
    if (auto* animator = thing.FindInChildren<engine::Animator>())
        animator->SetTrigger("Touched");
}

// Both states must agree: an idle cell that is already zoned does not count as free. FreeCellNear
// and AnyFreeCell share this test, so near and far placement follow the same rule.
bool IsFree(const HexTile& cell) {
    return cell.CurrentState == HexState::Idle && cell.CurrentZonedState == ZonedState::UnZoned;
}

// The level manager's map wins over the cell's own ParentMap, which serves when there is no level
// manager or it has no inside map. The result may be null.
HexMapScript* MapOf(HexTile& cell) {
    if (LevelManager* levels = LevelsOf(cell); levels && levels->InsideHexMap)
        return levels->InsideHexMap;
    return cell.ParentMap.Get();
}

// A free revealed cell anywhere in the hive, for the rare result that found none near the merge.
HexTile* AnyFreeCell(MergeManager& merges, HexTile* near) {
    HexMapScript* map = near ? MapOf(*near) : nullptr;
    if (!map) {
        LevelManager* levels = LevelsOf(merges);
        map = levels ? levels->InsideHexMap : nullptr;
    }
    if (!map)
        return nullptr;
    // Counts first, so that one random draw chooses evenly among the free cells. With no free cell
    // it returns before drawing, which leaves the engine's random sequence where it was.
    int free = 0;
    for (const HexTile* hex : map->ActiveHexes)
        free += IsFree(*hex) ? 1 : 0;
    if (free == 0)
        return nullptr;
    int pick = map->GetEngine().Rng().Range(0, free);
    // The && lets pick count down on free cells alone. With pick at 2, two free cells are passed
    // over and the third is returned.
    for (HexTile* hex : map->ActiveHexes)
        if (IsFree(*hex) && pick-- == 0)
            return hex;
    return nullptr;
}

// Makes one merged item, finished, on a free cell near `home`; failing that on any free cell of
// the comb, as a merged building would be. With every cell taken (things may have landed on the
// freed cells during the flight) the item is still not lost: its worth goes straight to the
// stock, as the offline production does when the comb is full.
HiveItem* PlaceItemResult(MergeManager& merges, const ItemTemplate& itemTemplate, HexTile* home,
                          int level, const ResourceCost& worth) {
    // `home` is null when the cell's handle no longer resolves. The near search is then skipped
    // and AnyFreeCell takes its map from the level manager.
    HexTile* cell = home ? FreeCellNear(*home) : nullptr;
    if (!cell)
        cell = AnyFreeCell(merges, home);
    if (!cell) {
        if (ResourceManager* resources = ResourcesOf(merges))
            resources->CollectResource(worth.CostType, worth.Amount);
        // Null tells the caller there is nothing to animate or select, even though the worth may
        // have been credited.
        return nullptr;
    }
    HiveItem* item = merges.PlantItem(*cell, itemTemplate, level);
    if (item)
        item->ForceComplete();
    return item;
}

// Makes one merged building, finished, on a free cell near `home` (else the factory's random
// free cell).
Building* PlaceBuildingResult(MergeManager& merges, const std::string& kind, HexTile* home,
                              int level) {
    Building* building = nullptr;
    // The factory is tried when no near cell was found, not when CreateBuilding returns null.
    // Unlike an item, a building that cannot be placed leaves nothing in the stock.
    if (HexTile* cell = home ? FreeCellNear(*home) : nullptr)
        building = merges.CreateBuilding(kind, level, *cell);
    else if (const BuildBuildingAction* factory = merges.BuildActions.Find(kind))
        building = factory->DoActionLevel(level, nullptr);
    if (building)
        building->ForceComplete();
    return building;
}

// Collects what stands on the connected cells, skipping a cell whose permanent is gone. The
// pointers do not own anything, so the list is built right before it is handed to the merge.
std::vector<Permanent*> GroupOf(const Permanent& thing) {
    std::vector<Permanent*> group;
    for (HexTile* cell : Permanent::ConnectedTiles(thing))
        if (Permanent* p = cell->ZonedPermanent.Get())
            group.push_back(p);
    return group;
}

}  // namespace

// Tries the open hive's save first, then the loaded game save, then the upgrade helper. The
// pointer leads into data owned elsewhere, so ask again at each use, as TraitAtLeast does, instead
// of keeping it.
const UpgradeData* RunUpgrades() {
    if (const SaveData* save = HiveSave())
        return &save->CurrentRunData.UpgradeData;
    if (GameLoader::GameSaveData())
        return &GameLoader::GameSaveData()->CurrentRunData.UpgradeData;
    return UpgradeHelper::Instance() ? UpgradeHelper::Instance()->UpgradeData : nullptr;
}

std::string_view MergeSoundName(int level) {
    // The remainder makes the four sounds repeat: level 5 leaves 1 and gives Merge1, level 8
    // leaves 0 and gives Merge4.
    switch (level % 4) {
        case 1:
            return "Merge1";
        case 2:
            return "Merge2";
        case 3:
            return "Merge3";
        case 0:
            return "Merge4";
        default:
            return {};
    }
}

void PlayMergeSound(const engine::Object& inHive, int level) {
    const std::string_view name = MergeSoundName(level);
    if (!name.empty())
        PlayHiveSound(inHive, name);
}

// Null means either that there is no map or that the search found nothing; callers treat both as
// "look elsewhere".
HexTile* FreeCellNear(HexTile& from) {
    HexMapScript* map = MapOf(from);
    return map ? map->BreadthFirstSearch(&IsFree, from, kMergeResultSearchBudget, 1) : nullptr;
}

// --- MergePermanentAction ---

MergePermanentAction::MergePermanentAction(Building* building, Prerequisite prereq)
    : building_(building), prereq_(std::move(prereq)) {
}

Building* MergePermanentAction::MergedBuilding() const {
    return building_.Get();
}

std::vector<ActionRequirement> MergePermanentAction::Requirements() {
    std::vector<ActionRequirement> lines;
    // The cost line comes first and is present even when the building is gone; the other lines
    // need the building.
    lines.push_back(ResourceCost::Free().HaveEnoughResourceRequiremnt());
    Building* building = building_.Get();
    if (!building)
        return lines;
    lines.push_back(building->ConnectedBySameRequirement());
    // Calling an empty std::function throws, so `prereq_ &&` makes a missing prerequisite read as
    // unmet.
    lines.push_back(
        {prereq_ && prereq_(), "Research Max Merge Level for " + building->PermanentName()});
    return lines;
}

// True means the merge has started, not that a result exists. The group of three is checked again
// here, because the comb may have changed since the requirements were shown.
bool MergePermanentAction::DoAction() {
    Building* building = building_.Get();
    MergeManager* merges = building ? MergesOf(*building) : nullptr;
    if (!building || !merges || !Permanent::ConnectedBySame(*building, 3))
        return false;
    PlayMergeSound(*building, building->Level);
    Deselect(*building);
    std::vector<Permanent*> group = GroupOf(*building);
    // The action may be gone when the merge ends; the result needs only these.
    engine::Handle<HexTile> home = building->LivingHex;
    const std::string kind = building->BuildingType();
    const int level = building->Level;
    // The callback gets two counts from the manager: `up` results of the next level and `same`
    // results of the old level. Only the `up` results get the completion effect, the burst and the
    // Touched animation.
    merges->MergeBuildings(
        std::move(group),
        [scene = &merges->GetScene(), home, kind, level](engine::Vec3, int up, int same) {
            // Looked up afresh because the hive may have closed during the flight; then nothing is
            // placed.
            MergeManager* m = MergesIn(*scene);
            if (!m)
                return;
            for (int i = 0; i < up; ++i) {
                Building* made =
                    PlaceBuildingResult(*m, kind, home.Get(), engine::SaturatingAdd(level, 1));
                if (!made)
                    continue;
                if (LevelManager* levels = LevelsOf(*m)) {
                    levels->DoBuildComplete(made->Position());
                    levels->DoMergeBurst(made->Position(), LevelLine(made->Level));
                }
                Touched(*made);
                // Several results may appear, but the selection goes to the first one alone.
                if (i == 0)
                    Select(made);
            }
            for (int i = 0; i < same; ++i)
                PlaceBuildingResult(*m, kind, home.Get(), level);
        },
        building->Position());
    return true;
}

// --- MergeItemAction ---

MergeItemAction::MergeItemAction(HiveItem* item, ItemTemplate itemTemplate, Prerequisite prereq)
    : item_(item), itemTemplate_(std::move(itemTemplate)), prereq_(std::move(prereq)) {
}

HiveItem* MergeItemAction::Item() const {
    return item_.Get();
}

bool MergeItemAction::CanUse() {
    HiveItem* item = item_.Get();
    return item && prereq_ && prereq_() && Permanent::ConnectedBySame(*item, 3);
}

std::vector<ActionRequirement> MergeItemAction::Requirements() {
    std::vector<ActionRequirement> lines;
    lines.push_back(ResourceCost::Free().HaveEnoughResourceRequiremnt());
    HiveItem* item = item_.Get();
    if (!item)
        return lines;
    lines.push_back(item->ConnectedBySameRequirement());
    lines.push_back({prereq_ && prereq_(), "Research Merge Level for " + item->SelectedName()});
    return lines;
}

bool MergeItemAction::DoAction() {
    HiveItem* item = item_.Get();
    MergeManager* merges = item ? MergesOf(*item) : nullptr;
    if (!item || !merges || !Permanent::ConnectedBySame(*item, 3))
        return false;
    Deselect(*item);
    std::vector<Permanent*> group = GroupOf(*item);
    PlayMergeSound(*item, item->Level);
    engine::Handle<HexTile> home = item->LivingHex;
    const int level = item->Level;
    // Both worths are worked out before the merge starts, since the item may be gone when a full
    // comb makes PlaceItemResult pay them out.
    const ResourceCost worthUp = item->CollectResource(engine::SaturatingAdd(level, 1));
    const ResourceCost worthSame = item->CollectResource(level);
    // The template is copied into the callback, which must not reach back into this action's
    // member once the action may be gone.
    merges->StartRoutine(MergeManager::MergeBuildingRoutine(
        merges, std::move(group),
        [scene = &merges->GetScene(), home, level, worthUp, worthSame,
         itemTemplate = itemTemplate_](engine::Vec3, int up, int same) {
            MergeManager* m = MergesIn(*scene);
            if (!m)
                return;
            for (int i = 0; i < up; ++i) {
                HiveItem* made = PlaceItemResult(*m, itemTemplate, home.Get(),
                                                 engine::SaturatingAdd(level, 1), worthUp);
                if (!made)
                    continue;
                if (LevelManager* levels = LevelsOf(*m)) {
                    levels->DoMergeComplete(made->Position());
                    levels->DoMergeBurst(made->Position(), LevelLine(made->Level));
                }
                Touched(*made);
                if (i == 0)
                    Select(made);
            }
            for (int i = 0; i < same; ++i)
                PlaceItemResult(*m, itemTemplate, home.Get(), level, worthSame);
        },
        item->Position()));
    return true;
}

// --- larva evolution ---

LarvaEvolveAction::LarvaEvolveAction(LarvaeScript* larva) : larvae(larva) {
}

bool LarvaEvolveAction::CanUse() {
    LarvaeScript* larva = larvae.Get();
    MergeManager* merges = larva ? MergesOf(*larva) : nullptr;
    return larva && merges && CanEvolve(*merges, *larva) &&
           ActionCost().HaveEnoughResourceRequiremnt().Fulfilled;
}

std::vector<ActionRequirement> LarvaEvolveAction::Requirements() {
    LarvaeScript* larva = larvae.Get();
    if (!larva)
        return {};
    // A larva that is gone gives an empty list, without the cost line that the other merge actions
    // keep.
    return {larva->Same3Requirement(*larva)};
}

bool LarvaEvolveAction::DoAction() {
    LarvaeScript* larva = larvae.Get();
    MergeManager* merges = larva ? MergesOf(*larva) : nullptr;
    // The new larva takes the selection once it lands, as a merged item or building does.
    if (!larva || !merges || !Evolve(*merges, *larva, [](LarvaeScript& made) {
            if (LevelManager* levels = LevelsOf(made))
                levels->DoMergeBurst(made.Position(), made.PermanentName());
            Select(&made);
        }))
        return false;
    // Reached once Evolve has accepted, so a refused evolution keeps the selection and makes no
    // sound.
    Deselect(*larva);
    PlayHiveSound(*larva, "Merge");
    return true;
}

// --- bee level-up ---

std::vector<InsideBee*> InsideHiveUI::Partners(InsideBee& me, CasteTest isCaste) {
    std::vector<InsideBee*> partners;
    // The Ready test also keeps out bees that LevelupWith has already claimed, because it marks
    // them Occupied. Without it one bee could join two merges.
    for (InsideBee* bee : me.GetScene().All<InsideBee>())
        if (bee != &me && !bee->IsDestroyed() && !bee->IsMerging && isCaste(*bee) &&
            bee->Level == me.Level && bee->BeeState == BeeState::Ready)
            partners.push_back(bee);
    return partners;
}

bool InsideHiveUI::LevelupWith(InsideBee& me, CasteTest isCaste, std::string_view caste) {
    std::vector<InsideBee*> group = Partners(me, isCaste);
    if (group.size() < 2)
        return false;
    // Keeps the first two partners in scene order and leaves the rest untouched. With `me` added
    // the group is the three that MergeGroupOf is told to expect.
    group.resize(2);
    group.push_back(&me);
    for (InsideBee* bee : group) {
        bee->CancelActions();
        bee->BeeState = BeeState::Occupied;
    }
    MergeGroupOf(caste, 3, std::move(group), engine::SaturatingAdd(me.Level, 1));
    return true;
}

void InsideHiveUI::MergeGroupOf(std::string_view caste, int mergeSize, std::vector<InsideBee*> list,
                                int level) {
    MergeManager* merges = list.empty() ? nullptr : MergesOf(*list.front());
    // A list shorter than mergeSize starts nothing, while a longer one is merged whole. Turning
    // away an empty list also protects the division by its size below.
    if (!merges || list.empty() || static_cast<int>(list.size()) < mergeSize)
        return;
    const BeeTemplate& beeTemplate = merges->BeeTemplateOf(caste);
    // The new bee takes over the supply the group used: costs of 1, 1 and 2 give a bee created
    // with 4. It is summed now, while the bees still exist.
    int cost = 0;
    engine::Vec3 sum;
    for (InsideBee* bee : list) {
        cost += bee->GetSupplyCost();
        sum = Add(sum, bee->Position());
    }
    // The meeting point is the mean position: x values of 0, 3 and 6 sum to 9 and give 3.
    const engine::Vec3 point = sum * (1.0f / static_cast<float>(list.size()));
    merges->Merge(
        std::move(list),
        [scene = &merges->GetScene(), beeTemplate, cost, level](engine::Vec3 at) {
            MergeManager* m = MergesIn(*scene);
            InsideBee* made = m ? m->CreateBee(level, beeTemplate, cost) : nullptr;
            if (!made)
                return;
            made->SetPosition(at);
            // Each bee needs its own identity: the save game links construction sites by it.
            made->GenerateID();
            if (ResourceManager* resources = ResourcesOf(*m))
                resources->UpdatePopulation();
            if (LevelManager* levels = LevelsOf(*m))
                levels->DoMergeBurst(at, LevelLine(level));
            Select(made);
        },
        point);
}

BeeLevelUpAction::BeeLevelUpAction(InsideBee* levelled, Prerequisite prereq)
    : bee(levelled), prereq_(std::move(prereq)) {
}

int BeeLevelUpAction::BeesToMergeCount() {
    InsideBee* me = bee.Get();
    if (!me)
        return 0;
    int count = 0;
    // Tests ReadyToBuild where Partners tests the Ready state, so this count can differ from the
    // number of partners a level-up would find.
    for (InsideBee* other : me->GetScene().All<InsideBee>())
        if (other != me && !other->IsDestroyed() && !other->IsMerging && IsOfCaste(*other) &&
            other->Level == me->Level && other->ReadyToBuild())
            ++count;
    return count;
}

bool BeeLevelUpAction::EnoughBeesToMerge() {
    InsideBee* me = bee.Get();
    // More than one other bee, plus this one, makes the three a merge needs.
    return me && me->ReadyToBuild() && BeesToMergeCount() > 1;
}

ResourceCost BeeLevelUpAction::ActionCost() {
    InsideBee* me = bee.Get();
    return me ? ResourceCost{CostType::Bread, me->Level} : ResourceCost::Free();
}

std::vector<ActionRequirement> BeeLevelUpAction::Requirements() {
    std::vector<ActionRequirement> lines;
    lines.push_back(ActionCost().HaveEnoughResourceRequiremnt());
    InsideBee* me = bee.Get();
    const std::string name = me ? me->SelectedName() : std::string();
    lines.push_back({prereq_ && prereq_(), "Evolve Level Researched for " + name});
    // Adds the bee itself to the count, so two others show as 3/3. The text can read 3/3 while the
    // line is unmet, if this bee is not ready to build.
    lines.push_back({EnoughBeesToMerge(),
                     "Enough Bees to Merge " + std::to_string(BeesToMergeCount() + 1) + "/3"});
    return lines;
}

bool BeeLevelUpAction::DoAction() {
    InsideBee* me = bee.Get();
    // Levelup comes first: if it finds too few partners, no sound plays and no count changes.
    if (!me || !Levelup(*me))
        return false;
    PlayHiveSound(*me, "LevelUpBee");
    Deselect(*me);
    if (HiveData* hive = RecordOf(*me)) {
        // Grows by the bee's level, not by one: merging level 3 bees adds 3. A hive without a
        // record skips the count, yet the save is still marked changed.
        int& merged = hive->PurchasesMade.BeeMergeCount;
        merged = engine::SaturatingAdd(merged, me->Level);
    }
    GameLoader::MarkChanged();
    return true;
}

}  // namespace game
