// PinchZoom: the hive camera's controller. It zooms by the orthographic size, pans when the
// player drags on empty space, answers the W A S D Q E keys and keeps the camera over the
// revealed comb. It reads no input of its own accord: the input manager calls Zoom with the wheel
// and the pinch, and UpdateMouse while the pointer is over empty space and nothing is held.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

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
    // Room left round the revealed comb in the starting view, world units.
    static constexpr float kStartViewRoom = 2.0f;

    // The engine's main camera unless the scene sets another.
    engine::Camera* HiveCamera = nullptr;
    // The world point under the pointer when the current drag began.
    engine::Vec2 touchStart;
    float zoomOutMin = 1.0f;
    float zoomOutMx = 30.0f;
    bool dragging = false;
    // Its revealed cells bound the camera.
    HexMapScript* hiveHexes = nullptr;

    // Positive zooms in (wheel forward, fingers apart); clamped to [zoomOutMin, zoomOutMx].
    void Zoom(float increment);
    // Keys and camera drag, then KeepCamInBound.
    void UpdateMouse();
    // The camera centre may go half a screen past the outermost columns and a quarter screen
    // past the outermost rows of revealed cells.
    void KeepCamInBound();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void ZoomIn();
    void ZoomOut();
    // Centres the camera on the throne's cell (the centre of the field) at a size that shows the
    // revealed comb with room round it.
    void ShowStartView();

    void Awake() override;
    void Start() override;

private:
    [[nodiscard]] engine::Camera& Cam();
    [[nodiscard]] engine::Vec2 PointerWorld();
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
