// MergeManager: the hive scene's factory and merge animator. It holds the template of every bee
// caste, larva kind, building kind and resource item, makes those things on cells with their
// level, picture and population cost, and runs the three timed merges: bees flying together
// into one bee, placed things into things of the next level, and three larvae into one larva of
// the next kind. One per hive scene, reached through HiveMerges().
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/draw.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "hive/build_building_action.h"
#include "hive/templates.h"

namespace game {

class Building;
class Egg;
class HexTile;
class HiveItem;
class InsideBee;
class LarvaeScript;
class Permanent;

using BeeTemplate = Template<InsideBee>;
using LarvaTemplate = Template<LarvaeScript>;
using ItemTemplate = Template<HiveItem>;
using BuildingTemplate = Template<Building>;
using EggTemplate = Template<Egg>;
using PictureTable = std::vector<engine::PictureId>;

// A small table keyed by kind text, kept in insertion order.
template <class V>
class KindTable {
public:
    void Add(std::string kind, V value) {
        entries_.emplace_back(std::move(kind), std::move(value));
    }
    // The entry of `kind`, replaced when there is one.
    void Set(std::string_view kind, V value) {
        if (V* found = Find(kind))
            *found = std::move(value);
        else
            Add(std::string(kind), std::move(value));
    }
    // The entry of `kind`, or null when the table has none.
    [[nodiscard]] const V* Find(std::string_view kind) const {
        for (const auto& [k, v] : entries_)
            if (k == kind)
                return &v;
        return nullptr;
    }
    // The entry of `kind`, or an empty one when the table has none (yet).
    [[nodiscard]] V FindOrEmpty(std::string_view kind) const {
        const V* found = Find(kind);
        return found ? *found : V{};
    }
    [[nodiscard]] V* Find(std::string_view kind) {
        return const_cast<V*>(static_cast<const KindTable&>(*this).Find(kind));
    }
    [[nodiscard]] const std::vector<std::pair<std::string, V>>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, V>> entries_;
};

class MergeManager : public engine::Object {
public:
    // Parent of every bee CreateBee makes; the scene root when unset.
    engine::Handle<engine::Object> QueenContainer;
    // The templates by kind text, one for every kind of the hive's kind tables (hive/kinds.h);
    // BuildTables gives a kind nobody set an empty template.
    KindTable<BeeTemplate> BeeTemplates;
    game::EggTemplate EggTemplate;
    KindTable<LarvaTemplate> LarvaTemplates;
    KindTable<BuildingTemplate> BuildingTemplates;
    // Parent of every building CreateBuilding makes; the scene root when unset.
    engine::Handle<engine::Object> BuildingContainer;
    KindTable<ItemTemplate> ItemTemplates;
    // What a caste's work produces (an item or a larva); an empty template: nothing.
    KindTable<Template<Permanent>> BeeProductTemplates;
    // The building factory of each building kind.
    KindTable<BuildBuildingAction> BuildActions;
    // The pictures by level of the kinds drawn by level (castes, items, buildings); a kind
    // without an entry keeps its template's picture.
    KindTable<PictureTable> LevelPictures;
    // Flight time of every merge, and the pause after it before bees and placed things finish.
    float mergeTime = 0.6f;
    float mergeTimeDelay = 0.25f;

    // Gives every kind of the kind tables a template (an empty one when none was set) and fills
    // the factories and the products from the templates; once, after the templates are set and
    // before anything asks for one. Start does it when the scene builder did not.
    void BuildTables();
    void Start() override;

    template <class T>
    [[nodiscard]] const BeeTemplate& GetBeeTemplate() const {
        return BeeTemplateOf(T::kKind);
    }
    [[nodiscard]] const BeeTemplate& BeeTemplateOf(std::string_view kind) const;
    [[nodiscard]] const LarvaTemplate& LarvaTemplateOf(std::string_view kind) const;
    [[nodiscard]] const ItemTemplate& ItemTemplateOf(std::string_view kind) const;
    [[nodiscard]] const BuildingTemplate& BuildingTemplateOf(std::string_view kind) const;
    // The item the work of a caste of `casteKind` yields; null when it yields none.
    [[nodiscard]] const ItemTemplate* ProductItemOf(std::string_view casteKind) const;

    // A bee of `level` using `supply` population room, under QueenContainer; the caller places it.
    InsideBee* CreateBee(int level, const BeeTemplate& beeTemplate, int supply);
    [[nodiscard]] engine::PictureId GetBeeSprite(const InsideBee& bee, int index) const;
    // table[index] with the index clamped into the table; kNoPicture for an empty table.
    [[nodiscard]] static engine::PictureId GetSprite(int index, const PictureTable& table);

    LarvaeScript* PlantLarvaeBee(int supply, const LarvaTemplate& larvaTemplate, HexTile& cell);
    Egg* PlantEgg(HexTile& cell);
    void ApplyEggSkin(Egg& egg);
    // An item of `level` on `cell`; the caller decides whether it is finished.
    HiveItem* PlantItem(HexTile& cell, const ItemTemplate& itemTemplate, int level);
    [[nodiscard]] engine::PictureId GetItemSprite(const Permanent& thing) const;
    // A building of `kind` and `level` on `cell`, under BuildingContainer, with its level's
    // picture; the hive's capacities are recounted. Null for a kind without a factory.
    Building* CreateBuilding(std::string_view kind, int level, HexTile& cell);

    // The bee merge: the bees fly to `mergePoint` and are replaced by what `done` makes there.
    void Merge(std::vector<InsideBee*> bees, std::function<void(engine::Vec3)> done,
               engine::Vec3 mergePoint);
    // The placed-thing merge: `done` gets the merge point and MergeCalc's (up, same).
    using PlacedMergeDone = std::function<void(engine::Vec3, int, int)>;
    void MergeBuildings(std::vector<Permanent*> things, PlacedMergeDone done,
                        engine::Vec3 mergePoint);
    static engine::Routine MergeBuildingRoutine(MergeManager* self, std::vector<Permanent*> things,
                                                PlacedMergeDone done, engine::Vec3 mergePoint);

    // More than one other larva of kind Told that is not merging.
    template <class Told, class Tnew>
    [[nodiscard]] bool CanEvolveLarvae(const LarvaeScript& me) const {
        return CountEvolvePartners(me, &IsKind<Told>) > 1;
    }
    // Gets the evolved larva once it is on its cell.
    using EvolveDone = std::function<void(LarvaeScript&)>;
    // Starts the larva merge into one Tnew; false when it cannot.
    template <class Told, class Tnew>
    bool EvolveLarvae(LarvaeScript& me, EvolveDone done = {}) {
        if (!CanEvolveLarvae<Told, Tnew>(me))
            return false;
        StartEvolve(me, &IsKind<Told>, Tnew::kKind, std::move(done));
        return true;
    }
    // Takes `larva` off its cell (it keeps LivingHex) and flies it to `mergePoint`.
    void SetEggToMerge(engine::Vec3 mergePoint, LarvaeScript& larva);

    // (up, same) for a group of `count` merged things.
    [[nodiscard]] static std::pair<int, int> MergeCalc(int count);

private:
    using KindTest = bool (*)(const LarvaeScript&);
    template <class T>
    static bool IsKind(const LarvaeScript& larva) {
        return dynamic_cast<const T*>(&larva) != nullptr;
    }
    [[nodiscard]] int CountEvolvePartners(const LarvaeScript& me, KindTest isOld) const;
    void StartEvolve(LarvaeScript& me, KindTest isOld, std::string_view newKind, EvolveDone done);
    static engine::Routine BeeMergeRoutine(MergeManager* self, std::vector<InsideBee*> bees,
                                           std::function<void(engine::Vec3)> done,
                                           engine::Vec3 mergePoint);
    static engine::Routine EvolveRoutine(MergeManager* self, engine::Handle<LarvaeScript> me,
                                         KindTest isOld, std::string newKind, EvolveDone done);
    void MoveCameraTo(engine::Vec3 point);

    bool tablesBuilt_ = false;
};

}  // namespace game
