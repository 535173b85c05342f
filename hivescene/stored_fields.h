// What a placed thing or a bee keeps while its hive is closed, listed once for each. A list holds
// everything the state digest reads of the thing, in the order it reads it; an entry a record
// keeps names the record's field, so one line says how the live thing holds the value, where the
// record stores it, what a stored value must be (through the checker's function of its meaning)
// and how the digest reads it. The snapshot, the check of a stored hive, the restore and the
// digest all walk these lists: a field added to a list is taken, checked, put back and told apart
// by all four. The order of the keys in the stored text stays with the records' own Visit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "hive/brood.h"
#include "hive/hex_tile.h"
#include "hive/inside_bee.h"
#include "hive/permanent.h"
#include "hivescene/state_hash.h"
#include "record/save_data.h"
#include "record/text_formats.h"

namespace game::stored {

using BuildingRecord = HiveProgress::BuildingData;
using ItemRecord = HiveProgress::ItemData;
using LarvaRecord = HiveProgress::LarvaeData;
using BeeRecord = HiveProgress::BeeData;

// A stored record's fields by what they mean, read through its list (ReadStored): what the
// restore makes a thing from and what the check's messages name. Values its record does not keep
// stay as they are here.
struct StoredThing {
    std::string_view kind;
    std::string_view identity;
    int level = 0;
    float progress = 0.0f;
    std::optional<std::pair<int, int>> cell;
    int supply = 0;
    std::string_view builder;  // "" when no bee builds it
};

// The field of type T that each of the records Rs keeps; Stores<R> says whether R is one.
template <class T, class... Rs>
struct Columns {
    explicit Columns(T Rs::*... members) : at(members...) {}
    template <class R>
    static constexpr bool Stores = (std::is_same_v<R, Rs> || ...);
    template <class R>
    [[nodiscard]] T& In(R& record) const {
        return record.*std::get<T R::*>(at);
    }
    template <class R>
    [[nodiscard]] const T& In(const R& record) const {
        return record.*std::get<T R::*>(at);
    }
    std::tuple<T Rs::*...> at;
};

// What only the digest reads: how play moves a thing, which the restore works out again.
template <class F>
struct Digested {
    template <class R>
    static constexpr bool Stores = false;
    template <class Live>
    void Digest(StateDigest& d, const Live& live) const {
        digest(d, live);
    }
    F digest;
};
template <class F>
Digested(F) -> Digested<F>;

// The kind text: the class name, which names the template a restore makes the thing from.
template <class... Rs>
struct Kind : Columns<std::string, Rs...> {
    using Columns<std::string, Rs...>::Columns;
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        this->In(r) = std::string(live.KindText());
    }
    template <class Live>
    void Digest(StateDigest& d, const Live& live) const {
        d.Text(live.KindText());
    }
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.kind = this->In(r);
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Kind(r, t);
    }
};
template <class... Rs>
Kind(std::string Rs::*... members) -> Kind<Rs...>;

// A bee's identity text, which the building sites name their builder by.
template <class... Rs>
struct Identity : Columns<std::string, Rs...> {
    using Columns<std::string, Rs...>::Columns;
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        this->In(r) = FormatIdentity(live.ID);
    }
    template <class Live>
    void Digest(StateDigest& d, const Live& live) const {
        d.Bytes(live.ID.bytes.data(), live.ID.bytes.size());
    }
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.identity = this->In(r);
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Identity(r, t);
    }
};
template <class... Rs>
Identity(std::string Rs::*... members) -> Identity<Rs...>;

template <class... Rs>
struct Level : Columns<int, Rs...> {
    using Columns<int, Rs...>::Columns;
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        this->In(r) = live.Level;
    }
    template <class Live>
    void Digest(StateDigest& d, const Live& live) const {
        d.Int(live.Level);
    }
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.level = this->In(r);
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Level(r, t);
    }
};
template <class... Rs>
Level(int Rs::*... members) -> Level<Rs...>;

// Seconds of bee work done on a construction.
template <class... Rs>
struct Progress : Columns<float, Rs...> {
    using Columns<float, Rs...>::Columns;
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        this->In(r) = live.BuildTime;
    }
    template <class Live>
    void Digest(StateDigest& d, const Live& live) const {
        d.Quantised(live.BuildTime);
    }
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.progress = this->In(r);
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Progress(r, t);
    }
};
template <class... Rs>
Progress(float Rs::*... members) -> Progress<Rs...>;

// The cell a thing stands on; every record that keeps one names it (i, j).
template <class... Rs>
struct Cell {
    template <class R>
    static constexpr bool Stores = (std::is_same_v<R, Rs> || ...);
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        const HexTile* cell = live.LivingHex.Get();
        r.i = cell->CoordI;
        r.j = cell->CoordJ;
    }
    template <class Live>
    void Digest(StateDigest& d, const Live& live) const {
        const HexTile* cell = live.LivingHex.Get();
        d.Int(cell ? cell->CoordI : -1);
        d.Int(cell ? cell->CoordJ : -1);
    }
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.cell = std::pair{r.i, r.j};
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Cell(r, t);
    }
};

// The population room a bee or larva takes; nothing while it is leaving (trashed, merging,
// hatched).
template <class... Rs>
struct Supply : Columns<int, Rs...> {
    using Columns<int, Rs...>::Columns;
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        this->In(r) = live.GetSupplyCost();
    }
    // The digest counts it in the hive's population.
    template <class Live>
    void Digest(StateDigest&, const Live&) const {}
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.supply = this->In(r);
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Supply(r, t);
    }
};
template <class... Rs>
Supply(int Rs::*... members) -> Supply<Rs...>;

// The identity of the bee building the thing, "" when none does.
template <class... Rs>
struct Builder : Columns<std::string, Rs...> {
    using Columns<std::string, Rs...>::Columns;
    template <class Live, class R>
    void Capture(Live& live, R& r) const {
        this->In(r) = live.BuildingBee ? FormatIdentity(live.BuildingBee->ID) : "";
    }
    // The digest reads it from the bee's side, by the site it works on.
    template <class Live>
    void Digest(StateDigest&, const Live&) const {}
    template <class R>
    void Read(const R& r, StoredThing& t) const {
        t.builder = this->In(r);
    }
    template <class C, class R>
    [[nodiscard]] std::optional<std::string> Check(C& c, const R& r, const StoredThing& t) const {
        return c.Builder(r, t);
    }
};
template <class... Rs>
Builder(std::string Rs::*... members) -> Builder<Rs...>;

inline void DigestPosition(StateDigest& d, const engine::Object& o) {
    const engine::Vec3 at = o.Position();
    d.Quantised(at.x);
    d.Quantised(at.y);
    d.Quantised(at.z);
}

// Everything placed on a cell (buildings with the throne, items, larvae; eggs are digested and
// not stored): v(entry) for each entry.
template <class V>
void PlacedThingFields(V&& v) {
    using B = BuildingRecord;
    using I = ItemRecord;
    using L = LarvaRecord;
    v(Digested{[](StateDigest& d, const Permanent& t) {
        d.Int(static_cast<int64_t>(t.CreationIndex()));
    }});
    v(Kind{&B::buildingType, &I::type, &L::larvaeType});
    v(Level{&B::buildingLevel, &I::level});
    v(Digested{
        [](StateDigest& d, const Permanent& t) { d.Int(static_cast<int64_t>(t.BuildingState)); }});
    v(Progress{&B::progress});
    v(Digested{[](StateDigest& d, const Permanent& t) { d.Quantised(t.BuildTimeMax); }});
    v(Cell<B, I, L>{});
    v(Digested{[](StateDigest& d, const Permanent& t) { DigestPosition(d, t); }});
    v(Supply{&L::supply});
    v(Builder{&B::buildingBee});
}

// Every bee: v(entry) for each entry.
template <class V>
void BeeFields(V&& v) {
    using R = BeeRecord;
    v(Digested{[](StateDigest& d, const InsideBee& b) {
        d.Int(static_cast<int64_t>(b.CreationIndex()));
    }});
    v(Kind{&R::type});
    v(Identity{&R::id});
    v(Level{&R::beeLevel});
    v(Digested{[](StateDigest& d, const InsideBee& b) {
        d.Int(static_cast<int64_t>(b.BeeState));
        d.Int(static_cast<int64_t>(b.BeeSleepState));
        d.Int(b.FullNess);
        d.Int(b.HoneyCollected);
        d.Bool(b.Hungry);
        d.Bool(b.IsMerging);
        d.Bool(b.Trashed);
        d.Quantised(b.IdleTime);
        d.Quantised(b.WaitTime);
        DigestPosition(d, b);
        const HiveHex* toward = b.movingToward.Get();
        d.Int(toward ? toward->CoordI : -1);
        d.Int(toward ? toward->CoordJ : -1);
        const auto* site = dynamic_cast<const engine::Object*>(b.Buildable.Get());
        d.Int(site ? static_cast<int64_t>(site->CreationIndex()) : -1);
    }});
    v(Supply{&R::supply});
}

// The list that holds record R's fields.
template <class R, class V>
void FieldsOf(V&& v) {
    if constexpr (std::is_same_v<R, BeeRecord>) {
        BeeFields(std::forward<V>(v));
    } else {
        PlacedThingFields(std::forward<V>(v));
    }
}

// v(entry) for each entry of R's list that R keeps.
template <class R, class V>
void EachStored(V&& v) {
    FieldsOf<R>([&v](const auto& entry) {
        if constexpr (std::decay_t<decltype(entry)>::template Stores<R>)
            v(entry);
    });
}

// The record of `live`, which stands on a cell when R keeps one.
template <class R, class Live>
[[nodiscard]] R CaptureStored(Live& live) {
    R record;
    EachStored<R>([&](const auto& entry) { entry.Capture(live, record); });
    return record;
}

template <class R>
[[nodiscard]] StoredThing ReadStored(const R& record) {
    StoredThing t;
    EachStored<R>([&](const auto& entry) { entry.Read(record, t); });
    return t;
}

// The first of the checker's answers for the fields of `record`, in list order; nullopt when
// every field may be played.
template <class R, class C>
[[nodiscard]] std::optional<std::string> CheckStored(const R& record, C& checker) {
    const StoredThing t = ReadStored(record);
    std::optional<std::string> bad;
    EachStored<R>([&](const auto& entry) {
        if (!bad)
            bad = entry.Check(checker, record, t);
    });
    return bad;
}

// What the digest reads of a placed thing or a bee.
inline void DigestPlaced(StateDigest& d, const Permanent& thing) {
    PlacedThingFields([&](const auto& entry) { entry.Digest(d, thing); });
}
inline void DigestBee(StateDigest& d, const InsideBee& bee) {
    BeeFields([&](const auto& entry) { entry.Digest(d, bee); });
}

}  // namespace game::stored
