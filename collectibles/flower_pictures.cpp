/*
 * Draws the collectible flowers as lists of flat coloured shapes on a square canvas and puts the
 * finished pictures into the picture library. RegisterFlowerPicture runs one drawing function on
 * an empty picture, fits the result inside the edges and hands it over under the kind's path. The
 * drawing functions reach the picture by two routes: pieces queued in an Ink, which arrive at the
 * next Layer or when the Ink is destroyed, and highlights, veins and dots, which go in at once
 * without ink. Later shapes cover earlier ones, so a Layer must come before a direct detail that
 * is to lie on queued pieces. y grows downwards, so an angle of -90 points up.
 */
#include "collectibles/flower_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "collectibles/picture_shapes.h"

namespace game {

namespace {

using engine::Color;
using engine::Picture;
using engine::Vec2;
using shapes::C;
using shapes::Grow;
using shapes::kInk;
using shapes::Polar;
using Poly = shapes::Poly;

constexpr float kPi = std::numbers::pi_v<float>;
// The flowers' coordinates are written for this side length. Raising it alone would not enlarge
// them, because FitInside caps its scale at 1; they would stay in the upper left part of a bigger
// picture.
constexpr int kSize = 160;
// How far the dark silhouette reaches past a piece on each side: a disc of radius 22 is inked with
// radius 25, and a stroke 6 wide becomes 12 wide.
constexpr float kInkWidth = 3.0f;

constexpr uint32_t kStem = 0x4E9A3A;
constexpr uint32_t kLeaf = 0x5DAE45;
constexpr uint32_t kLeafDark = 0x3C7A2C;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFD21F;
constexpr uint32_t kShine = 0xFFFFFF;

// The flowers' ovals are a little coarser than the hive's: they are drawn smaller.
Poly Ellipse(Vec2 c, float rx, float ry, float turn = 0.0f, int segments = 28) {
    // The qualifier matters: a bare Ellipse here would find this function again and recurse
    // without end.
    return shapes::Ellipse(c, rx, ry, turn, segments);
}

// A petal growing from `base` towards `degrees`: `len` long, `width` across at its widest.
// `round` near 0.5 gives rounded ends, 1 pointed ones; both profiles stay convex.
Poly Petal(Vec2 base, float len, float width, float degrees, float round = 0.6f,
           int segments = 10) {
    const Vec2 dir = Polar({0, 0}, 1.0f, degrees);
    // The direction turned a quarter, for stepping off the axis to both sides. For a petal
    // pointing up, dir is {0, -1} and side is {1, 0}.
    const Vec2 side{-dir.y, dir.x};
    Poly left;
    Poly right;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        // Half the width at t. With width 20, the middle gives 10 for either profile; at t = 0.1
        // the sine is about 0.31, so `round` 0.5 gives 5.6 and `round` 1 gives 3.1. The max guards
        // the far end, where the rounded kPi can make the sine a hair below zero and pow with a
        // fractional exponent would return NaN.
        const float h = 0.5f * width * std::pow(std::max(0.0f, std::sin(kPi * t)), round);
        const Vec2 axis = base + dir * (len * t);
        left.push_back(axis + side * h);
        // At both ends the half width is practically zero and the two sides meet, so those points
        // are taken from the left side only. Ten segments give 11 + 9 = 20 points with no doubled
        // corner.
        if (i > 0 && i < segments)
            right.push_back(axis - side * h);
    }
    // Out along one side and back along the other, so the points run round the petal in one loop.
    // Appending the right side in its own order would make the outline cross itself.
    Poly pts = std::move(left);
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        pts.push_back(*it);
    return pts;
}

// Cartoon ink: the pieces of one layer share one dark outline, drawn first as a grown silhouette
// and then filled in order, so touching pieces read as one shape. A new layer inks over the
// fills of the last, which draws the line where a petal lies on another.
class Ink {
public:
    explicit Ink(Picture& picture) : p_(picture) {}
    // A copy would hold the same queued pieces and draw them a second time from its own
    // destructor.
    Ink(const Ink&) = delete;
    Ink& operator=(const Ink&) = delete;
    // Draws what is still queued, so a flower may end without a Layer call. The picture therefore
    // has to outlive the Ink, and these last pieces land on top of whatever was drawn directly
    // before the closing brace.
    ~Ink() { Layer(); }

    // Only queues the piece; the picture is unchanged until Layer. An outline of fewer than three
    // points is accepted here and skipped when drawn.
    Ink& Fill(Poly pts, uint32_t rgb) {
        pieces_.push_back({Kind::Polygon, std::move(pts), {}, 0.0f, C(rgb)});
        return *this;
    }
    Ink& Disc(Vec2 c, float r, uint32_t rgb) {
        pieces_.push_back({Kind::Disc, {}, c, r, C(rgb)});
        return *this;
    }
    // A line through `pts` with round ends and joints.
    Ink& Stroke(Poly pts, float width, uint32_t rgb) {
        pieces_.push_back({Kind::Stroke, std::move(pts), {}, width, C(rgb)});
        return *this;
    }
    Ink& Stroke(Vec2 a, Vec2 b, float width, uint32_t rgb) {
        return Stroke(Poly{a, b}, width, rgb);
    }
    // A heart, point down: two lobes and a wedge.
    Ink& Heart(Vec2 c, float r, uint32_t rgb, float turn = 0.0f) {
        // The offsets are turned about c, so the whole heart swings round its middle. With r = 54
        // at {80, 70} and no turn, the lobes sit at {53, 59.2} and {107, 59.2} with radius 33.5,
        // and the wedge runs from x 21.7 to 138.3 down to its tip at {80, 126.7}. The three pieces
        // are queued together, so no ink line shows between lobes and wedge.
        const Vec2 l = c + Rot({-0.5f * r, -0.2f * r}, turn);
        const Vec2 rr = c + Rot({0.5f * r, -0.2f * r}, turn);
        Disc(l, 0.62f * r, rgb);
        Disc(rr, 0.62f * r, rgb);
        Fill({c + Rot({-1.08f * r, 0.05f * r}, turn), c + Rot({1.08f * r, 0.05f * r}, turn),
              c + Rot({0.0f, 1.05f * r}, turn)},
             rgb);
        return *this;
    }

    void Layer() {
        // Two full passes, not outline and fill piece by piece: otherwise the ink of a later piece
        // would cut across the fill of an earlier one in the same layer.
        for (const Piece& piece : pieces_)
            Draw(piece, kInkWidth, C(kInk));
        for (const Piece& piece : pieces_)
            Draw(piece, 0.0f, piece.color);
        // Without this the next Layer, or the destructor, would draw these pieces again over the
        // details added since. Calling Layer with nothing queued draws nothing.
        pieces_.clear();
    }

private:
    enum class Kind : uint8_t { Polygon, Disc, Stroke };
    // One record for three kinds: polygons and strokes use pts, discs use center, and size is
    // unused for polygons. The field order matters to the braced lists in Fill, Disc and Stroke.
    struct Piece {
        Kind kind;
        Poly pts;
        Vec2 center;
        float size;  // Disc: radius; Stroke: width
        Color color;
    };

    // With y growing downwards a positive angle turns clockwise on the picture: {1, 0} turned by
    // 90 becomes {0, 1}, which points down.
    static Vec2 Rot(Vec2 v, float degrees) {
        const float a = degrees * kPi / 180.0f;
        return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
    }

    // Serves both passes of Layer: a positive `grow` gives the silhouette, zero gives the piece at
    // its own size.
    void Draw(const Piece& piece, float grow, Color c) {
        switch (piece.kind) {
            case Kind::Polygon:
                if (piece.pts.size() >= 3)
                    p_.Polygon(grow > 0.0f ? Grow(piece.pts, grow) : piece.pts, c);
                break;
            case Kind::Disc:
                p_.Circle(piece.center, piece.size + grow, c);
                break;
            case Kind::Stroke:
                // Writing the test as i + 1 < size keeps an empty stroke from wrapping the
                // unsigned count. The width takes `grow` twice because ink shows on both sides.
                for (size_t i = 0; i + 1 < piece.pts.size(); ++i)
                    p_.Line(piece.pts[i], piece.pts[i + 1], piece.size + 2.0f * grow, c);
                for (const Vec2& v : piece.pts)
                    p_.Circle(v, piece.size * 0.5f + grow, c);
                break;
        }
    }

    Picture& p_;
    // The current layer in the order queued, which is also the order of the fills, so a later
    // piece covers an earlier one where they overlap.
    std::vector<Piece> pieces_;
};

// Points along a quadratic curve, for arched stems.
Poly Curve(Vec2 a, Vec2 control, Vec2 b, int segments = 8) {
    Poly pts;
    // Gives segments + 1 points, with both end points included exactly. `segments` must be at
    // least 1, or t becomes 0 / 0.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float u = 1.0f - t;
        // The control point pulls the curve without lying on it: halfway the weights are 1/4, 1/2
        // and 1/4. From {8, 30} past {90, 0} to {110, 40} the middle is {74.5, 17.5}.
        pts.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
    }
    return pts;
}

// The same formula as Curve for a single t from 0 to 1. Callers pass the three points they gave to
// Curve, so that hanging flowers and leaflets start on the stem; change the points in one call and
// they come loose.
Vec2 CurveAt(Vec2 a, Vec2 control, Vec2 b, float t) {
    const float u = 1.0f - t;
    return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
}

// A soft highlight, not inked: the gloss on a petal.
void Shine(Picture& p, Vec2 c, float rx, float ry, float turn = 0.0f, float alpha = 0.55f) {
    // Goes straight into the picture, so the petal below it must already have been flushed with
    // Layer, or its fill would cover the gloss.
    p.Polygon(Ellipse(c, rx, ry, turn, 16), C(kShine, alpha));
}

// --- the flowers ---

}  // namespace

namespace flower_pictures {

void Amorphophallus(Picture& p) {
    Ink ink(p);
    ink.Stroke({80, 146}, {80, 156}, 12, 0x6E7B4A);
    ink.Layer();
    // The spathe: a wide maroon bell open to a wine-red throat.
    ink.Fill(
        {{80, 150}, {46, 134}, {34, 100}, {40, 84}, {80, 78}, {120, 84}, {126, 100}, {114, 134}},
        0x5C0E22);
    ink.Layer();
    ink.Fill(Ellipse({80, 96}, 36, 12), 0x8E1A36);
    ink.Layer();
    // The spadix rises from the throat far above the spathe.
    ink.Fill(Petal({80, 112}, 106, 26, -90, 0.55f, 14), 0xB89A6A);
    ink.Layer();
    p.Polygon(Ellipse({74, 56}, 3, 26, 0, 14), C(0xE2CFA0, 0.8f));
    // The front lip folds over the spadix's foot.
    ink.Fill({{80, 150}, {46, 134}, {38, 106}, {80, 102}, {122, 106}, {114, 134}}, 0x741430);
    // The lip's top edge is at y = 102 in the middle while the spadix starts at y = 112. This
    // layer, coming after the spadix, is what hides its foot.
    ink.Layer();
    for (Vec2 spot : {Vec2{56, 122}, Vec2{70, 130}, Vec2{92, 128}, Vec2{104, 118}, Vec2{80, 116}})
        p.Circle(spot, 3.0f, C(0xC24A66, 0.8f));
}

void Andre(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({80, 156}, {90, 130}, {82, 100}), 6, kStem);
    ink.Fill(Petal({40, 150}, 56, 26, -62, 0.7f), kLeafDark);
    ink.Layer();
    ink.Heart({80, 70}, 54, 0xE01E2A, 0);
    ink.Layer();
    p.Polygon(Ellipse({58, 48}, 16, 9, -30, 16), C(0xFF8A8A, 0.7f));
    p.Polygon(Ellipse({54, 46}, 7, 4, -30, 12), C(kShine, 0.8f));
    p.Line({80, 66}, {80, 110}, 2, C(0xA0101A));
    ink.Fill(Petal({80, 72}, 50, 14, -65, 0.5f), 0xFFD43B);
    ink.Layer();
    // Four dots at 10, 20, 30 and 40 along the spadix, on the same base and angle as its petal
    // shape, which is 50 long. Moving the spadix means moving both.
    for (int i = 1; i < 5; ++i)
        p.Circle(Polar({80, 72}, 10.0f * static_cast<float>(i), -65), 1.8f, C(0xE0A820));
}

void BleedingHeart(Picture& p) {
    Ink ink(p);
    // Named because the stem and the hearts' hanging points are both computed from them.
    const Vec2 a{18, 140}, ctl{60, 10}, b{148, 44};
    ink.Stroke(Curve(a, ctl, b, 10), 5, 0x7A4A5A);
    for (float deg : {-10.0f, -45.0f, -80.0f})
        ink.Fill(Petal({24, 150}, 34, 11, deg, 0.8f), kLeaf);
    ink.Layer();
    const float ts[] = {0.3f, 0.45f, 0.6f, 0.75f, 0.9f};
    const float rs[] = {17.0f, 16.0f, 14.0f, 12.0f, 9.0f};
    // Each heart hangs 8 below the stem, whatever its size. For the first, t = 0.3 gives a stem
    // point of about {47.3, 76.8}; adding 8 and the radius 17 puts the heart's middle at y = 101.8
    // and the thread's lower end at 84.8.
    for (int i = 0; i < 5; ++i) {
        const Vec2 at = CurveAt(a, ctl, b, ts[i]);
        const Vec2 heart{at.x, at.y + 8.0f + rs[i]};
        p.Line(at, {heart.x, heart.y - rs[i]}, 2.0f, C(0x7A4A5A));
        ink.Heart(heart, rs[i], 0xF2558F);
        ink.Fill(Petal({heart.x, heart.y + rs[i] * 0.6f}, rs[i] * 0.9f, rs[i] * 0.5f, 90, 0.6f),
                 kWhite);
        // One layer for each heart gives it an outline of its own and covers the thread's lower
        // end. It also has to come before the gloss, which is drawn directly.
        ink.Layer();
        p.Polygon(Ellipse({heart.x - rs[i] * 0.45f, heart.y - rs[i] * 0.35f}, rs[i] * 0.22f,
                          rs[i] * 0.14f, -30, 10),
                  C(kShine, 0.7f));
    }
}

void Buttercup(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({80, 156}, {70, 130}, {80, 96}), 6, kStem);
    ink.Fill(Petal({76, 140}, 40, 16, -150, 0.7f), kLeaf);
    ink.Fill(Petal({78, 134}, 40, 16, -30, 0.7f), kLeaf);
    ink.Layer();
    const Vec2 c{80, 66};
    for (int i = 0; i < 5; ++i)
        ink.Disc(Polar(c, 24, -90 + 72.0f * static_cast<float>(i)), 22, 0xFFD000);
    ink.Layer();
    // The lighter circles are smaller than the petals and set slightly further out: they span 9 to
    // 43 from the centre where the petals span 2 to 46, so a darker rim remains on each petal.
    for (int i = 0; i < 5; ++i) {
        const float deg = -90 + 72.0f * static_cast<float>(i);
        p.Circle(Polar(c, 26, deg), 17, C(0xFFE34A));
        Shine(p, Polar(c, 30, deg - 14), 7, 4, deg + 60, 0.8f);
    }
    ink.Disc(c, 11, 0x9CC43A);
    ink.Layer();
    // At 13 from the centre the dots sit on the ink ring of the middle disc, which runs from 11 to
    // 14, and break it up.
    for (int i = 0; i < 10; ++i)
        p.Circle(Polar(c, 13, 36.0f * static_cast<float>(i)), 2.2f, C(0xF2A900));
}

void Calla(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({84, 156}, {90, 130}, {80, 110}), 8, kStem);
    ink.Fill(Petal({30, 156}, 60, 26, -60, 0.8f), kLeafDark);
    ink.Layer();
    // The trumpet: a funnel closing to the stem, its rim tilted open to the upper left.
    ink.Fill({{80, 116}, {62, 92}, {48, 58}, {58, 40}, {100, 30}, {118, 40}, {104, 82}}, 0xF7F7F2);
    ink.Layer();
    ink.Fill(Ellipse({84, 40}, 34, 16, -18), 0xFFFFFF);
    ink.Layer();
    ink.Fill(Ellipse({84, 44}, 22, 9, -18), 0xE6EDD8);
    ink.Fill(Petal({84, 52}, 28, 9, -100, 0.5f), 0xFFC21F);
    // Throat and spadix share this layer, so the spadix has an ink line only where its tip stands
    // out past the throat's oval.
    ink.Layer();
    p.Polygon({{64, 66}, {72, 60}, {84, 104}, {80, 110}}, C(0xDDE3D0));
    p.Polygon(Petal({122, 34}, 24, 8, 160, 1.0f), C(0xFFFFFF));
}

void Chamomile(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({70, 156}, {64, 120}, {70, 78}), 4, kStem);
    ink.Stroke(Curve({76, 150}, {110, 130}, {118, 108}), 4, kStem);
    for (float y : {140.0f, 120.0f, 100.0f})
        ink.Stroke({66, y}, {48, y - 10}, 2, kLeaf);
    ink.Layer();
    // Sizes follow from r: petals run from 0.45 r to 1.3 r and the yellow disc covers their feet
    // out to 0.55 r. With r = 40 that is 18 to 52 and a disc of 22. Each call flushes its own
    // layers, so a later daisy lies over an earlier one.
    auto daisy = [&](Vec2 c, float r, int rays) {
        for (int i = 0; i < rays; ++i)
            ink.Fill(Petal(Polar(c, r * 0.45f,
                                 360.0f * static_cast<float>(i) / static_cast<float>(rays)),
                           r * 0.85f, r * 0.3f,
                           360.0f * static_cast<float>(i) / static_cast<float>(rays), 0.55f, 8),
                     kWhite);
        ink.Layer();
        ink.Disc(c, r * 0.55f, 0xFFC61A);
        ink.Layer();
        p.Circle({c.x - r * 0.15f, c.y - r * 0.15f}, r * 0.3f, C(0xFFE36A));
    };
    // The small daisy goes first because the two overlap: their centres are about 62 apart and
    // their petals reach 31 and 52.
    daisy({118, 104}, 24, 14);
    daisy({70, 64}, 40, 16);
}

void Dandelion(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({80, 156}, {84, 120}, {80, 86}), 6, 0x8DBA52);
    // Toothed leaves: a row of points on each side.
    for (int side = -1; side <= 1; side += 2) {
        // Mirrors the leaf about x = 80: the teeth point to x 96, 110 and 124 on one side and to
        // 64, 50 and 36 on the other.
        const float s = static_cast<float>(side);
        for (int i = 0; i < 3; ++i) {
            const float x = 80 + s * (16 + 14 * static_cast<float>(i));
            ink.Fill({{80, 152}, {x, 140 - 6 * static_cast<float>(i)}, {x - s * 6, 150}}, kLeaf);
        }
    }
    ink.Layer();
    const Vec2 c{80, 62};
    const float rings[] = {44, 34, 24, 14};
    const uint32_t cols[] = {0xF5B800, 0xFFCC10, 0xFFDA30, 0xFFE860};
    // From the outside in, one layer for each ring, so the shorter inner petals lie inked on the
    // longer outer ones. The rings hold 22, 18, 14 and 10 petals, and each is turned by half a
    // step more than the last to keep petals from lining up.
    for (int r = 0; r < 4; ++r) {
        const int count = 22 - 4 * r;
        for (int i = 0; i < count; ++i) {
            const float deg = 360.0f * (static_cast<float>(i) + 0.5f * static_cast<float>(r)) /
                              static_cast<float>(count);
            ink.Fill(Petal(Polar(c, rings[r] * 0.3f, deg), rings[r] * 0.75f, 7, deg, 0.6f, 6),
                     cols[r]);
        }
        ink.Layer();
    }
}

void Ficaria(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({80, 156}, {74, 130}, {80, 100}), 5, 0x6E8A3A);
    auto heartLeaf = [&](Vec2 c, float r, float turn) { ink.Heart(c, r, kLeafDark, turn); };
    // The turn swings the heart's tip outwards: 70 degrees carries it from straight below {44,
    // 132} to about {24, 139}, and the mirrored -70 does the same to the right.
    heartLeaf({44, 132}, 20, 70);
    heartLeaf({116, 134}, 20, -70);
    ink.Layer();
    p.Line({44, 132}, {30, 126}, 1.5f, C(0x62A84A));
    p.Line({116, 134}, {130, 128}, 1.5f, C(0x62A84A));
    const Vec2 c{80, 64};
    for (int i = 0; i < 11; ++i) {
        const float deg = -90 + 360.0f * static_cast<float>(i) / 11.0f;
        ink.Fill(Petal(Polar(c, 8, deg), 40, 12, deg, 0.75f, 8), 0xFFD400);
    }
    ink.Layer();
    for (int i = 0; i < 11; ++i) {
        const float deg = -90 + 360.0f * static_cast<float>(i) / 11.0f;
        p.Polygon(Petal(Polar(c, 16, deg - 3), 20, 3, deg - 3, 0.6f, 6), C(kShine, 0.7f));
    }
    ink.Disc(c, 12, 0xF0A000);
    ink.Layer();
    for (int i = 0; i < 8; ++i)
        p.Circle(Polar(c, 7, 45.0f * static_cast<float>(i)), 2.0f, C(0xFFE680));
}

void Fuchsia(Picture& p) {
    Ink ink(p);
    const Vec2 a{8, 30}, ctl{90, 0}, b{110, 40};
    ink.Stroke(Curve(a, ctl, b), 4, 0x8A3A4A);
    ink.Fill(Petal({40, 20}, 30, 14, -30, 0.8f), kLeafDark);
    ink.Fill(Petal({74, 14}, 28, 12, 40, 0.8f), kLeafDark);
    ink.Layer();
    // The tube and four pink sepals flung up and out.
    const Vec2 top{110, 46};
    ink.Fill(Petal(top, 22, 10, 90, 0.6f), 0xE8336E);
    for (float deg : {200.0f, 160.0f, 20.0f, -20.0f})
        ink.Fill(Petal({110, 66}, 36, 12, deg, 0.9f), 0xF0407A);
    ink.Layer();
    // The purple skirt below.
    ink.Fill({{92, 66}, {128, 66}, {136, 108}, {122, 116}, {110, 118}, {98, 116}, {84, 108}},
             0x7B2FB8);
    ink.Layer();
    p.Polygon({{98, 72}, {108, 70}, {104, 108}, {96, 110}}, C(0x9C55D6));
    // The filaments spread by three tenths of their distance from the middle: those starting at x
    // 100, 110 and 120 end at 97, 110 and 123.
    for (float x : {100.0f, 110.0f, 120.0f}) {
        ink.Stroke({x, 112}, {x + (x - 110) * 0.3f, 146}, 2, 0xF0407A);
        ink.Disc({x + (x - 110) * 0.3f, 148}, 3, 0xFFE0F0);
    }
    ink.Layer();
    // A closed bud.
    const Vec2 bud = CurveAt(a, ctl, b, 0.35f);
    // The bud is left in the queue and is drawn by the Ink's destructor. Its thread starts on the
    // branch because `bud` was taken from the same three curve points.
    ink.Stroke(bud, {bud.x, bud.y + 30}, 2, 0x8A3A4A);
    ink.Fill(Petal({bud.x, bud.y + 30}, 30, 12, 90, 0.6f), 0xE8336E);
}

void Gerbara(Picture& p) {
    Ink ink(p);
    const Vec2 c{80, 74};
    for (int i = 0; i < 18; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / 18.0f;
        ink.Fill(Petal(Polar(c, 18, deg), 56, 16, deg, 0.5f, 8), 0xFF7A1A);
    }
    ink.Layer();
    // Half a step, 10 degrees, off the longer ring behind it, so these petals lie over the gaps
    // between the outer ones.
    for (int i = 0; i < 18; ++i) {
        const float deg = 360.0f * (static_cast<float>(i) + 0.5f) / 18.0f;
        ink.Fill(Petal(Polar(c, 16, deg), 38, 12, deg, 0.5f, 8), 0xFF9A3C);
    }
    ink.Layer();
    for (int i = 0; i < 18; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / 18.0f;
        p.Line(Polar(c, 44, deg), Polar(c, 64, deg), 2, C(0xE85A0A));
    }
    ink.Disc(c, 20, 0xFFD23A);
    ink.Layer();
    ink.Disc(c, 13, 0x4A2A12);
    ink.Layer();
    p.Circle({c.x - 4, c.y - 4}, 4, C(0x7A4A22));
}

void Iris(Picture& p) {
    Ink ink(p);
    ink.Fill(Petal({58, 158}, 64, 14, -100, 1.0f), kLeaf);
    ink.Fill(Petal({100, 158}, 60, 14, -78, 1.0f), kLeaf);
    ink.Stroke({80, 156}, {80, 80}, 6, kStem);
    ink.Layer();
    const Vec2 c{80, 70};
    // Standards upright, falls drooping.
    ink.Fill(Petal(c, 56, 30, -90, 0.6f), 0x9A7BE8);
    ink.Fill(Petal(c, 46, 24, -130, 0.6f), 0x9A7BE8);
    ink.Fill(Petal(c, 46, 24, -50, 0.6f), 0x9A7BE8);
    ink.Layer();
    ink.Fill(Petal(c, 62, 34, 150, 0.55f), 0x5A2DB0);
    ink.Fill(Petal(c, 62, 34, 30, 0.55f), 0x5A2DB0);
    ink.Layer();
    // All the petals start at c, so the order of the layers alone decides what lies in front. The
    // lower fall has a layer to itself, which draws an ink line between it and the two side falls.
    ink.Fill(Petal(c, 52, 30, 90, 0.55f), 0x5A2DB0);
    ink.Layer();
    for (float deg : {150.0f, 30.0f, 90.0f}) {
        p.Polygon(Petal(Polar(c, 10, deg), 30, 12, deg, 0.6f), C(kWhite, 0.5f));
        p.Line(Polar(c, 8, deg), Polar(c, 34, deg), 5, C(0xFFC800));
        p.Circle(Polar(c, 34, deg), 2.5f, C(0xFFC800));
    }
    p.Circle(c, 5, C(0xFFC800));
}

void Lavender(Picture& p) {
    Ink ink(p);
    const float tops[] = {52, 80, 108};
    const float heights[] = {32, 24, 40};
    for (int s = 0; s < 3; ++s)
        ink.Stroke(Curve({80, 156}, {tops[s], 110}, {tops[s], heights[s] + 40}), 3, 0x6E8F5A);
    ink.Fill(Petal({78, 156}, 40, 8, -120, 1.0f), 0x8FAF7A);
    ink.Fill(Petal({82, 156}, 40, 8, -60, 1.0f), 0x8FAF7A);
    ink.Layer();
    for (int s = 0; s < 3; ++s) {
        // Six pairs of florets climb 9 at a time while their width shrinks from 7 to 4. For the
        // first spike they go from y = 72, where its stem ends, up to 27, and the single tip
        // floret closes it at 20. The right one of each pair sits 3 higher, which staggers the
        // spike.
        for (int i = 0; i < 6; ++i) {
            const float y = heights[s] + 40 - 9.0f * static_cast<float>(i);
            const float w = 7.0f - 0.6f * static_cast<float>(i);
            ink.Fill(Ellipse({tops[s] - w * 0.7f, y}, w, w * 0.8f, 0, 12), 0x8A5CC8);
            ink.Fill(Ellipse({tops[s] + w * 0.7f, y - 3}, w, w * 0.8f, 0, 12), 0x7A48B8);
        }
        ink.Fill(Ellipse({tops[s], heights[s] - 12}, 4, 5, 0, 12), 0xA67BE0);
    }
    ink.Layer();
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 6; ++i)
            p.Circle({tops[s] - 3, heights[s] + 38 - 9.0f * static_cast<float>(i)}, 2, C(0xC8A8F0));
}

void Lily(Picture& p) {
    Ink ink(p);
    const Vec2 c{80, 80};
    for (int i = 0; i < 3; ++i)
        ink.Fill(Petal(c, 68, 32, -60 + 120.0f * static_cast<float>(i), 0.9f), 0xF27BA8);
    ink.Layer();
    for (int i = 0; i < 3; ++i)
        ink.Fill(Petal(c, 70, 30, 0 + 120.0f * static_cast<float>(i) - 30, 0.9f), 0xF78FB6);
    ink.Layer();
    for (int i = 0; i < 6; ++i) {
        const float deg = -90 + 60.0f * static_cast<float>(i);
        p.Polygon(Petal(Polar(c, 6, deg), 40, 8, deg, 0.8f), C(0xFFF0F5, 0.8f));
        for (int k = 0; k < 2; ++k)
            p.Circle(Polar(c, 18 + 8.0f * static_cast<float>(k), deg + 9), 1.8f, C(0xA0204A));
    }
    for (int i = 0; i < 6; ++i) {
        const float deg = -120 + 26.0f * static_cast<float>(i);
        const Vec2 tip = Polar(c, 40, deg);
        ink.Stroke(c, tip, 2, 0xD8F0A0);
        // The extra 90 degrees sets the anther's long side across its filament.
        ink.Fill(Ellipse(tip, 6, 2.5f, deg + 90, 10), 0x8A3A12);
    }
    ink.Layer();
    p.Circle(c, 5, C(0xCFEA8A));
}

void Lotus(Picture& p) {
    Ink ink(p);
    ink.Fill(Ellipse({80, 132}, 72, 22), 0x3E9A4A);
    ink.Layer();
    p.Polygon(Ellipse({80, 130}, 60, 15), C(0x56B85E));
    // Veins from the pad's middle out to its rim, flattened like the pad.
    for (float deg : {20.0f, 60.0f, 120.0f, 160.0f}) {
        const Vec2 rim = Polar({0, 0}, 1.0f, deg);
        p.Line({80, 132}, {80 + 54 * rim.x, 132 + 13 * rim.y}, 1.5f, C(0x2F7A3A));
    }
    // The petals share this base, so they are queued from back to front with a layer between the
    // groups; swapping two groups would put the outer petals in front.
    const Vec2 base{80, 120};
    for (float deg : {-150.0f, -30.0f})
        ink.Fill(Petal(base, 64, 30, deg, 0.8f), 0xF6A6C8);
    ink.Layer();
    for (float deg : {-115.0f, -65.0f})
        ink.Fill(Petal(base, 76, 34, deg, 0.8f), 0xF48AB6);
    ink.Layer();
    ink.Fill(Ellipse({80, 78}, 14, 7), 0xFFCC33);
    ink.Layer();
    ink.Fill(Petal(base, 72, 36, -90, 0.8f), 0xF9B8D4);
    ink.Fill(Petal(base, 56, 30, -165, 0.8f), 0xF9B8D4);
    ink.Fill(Petal(base, 56, 30, -15, 0.8f), 0xF9B8D4);
    ink.Layer();
    for (float deg : {-90.0f, -165.0f, -15.0f})
        p.Polygon(Petal(Polar(base, 6, deg), 40, 8, deg, 0.8f), C(0xFFE6F0, 0.9f));
    for (float deg : {-90.0f, -165.0f, -15.0f})
        p.Polygon(Petal(Polar(base, 44, deg), 16, 8, deg, 0.8f), C(0xE0508A, 0.7f));
}

void MayLily(Picture& p) {
    Ink ink(p);
    // One broad leaf behind the arching stem.
    ink.Fill(Petal({96, 158}, 130, 48, -96, 0.8f, 14), kLeaf);
    ink.Layer();
    // Drawn between two layers on purpose: over the leaf, which is already flushed, and under the
    // stem, which is queued next.
    p.Line({96, 156}, {86, 38}, 2, C(kLeafDark));
    const Vec2 a{50, 156}, ctl{36, 20}, b{140, 34};
    ink.Stroke(Curve(a, ctl, b, 10), 3, 0x6EA04A);
    ink.Layer();
    const float ts[] = {0.42f, 0.56f, 0.7f, 0.83f, 0.95f};
    const float rs[] = {11, 10.5f, 9.5f, 8, 6};
    for (int i = 0; i < 5; ++i) {
        const Vec2 at = CurveAt(a, ctl, b, ts[i]);
        const Vec2 bell{at.x, at.y + 10 + rs[i]};
        ink.Stroke(at, {bell.x, bell.y - rs[i]}, 2, 0x6EA04A);
        // A bell: a dome with a scalloped rim.
        ink.Fill(Ellipse(bell, rs[i], rs[i] * 0.95f, 0, 16), kWhite);
        // Three overlapping discs along the lower edge, in the same layer as the dome, so the ink
        // follows the scallops and leaves no line between them and the bell. With radius 11 they
        // sit 6.8 apart and have radius 4.2.
        for (int k = -1; k <= 1; ++k)
            ink.Disc({bell.x + rs[i] * 0.62f * static_cast<float>(k), bell.y + rs[i] * 0.75f},
                     rs[i] * 0.38f, kWhite);
        ink.Layer();
        p.Circle({bell.x - rs[i] * 0.35f, bell.y - rs[i] * 0.35f}, rs[i] * 0.25f, C(0xE8F4E0));
    }
}

void Mimosa(Picture& p) {
    Ink ink(p);
    // A feathery leaf: a rib with paired leaflets.
    const Vec2 a{14, 150}, ctl{70, 140}, b{146, 96};
    ink.Stroke(Curve(a, ctl, b), 3, kLeafDark);
    ink.Layer();
    // Starts at 1 and stops at 13 of 14 steps, so neither end of the rib carries leaflets. Their
    // angle leans from about -20 to -40 degrees as the rib bends upwards, with one leaflet 70
    // degrees to each side.
    for (int i = 1; i < 14; ++i) {
        const float t = static_cast<float>(i) / 14.0f;
        const Vec2 at = CurveAt(a, ctl, b, t);
        const float deg = -20.0f - 20.0f * t;
        p.Polygon(Petal(at, 14, 5, deg - 70, 0.6f, 6), C(kLeaf));
        p.Polygon(Petal(at, 14, 5, deg + 70, 0.6f, 6), C(kLeaf));
    }
    ink.Stroke(Curve({70, 142}, {66, 100}, {80, 70}), 3, 0x7A5A3A);
    ink.Stroke({68, 110}, {40, 76}, 2, 0x7A5A3A);
    ink.Stroke({76, 86}, {112, 54}, 2, 0x7A5A3A);
    ink.Layer();
    const Vec2 balls[] = {{40, 64}, {80, 50}, {114, 42}, {60, 34}, {96, 80}, {28, 100}};
    const float radii[] = {14, 16, 13, 12, 11, 10};
    // Twelve small discs centred on a ball's edge make it fluffy, and the full disc then fills the
    // middle. All six balls stay in one layer, so those that touch share one outline.
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 12; ++k)
            ink.Disc(Polar(balls[i], radii[i], 30.0f * static_cast<float>(k)), radii[i] * 0.28f,
                     0xFFD81A);
        ink.Disc(balls[i], radii[i], 0xFFD81A);
    }
    ink.Layer();
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 8; ++k)
            p.Circle(Polar(balls[i], radii[i] * 0.6f, 45.0f * static_cast<float>(k) + 20), 1.6f,
                     C(0xFFF27A));
        p.Circle({balls[i].x - 3, balls[i].y - 3}, radii[i] * 0.35f, C(0xFFEC5C));
    }
}

void Myosotia(Picture& p) {
    Ink ink(p);
    ink.Stroke(Curve({80, 156}, {70, 120}, {56, 76}), 4, kStem);
    ink.Stroke(Curve({80, 156}, {96, 120}, {108, 90}), 4, kStem);
    ink.Fill(Petal({78, 150}, 36, 14, -140, 0.7f), kLeaf);
    ink.Fill(Petal({82, 146}, 36, 14, -40, 0.7f), kLeaf);
    ink.Layer();
    // The petals are centred r from the middle with radius 0.82 r, which leaves a small hole out
    // to 0.18 r; the white circle of 0.7 r closes it. It is drawn directly, so the petals have to
    // be flushed first.
    auto flower = [&](Vec2 c, float r) {
        for (int i = 0; i < 5; ++i)
            ink.Disc(Polar(c, r, -90 + 72.0f * static_cast<float>(i)), r * 0.82f, 0x6EC3F5);
        ink.Layer();
        p.Circle(c, r * 0.7f, C(kWhite));
        ink.Disc(c, r * 0.4f, 0xFFD21F);
        ink.Layer();
    };
    flower({56, 62}, 13);
    flower({104, 76}, 12);
    flower({84, 40}, 11);
    flower({30, 90}, 9);
    flower({128, 46}, 9);
    flower({78, 100}, 8);
}

void Narcissus(Picture& p) {
    Ink ink(p);
    ink.Fill(Petal({64, 158}, 70, 14, -100, 1.0f), kLeaf);
    ink.Stroke(Curve({84, 156}, {90, 120}, {80, 80}), 6, kStem);
    ink.Layer();
    const Vec2 c{80, 66};
    for (int i = 0; i < 6; ++i)
        ink.Fill(Petal(c, 54, 30, -90 + 60.0f * static_cast<float>(i), 0.85f), 0xFFFBEF);
    ink.Layer();
    for (int i = 0; i < 6; ++i) {
        const float deg = -90 + 60.0f * static_cast<float>(i);
        p.Line(Polar(c, 10, deg), Polar(c, 44, deg), 2, C(0xE8E2CC));
    }
    // The trumpet, seen from the front: a frilled orange rim round a deep cup.
    for (int i = 0; i < 10; ++i)
        ink.Disc(Polar(c, 19, 36.0f * static_cast<float>(i)), 7, 0xFFA51F);
    // Fills the middle of the ring of small discs. Those reach 19 + 7 = 26 from the centre, so 6
    // of each shows past this disc as the frill, and the shared layer inks only the outer edge.
    ink.Disc(c, 20, 0xFFA51F);
    ink.Layer();
    ink.Disc(c, 13, 0xFFC93C);
    ink.Layer();
    p.Circle(c, 7, C(0xE07A10));
}

void Sunflower(Picture& p) {
    Ink ink(p);
    ink.Stroke({80, 156}, {80, 110}, 9, kStem);
    ink.Fill(Petal({80, 146}, 40, 24, -160, 0.7f), kLeaf);
    ink.Fill(Petal({80, 140}, 40, 24, -20, 0.7f), kLeaf);
    ink.Layer();
    const Vec2 c{80, 70};
    for (int i = 0; i < 22; ++i) {
        const float deg = 360.0f * (static_cast<float>(i) + 0.5f) / 22.0f;
        ink.Fill(Petal(Polar(c, 26, deg), 38, 14, deg, 0.9f, 8), 0xF2B705);
    }
    ink.Layer();
    // These petals reach 68 from the centre against 64 for the darker ring before them, which is
    // turned by half a step and so shows between them.
    for (int i = 0; i < 22; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / 22.0f;
        ink.Fill(Petal(Polar(c, 26, deg), 42, 14, deg, 0.9f, 8), 0xFFD21A);
    }
    ink.Layer();
    ink.Disc(c, 32, 0x6A3A14);
    ink.Layer();
    p.Circle(c, 24, C(0x4E2A0E));
    // Rings of 8, 14 and 20 seeds at 6, 14 and 22 from the centre. The last, with a seed radius of
    // 1.8, ends at 23.8, just inside the dark circle of 24.
    for (int ring = 0; ring < 3; ++ring) {
        const int count = 8 + 6 * ring;
        for (int i = 0; i < count; ++i)
            p.Circle(Polar(c, 6.0f + 8.0f * static_cast<float>(ring),
                           360.0f * static_cast<float>(i) / static_cast<float>(count) +
                               10.0f * static_cast<float>(ring)),
                     1.8f, C(0x9A6A2A));
    }
}

void Violet(Picture& p) {
    Ink ink(p);
    ink.Heart({48, 122}, 28, kLeafDark, 20);
    ink.Heart({116, 126}, 26, kLeafDark, -20);
    ink.Layer();
    p.Line({48, 118}, {42, 100}, 1.5f, C(0x62A84A));
    p.Line({116, 122}, {122, 104}, 1.5f, C(0x62A84A));
    ink.Stroke(Curve({80, 156}, {88, 110}, {80, 90}), 4, kStem);
    ink.Layer();
    const Vec2 c{80, 70};
    ink.Fill(Petal(c, 34, 24, -115, 0.55f), 0x6A2FB0);
    ink.Fill(Petal(c, 34, 24, -65, 0.55f), 0x6A2FB0);
    ink.Layer();
    ink.Fill(Petal(c, 32, 22, 180, 0.55f), 0x8A4FD0);
    ink.Fill(Petal(c, 32, 22, 0, 0.55f), 0x8A4FD0);
    ink.Layer();
    ink.Fill(Petal(c, 32, 28, 90, 0.55f), 0x8A4FD0);
    ink.Layer();
    p.Polygon(Ellipse({80, 84}, 8, 9, 0, 12), C(kWhite, 0.85f));
    // The lines fan out downwards: they start at x 78, 80 and 82 and end at 74, 80 and 86.
    for (float dx : {-4.0f, 0.0f, 4.0f})
        p.Line({80 + dx * 0.5f, 80}, {80 + dx * 1.5f, 96}, 1.5f, C(0x3A1070));
    // Stays queued until the destructor runs, which puts the yellow eye over the petals' meeting
    // point and the upper part of the white patch.
    ink.Disc(c, 5, 0xFFD21F);
}

// A seed packet: for an item whose kind has no picture of its own.
void Default(Picture& p) {
    Ink ink(p);
    ink.Fill({{38, 28}, {122, 28}, {126, 146}, {34, 146}}, 0xD8BC8A);
    ink.Layer();
    ink.Fill({{38, 28}, {122, 28}, {122, 46}, {38, 46}}, 0xB89A68);
    ink.Layer();
    // The slanted lines stay inside the packet's top band: x runs from 42 to 116 within 38 to 122,
    // and y from 30 to 44 within 28 to 46.
    for (int i = 0; i < 8; ++i)
        p.Line({42.0f + 10.0f * static_cast<float>(i), 30},
               {46.0f + 10.0f * static_cast<float>(i), 44}, 2, C(0x9A7C50));
    ink.Fill(Ellipse({80, 96}, 30, 32), 0xEFE2C6);
    ink.Layer();
    ink.Stroke({80, 120}, {80, 96}, 4, 0x9A9A8E);
    ink.Fill(Petal({80, 102}, 20, 12, -140, 0.7f), 0xA8A89C);
    ink.Fill(Petal({80, 98}, 20, 12, -40, 0.7f), 0xA8A89C);
    ink.Layer();
    ink.Fill(Petal({80, 92}, 24, 18, -90, 0.8f), 0x8E8E86);
    ink.Layer();
    for (float x : {54.0f, 96.0f, 72.0f})
        ink.Fill(Ellipse({x + 10, 136}, 4, 2.5f, 30, 10), 0x6A4A28);
}

}  // namespace flower_pictures

namespace {

// Shrinks a drawing that reaches past its picture's edges back inside them: stems and rays are
// drawn generously and the ink adds to every edge.
void FitInside(Picture& p) {
    constexpr float kMargin = 1.0f;
    // Starts inside out, so that the first shape sets all four sides. If the drawing is empty the
    // box stays that way, passes the test below as lying inside, and the function returns before
    // it divides by a size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto extend = [&](Vec2 v, float r) {
        x0 = std::min(x0, v.x - r);
        y0 = std::min(y0, v.y - r);
        x1 = std::max(x1, v.x + r);
        y1 = std::max(y1, v.y + r);
    };
    for (const engine::PictureShape& s : p.shapes) {
        if (s.kind == engine::PictureShape::Kind::Circle)
            extend(s.center, s.radius);
        // A line's points are on its middle, so half its thickness is added; polygon points
        // already are the edge. Circles were measured from center and radius above.
        for (const Vec2& v : s.points)
            extend(v, s.kind == engine::PictureShape::Kind::Line ? 0.5f * s.thickness : 0.0f);
    }
    const float room = static_cast<float>(kSize) - 2.0f * kMargin;
    if (x0 >= kMargin && y0 >= kMargin && x1 <= room + kMargin && y1 <= room + kMargin)
        return;
    // The tighter side decides, and the 1 keeps a small drawing from being blown up. A box 140
    // wide and 162 high, with 158 of room, gives 158 / 162, about 0.975; one that merely sticks
    // out on one side but would fit keeps scale 1 and is only moved.
    const float scale = std::min({1.0f, room / (x1 - x0), room / (y1 - y0)});
    const Vec2 from{0.5f * (x0 + x1), 0.5f * (y0 + y1)};
    const float halfW = 0.5f * (x1 - x0) * scale;
    const float halfH = 0.5f * (y1 - y0) * scale;
    // Moves the box's middle no further than needed. A drawing from y = -3 to 150 keeps its size:
    // its middle at 73.5 is clamped to 77.5, so the top lands on the margin at 1.
    const Vec2 to{std::clamp(from.x, kMargin + halfW, kMargin + room - halfW),
                  std::clamp(from.y, kMargin + halfH, kMargin + room - halfH)};
    auto map = [&](Vec2 v) { return to + (v - from) * scale; };
    // Radii and thicknesses shrink by the same factor as the positions; otherwise the ink and the
    // round parts would grow out of proportion to the polygons.
    for (engine::PictureShape& s : p.shapes) {
        s.center = map(s.center);
        s.radius *= scale;
        s.thickness *= scale;
        for (Vec2& v : s.points)
            v = map(v);
    }
}

}  // namespace

void RegisterFlowerPicture(engine::PictureLibrary& library, std::string_view kind,
                           FlowerDrawing draw) {
    std::string path = "Items/" + std::string(kind);
    // A picture already in the library under this path wins, so registering a kind again changes
    // nothing. A null drawing adds no entry.
    if (library.Contains(path) || !draw)
        return;
    Picture picture;
    picture.path = std::move(path);
    picture.width = kSize;
    picture.height = kSize;
    draw(picture);
    // Has to follow the drawing call: by then the flower's Ink has been destroyed and its last
    // layer is in the picture, so the measured box covers all the shapes.
    FitInside(picture);
    library.Add(std::move(picture));
}

}  // namespace game
