#include "hive/idle_replay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include "hive/brood.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/inside_bee.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"

namespace game {

// --- repeated single-precision sums ---

namespace {

// Within one binade of the positive floats the spacing u is fixed, and after one addition has
// settled the parity of a tie, every further addition of `inc` moves by the same multiple of u.
double SettledIncrement(double inc, double u) {
    const double q = inc / u;
    const double m = std::floor(q);
    const double f = q - m;
    if (f < 0.5)
        return m * u;
    if (f > 0.5)
        return (m + 1.0) * u;
    return (std::fmod(m, 2.0) == 0.0 ? m : m + 1.0) * u;
}

}  // namespace

FloatSteps AddRepeatedly(float start, float increment, int64_t steps, float threshold) {
    FloatSteps r{start, 0, false};
    if (std::isnan(threshold)) {
        // Nothing is below it: the first addition reaches it.
        if (steps > 0) {
            r.value = start + increment;
            r.steps = 1;
            r.reached = true;
        }
        return r;
    }
    // One addition as the loop makes it; true when it reached the threshold.
    auto step = [&r, increment, threshold] {
        r.value = r.value + increment;
        ++r.steps;
        r.reached = r.value >= threshold;
        return r.reached;
    };
    // Additions needed from x, moving by d each, to reach the threshold (at least 1).
    auto toThreshold = [threshold](double x, double d) {
        const double need = std::ceil((static_cast<double>(threshold) - x) / d);
        if (!(need < 9.0e18))
            return std::numeric_limits<int64_t>::max();
        return std::max<int64_t>(1, static_cast<int64_t>(need));
    };
    while (r.steps < steps) {
        const float x = r.value;
        if (x + increment == x) {
            // Stuck: every further addition gives x back.
            if (x >= threshold) {
                step();
            } else {
                r.steps = steps;
            }
            break;
        }
        const int64_t left = steps - r.steps;
        if (!(increment > 0.0f) || !std::isfinite(x) || std::abs(x) < 1.0f) {
            if (step())
                break;
            continue;
        }
        int exponent = 0;
        std::frexp(x, &exponent);
        // |x| lies in [2^(e-1), 2^e); its spacing is 2^(e-24).
        const double u = std::ldexp(1.0, exponent - 24);
        const double inc = increment;
        if (x < 0.0f) {
            // Towards zero the sums are exact while they stay at or below zero, if the
            // increment is a whole number of spacings.
            if (std::fmod(inc, u) == 0.0) {
                const auto keep = static_cast<int64_t>(
                    std::min(std::floor(-static_cast<double>(x) / inc), 0x1p62));
                const int64_t s = std::min({keep, left, toThreshold(x, inc) - 1});
                if (s > 0) {
                    r.value =
                        static_cast<float>(static_cast<double>(x) + inc * static_cast<double>(s));
                    r.steps += s;
                    continue;
                }
            }
            if (step())
                break;
            continue;
        }
        const double top = std::ldexp(1.0, exponent);
        if (step())
            break;
        const double x1 = r.value;
        if (r.steps >= steps || x1 >= top || x1 < top / 2.0)
            continue;  // done, or into the next binade: settle there first
        const double d = SettledIncrement(inc, u);
        if (d <= 0.0) {
            r.steps = steps;  // the additions round away to nothing
            break;
        }
        // Every sum stays clear of the binade's top, so each rounds with spacing u.
        const double room = std::floor((top - u - inc - x1) / d);
        if (room < 1.0)
            continue;
        const int64_t s = std::min(
            {static_cast<int64_t>(std::min(room, 9.0e18)), steps - r.steps, toThreshold(x1, d)});
        r.value = static_cast<float>(x1 + d * static_cast<double>(s));
        r.steps += s;
        if (r.value >= threshold) {
            r.reached = true;
            break;
        }
    }
    return r;
}

// --- what bees make ---

IdleProductOf IdleProductFor(const MergeManager& merges, const InsideBee& bee) {
    const Template<Permanent>* product = merges.BeeProductTemplates.Find(bee.KindText());
    if (!product || !*product)
        return {};
    IdleProductOf of;
    of.period = product->BuildTimeMax;
    if (merges.ItemTemplates.Find(product->Kind)) {
        of.kind = IdleProduct::Item;
    } else if (merges.LarvaTemplates.Find(product->Kind)) {
        of.kind = IdleProduct::Larva;
    } else {
        of.kind = IdleProduct::Nothing;
    }
    return of;
}

void IdleReplayCounts::AddWorth(CostType type, int64_t amount) {
    int64_t* sum = type == CostType::Wax      ? &waxWorth
                   : type == CostType::Bread  ? &breadWorth
                   : type == CostType::Nectar ? &nectarWorth
                                              : nullptr;
    // Items above the levels that yield take one away, so the sum may run below zero.
    constexpr int64_t kFar = int64_t{1} << 62;
    if (sum)
        *sum = std::clamp<int64_t>(*sum + std::clamp(amount, -kFar, kFar), -kFar, kFar);
}

void PlaceIdleItem(IdleReplayContext& context, InsideBee& bee, HexTile& cell) {
    const Template<Permanent>* product = context.merges.BeeProductTemplates.Find(bee.KindText());
    const ItemTemplate* item = product ? context.merges.ItemTemplates.Find(product->Kind) : nullptr;
    if (!item)
        return;
    if (HiveItem* made = context.merges.PlantItem(cell, *item, bee.Level)) {
        made->ForceComplete();
        if (context.counts)
            ++context.counts->items;
    }
    const engine::Vec3 at = cell.Position();
    bee.SetPosition({at.x, at.y, bee.Position().z});
}

void PlaceIdleLarva(IdleReplayContext& context, InsideBee& bee, HexTile& cell) {
    const Template<Permanent>* product = context.merges.BeeProductTemplates.Find(bee.KindText());
    const LarvaTemplate* larva =
        product ? context.merges.LarvaTemplates.Find(product->Kind) : nullptr;
    if (!larva)
        return;
    if (LarvaeScript* made = context.merges.PlantLarvaeBee(1, *larva, cell)) {
        made->ForceComplete();
        if (context.counts)
            ++context.counts->larvae;
    }
}

// --- the replay ---

namespace {

constexpr int64_t kNever = 0;

// One bee's productions: the first in round `first` (from 1; kNever when none falls within the
// replay), then one every `every` rounds (kNever: no second one).
struct Schedule {
    InsideBee* bee = nullptr;
    IdleProductOf product;
    float startIdle = 0.0f;
    int64_t first = kNever;
    int64_t every = kNever;
    ResourceCost worth;

    [[nodiscard]] int64_t LastUpTo(int64_t rounds) const {
        if (first == kNever || first > rounds)
            return kNever;
        if (every == kNever)
            return first;
        return first + (rounds - first) / every * every;
    }
};

// x -> clamp(x + add, lo, hi): what crediting amounts one after another does to a stock. Such
// maps compose into one of the same form, so any number of credits is one map.
struct ClampAdd {
    static constexpr int64_t kFar = int64_t{1} << 62;
    int64_t add = 0;
    int64_t lo = -kFar;
    int64_t hi = kFar;

    static int64_t Saturated(int64_t a, int64_t b) { return std::clamp(a + b, -kFar, kFar); }
    // This map, then `next`.
    [[nodiscard]] ClampAdd Then(const ClampAdd& next) const {
        return {Saturated(add, next.add), std::clamp(Saturated(lo, next.add), next.lo, next.hi),
                std::clamp(Saturated(hi, next.add), next.lo, next.hi)};
    }
    [[nodiscard]] ClampAdd Repeated(int64_t times) const {
        ClampAdd result, square = *this;
        for (; times > 0; times >>= 1) {
            if (times & 1)
                result = result.Then(square);
            square = square.Then(square);
        }
        return result;
    }
    [[nodiscard]] int64_t Apply(int64_t x) const { return std::clamp(Saturated(x, add), lo, hi); }
};

// The credit of one remembered amount, as the resource manager clamps it.
ClampAdd CreditOf(const ResourceManager& resources, const ResourceCost& worth) {
    auto capped = [&worth](int32_t capacity) {
        return ClampAdd{worth.Amount, 0, std::max<int64_t>(capacity, 0)};
    };
    switch (worth.CostType) {
        case CostType::Wax:
            return capped(resources.WaxMax);
        case CostType::Bread:
            return capped(resources.BreadMax);
        case CostType::Nectar:
            return capped(resources.NectarMax);
        case CostType::Premium:
        case CostType::NoType:
            break;
    }
    return {};
}

// The credits of the products that found the comb full, from the event (round, bee) on: for
// each resource the item bees of that resource in list order, round after round. All bees of
// one resource share its product and so its period, and the rounds repeat with that period.
void CreditFullComb(IdleReplayContext& context, std::vector<std::pair<int64_t, Schedule*>> pending,
                    int64_t rounds) {
    ResourceManager& resources = context.resources;
    for (CostType type : {CostType::Wax, CostType::Bread, CostType::Nectar}) {
        std::vector<std::pair<int64_t, const Schedule*>> bees;  // next round, in list order
        for (const auto& [next, s] : pending)
            if (s->worth.CostType == type && next <= rounds)
                bees.emplace_back(next, s);
        if (bees.empty())
            continue;
        auto producesIn = [](int64_t next, const Schedule& s, int64_t round) {
            if (round < next)
                return false;
            return s.every == kNever ? round == next : (round - next) % s.every == 0;
        };
        auto roundMap = [&](int64_t round) {
            ClampAdd m;
            for (const auto& [next, s] : bees)
                if (producesIn(next, *s, round))
                    m = m.Then(CreditOf(resources, s->worth));
            return m;
        };
        int64_t from = bees.front().first, settled = 0, period = 1;
        for (const auto& [next, s] : bees) {
            from = std::min(from, next);
            settled = std::max(settled, next);
            if (s->every != kNever)
                period = s->every;  // one product per resource: one period
        }
        ClampAdd total;
        // Until every bee has had its first credit the rounds differ; then they repeat.
        int64_t round = from;
        for (; round <= rounds && round < settled; ++round)
            total = total.Then(roundMap(round));
        if (round <= rounds) {
            ClampAdd cycle;
            const int64_t cycleEnd = std::min(rounds, round + period - 1);
            for (int64_t r = round; r <= cycleEnd; ++r)
                cycle = cycle.Then(roundMap(r));
            const int64_t whole = (rounds - round + 1) / period;
            total = total.Then(cycle.Repeated(whole));
            for (int64_t r = round + whole * period; r <= rounds; ++r)
                total = total.Then(roundMap(r));
        }
        int32_t* stock = type == CostType::Wax     ? &resources.RawResources.BeesWax
                         : type == CostType::Bread ? &resources.RawResources.BeeBread
                                                   : &resources.RawResources.Nectar;
        if (context.counts)
            context.counts->AddWorth(type, total.add);
        *stock = static_cast<int32_t>(std::clamp<int64_t>(total.Apply(*stock),
                                                          std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
    }
}

}  // namespace

void ReplayIdleProduction(IdleReplayContext& context, int64_t rounds) {
    if (rounds <= 0)
        return;
    constexpr float kRound = kIdleRoundSeconds;
    std::vector<Schedule> plans;
    plans.reserve(context.idleBees.size());
    for (InsideBee* bee : context.idleBees) {
        Schedule s;
        s.bee = bee;
        s.product = IdleProductFor(context.merges, *bee);
        s.startIdle = bee->_idleCreateTime;
        if (s.product.kind != IdleProduct::None) {
            const FloatSteps first = AddRepeatedly(s.startIdle, kRound, rounds, s.product.period);
            if (first.reached)
                s.first = first.steps;
            const FloatSteps again =
                AddRepeatedly(0.0f, kRound, std::numeric_limits<int64_t>::max(), s.product.period);
            if (again.reached)
                s.every = again.steps;
            if (s.product.kind == IdleProduct::Item) {
                const Template<Permanent>* product =
                    context.merges.BeeProductTemplates.Find(bee->KindText());
                s.worth = HiveItem::WorthOf(product->Kind, bee->Level);
            }
        }
        plans.push_back(s);
    }

    // Products go onto free cells one by one, in the order of the rounds, while cells last.
    using Event = std::pair<int64_t, size_t>;  // round, bee
    std::priority_queue<Event, std::vector<Event>, std::greater<>> events;
    for (size_t i = 0; i < plans.size(); ++i) {
        const Schedule& s = plans[i];
        const bool places =
            s.product.kind == IdleProduct::Item || s.product.kind == IdleProduct::Larva;
        if (places && s.first != kNever)
            events.emplace(s.first, i);
    }
    const std::vector<HexTile*>& cells = context.map.ActiveHexes;
    size_t freeCell = 0;  // cells only fill up: the first free one never moves back
    auto nextFree = [&cells, &freeCell]() -> HexTile* {
        while (freeCell < cells.size() && cells[freeCell]->CurrentZonedState != ZonedState::UnZoned)
            ++freeCell;
        return freeCell < cells.size() ? cells[freeCell] : nullptr;
    };
    bool roomLeft = true;
    bool combFull = false;
    std::vector<std::pair<int64_t, Schedule*>> pending;  // item bees' next round once full
    while (!events.empty()) {
        const auto [round, i] = events.top();
        Schedule& s = plans[i];
        if (s.product.kind == IdleProduct::Larva && !roomLeft) {
            events.pop();  // the population never shrinks while the hive is closed
            continue;
        }
        HexTile* cell = nextFree();
        if (!cell) {
            combFull = true;
            break;
        }
        events.pop();
        if (s.product.kind == IdleProduct::Item) {
            PlaceIdleItem(context, *s.bee, *cell);
        } else if (context.resources.CanCreateDrone()) {
            PlaceIdleLarva(context, *s.bee, *cell);
        } else {
            roomLeft = false;
            continue;
        }
        if (s.every != kNever && round + s.every <= rounds)
            events.emplace(round + s.every, i);
    }
    if (combFull) {
        for (; !events.empty(); events.pop()) {
            const auto [round, i] = events.top();
            if (plans[i].product.kind == IdleProduct::Item)
                pending.emplace_back(round, &plans[i]);
        }
        std::sort(pending.begin(), pending.end(), [&plans](const auto& a, const auto& b) {
            return a.second - plans.data() < b.second - plans.data();
        });
        CreditFullComb(context, std::move(pending), rounds);
    }

    // Each bee ends with the idle time since its last product (or since the hive closed).
    for (Schedule& s : plans) {
        if (s.product.kind == IdleProduct::None) {
            s.bee->_idleCreateTime =
                AddRepeatedly(s.startIdle, kRound, rounds, std::numeric_limits<float>::infinity())
                    .value;
            continue;
        }
        const int64_t last = s.LastUpTo(rounds);
        s.bee->_idleCreateTime =
            last == kNever ? AddRepeatedly(s.startIdle, kRound, rounds, s.product.period).value
                           : AddRepeatedly(0.0f, kRound, rounds - last, s.product.period).value;
    }
}

}  // namespace game
