// The vector geometry and the cartoon ink that the game's drawn pictures are built from: the
// hive's pictures, the flowers, the lab's icons, the skins and the mission draw with the same
// hand. It lives in the lowest layer that draws pictures, so that every one above can use it.
// Picture space is y down, so an angle in degrees turns clockwise on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw.h"
#include "engine/math.h"

namespace game::shapes {

using Poly = std::vector<engine::Vec2>;

// The dark brown every silhouette is outlined in.
inline constexpr uint32_t kInk = 0x2A1708;

// A palette entry (0xRRGGBB) as a colour.
[[nodiscard]] inline engine::Color C(uint32_t rgb, float alpha = 1.0f) {
    return engine::Color::Rgb(rgb, alpha);
}

engine::Vec2 Polar(engine::Vec2 c, float r, float degrees);
// `p` turned about `pivot`, clockwise on screen.
engine::Vec2 Turn(engine::Vec2 p, engine::Vec2 pivot, float degrees);

// An ellipse turned by `turn` degrees about its centre.
Poly Ellipse(engine::Vec2 c, float rx, float ry, float turn = 0.0f, int segments = 36);
Poly Box(float x0, float y0, float x1, float y1);
// A rectangle with rounded corners; `bottom` false keeps the lower corners square, for a door or
// anything else that stands on its lower edge.
Poly RoundBox(float x0, float y0, float x1, float y1, float r, bool bottom = true);
// A drop: a round belly of radius `r` at `c` drawn up to a tip `tip` above the centre.
Poly Drop(engine::Vec2 c, float r, float tip, int segments = 32);
// A regular polygon whose first corner lies at `start` degrees; `squash` flattens it vertically,
// for the top of a block seen from above at a slant.
Poly Regular(engine::Vec2 c, float r, int sides, float start, float squash = 1.0f);

// The piece of a convex polygon where dot(n, p) <= d; convex again.
Poly Clip(const Poly& in, engine::Vec2 n, float d);
// The slice of a convex polygon with lo <= dot(axis, p) <= hi: a stripe across a body.
Poly Band(const Poly& in, engine::Vec2 axis, float lo, float hi);
// Positive for a polygon wound clockwise on screen; tells Grow which side is outside.
float SignedArea(const Poly& p);
// The convex polygon grown outward by `d`; sharp corners (stars, arrow heads) are bevelled rather
// than spiked. Repeated points, as Clip leaves them, are dropped first: they have no edge to push.
Poly Grow(const Poly& in, float d);

// Cartoon ink: the pieces added between two Ink() calls share one dark outline `ink` wide, drawn
// first as a silhouette, and are then filled in order. Later layers ink over earlier fills, which
// is what draws the lines between a head and a body. Whatever is left is inked on destruction.
class Sketch {
public:
    Sketch(engine::Picture& picture, float ink, engine::Color inkColour = engine::Color::Rgb(kInk))
        : p_(picture), ink_(ink), inkColour_(inkColour) {}
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;
    ~Sketch() { Ink(); }

    // A convex polygon; fewer than three points (a clip that cut it all away) draws nothing.
    Sketch& Fill(Poly pts, engine::Color c);
    Sketch& Disc(engine::Vec2 center, float r, engine::Color c);
    // A line through `pts` with round ends and joints.
    Sketch& Stroke(Poly pts, float width, engine::Color c);
    Sketch& Stroke(engine::Vec2 a, engine::Vec2 b, float width, engine::Color c) {
        return Stroke(Poly{a, b}, width, c);
    }
    void Ink();

private:
    struct Piece {
        enum class Kind : uint8_t { Polygon, Disc, Stroke };
        Kind kind;
        Poly pts;  // Polygon: its outline; Stroke: the line's points
        engine::Vec2 center;
        float r = 0.0f;
        float width = 0.0f;
        engine::Color color;
    };

    void Draw(const Piece& piece, float grow, engine::Color c);

    engine::Picture& p_;
    float ink_;
    engine::Color inkColour_;
    std::vector<Piece> pieces_;
};

}  // namespace game::shapes
