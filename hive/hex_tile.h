// The cells of a map. A HexTile is one hexagonal cell: its coordinates, its six neighbour links,
// whether it is revealed, offered for building (a scaffold stands on it) or hidden, and the
// placed thing standing on it. HexMapScript creates every cell of its field and owns them: cells
// are children of the map's container and live exactly as long as the field, which is why the
// neighbour links are plain pointers. HiveHex is the cell of a hive's comb, OutsideHex the cell
// of the garden.
#pragma once

#include <array>

#include "engine/draw.h"
#include "engine/object.h"
#include "hive/scaffold.h"

namespace game {

class HexMapScript;
class Permanent;

enum class HexState : int { Idle = 0, Invisible = 1, Scaffolding = 2 };
enum class ZonedState : int { UnZoned = 0, Zoned = 1 };

class HexTile : public engine::Object {
public:
    // A cell has nothing to do in a frame of its own.
    HexTile() { SkipFrameCalls(); }

    HexState CurrentState = HexState::Invisible;
    ZonedState CurrentZonedState = ZonedState::UnZoned;
    // The thing standing on the cell while zoned; reads as none once it has left play.
    engine::Handle<Permanent> ZonedPermanent;
    HexTile* Left = nullptr;
    HexTile* Right = nullptr;
    HexTile* UpRight = nullptr;
    HexTile* UpLeft = nullptr;
    HexTile* DownRight = nullptr;
    HexTile* DownLeft = nullptr;
    int CoordI = 0;
    int CoordJ = 0;
    // Makes this cell's scaffold; a plain Scaffold when unset.
    ScaffoldTemplate MakeScaffold;
    engine::Handle<HexMapScript> ParentMap;

    // The six links in walking order Left, Right, UpLeft, UpRight, DownLeft, DownRight; null
    // where the field ends.
    [[nodiscard]] std::array<HexTile*, 6> GetNeighbors() const {
        return {Left, Right, UpLeft, UpRight, DownLeft, DownRight};
    }

    // Whether the cell's overlay (its picture) is shown: exactly while revealed.
    [[nodiscard]] bool HexCanvasShown() const { return hexCanvasShown_; }
    // The scaffold standing on the cell; null when there is none or it has been destroyed.
    [[nodiscard]] game::Scaffold* Scaffold() const;

    // Reveals the cell: Idle, unzoned, overlay shown, its scaffold destroyed, listed once in the
    // map's ActiveHexes (and told to the scene's hive). On a revealed cell only the zoned state
    // is reset.
    void SetToShowing();
    // Hides the cell: Invisible, unzoned, overlay hidden, routines stopped, out of ActiveHexes.
    // A scaffold standing on it is left alone.
    void SetInvisible();
    // Offers a hidden cell for building: an Invisible cell becomes Scaffolding and gets a
    // scaffold (unless it has one); Idle and Scaffolding cells are left as they are.
    void EnableForBuild();
    // EnableForBuild on every existing Invisible neighbour, in walking order.
    void EnableNeighborsForBuild();
    // Puts `permanent` on the cell and makes it the permanent's LivingHex: moved here at once
    // when `instant`, else gliding here with its draw order recomputed. It does not free the
    // cell the permanent stood on before.
    void ZonedBy(Permanent* permanent, bool instant);
    // Frees the cell; the permanent's own link to the cell is the caller's.
    void UnZone();
    // Revealed and nothing stands on it.
    [[nodiscard]] bool Placable() const;
    // Bees do not fly through it: hidden, scaffolding, or something stands on it.
    [[nodiscard]] bool Blocked() const;

protected:
    // The cell started or stopped being visible in the world (revealed or scaffolding).
    virtual void OnShownChanged() {}

private:
    friend class HexMapScript;
    void SetShown(bool shown);

    bool hexCanvasShown_ = false;
    engine::Handle<game::Scaffold> scaffold_;
    int index_ = -1;  // position in the map's AllHexes
    // Stamps of the map's walks: "seen in walk number n" without clearing a list per walk.
    uint32_t searchMark_ = 0;
    uint32_t reachMark_ = 0;
};

// A cell of the hive's comb. It draws itself: honey for a revealed cell, a pale hatched outline
// for a construction site, a lighter fill while highlighted, nothing while hidden.
class HiveHex : public HexTile {
public:
    // The pictures of a comb cell, by resource path.
    static constexpr const char* kCombPicture = "Hive/Hex";
    static constexpr const char* kHighlightPicture = "Hive/HexHighlight";
    static constexpr const char* kScaffoldPicture = "Hive/HexScaffold";

    // Half the corner-to-corner height of the drawn hexagon, in world units; the map sets it
    // from its spacing.
    float DrawRadius = 0.5f;

    void Awake() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

    // Shown while something is dragged over the cell.
    void HighlightHover() { hovering_ = true; }
    void UnHighlightHover() { hovering_ = false; }
    // Shown while the cell is part of a highlighted connected group.
    void HighlightConnected() { connected_ = true; }
    void UnHighlightConnected() { connected_ = false; }
    [[nodiscard]] bool HoveringImageShown() const { return hovering_; }
    [[nodiscard]] bool ConnectedImageShown() const { return connected_; }

protected:
    void OnShownChanged() override;

private:
    bool hovering_ = false;
    bool connected_ = false;
    engine::PictureId combPicture_ = engine::kNoPicture;
    engine::PictureId highlightPicture_ = engine::kNoPicture;
    engine::PictureId scaffoldPicture_ = engine::kNoPicture;
};

// A cell of the garden map; nothing beyond a plain cell.
class OutsideHex : public HexTile {};

// The corners of a pointy-top hexagon of corner radius `r` round `c`, on a y-down screen:
// clockwise from the top one.
[[nodiscard]] std::array<engine::Vec2, 6> HexCorners(engine::Vec2 c, float r);

// Registers the comb cell pictures in `library` unless they are there already.
void RegisterHexPictures(engine::PictureLibrary& library);

// Cells draw under everything standing on them.
inline constexpr int kHexSortingOrder = -1000;

}  // namespace game
