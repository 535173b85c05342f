/*
 * Collects finished things into the hive's stock and starts fast-forward timers. Collection checks
 * everything that can refuse it before it touches the stock, then frees the cell and destroys the
 * thing. Both fast-forward commands end in the same helper and share one limit on running timers,
 * which is part of their requirements and not of the helper. They differ in when the timer starts:
 * at once for the paid one, from the advert's callback for the other.
 */
#include "actions/hive_commands.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/resource_manager.h"
#include "record/online_services.h"

namespace game {

namespace {

constexpr engine::Color kFloatYellow{1.0f, 0.92f, 0.0f, 1.0f};
constexpr float kFloatSeconds = 3.0f;

// A type without the attribute gives an empty name, so the floating text then shows just the
// amount.
std::string_view DisplayName(CostType type) {
    const auto* info = EnumHelper::GetAttributeOfType<CostTypeInformationAttribute>(type);
    return info ? info->ResourceName : std::string_view{};
}

// One more timer: the hive runs twice as fast for each running one.
bool StartFastForward() {
    // Checked before the sound, so a refused start is silent.
    LevelManager* levels = HiveLevels();
    if (!levels)
        return false;
    PlayHiveSound("FastForward");
    levels->FastForward();
    return true;
}

}  // namespace

// --- CollectAction ---

CollectAction::CollectAction(Permanent* collected, ResourceCost yield)
    : permanent(collected), resources(yield) {
}

std::string CollectAction::ActionName() const {
    return fmt::format("Collect {0} {1}", resources.Amount, CostTypeName(resources.CostType));
}

bool CollectAction::DoAction() {
    // The input layer's deselect joins here, so the HUD lets go of the thing first.
    Permanent* thing = permanent.Get();
    ResourceManager* stock = thing ? ResourcesOf(*thing) : nullptr;
    if (!thing || thing->IsDestroyed() || !stock)
        return false;
    LevelManager* levels = LevelsOf(*thing);
    const std::string_view name = DisplayName(resources.CostType);
    HexTile* cell = thing->LivingHex.Get();
    // The text floats over the cell when the thing has one, otherwise over the thing itself.
    const engine::Vec3 at = cell ? cell->Position() : thing->Position();
    // This must come before any change: the thing stays on its cell and can be collected later.
    // Without a level manager the refusal is the same but shows no text.
    if (stock->ResourceIsFull(resources.CostType)) {
        if (levels)
            levels->DoTextFloat(fmt::format("{} Full", name), at, kFloatYellow, kFloatSeconds);
        return false;
    }
    // The effects are optional; the collection below goes ahead without a level manager.
    if (levels) {
        levels->DoResourceCollectParticles(thing->Position());
        levels->DoTextFloat(fmt::format("+{0} {1}", resources.Amount, name), at, kFloatYellow,
                            kFloatSeconds);
    }
    stock->CollectResource(resources.CostType, resources.Amount);
    if (cell)
        cell->UnZone();
    thing->FlaggedForDestroy = true;
    thing->Destroy();
    return true;
}

// --- fast forward ---

ActionRequirement FastForwardRoomRequirement() {
    // Timers already destroyed but still listed in the scene do not count. Two running timers
    // leave room, three do not. Without an open hive the count stays 0 and the requirement reads
    // as met.
    int timers = 0;
    if (HiveContext* hive = OpenHive()) {
        for (const FastForward* timer : hive->HiveScene().All<FastForward>())
            if (!timer->IsDestroyed())
                ++timers;
    }
    // The 3 in the text is written out by hand and has to change together with
    // kMaxFastForwardTimers.
    return {timers < kMaxFastForwardTimers, "Less than 3 Active"};
}

namespace {
engine::PictureId ThronePicture() {
    HiveContext* hive = OpenHive();
    return hive ? hive->HiveScene().GetEngine().Pictures().Find("Hive/Throne") : engine::kNoPicture;
}
}  // namespace

engine::PictureId FastForwardAction::ActionSprite() const {
    return ThronePicture();
}

engine::PictureId FastForwardAdAction::ActionSprite() const {
    return ThronePicture();
}

bool FastForwardAction::DoAction() {
    return StartFastForward();
}

std::vector<ActionRequirement> FastForwardAction::Requirements() {
    // The price line is made from ActionCost, so the two cannot drift apart.
    return {FastForwardRoomRequirement(), ActionCost().HaveEnoughResourceRequiremnt()};
}

bool FastForwardAdAction::DoAction() {
    AdvertService* ads = Online().Adverts;
    if (!ads)
        return true;
    // The action may be gone by the time the advert has run; the flash goes with the reward.
    ads->ShowRewardedVideo([post = postAction_] {
        if (StartFastForward() && post)
            post();
    });
    return true;
}

std::vector<ActionRequirement> FastForwardAdAction::Requirements() {
    const AdvertService* ads = Online().Adverts;
    // The null test comes first, so a missing advert service reads as not ready.
    return {FastForwardRoomRequirement(), {ads && ads->AdReady(), "Rewarded Ads Ready"}};
}

}  // namespace game
