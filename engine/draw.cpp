/*
 * Assembles vector pictures, keeps them under stable ids, records drawing as a flat list of
 * commands, and converts between world and screen positions. Nothing is rasterised here: DrawList
 * calls append to commands_ in call order, and polygon points go into the shared vertices_ array,
 * which commands refer to by index. A Picture is built by chaining shape calls, exchanged for an
 * id in PictureLibrary::Add, and drawn by that id. Camera is independent of the list, which stores
 * coordinates exactly as given.
 */
#include "engine/draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

// --- Picture ---

Picture& Picture::Polygon(std::vector<Vec2> pts, Color c) {
    PictureShape& s = shapes.emplace_back();
    s.kind = PictureShape::Kind::Polygon;
    s.color = c;
    s.points = std::move(pts);
    return *this;
}

Picture& Picture::Circle(Vec2 center, float radius, Color c) {
    PictureShape& s = shapes.emplace_back();
    s.kind = PictureShape::Kind::Circle;
    s.color = c;
    s.center = center;
    s.radius = radius;
    return *this;
}

Picture& Picture::Line(Vec2 a, Vec2 b, float thickness, Color c) {
    PictureShape& s = shapes.emplace_back();
    s.kind = PictureShape::Kind::Line;
    s.color = c;
    s.points = {a, b};
    s.thickness = thickness;
    return *this;
}

Picture& Picture::Hexagon(Vec2 center, float radius, Color c) {
    std::vector<Vec2> pts;
    pts.reserve(6);
    // Picture space is y down, so -90 degrees is straight up: the first corner is the top tip.
    for (int i = 0; i < 6; ++i) {
        // Corners step by 60 degrees, clockwise on screen. With radius 10 around the origin, i = 0
        // gives (0, -10) and i = 1, at -30 degrees, gives about (8.66, -5).
        float angle = static_cast<float>(std::numbers::pi) / 180.0f * (-90.0f + 60.0f * i);
        pts.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    return Polygon(std::move(pts), c);
}

// --- PictureLibrary ---

PictureId PictureLibrary::Add(Picture picture) {
    // The path is the identity: adding a known path replaces that picture and returns its existing
    // id, so ids already handed out show the new content. With old version 3, an incoming 1
    // becomes 4, while an incoming 9 stays 9.
    auto it = byPath_.find(picture.path);
    if (it != byPath_.end()) {
        Picture& old = pictures_[static_cast<size_t>(it->second)];
        // Strictly newer than what a backend may have cached, whatever the caller put in.
        picture.version = std::max(picture.version, old.version + 1);
        old = std::move(picture);
        return it->second;
    }
    auto id = static_cast<PictureId>(pictures_.size());
    // The path must be copied into the map before the picture is moved from on the next line.
    byPath_.emplace(picture.path, id);
    pictures_.push_back(std::move(picture));
    return id;
}

PictureId PictureLibrary::Find(std::string_view path) const {
    // The map is keyed by std::string; building one here is fine, lookups happen at load time.
    auto it = byPath_.find(std::string(path));
    return it == byPath_.end() ? kNoPicture : it->second;
}

const Picture* PictureLibrary::Get(PictureId id) const {
    if (id < 0 || static_cast<size_t>(id) >= pictures_.size())
        return nullptr;
    return &pictures_[static_cast<size_t>(id)];
}

// --- DrawList ---

void DrawList::Clear() {
    // Both go together, because polygon commands index into vertices_.
    commands_.clear();
    vertices_.clear();
}

void DrawList::FillRect(const Rect& r, Color c) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::Rect;
    cmd.rect = r;
    cmd.color = c;
}

void DrawList::FillPolygon(const Vec2* pts, uint32_t n, Color c) {
    if (n < 3)
        return;
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::Polygon;
    cmd.color = c;
    // Taken before the insert, so it marks this polygon's first point: with 4 vertices stored, a
    // triangle gets first 4, count 3.
    cmd.first = static_cast<uint32_t>(vertices_.size());
    cmd.count = n;
    vertices_.insert(vertices_.end(), pts, pts + n);
}

void DrawList::FillCircle(Vec2 center, float radius, Color c) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::Circle;
    cmd.a = center;
    cmd.radius = radius;
    cmd.color = c;
}

void DrawList::Line(Vec2 a, Vec2 b, float thickness, Color c) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::Line;
    cmd.a = a;
    cmd.b = b;
    cmd.thickness = thickness;
    cmd.color = c;
}

void DrawList::StrokeCircle(Vec2 center, float radius, float thickness, Color c, int segments) {
    Vec2 previous{center.x + radius, center.y};
    // Starts at the rightmost point; the last step reaches a full turn and closes the ring. Four
    // segments end at 90, 180, 270 and 360 degrees; zero or fewer draw nothing.
    for (int k = 1; k <= segments; ++k) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(segments);
        const Vec2 next{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
        Line(previous, next, thickness, c);
        previous = next;
    }
}

DrawCommand& DrawList::Picture(PictureId id, const Rect& dest, Color tint, float rotation) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::Picture;
    cmd.picture = id;
    cmd.rect = dest;
    cmd.color = tint;
    cmd.rotation = rotation;
    return cmd;
}

DrawCommand& DrawList::Text(std::string_view text, const Rect& box, float size, Color c, HAlign h,
                            VAlign v) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = text;
    cmd.rect = box;
    cmd.fontSize = size;
    cmd.color = c;
    cmd.halign = h;
    cmd.valign = v;
    return cmd;
}

void DrawList::PushClip(const Rect& r) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommand::Kind::ClipPush;
    cmd.rect = r;
}

void DrawList::PopClip() {
    commands_.emplace_back().kind = DrawCommand::Kind::ClipPop;
}

// --- Camera ---

Vec2 Camera::WorldToScreen(Vec2 world) const {
    // World y points up and screen y down, hence the subtraction. At 50 pixels per unit, camera
    // (2, 1) and an 800x600 screen, world (3, 2) lands on (450, 250).
    float ppu = PixelsPerUnit();
    return {(world.x - position.x) * ppu + screenSize.x * 0.5f,
            screenSize.y * 0.5f - (world.y - position.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    // Exact inverse of WorldToScreen, so the scale must not be zero.
    float ppu = PixelsPerUnit();
    return {(screen.x - screenSize.x * 0.5f) / ppu + position.x,
            (screenSize.y * 0.5f - screen.y) / ppu + position.y};
}

Rect Camera::WorldView() const {
    // orthographicSize is half the visible height; the width follows the aspect ratio. Size 5 on a
    // 1600x800 screen gives a view 20 wide and 10 high, anchored at its lowest x and y.
    float halfH = orthographicSize;
    float halfW = orthographicSize * screenSize.x / screenSize.y;
    return {position.x - halfW, position.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

}  // namespace engine
