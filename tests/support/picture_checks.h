// Checks every picture drawn by code must pass: the backends fill polygons as fans, so each must
// be convex, and nothing may reach past the picture's own bounds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/draw.h"

namespace testing_support {

// Turns one way all round (straight runs allowed).
inline bool IsConvex(const std::vector<engine::Vec2>& pts) {
    auto cross = [](engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    bool left = false, right = false;
    for (size_t i = 0; i < pts.size(); ++i) {
        const float c = cross(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]);
        left = left || c > 0.05f;
        right = right || c < -0.05f;
    }
    return !(left && right);
}

// Every shape of `p` is drawable (convex polygons of three points or more, circles and lines of
// some size) and lies inside the picture, a circle's radius and half a line's width included.
inline void ExpectShapesDrawableInside(const engine::Picture& p) {
    const float w = static_cast<float>(p.width);
    const float h = static_cast<float>(p.height);
    auto inside = [&](engine::Vec2 v, float margin) {
        return v.x - margin >= 0.0f && v.y - margin >= 0.0f && v.x + margin <= w &&
               v.y + margin <= h;
    };
    for (size_t i = 0; i < p.shapes.size(); ++i) {
        const engine::PictureShape& s = p.shapes[i];
        SCOPED_TRACE(i);
        switch (s.kind) {
            case engine::PictureShape::Kind::Polygon:
                ASSERT_GE(s.points.size(), 3u);
                EXPECT_TRUE(IsConvex(s.points));
                for (engine::Vec2 v : s.points)
                    EXPECT_TRUE(inside(v, 0.0f)) << v.x << ", " << v.y;
                break;
            case engine::PictureShape::Kind::Circle:
                EXPECT_GT(s.radius, 0.0f);
                EXPECT_TRUE(inside(s.center, s.radius))
                    << s.center.x << ", " << s.center.y << " r " << s.radius;
                break;
            case engine::PictureShape::Kind::Line:
                ASSERT_EQ(s.points.size(), 2u);
                EXPECT_GT(s.thickness, 0.0f);
                for (engine::Vec2 v : s.points)
                    EXPECT_TRUE(inside(v, s.thickness * 0.5f)) << v.x << ", " << v.y;
                break;
        }
    }
}

}  // namespace testing_support
