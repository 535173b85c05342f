/*
 * Moves cells between hidden, offered for building and revealed, tracks what stands on them, and
 * draws the comb. Each of these state changes raises the map's shape version and ends up in
 * OnShownChanged, where a HiveHex joins or leaves world drawing; revealing and hiding also keep
 * ActiveHexes in step. The comb pictures are drawn in code, registered once in the shared library
 * and looked up by each HiveHex in Awake, after which Draw picks among them by state and
 * highlight.
 */
#include "hive/hex_tile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hive_script.h"
#include "hive/permanent.h"

namespace game {

// --- HexTile ---

game::Scaffold* HexTile::Scaffold() const {
    // The handle may still resolve to a scaffold already marked destroyed; treating that as none
    // lets EnableForBuild put up a new one.
    game::Scaffold* s = scaffold_.Get();
    return s && !s->IsDestroyed() ? s : nullptr;
}

// Set CurrentState before calling this: HiveHex::OnShownChanged reads the state, not the flag.
void HexTile::SetShown(bool shown) {
    hexCanvasShown_ = shown;
    OnShownChanged();
}

void HexTile::SetToShowing() {
    CurrentState = HexState::Idle;
    CurrentZonedState = ZonedState::UnZoned;
    SetShown(true);
    // The hive keeps its comb's list; a cell of another map (the garden) is none of its business.
    if (HiveScript* hive = GetScene().FindFirst<HiveScript>();
        hive && hive->HiveHexMap.Get() == ParentMap.Get())
        hive->HexRevealed(*this);
    // HexRevealed has run by now, while the scaffold was still standing and before this call lists
    // the cell in ActiveHexes.
    if (game::Scaffold* s = Scaffold())
        s->Destroy();
    scaffold_ = nullptr;
    if (HexMapScript* map = ParentMap.Get()) {
        ++map->shapeVersion_;
        auto& active = map->ActiveHexes;
        const bool listed = std::any_of(active.begin(), active.end(), [this](const HexTile* h) {
            return h->CoordI == CoordI && h->CoordJ == CoordJ;
        });
        if (!listed)
            active.push_back(this);
    }
}

void HexTile::SetInvisible() {
    CurrentState = HexState::Invisible;
    CurrentZonedState = ZonedState::UnZoned;
    SetShown(false);
    StopAllRoutines();
    if (HexMapScript* map = ParentMap.Get()) {
        ++map->shapeVersion_;
        std::erase(map->ActiveHexes, this);
    }
}

void HexTile::EnableForBuild() {
    if (CurrentState != HexState::Invisible)
        return;
    CurrentState = HexState::Scaffolding;
    if (HexMapScript* map = ParentMap.Get())
        ++map->shapeVersion_;
    // SetInvisible leaves a scaffold standing, so a cell hidden and offered again can still have
    // one, which is then reused.
    if (!Scaffold()) {
        engine::Scene& scene = GetScene();
        const HexMapScript* map = ParentMap.Get();
        // The cell's own template wins over the map's, and a plain Scaffold is the last resort. A
        // template must return an object, since the result is used without a check.
        const ScaffoldTemplate* make = MakeScaffold               ? &MakeScaffold
                                       : map && map->MakeScaffold ? &map->MakeScaffold
                                                                  : nullptr;
        game::Scaffold* s = make ? (*make)(scene) : scene.Create<game::Scaffold>();
        // Positions are local to the parent, so the scaffold needs the cell's parent for the
        // cell's position to put it on the same spot.
        s->SetParent(Parent());
        s->SetPosition(Position());
        s->ParentHex = this;
        s->SetName("Scaffold");
        // Its overlay meets the hive camera when scaffolds learn to draw themselves.
        scaffold_ = s;
    }
    // SetShown is bypassed on purpose of state: a building site is drawn in the world, yet
    // HexCanvasShown stays false until the cell is revealed.
    OnShownChanged();
}

void HexTile::EnableNeighborsForBuild() {
    for (HexTile* n : GetNeighbors())
        if (n && n->CurrentState == HexState::Invisible)
            n->EnableForBuild();
}

void HexTile::ZonedBy(Permanent* permanent, bool instant) {
    CurrentZonedState = ZonedState::Zoned;
    ZonedPermanent = permanent;
    // With no permanent the cell still counts as zoned: Placable refuses it, but Blocked lets bees
    // through if it is revealed.
    if (!permanent)
        return;
    permanent->LivingHex = this;
    if (instant) {
        permanent->SetPosition(Position());
    } else {
        permanent->PushingTowardPosition = Position();
        permanent->UpdateSortOrder();
    }
}

void HexTile::UnZone() {
    CurrentZonedState = ZonedState::UnZoned;
    ZonedPermanent = nullptr;
}

bool HexTile::Placable() const {
    return CurrentState == HexState::Idle && CurrentZonedState == ZonedState::UnZoned;
}

// Not the opposite of Placable: a revealed cell holding a permanent whose BlocksFlight is false is
// neither placable nor blocked. A permanent that has left play reads as null and no longer blocks.
bool HexTile::Blocked() const {
    if (CurrentState != HexState::Idle)
        return true;
    Permanent* permanent = ZonedPermanent.Get();
    return CurrentZonedState == ZonedState::Zoned && permanent && permanent->BlocksFlight();
}

std::array<engine::Vec2, 6> HexCorners(engine::Vec2 c, float r) {
    std::array<engine::Vec2, 6> pts;
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees from straight up: with centre (64, 64) and radius 60, corner 0 is
        // (64, 4), corner 1 about (116, 34) and corner 3 (64, 124).
        const float a =
            std::numbers::pi_v<float> / 180.0f * (-90.0f + 60.0f * static_cast<float>(i));
        pts[static_cast<size_t>(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    return pts;
}

// --- HiveHex ---

namespace {

constexpr uint32_t kHoney = 0xF6C343;
constexpr uint32_t kHoneyRim = 0xB07F1A;
constexpr uint32_t kHoneyLight = 0xFCE39A;
constexpr uint32_t kScaffoldLine = 0xFFF3C4;

// Pictures are 128 x 128 with the hexagon touching top and bottom.
constexpr float kPictureSize = 128.0f;
constexpr float kPictureRadius = 64.0f;

engine::Picture FilledHex(const char* path, uint32_t fill) {
    engine::Picture p;
    p.path = path;
    p.width = p.height = static_cast<int>(kPictureSize);
    const engine::Vec2 c{kPictureRadius, kPictureRadius};
    p.Hexagon(c, kPictureRadius, engine::Color::Rgb(kHoneyRim));
    // Drawn second and 7 pixels smaller in radius, so the first hexagon remains visible as a rim.
    p.Hexagon(c, kPictureRadius - 7.0f, engine::Color::Rgb(fill));
    return p;
}

engine::Picture ScaffoldHex() {
    engine::Picture p;
    p.path = HiveHex::kScaffoldPicture;
    p.width = p.height = static_cast<int>(kPictureSize);
    const engine::Vec2 c{kPictureRadius, kPictureRadius};
    // The inset leaves room for the outline, which reaches 2.5 pixels to either side of its centre
    // line.
    const float r = kPictureRadius - 4.0f;
    const engine::Color line = engine::Color::Rgb(kScaffoldLine);
    const auto corners = HexCorners(c, r);
    for (size_t i = 0; i < 6; ++i)
        p.Line(corners[i], corners[(i + 1) % 6], 5.0f, line);
    // Hatching: chords parallel to the edge from the upper-right corner to the right corner,
    // i.e. the vertical chords of the hexagon turned by 60 degrees.
    const float halfWidth = r * std::sqrt(3.0f) * 0.5f;
    const float cosA = 0.5f, sinA = std::sqrt(3.0f) * 0.5f;
    for (int k = -2; k <= 2; ++k) {
        const float x = halfWidth * 0.36f * static_cast<float>(k);
        // Half the chord's length at x, as the slanted edges fall by 1/sqrt(3) per pixel sideways.
        // For r = 60 and k = 1, x is about 18.7 and y about 49.2.
        const float y = r - std::fabs(x) / std::sqrt(3.0f);
        auto turn = [&](float px, float py) {
            return engine::Vec2{c.x + px * cosA - py * sinA, c.y + px * sinA + py * cosA};
        };
        p.Line(turn(x, -y), turn(x, y), 2.5f, line.WithAlpha(0.7f));
    }
    return p;
}

}  // namespace

// Every HiveHex calls this on waking; the Contains checks mean that only missing pictures are
// built.
void RegisterHexPictures(engine::PictureLibrary& library) {
    if (!library.Contains(HiveHex::kCombPicture))
        library.Add(FilledHex(HiveHex::kCombPicture, kHoney));
    if (!library.Contains(HiveHex::kHighlightPicture))
        library.Add(FilledHex(HiveHex::kHighlightPicture, kHoneyLight));
    if (!library.Contains(HiveHex::kScaffoldPicture))
        library.Add(ScaffoldHex());
}

void HiveHex::Awake() {
    engine::PictureLibrary& pictures = GetEngine().Pictures();
    RegisterHexPictures(pictures);
    combPicture_ = pictures.Find(kCombPicture);
    highlightPicture_ = pictures.Find(kHighlightPicture);
    scaffoldPicture_ = pictures.Find(kScaffoldPicture);
    sortingOrder = kHexSortingOrder;
}

void HiveHex::OnShownChanged() {
    // Hidden cells stay off the world drawing list altogether.
    EnableWorldDrawing(CurrentState != HexState::Invisible);
}

void HiveHex::Draw(engine::DrawList& list, const engine::Camera& camera) {
    if (CurrentState == HexState::Invisible)
        return;
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    // The hexagon fills its picture from top to bottom, so the square's side is the
    // corner-to-corner height: DrawRadius 0.5 at 80 pixels per unit gives 80 pixels.
    const float size = 2.0f * DrawRadius * camera.PixelsPerUnit();
    const engine::Rect dest{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
    if (!dest.Overlaps({0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y}))
        return;
    const bool highlighted = hovering_ || connected_;
    if (CurrentState == HexState::Idle) {
        list.Picture(highlighted ? highlightPicture_ : combPicture_, dest, engine::Color::White());
        return;
    }
    // The highlight goes down first so that the scaffold's outline and hatching stay visible over
    // it; a revealed cell swaps its picture instead.
    if (highlighted)
        list.Picture(highlightPicture_, dest, engine::Color::White());
    list.Picture(scaffoldPicture_, dest, engine::Color::White());
}

}  // namespace game
