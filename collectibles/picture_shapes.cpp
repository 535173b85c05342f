/*
 * Builds outlines as point lists and paints them as flat coloured shapes with an ink border. The
 * shape functions return polygons that close implicitly from last point to first; angles are in
 * degrees from +x towards +y, so -90 points up. Clipping and growing take one polygon and return
 * another. Sketch queues polygons, discs and strokes, and nothing is drawn until Ink paints the
 * queue and empties it.
 */
#include "collectibles/picture_shapes.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace game::shapes {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

Vec2 Polar(Vec2 c, float r, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

Vec2 Turn(Vec2 p, Vec2 pivot, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const Vec2 d = p - pivot;
    return {pivot.x + d.x * std::cos(a) - d.y * std::sin(a),
            pivot.y + d.x * std::sin(a) + d.y * std::cos(a)};
}

Poly Ellipse(Vec2 c, float rx, float ry, float turn, int segments) {
    Poly pts;
    pts.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(Turn({c.x + rx * std::cos(a), c.y + ry * std::sin(a)}, c, turn));
    }
    return pts;
}

Poly Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Each rounded corner is six points 18 degrees apart, a quarter turn in all. An r above half the
// width makes neighbouring arcs cross.
Poly RoundBox(float x0, float y0, float x1, float y1, float r, bool bottom) {
    Poly pts;
    auto corner = [&](Vec2 c, float from) {
        for (int i = 0; i <= 5; ++i)
            pts.push_back(Polar(c, r, from + 18.0f * static_cast<float>(i)));
    };
    corner({x0 + r, y0 + r}, 180.0f);
    corner({x1 - r, y0 + r}, 270.0f);
    if (bottom) {
        corner({x1 - r, y1 - r}, 0.0f);
        corner({x0 + r, y1 - r}, 90.0f);
    } else {
        pts.push_back({x1, y1});
        pts.push_back({x0, y1});
    }
    return pts;
}

// The tip distance is measured from c and must not be below r, or acos yields NaN. With r 1 and
// tip 2 the spread is 60, so the arc runs from -30 through the bottom at 90 to 210.
Poly Drop(Vec2 c, float r, float tip, int segments) {
    // The belly's circle meets the tangents from the tip this many degrees either side of up.
    const float spread = std::acos(r / tip) * 180.0f / kPi;
    Poly pts{{c.x, c.y - tip}};
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(Polar(c, r, -90.0f + spread + t * (360.0f - 2.0f * spread)));
    }
    return pts;
}

Poly Regular(Vec2 c, float r, int sides, float start, float squash) {
    Poly pts;
    for (int i = 0; i < sides; ++i) {
        const Vec2 q =
            Polar({0, 0}, r, start + 360.0f * static_cast<float>(i) / static_cast<float>(sides));
        pts.push_back({c.x + q.x, c.y + q.y * squash});
    }
    return pts;
}

// Keeps the side where Dot(n, p) <= d. The result can be empty, and a corner exactly on the line
// can come out twice; Grow merges such repeats.
Poly Clip(const Poly& in, Vec2 n, float d) {
    Poly out;
    const size_t count = in.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = in[i];
        const Vec2 b = in[(i + 1) % count];
        const float da = Vec2::Dot(n, a) - d;
        const float db = Vec2::Dot(n, b) - d;
        if (da <= 0.0f)
            out.push_back(a);
        // Signed distances of -1 and 3 put the crossing a quarter of the way from a to b.
        if ((da < 0.0f) != (db < 0.0f) && da != db)
            out.push_back(Vec2::Lerp(a, b, da / (da - db)));
    }
    return out;
}

Poly Band(const Poly& in, Vec2 axis, float lo, float hi) {
    // Negating both axis and lo turns "at least lo" into the "at most" test Clip performs.
    return Clip(Clip(in, axis, hi), -axis, -lo);
}

// Positive for points ordered as in Box, negative for the reverse; Grow uses the sign to find the
// outward side.
float SignedArea(const Poly& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i];
        const Vec2 v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

Poly Grow(const Poly& in, float d) {
    Poly p;
    // Near-coincident points go first, since an edge of almost no length has no dependable normal.
    for (const Vec2& v : in)
        if (p.empty() || Vec2::Distance(p.back(), v) > 0.01f)
            p.push_back(v);
    while (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= 0.01f)
        p.pop_back();
    const size_t n = p.size();
    if (n < 3)
        return p;
    const float side = SignedArea(p) > 0.0f ? 1.0f : -1.0f;
    auto normal = [side](Vec2 a, Vec2 b) {
        const Vec2 e = (b - a).Normalized();
        return Vec2{e.y, -e.x} * side;
    };
    Poly out;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = p[(i + n - 1) % n];
        const Vec2 cur = p[i];
        const Vec2 next = p[(i + 1) % n];
        const Vec2 n1 = normal(prev, cur);
        const Vec2 n2 = normal(cur, next);
        // 1 + cos of the turn: 2 on a straight edge, small at a sharp tip, where the mitre
        // would reach far out.
        const float k = 1.0f + Vec2::Dot(n1, n2);
        // Turns beyond about 114 degrees get a blunt end of three points, each d from the corner.
        if (k < 0.6f) {
            out.push_back(cur + n1 * d);
            out.push_back(cur + (n1 + n2).Normalized() * d);
            out.push_back(cur + n2 * d);
        } else {
            // At a square corner k is 1 and the point moves d along both normals, so both edges
            // shift by exactly d.
            out.push_back(cur + (n1 + n2) * (d / k));
        }
    }
    return out;
}

Sketch& Sketch::Fill(Poly pts, Color c) {
    // Clipping may leave fewer than three points, which enclose no area.
    if (pts.size() >= 3)
        pieces_.push_back({Piece::Kind::Polygon, std::move(pts), {}, 0.0f, 0.0f, c});
    return *this;
}

Sketch& Sketch::Disc(Vec2 center, float r, Color c) {
    pieces_.push_back({Piece::Kind::Disc, {}, center, r, 0.0f, c});
    return *this;
}

Sketch& Sketch::Stroke(Poly pts, float width, Color c) {
    pieces_.push_back({Piece::Kind::Stroke, std::move(pts), {}, 0.0f, width, c});
    return *this;
}

void Sketch::Ink() {
    // All borders go down before any colour, so fills cover the ink where pieces overlap and only
    // the joint silhouette stays outlined. Among colours, later pieces cover earlier ones.
    for (const Piece& piece : pieces_)
        Draw(piece, ink_, inkColour_);
    for (const Piece& piece : pieces_)
        Draw(piece, 0.0f, piece.color);
    pieces_.clear();
}

void Sketch::Draw(const Piece& piece, float grow, Color c) {
    switch (piece.kind) {
        case Piece::Kind::Polygon:
            p_.Polygon(grow > 0.0f ? Grow(piece.pts, grow) : piece.pts, c);
            break;
        case Piece::Kind::Disc:
            p_.Circle(piece.center, piece.r + grow, c);
            break;
        case Piece::Kind::Stroke:
            // The border adds grow on both sides of the line, hence twice; circles at the points
            // round the joints and ends.
            for (size_t i = 0; i + 1 < piece.pts.size(); ++i)
                p_.Line(piece.pts[i], piece.pts[i + 1], piece.width + 2.0f * grow, c);
            for (const Vec2& v : piece.pts)
                p_.Circle(v, piece.width * 0.5f + grow, c);
            break;
    }
}

}  // namespace game::shapes
