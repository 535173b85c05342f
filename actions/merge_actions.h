// The merge actions: a connected group of three or more alike buildings or resource items becomes
// things of the next level, three larvae of one kind become one larva of the next kind, and three
// bees of one caste and level become one bee of the next level. The merge manager flies the group
// together and times it; these actions decide what may merge and place what comes out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/action_framework.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "hive/inside_bee.h"
#include "hive/merge_manager.h"
#include "record/save_data.h"

namespace game {

class Building;
class HiveItem;
class LarvaeScript;

// A condition a kind sets on its merge (an upgrade level reached, enough bees around).
using Prerequisite = std::function<bool()>;

// The upgrade levels of the current run; null when no save game is at hand.
[[nodiscard]] const UpgradeData* RunUpgrades();

// True while the run's trait `category.trait` is at least `level`: a trait of level n lets
// things of level n and below merge.
template <class Category>
[[nodiscard]] Prerequisite TraitAtLeast(Category UpgradeData::*category,
                                        UpgradeTraitData Category::*trait, int level) {
    return [category, trait, level] {
        const UpgradeData* upgrades = RunUpgrades();
        return upgrades && ((upgrades->*category).*trait).Level >= level;
    };
}

// Bees of caste T in `scene` that still count (not merging, not trashed), only Ready ones when
// `readyOnly`.
template <class T>
[[nodiscard]] int CountBees(engine::Scene& scene, bool readyOnly) {
    int count = 0;
    for (T* bee : scene.All<T>())
        if (!bee->IsDestroyed() && !bee->IsMerging && !bee->Trashed &&
            (!readyOnly || bee->BeeState == BeeState::Ready))
            ++count;
    return count;
}

// The merge sound of a result of `level`: Merge1..Merge4 over and over; none for a negative
// level.
[[nodiscard]] std::string_view MergeSoundName(int level);
void PlayMergeSound(const engine::Object& inHive, int level);

// Where a merge result goes: the first free cell (revealed, nothing on it) within the search
// budget from `from`, random among equally near ones; null when none is that near.
inline constexpr int kMergeResultSearchBudget = 50;
[[nodiscard]] HexTile* FreeCellNear(HexTile& from);

// "Merge": the building's connected group of alike finished buildings becomes buildings of the
// next level (and a few of the same level, by the group's size), all finished at once.
class MergePermanentAction : public CostedAction {
public:
    MergePermanentAction(Building* building, Prerequisite prereq);

    [[nodiscard]] Building* MergedBuilding() const;
    [[nodiscard]] const Prerequisite& Prereq() const { return prereq_; }

    [[nodiscard]] std::string ActionName() const override { return "Merge"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    bool DoAction() override;
    // No Cost; connected by same 3; the research line of the prerequisite.
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

private:
    engine::Handle<Building> building_;
    Prerequisite prereq_;
};

// "Merge" for resource items: the item's connected group becomes items of the next level, full.
class MergeItemAction : public CostedAction {
public:
    MergeItemAction(HiveItem* item, ItemTemplate itemTemplate, Prerequisite prereq);

    [[nodiscard]] HiveItem* Item() const;
    [[nodiscard]] const Prerequisite& Prereq() const { return prereq_; }

    [[nodiscard]] std::string ActionName() const override { return "Merge"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    // The prerequisite holds and the item touches a group of three.
    [[nodiscard]] bool CanUse() override;
    bool DoAction() override;
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

private:
    engine::Handle<HiveItem> item_;
    ItemTemplate itemTemplate_;
    Prerequisite prereq_;
};

// What EvolveLarvae shares across its kinds.
class LarvaEvolveAction : public CostedAction {
public:
    explicit LarvaEvolveAction(LarvaeScript* larva);

    // The larva that offers the action.
    engine::Handle<LarvaeScript> larvae;

    [[nodiscard]] std::string ActionName() const override { return "Evolve"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    // Follows the partner count alone (two others of the kind anywhere), not the requirement
    // line.
    [[nodiscard]] bool CanUse() override;
    bool DoAction() override;
    // "Have same 3 " and the larva's name.
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

protected:
    virtual bool CanEvolve(MergeManager& merges, LarvaeScript& larva) = 0;
    virtual bool Evolve(MergeManager& merges, LarvaeScript& larva,
                        MergeManager::EvolveDone done) = 0;
};

// "Evolve": this larva and two others of kind Told become one larva of kind Tnew on this one's
// cell, using the three larvae's population room.
template <class Told, class Tnew>
class EvolveLarvae final : public LarvaEvolveAction {
public:
    explicit EvolveLarvae(Told* larva) : LarvaEvolveAction(larva) {}

protected:
    bool CanEvolve(MergeManager& merges, LarvaeScript& larva) override {
        return merges.MergeManager::template CanEvolveLarvae<Told, Tnew>(larva);
    }
    bool Evolve(MergeManager& merges, LarvaeScript& larva, MergeManager::EvolveDone done) override {
        return merges.MergeManager::template EvolveLarvae<Told, Tnew>(larva, std::move(done));
    }
};

// The level-up of bees: no state, only the operations that pick and merge a group.
struct InsideHiveUI {
    // Takes `me` and two Ready partners of caste T and `me`'s level (asleep or not) and merges
    // them into one bee of the next level; false when there are not two partners.
    template <class T>
    static bool LevelupMe(InsideBee& me) {
        return LevelupWith(me, &IsCaste<T>, T::kKind);
    }
    // Starts the merge of `list` into one bee of caste T and `level`, where the bees meet; it
    // uses the population room the group used.
    template <class T>
    static void MergeGroup(int mergeSize, std::vector<InsideBee*> list, int level) {
        MergeGroupOf(T::kKind, mergeSize, std::move(list), level);
    }
    [[nodiscard]] static engine::Vec3 Add(engine::Vec3 a, engine::Vec3 b) { return a + b; }

    using CasteTest = bool (*)(const InsideBee&);
    template <class T>
    static bool IsCaste(const InsideBee& bee) {
        return dynamic_cast<const T*>(&bee) != nullptr;
    }
    // The partners `me` could level up with now: caste, level, not merging, Ready.
    [[nodiscard]] static std::vector<InsideBee*> Partners(InsideBee& me, CasteTest isCaste);
    static bool LevelupWith(InsideBee& me, CasteTest isCaste, std::string_view caste);
    static void MergeGroupOf(std::string_view caste, int mergeSize, std::vector<InsideBee*> list,
                             int level);
};

// What LevelUpAction shares across its castes.
class BeeLevelUpAction : public CostedAction {
public:
    BeeLevelUpAction(InsideBee* levelled, Prerequisite prereq);

    engine::Handle<InsideBee> bee;

    [[nodiscard]] const Prerequisite& Prereq() const { return prereq_; }
    // Bees of the caste other than `bee`, not merging, of its level and ready to build (Ready
    // and awake).
    [[nodiscard]] int BeesToMergeCount();
    // `bee` is ready to build itself and has at least two such partners.
    [[nodiscard]] bool EnoughBeesToMerge();

    [[nodiscard]] std::string ActionName() const override { return "Level Up"; }
    // The bee's level in bee bread.
    [[nodiscard]] ResourceCost ActionCost() override;
    bool DoAction() override;
    // The price; the research line; "Enough Bees to Merge n/3".
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

protected:
    [[nodiscard]] virtual bool IsOfCaste(const InsideBee& other) const = 0;
    virtual bool Levelup(InsideBee& me) = 0;

private:
    Prerequisite prereq_;
};

// "Level Up": this bee and two others of caste T and its level become one bee of the next level.
template <class T>
class LevelUpAction final : public BeeLevelUpAction {
public:
    LevelUpAction(T* levelled, Prerequisite prereq)
        : BeeLevelUpAction(levelled, std::move(prereq)) {}

protected:
    [[nodiscard]] bool IsOfCaste(const InsideBee& other) const override {
        return InsideHiveUI::IsCaste<T>(other);
    }
    bool Levelup(InsideBee& me) override { return InsideHiveUI::LevelupMe<T>(me); }
};

}  // namespace game
