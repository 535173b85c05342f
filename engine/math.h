// Small value types shared by every layer: 2-D and 3-D vectors, colours and rectangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison per component, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float LengthSquared() const { return x * x + y * y; }
    [[nodiscard]] Vec2 Normalized() const {
        float l = Length();
        // A length of 1e-6 or less gives the zero vector instead of dividing by almost nothing;
        // {3, 4} gives {0.6, 0.8}. The result may thus have length 0 instead of 1.
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    [[nodiscard]] static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    [[nodiscard]] static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // t is not clamped: from {0, 0} to {10, 0}, a t of 1.5 gives {15, 0}.
    [[nodiscard]] static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Moves from `from` toward `to` by at most `maxStep`, never overshooting.
    [[nodiscard]] static Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
        Vec2 d = to - from;
        float l = d.Length();
        // Returning `to` itself makes arrival exact, free of rounding. The second test matters
        // when maxStep is tiny, zero or negative, and keeps the division below away from a zero
        // length.
        if (l <= maxStep || l < 1e-6f)
            return to;
        // From {0, 0} toward {3, 4} with maxStep 2, the direction is {0.6, 0.8} and the result
        // {1.2, 1.6}. A negative maxStep moves away from `to`.
        return from + d / l * maxStep;
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes wherever a Vec3 is expected. Its z becomes 0:
    // Object::SetPosition given a Vec2 also moves the object to world z 0.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] constexpr Vec2 XY() const { return {x, y}; }
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour with float channels in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    // Multiplies alpha too, so white with alpha 0.5 halves the opacity and leaves the hue alone.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Takes 0xRRGGBB: 0xFF8000 gives r 1, g 128 / 255 (about 0.502) and b 0. Bits above the low 24
    // are ignored; alpha comes only from the second argument.
    [[nodiscard]] static constexpr Color Rgb(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    [[nodiscard]] static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    [[nodiscard]] constexpr uint8_t R8() const { return To8(r); }
    [[nodiscard]] constexpr uint8_t G8() const { return To8(g); }
    [[nodiscard]] constexpr uint8_t B8() const { return To8(b); }
    [[nodiscard]] constexpr uint8_t A8() const { return To8(a); }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, not transparent white: Lerp from Clear() to White() passes through
    // half-transparent grey. To fade without that tint, start from the target colour with
    // WithAlpha(0).
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

private:
    static constexpr uint8_t To8(float v) {
        // Clamping first keeps the cast within 0 to 255, and adding 0.5 rounds to nearest: 0.5
        // becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    [[nodiscard]] constexpr bool Contains(Vec2 p) const {
        // The minimum edges are inside and the maximum edges outside, so two rectangles side by
        // side do not both claim a point on their shared edge. A zero or negative size contains
        // nothing.
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
    [[nodiscard]] constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    [[nodiscard]] constexpr Vec2 Min() const { return {x, y}; }
    [[nodiscard]] constexpr Vec2 Max() const { return {x + w, y + h}; }
    [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely touch do not overlap. {0, 0, 10, 10} and {10,
        // 0, 5, 5} fail because 10 < 10 is false.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

}  // namespace engine
