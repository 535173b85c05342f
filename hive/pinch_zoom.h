// PinchZoom: the hive camera's controller. It zooms by the orthographic size, pans when the
// player drags on empty space, answers the W A S D Q E keys and keeps the camera over the
// revealed comb. It reads no input of its own accord: the input manager calls Zoom with the wheel
// and the pinch, and UpdateMouse while the pointer is over empty space and nothing is held. On
// its own it follows the growing comb: a cell revealed outside the view eases the camera out
// just far enough to take the whole comb in again; and it eases between the comb and the
// garden round it when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "engine/object.h"
#include "hive/comb_framing.h"

namespace engine {
struct Camera;
}

namespace game {

class HexMapScript;

class PinchZoom : public engine::Object {
public:
    // A unit of zoom increment changes the orthographic size by this much.
    static constexpr float kZoomFactor = 5.0f;
    // One press of W A S D, world units.
    static constexpr float kKeyMove = 0.1f;
    // One press of Q or E, orthographic size; not clamped.
    static constexpr float kKeyZoom = 0.5f;
    // The engine's main camera unless the scene sets another.
    engine::Camera* HiveCamera = nullptr;
    // The world point under the pointer when the current drag began.
    engine::Vec2 touchStart;
    float zoomOutMin = 1.0f;
    float zoomOutMx = 30.0f;
    bool dragging = false;
    // Its revealed cells bound the camera.
    HexMapScript* hiveHexes = nullptr;
    // The part of the screen the comb is seen through; the scene sets it to what its HUD leaves
    // free.
    ScreenBand FreeBand;
    // A world area round the comb that is looked at too (the garden): with it, the camera goes
    // anywhere over it and no farther (KeepCamInBound), and zooms out as far as GardenView.
    std::optional<engine::Rect> Surroundings;

    // How long an ease of the camera takes, real seconds.
    static constexpr float kEaseSeconds = 0.4f;

    // Positive zooms in (wheel forward, fingers apart); clamped to [zoomOutMin, zoomOutMx].
    void Zoom(float increment);
    // Keys and camera drag, then KeepCamInBound.
    void UpdateMouse();
    // The camera centre may go half a screen past the outermost columns and a quarter screen
    // past the outermost rows of revealed cells, and always far enough to bring the outermost
    // rows to the middle of FreeBand. With Surroundings the camera goes anywhere over them
    // instead, bringing their edges as far as the screen's (the top one to the top of FreeBand)
    // and no farther; on an axis the view is larger than they are, they stay whole in sight.
    // Cells revealed since the last call widen the bounds; only they are looked at. Nothing
    // moves while the camera eases.
    void KeepCamInBound();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void ZoomIn();
    void ZoomOut();
    // Frames the revealed comb inside FreeBand (FrameComb), within the zoom limits, at once.
    void ShowStartView();

    // Moves the camera to `to` over kEaseSeconds of real time. Anyone else moving the camera
    // meanwhile (a drag, the wheel, a merge) ends the ease where it stands.
    void EaseTo(CameraView to);
    [[nodiscard]] bool Easing() const { return ease_.on; }
    // Where the camera stands, or where it is easing to.
    [[nodiscard]] CameraView View() const;
    // Once the comb's outline has changed: when a cell revealed since the last look lies
    // outside the view (with kFrameMargin round it), eases to TakingIn the whole comb, so the
    // player's zoom and place are kept whenever they still show it.
    void FollowComb();
    // The view of the whole comb framed in FreeBand; none without revealed cells.
    [[nodiscard]] std::optional<CameraView> CombView() const;
    // The view of the garden (Surroundings): as far out as shows nothing beyond them, seen
    // whole across or from the top of FreeBand to the bottom of the screen, centred; none
    // without Surroundings.
    [[nodiscard]] std::optional<CameraView> GardenView() const;
    // The wheel and the pinch stop at the garden's view: zoomOutMx becomes its size.
    void FitToSurroundings();
    // Whether the camera (or its ease) is nearer the garden's view than the comb's.
    [[nodiscard]] bool ShowingGarden() const;
    // Eases out to the garden, or from it back to the comb framed.
    void ToggleGarden();

    void Awake() override;
    void Start() override;
    // Follows the comb and steps the ease.
    void Update() override;

private:
    // The outermost revealed cells by coordinate (the first revealed on ties), kept up to date
    // from the cells appended to ActiveHexes since the last look.
    struct Extent {
        int minI = 0, maxI = 0, minJ = 0, maxJ = 0;
        float minIX = 0, maxIX = 0, minJY = 0, maxJY = 0;
        void Take(const HexTile& cell, bool first);
    };

    // An ease in progress: from where, to where, how far along, and where it last put the
    // camera (a camera found elsewhere was moved by someone else).
    struct Ease {
        CameraView from, to, last;
        float elapsed = 0.0f;
        bool on = false;
    };

    [[nodiscard]] engine::Camera& Cam();
    [[nodiscard]] const engine::Camera& Cam() const;
    [[nodiscard]] engine::Vec2 PointerWorld();
    // Brings extent_ up to date; false when nothing is revealed.
    bool RefreshExtent();
    // Takes the comb as it now stands as seen: no cell of it is new.
    void SeeCombAsItIs();
    void StepEase();
    // The ease still owns the camera: on, and nobody else moved it since its last step.
    [[nodiscard]] bool EaseHoldsCamera() const;

    Extent extent_;
    // How many of ActiveHexes extent_ holds, and the first and last of them: a list that no
    // longer starts and ends the same way (cells hidden) is read again whole.
    size_t extentCount_ = 0;
    const HexTile* extentFirst_ = nullptr;
    const HexTile* extentLast_ = nullptr;

    Ease ease_;
    // The comb's outline version last looked at, how many of ActiveHexes were seen then, and
    // the box round their centres.
    uint32_t seenShape_ = 0;
    size_t seenCells_ = 0;
    std::optional<engine::Rect> combBounds_;
};

// A trigger area: whatever hit-test collider of the hive (a placed thing or a bee) comes to
// overlap it is destroyed together with its object. Checked once a frame.
class Boundary : public engine::Object {
public:
    // The area is a box round the object's position.
    engine::Vec2 HalfExtents{0.5f, 0.5f};

    void Update() override;
};

}  // namespace game
