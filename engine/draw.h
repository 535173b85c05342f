// Drawing commands. The game and the UI describe each frame as a list of commands in screen space
// (the 1080 x 1920 reference resolution, origin top-left, y down); a backend executes the list.
// Pictures are vector recipes identified by a resource path; a backend renders each picture once
// into a texture and draws that texture from then on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace engine {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

// One shape of a picture, in the picture's own pixel space (origin top-left, y down).
struct PictureShape {
    enum class Kind : uint8_t { Polygon, Circle, Line };
    Kind kind = Kind::Polygon;
    Color color;
    std::vector<Vec2> points;  // Polygon: convex outline; Line: two end points
    Vec2 center;               // Circle
    float radius = 0.0f;       // Circle
    float thickness = 1.0f;    // Line
};

// A picture drawn by code. `version` changes whenever the shapes change, so a backend knows to
// render its texture again.
struct Picture {
    std::string path;
    int width = 128;
    int height = 128;
    std::vector<PictureShape> shapes;
    uint32_t version = 0;

    Picture& Polygon(std::vector<Vec2> pts, Color c);
    Picture& Circle(Vec2 center, float radius, Color c);
    Picture& Line(Vec2 a, Vec2 b, float thickness, Color c);
    // A regular hexagon with pointy top, centred at `center`.
    Picture& Hexagon(Vec2 center, float radius, Color c);
};

using PictureId = int32_t;
inline constexpr PictureId kNoPicture = -1;

// Pictures by resource path ("Items/Lavender"). Ids are stable for the life of the library.
class PictureLibrary {
public:
    // Adds or replaces the picture at `picture.path`; returns its id.
    PictureId Add(Picture picture);
    // The id of the picture at `path`, or kNoPicture.
    [[nodiscard]] PictureId Find(std::string_view path) const;
    [[nodiscard]] bool Contains(std::string_view path) const { return Find(path) != kNoPicture; }
    [[nodiscard]] const Picture* Get(PictureId id) const;
    [[nodiscard]] size_t Size() const { return pictures_.size(); }

private:
    std::vector<Picture> pictures_;
    std::unordered_map<std::string, PictureId> byPath_;
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct DrawCommand {
    enum class Kind : uint8_t { Rect, Polygon, Circle, Line, Picture, Text, ClipPush, ClipPop };
    Kind kind = Kind::Rect;
    Color color;
    Rect rect;               // Rect, Picture, Text, ClipPush: the destination
    Vec2 a, b;               // Line end points; Circle centre in a
    float radius = 0.0f;     // Circle
    float thickness = 1.0f;  // Line
    float rotation = 0.0f;   // Picture: degrees, counter-clockwise on screen, about the centre
    uint32_t first = 0;      // Polygon: first vertex in DrawList::Vertices()
    uint32_t count = 0;      // Polygon: vertex count (a convex fan)
    PictureId picture = kNoPicture;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillReverse = false;  // Horizontal: from the right; Vertical: from the top; Radial: ccw
    std::string_view text;     // Text: must stay alive until the frame is presented
    float fontSize = 32.0f;
    bool bold = false;
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
};

// The commands of one frame, in drawing order. Reused from frame to frame: Clear() keeps the
// storage, so a steady frame allocates nothing.
class DrawList {
public:
    void Clear();
    void FillRect(const Rect& r, Color c);
    void FillPolygon(const Vec2* pts, uint32_t n, Color c);
    void FillCircle(Vec2 center, float radius, Color c);
    void Line(Vec2 a, Vec2 b, float thickness, Color c);
    // A circle's outline as `segments` lines of `thickness`.
    void StrokeCircle(Vec2 center, float radius, float thickness, Color c, int segments = 36);
    DrawCommand& Picture(PictureId id, const Rect& dest, Color tint, float rotation = 0.0f);
    DrawCommand& Text(std::string_view text, const Rect& box, float size, Color c,
                      HAlign h = HAlign::Center, VAlign v = VAlign::Middle);
    void PushClip(const Rect& r);
    void PopClip();

    [[nodiscard]] const std::vector<DrawCommand>& Commands() const { return commands_; }
    [[nodiscard]] const std::vector<Vec2>& Vertices() const { return vertices_; }
    [[nodiscard]] size_t Size() const { return commands_.size(); }

private:
    std::vector<DrawCommand> commands_;
    std::vector<Vec2> vertices_;
};

// Orthographic camera: `position` is the world point at the centre of the screen and
// `orthographicSize` half the visible world height. World y points up, screen y points down.
struct Camera {
    Vec2 position;
    float orthographicSize = 5.0f;
    Vec2 screenSize{kReferenceWidth, kReferenceHeight};

    [[nodiscard]] float PixelsPerUnit() const { return screenSize.y / (2.0f * orthographicSize); }
    [[nodiscard]] Vec2 WorldToScreen(Vec2 world) const;
    [[nodiscard]] Vec2 ScreenToWorld(Vec2 screen) const;
    // The visible world rectangle (min corner at the bottom left).
    [[nodiscard]] Rect WorldView() const;
};

}  // namespace engine
