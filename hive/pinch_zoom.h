// PinchZoom: the hive camera's controller. It zooms by the orthographic size, pans when the
// player drags on empty space, answers the W A S D Q E keys and keeps the camera over the
// revealed comb. It reads no input of its own accord: the input manager calls Zoom with the wheel
// and the pinch, and UpdateMouse while the pointer is over empty space and nothing is held.
#pragma once

#include <cstddef>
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
    // A world area round the comb that may be looked at too (the garden): the camera may go as
    // far as brings its edges to the screen's.
    std::optional<engine::Rect> Surroundings;

    // Positive zooms in (wheel forward, fingers apart); clamped to [zoomOutMin, zoomOutMx].
    void Zoom(float increment);
    // Keys and camera drag, then KeepCamInBound.
    void UpdateMouse();
    // The camera centre may go half a screen past the outermost columns and a quarter screen
    // past the outermost rows of revealed cells, and always far enough to bring the outermost
    // rows to the middle of FreeBand; with Surroundings, also as far as shows their edges. Cells
    // revealed since the last call widen the bounds; only they are looked at.
    void KeepCamInBound();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void ZoomIn();
    void ZoomOut();
    // Frames the revealed comb inside FreeBand (FrameComb), within the zoom limits.
    void ShowStartView();

    void Awake() override;
    void Start() override;

private:
    // The outermost revealed cells by coordinate (the first revealed on ties), kept up to date
    // from the cells appended to ActiveHexes since the last look.
    struct Extent {
        int minI = 0, maxI = 0, minJ = 0, maxJ = 0;
        float minIX = 0, maxIX = 0, minJY = 0, maxJY = 0;
        void Take(const HexTile& cell, bool first);
    };

    [[nodiscard]] engine::Camera& Cam();
    [[nodiscard]] engine::Vec2 PointerWorld();
    // Brings extent_ up to date; false when nothing is revealed.
    bool RefreshExtent();

    Extent extent_;
    // How many of ActiveHexes extent_ holds, and the first and last of them: a list that no
    // longer starts and ends the same way (cells hidden) is read again whole.
    size_t extentCount_ = 0;
    const HexTile* extentFirst_ = nullptr;
    const HexTile* extentLast_ = nullptr;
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
