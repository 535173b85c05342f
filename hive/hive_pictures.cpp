/*
 * Paints the hive's pictures from vector shapes: bees, larvae, items, buildings, fixtures and HUD
 * icons. The drawing functions fill a Picture in 128 x 128 coordinates with y pointing down,
 * adding shapes from back to front, since later shapes cover earlier ones. Levelled pictures wrap
 * their subject in a LevelDress, which puts a glow beneath and gems on top. RegisterHivePictures
 * runs the drawing functions through Ensure, which skips paths the library already holds, and
 * returns the resulting ids in a HivePictures.
 */
#include "hive/hive_pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collectibles/picture_shapes.h"

namespace game {

namespace {

using engine::Color;
using engine::Picture;
using engine::Vec2;
using namespace shapes;

// --- palette ---
// Everything stands on honey-coloured cells over a dark-brown comb, so the fills stay clear of
// honey yellow where they can and every silhouette gets the same dark ink.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kCream = 0xFFF6E0;
constexpr uint32_t kWing = 0xE4F4FF;
constexpr uint32_t kWingVein = 0xA8CDE6;
constexpr uint32_t kGold = 0xFFC93C;
constexpr uint32_t kGoldDark = 0xD9931C;
constexpr uint32_t kRed = 0xE03A3A;
constexpr uint32_t kLeaf = 0x4E9A3A;
constexpr uint32_t kLeafLight = 0x7CC45E;
constexpr uint32_t kWood = 0x8A5128;
constexpr uint32_t kWoodDark = 0x6A3A1A;
constexpr uint32_t kGlass = 0x9FD8F2;
constexpr uint32_t kSteel = 0xB4BECA;
constexpr uint32_t kSteelDark = 0x7E8A98;
// Nectar, bread and honey come as three shades. The dark one is usually laid down as the full
// shape, the plain one is inset over it so that a shaded edge remains, and the light one is kept
// for highlights.
constexpr uint32_t kNectar = 0x7B61FF;
constexpr uint32_t kNectarDark = 0x5238D0;
constexpr uint32_t kNectarLight = 0xA996FF;
constexpr uint32_t kBread = 0xC9742C;
constexpr uint32_t kBreadDark = 0x9A4F1C;
constexpr uint32_t kBreadLight = 0xE8A050;
constexpr uint32_t kHoney = 0xE88A14;
constexpr uint32_t kHoneyDark = 0xB8620A;
constexpr uint32_t kHoneyLight = 0xF7B43C;
constexpr uint32_t kCrystal = 0x5EE6F2;
constexpr uint32_t kCrystalLight = 0xC4FCFF;
constexpr uint32_t kCrystalDark = 0x23A9C8;
constexpr uint32_t kCrystalDeep = 0x16789E;

// One colour per level, for the gems under a levelled thing and its glow.
constexpr std::array<uint32_t, kHivePictureLevels> kLevelColours = {
    0xF4F0E6, 0x7BC96F, 0x4FA3E0, 0xA77BE0, 0xE5534B, 0xFFB627, 0x3FE0D0, 0xFF6FB5};

// Maps a kind's design space into a picture: design point `from` lands on `to`, scaled by `s`.
struct Frame {
    // The defaults make an identity mapping, so Frame{} lets a drawing function work directly in
    // picture coordinates.
    Vec2 from{64.0f, 64.0f};
    Vec2 to{64.0f, 64.0f};
    float s = 1.0f;

    // Example with the levelled bee's frame, from (64, 56), to (64, 51.5), scale 0.84: the body
    // centre (54, 64) lands on (55.6, 58.22).
    Vec2 operator()(float x, float y) const { return to + (Vec2{x, y} - from) * s; }
    Vec2 operator()(Vec2 v) const { return (*this)(v.x, v.y); }
    // Lengths are scaled but not moved. Radii and line widths go through here, since running them
    // through the point mapping would add the offset as well.
    [[nodiscard]] float L(float length) const { return length * s; }
    // The order of the points is kept, so an outline stays closed the same way after mapping.
    [[nodiscard]] Poly Map(const Poly& design) const {
        Poly out;
        out.reserve(design.size());
        for (const Vec2& v : design)
            out.push_back((*this)(v));
        return out;
    }
};

// --- what every levelled picture shares ---

Color LevelColour(int level) {
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. The clamp makes level 0
    // read the first colour and levels past the top read the last one.
    return C(kLevelColours[static_cast<size_t>(std::clamp(level, 1, kHivePictureLevels) - 1)]);
}

// The rim grows bolder with the level.
float LevelInk(int level) {
    // Level 1 gets 4.0 and level 8 gets 6.1. Level 0, used for pictures without levels, has a
    // fixed 5.0.
    return level > 0 ? 4.0f + 0.3f * static_cast<float>(level - 1) : 5.0f;
}

// The shadow takes picture coordinates. Callers that use a Frame must place it themselves, and
// must draw it before the thing that stands on it.
void Shadow(Picture& p, Vec2 c, float rx, float ry) {
    p.Polygon(Ellipse(c, rx, ry), C(0x000000, 0.25f));
}

// A soft glow in the level's colour behind things from level 3 on, stronger each level.
void Glow(Picture& p, int level, Vec2 c, float r) {
    if (level < 3)
        return;
    // Light enough to brighten the honey cell under it rather than muddy it.
    const Color glow = Color::Lerp(LevelColour(level), C(kWhite), 0.55f);
    // Level 3 starts at 0.14 and a level adds 0.03, so level 8 reaches 0.29.
    const float alpha = 0.14f + 0.03f * static_cast<float>(level - 3);
    // The radius is cut to the nearest picture edge so that the glow is not sliced off flat. The
    // buildings ask for 58 at (64, 54), and the top edge reduces that to 54.
    r = std::min({r, c.x, c.y, 128.0f - c.x, 128.0f - c.y});
    p.Circle(c, r, glow.WithAlpha(alpha));
    // A second, smaller circle of the same alpha overlaps the first, which makes the middle
    // brighter than the border and softens the edge.
    p.Circle(c, r * 0.78f, glow.WithAlpha(alpha));
}

// Two slim diamonds, one upright and one lying, cross in the centre. Their waist is 0.3 of their
// reach, which gives a four-pointed star.
void Twinkle(Picture& p, Vec2 c, float size, Color colour) {
    Sketch s(p, 1.5f);
    s.Fill(
        {{c.x, c.y - size}, {c.x + size * 0.3f, c.y}, {c.x, c.y + size}, {c.x - size * 0.3f, c.y}},
        colour);
    s.Fill(
        {{c.x - size, c.y}, {c.x, c.y - size * 0.3f}, {c.x + size, c.y}, {c.x, c.y + size * 0.3f}},
        colour);
}

// Twinkles around things from level 5 on, one more each level.
void Twinkles(Picture& p, int level) {
    // The places lie near the side edges, away from the subject in the middle and above the gems.
    static constexpr std::array<Vec2, 4> kAt = {Vec2{15.0f, 20.0f}, Vec2{113.0f, 18.0f},
                                                Vec2{114.0f, 66.0f}, Vec2{14.0f, 68.0f}};
    // Level 5 gives one twinkle and level 8 gives four; the second condition stops at the end of
    // the table for anything higher.
    for (int i = 0; i < level - 4 && i < static_cast<int>(kAt.size()); ++i)
        Twinkle(p, kAt[static_cast<size_t>(i)], 9.0f, C(0xFFF7C8));
}

// A string of gems along the bottom, one per level, in the level's colour: the count reads up
// close, the colour from afar.
void LevelGems(Picture& p, int level) {
    // The hub lies above the picture's middle, so an arc of 76 puts the lowest gem at y = 116 and
    // lets the row rise toward both sides.
    const Vec2 hub{64.0f, 40.0f};
    const float arc = 76.0f;
    const float step = 12.0f;
    const Color colour = LevelColour(level);
    Sketch s(p, 2.0f);
    std::vector<Vec2> at;
    for (int i = 0; i < level; ++i) {
        // An angle of 90 degrees points straight down, and the row is centred on it: level 3 uses
        // 78, 90 and 102 degrees. Neighbours are then about 16 pixels apart, which leaves a gap of
        // about 4 between discs of radius 6. Level 8 spans 48 to 132 degrees and still fits the
        // width of the picture.
        const float a =
            90.0f + step * (static_cast<float>(i) - static_cast<float>(level - 1) * 0.5f);
        at.push_back(Polar(hub, arc, a));
        s.Disc(at.back(), 6.0f, colour);
    }
    s.Ink();
    // The highlights wait until the gems have been inked, so that no disc or outline covers them.
    // That is why the centres were collected.
    for (const Vec2& g : at)
        p.Circle(g + Vec2{-2.0f, -2.0f}, 2.0f, C(kWhite, 0.85f));
}

// Glow and shadow go under a levelled thing, twinkles and gems over it.
struct LevelDress {
    // This is a reference to the picture being painted, so the dress must not outlive it. The
    // drawing functions keep both as locals.
    Picture& p;
    int level;

    // To be called before the subject is drawn. Level 0 gets no glow, which is how queens and the
    // gardener share the bee code with levelled bees.
    void Under(Vec2 glowAt, float glowRadius) const {
        if (level > 0)
            Glow(p, level, glowAt, glowRadius);
    }
    // To be called last, since the twinkles and gems must lie over the finished subject.
    void Over() const {
        if (level <= 0)
            return;
        Twinkles(p, level);
        LevelGems(p, level);
    }
};

// --- shared pieces ---

// A crown standing on `base` (the middle of its lower edge).
void Crown(Picture& p, float ink, Vec2 base, float width, float height, uint32_t gem) {
    const float x = base.x;
    const float y = base.y;
    const float hw = width * 0.5f;
    // The lower 38 percent of the height is the solid band from which the three points rise.
    const float band = height * 0.38f;
    Sketch s(p, ink);
    s.Fill({{x - hw, y - band}, {x - hw, y - height}, {x - hw * 0.3f, y - band}}, C(kGold));
    // The middle point is 8 percent taller than the outer ones. Its foot reaches half of hw to
    // either side while theirs begin at 0.3, so the points overlap and leave no gap above the
    // band.
    s.Fill({{x - hw * 0.5f, y - band}, {x, y - height * 1.08f}, {x + hw * 0.5f, y - band}},
           C(kGold));
    s.Fill({{x + hw * 0.3f, y - band}, {x + hw, y - height}, {x + hw, y - band}}, C(kGold));
    s.Fill(Box(x - hw, y - band, x + hw, y), C(kGold));
    s.Ink();
    p.Polygon(Box(x - hw + 1.0f, y - band * 0.45f, x + hw - 1.0f, y - 1.0f), C(kGoldDark));
    p.Circle({x, y - band * 0.55f}, band * 0.42f, C(gem));
    // The balls on the points scale with the width but never drop below 1.5 pixels, a floor that
    // takes effect for crowns narrower than about 21.
    p.Circle({x - hw, y - height}, std::max(1.5f, width * 0.07f), C(kGold));
    p.Circle({x + hw, y - height}, std::max(1.5f, width * 0.07f), C(kGold));
    p.Circle({x, y - height * 1.08f}, std::max(1.5f, width * 0.07f), C(kGold));
}

// Here arm is half the length and bar half the thickness of the beams. Both boxes are opaque and
// of one colour, so their overlap in the middle does not show.
void RedCross(Picture& p, Vec2 c, float arm, float bar) {
    p.Polygon(Box(c.x - bar, c.y - arm, c.x + bar, c.y + arm), C(kRed));
    p.Polygon(Box(c.x - arm, c.y - bar, c.x + arm, c.y + bar), C(kRed));
}

// As in the other hats, base is the middle of the lower edge and k scales both the offsets and the
// sizes. A hat can therefore be shrunk for a larva without moving off the head.
void ChefHat(Picture& p, float ink, Vec2 base, float k) {
    Sketch s(p, ink);
    s.Disc(base + Vec2{-10.0f, -11.0f} * k, 9.0f * k, C(kWhite));
    s.Disc(base + Vec2{0.0f, -16.0f} * k, 10.5f * k, C(kWhite));
    s.Disc(base + Vec2{10.0f, -11.0f} * k, 9.0f * k, C(kWhite));
    // The band is added after the puffs and covers their lower parts, so they seem to swell out of
    // it.
    s.Fill(Box(base.x - 12.0f * k, base.y - 11.0f * k, base.x + 12.0f * k, base.y), C(kWhite));
    s.Ink();
    p.Line(base + Vec2{-11.0f, -4.0f} * k, base + Vec2{11.0f, -4.0f} * k, 2.0f * k, C(0xD8D2C8));
}

void NurseCap(Picture& p, float ink, Vec2 base, float k) {
    Sketch s(p, ink);
    // A trapezoid, 30 wide at the base and 22 at the top before scaling.
    s.Fill({base + Vec2{-15.0f, 0.0f} * k, base + Vec2{-11.0f, -16.0f} * k,
            base + Vec2{11.0f, -16.0f} * k, base + Vec2{15.0f, 0.0f} * k},
           C(kWhite));
    s.Ink();
    RedCross(p, base + Vec2{0.0f, -8.0f} * k, 6.0f * k, 2.4f * k);
}

void StrawHat(Picture& p, float ink, Vec2 base, float k) {
    Sketch s(p, ink);
    // The dome is kept as a polygon because it is used twice: cut off at the brim for the crown of
    // the hat, and again to give the ribbon its curved ends.
    const Poly dome = Ellipse(base + Vec2{0.0f, -3.0f} * k, 13.0f * k, 12.0f * k);
    s.Fill(Ellipse(base, 24.0f * k, 6.0f * k), C(0xEBC765));
    s.Fill(Clip(dome, {0.0f, 1.0f}, base.y), C(0xEBC765));
    s.Ink();
    p.Polygon(Band(dome, {0.0f, 1.0f}, base.y - 6.0f * k, base.y - 1.0f), C(kLeaf));
    // The leaf gets a thinner outline of its own, since the hat's full ink would swallow so small
    // a shape.
    Sketch leaf(p, ink * 0.6f);
    leaf.Fill(Ellipse(base + Vec2{11.0f, -12.0f} * k, 8.0f * k, 3.5f * k, -35.0f), C(kLeafLight));
}

void Helmet(Picture& p, float ink, Vec2 base, float k) {
    Sketch s(p, ink);
    // The plume is drawn and inked before the dome, which then hides its foot.
    s.Fill(Ellipse(base + Vec2{0.0f, -24.0f} * k, 5.0f * k, 11.0f * k, 25.0f), C(kRed));
    s.Ink();
    const Poly dome = Clip(Ellipse(base, 21.0f * k, 20.0f * k), {0.0f, 1.0f}, base.y);
    s.Fill(dome, C(kSteel));
    s.Fill(Box(base.x - 22.0f * k, base.y - 4.0f * k, base.x + 22.0f * k, base.y + 2.0f * k),
           C(kSteelDark));
    s.Ink();
    // The gold ridge is cut out of the dome itself, so its ends follow the curve and cannot stick
    // out past the helmet.
    p.Polygon(Band(dome, {1.0f, 0.0f}, base.x - 3.0f * k, base.x + 3.0f * k), C(kGold));
    p.Circle(base + Vec2{0.0f, -11.0f} * k, 4.0f * k, C(kRed));
    p.Circle(base + Vec2{-9.0f, -12.0f} * k, 3.0f * k, C(kWhite, 0.6f));
}

// --- bees ---

enum class Caste { Worker, Forager, Baker, Nurse, Gardener, Queen, HarvestQueen, MilitaryQueen };

// Royal castes get a larger body, three stripes, eyelashes and a picture filled closer to its
// edges. The gardener is drawn without a level too but keeps the common proportions.
bool Royal(Caste c) {
    return c == Caste::Queen || c == Caste::HarvestQueen || c == Caste::MilitaryQueen;
}

struct BeeLook {
    uint32_t body;
    uint32_t shade;
    uint32_t stripe;
};

// Worker, forager, baker and nurse share the default coat; what tells them apart is the mark that
// BeePicture adds at the end.
BeeLook LookOf(Caste c) {
    switch (c) {
        case Caste::Gardener:
            return {0xFFD21F, 0xE9A912, 0x2E5E2A};
        case Caste::Queen:
            return {0xFFBE1A, 0xE08A14, 0x3A1C0C};
        case Caste::HarvestQueen:
            return {0xFFAA2A, 0xDB7412, 0x6B3410};
        case Caste::MilitaryQueen:
            return {0xFFC61A, 0xE0941A, 0x5E1616};
        default:
            return {0xFFD21F, 0xE9A912, 0x2B1E12};
    }
}

// Level 0 means a bee without levels: no glow, no gems, and a frame that uses the space the gems
// would take. The bee faces right, and its parts are given in design coordinates that the frame
// maps into the picture.
Picture BeePicture(Caste caste, int level) {
    Picture p;
    const bool royal = Royal(caste);
    const BeeLook look = LookOf(caste);
    // Levelled bees leave the bottom of the picture to their gems; queens fill it.
    const Frame f = level > 0 ? Frame{{64.0f, 56.0f}, {64.0f, 51.5f}, 0.84f}
                    : royal   ? Frame{{64.0f, 58.0f}, {64.0f, 60.0f}, 0.94f}
                              : Frame{{64.0f, 56.0f}, {64.0f, 58.0f}, 0.86f};
    // The royal body sits 4 units lower and is larger, and the head moves with it. Parts that
    // follow body or head adapt by themselves.
    const Vec2 body = royal ? Vec2{54.0f, 68.0f} : Vec2{54.0f, 64.0f};
    const float rx = royal ? 38.0f : 34.0f;
    const float ry = royal ? 28.0f : 26.0f;
    const Vec2 head = royal ? Vec2{96.0f, 58.0f} : Vec2{92.0f, 56.0f};
    const float headR = 20.0f;
    const float ink = LevelInk(level);
    const LevelDress dress{p, level};

    dress.Under(f(64.0f, 58.0f), 56.0f);
    // These are picture coordinates, outside the frame: a levelled bee's shadow lies at y = 94 to
    // stay clear of the gems, the others' at 116.
    Shadow(p, level > 0 ? Vec2{62.0f, 94.0f} : Vec2{60.0f, 116.0f}, 30.0f, 5.0f);

    Sketch s(p, ink);
    // Wings, behind everything.
    const Vec2 backWing{body.x - 8.0f, 30.0f};
    const Vec2 frontWing{body.x + 12.0f, 28.0f};
    // The wings reach down past y = 52 in design space while the abdomen begins at about 40, so
    // the body drawn later hides their roots.
    s.Fill(f.Map(Ellipse(backWing, 15.0f, 24.0f, -22.0f)), C(kWing));
    s.Fill(f.Map(Ellipse(frontWing, 15.0f, 25.0f, 14.0f)), C(kWing));
    s.Ink();
    p.Line(f(backWing + Vec2{3.0f, 14.0f}), f(backWing + Vec2{-4.0f, -12.0f}), f.L(2.0f),
           C(kWingVein));
    p.Line(f(frontWing + Vec2{-3.0f, 14.0f}), f(frontWing + Vec2{3.0f, -12.0f}), f.L(2.0f),
           C(kWingVein));

    // Legs, tucked under the body.
    for (const auto& [a, b] :
         std::array<std::pair<Vec2, Vec2>, 3>{{{{42.0f, 84.0f}, {37.0f, 97.0f}},
                                               {{56.0f, 86.0f}, {55.0f, 99.0f}},
                                               {{70.0f, 84.0f}, {73.0f, 96.0f}}}}) {
        // The leg coordinates were laid out for a body at y = 64. The difference is 0 for common
        // bees and 4 for queens, which keeps the legs attached.
        const Vec2 drop{0.0f, body.y - 64.0f};
        p.Line(f(a + drop), f(b + drop), f.L(5.0f), C(kInk));
        p.Circle(f(b + drop), f.L(3.5f), C(kInk));
    }

    // Body: shade, a lighter belly for roundness, then the stripes.
    const Poly abdomen = f.Map(Ellipse(body, rx, ry, 0.0f, 44));
    // The sting starts 6 units inside the abdomen and ends 11 units behind it. It is filled first,
    // so its blunt end disappears under the body.
    const float tail = body.x - rx;
    s.Fill(
        f.Map({{tail - 11.0f, body.y}, {tail + 6.0f, body.y - 7.0f}, {tail + 6.0f, body.y + 7.0f}}),
        C(kInk));
    s.Fill(abdomen, C(look.shade));
    s.Ink();
    p.Polygon(f.Map(Ellipse(body + Vec2{-2.0f, -4.0f}, rx - 5.0f, ry - 7.0f, 0.0f, 40)),
              C(look.body));
    // Levels 1 to 3 have two stripes, 4 to 6 three, 7 and 8 four. For the gardener's level 0,
    // integer division turns -1 / 3 into 0, which gives two stripes.
    const int stripes = royal ? 3 : 2 + (level - 1) / 3;
    // The abdomen has already been mapped, so the stripe limits must be in picture coordinates
    // too. The y passed in does not matter because x alone is read. The range stops at 0.62 of the
    // radius in front, short of the head.
    const float x0 = f(body.x - rx * 0.78f, 0.0f).x;
    const float x1 = f(body.x + rx * 0.62f, 0.0f).x;
    const float pitch = (x1 - x0) / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        // A stripe fills 56 percent of its pitch. At level 1 the range runs from about 33.3 to
        // 73.3, so the pitch is 20, the centres lie near 43.3 and 63.3, and the stripes are about
        // 11 wide. Cutting them from the abdomen rounds their ends to its outline.
        const float mid = x0 + pitch * (static_cast<float>(i) + 0.5f);
        p.Polygon(Band(abdomen, {1.0f, 0.0f}, mid - pitch * 0.28f, mid + pitch * 0.28f),
                  C(look.stripe));
    }

    // Antennae, then the head over their roots.
    for (const Vec2 tip : {Vec2{-12.0f, -37.0f}, Vec2{15.0f, -35.0f}}) {
        // The roots lie about 17 units from the head's centre, within its radius of 20, so the
        // head disc drawn next covers them.
        p.Line(f(head + Vec2{tip.x * 0.35f, -16.0f}), f(head + tip), f.L(4.5f), C(kInk));
        p.Circle(f(head + tip), f.L(5.5f), C(kInk));
    }
    s.Disc(f(head), f.L(headR), C(look.body));
    s.Ink();
    p.Circle(f(head + Vec2{-5.0f, -6.0f}), f.L(6.0f), C(kWhite, 0.35f));

    // Face.
    {
        Sketch eye(p, 2.0f);
        eye.Disc(f(head + Vec2{6.0f, -4.0f}), f.L(7.5f), C(kWhite));
    }
    // Pupil and glint sit right of the eye's centre, so the bee looks the way it faces.
    p.Circle(f(head + Vec2{8.5f, -3.5f}), f.L(4.3f), C(kInk));
    p.Circle(f(head + Vec2{10.0f, -5.5f}), f.L(1.6f), C(kWhite));
    p.Circle(f(head + Vec2{2.0f, 9.0f}), f.L(3.5f), C(0xFF7A7A, 0.55f));
    p.Line(f(head + Vec2{5.0f, 9.0f}), f(head + Vec2{10.0f, 11.5f}), f.L(2.5f), C(kInk));
    p.Line(f(head + Vec2{10.0f, 11.5f}), f(head + Vec2{15.0f, 8.0f}), f.L(2.5f), C(kInk));
    // Two short lashes above the eye, for queens.
    if (royal) {
        p.Line(f(head + Vec2{10.0f, -11.0f}), f(head + Vec2{14.0f, -14.0f}), f.L(2.0f), C(kInk));
        p.Line(f(head + Vec2{6.0f, -12.0f}), f(head + Vec2{8.0f, -16.0f}), f.L(2.0f), C(kInk));
    }

    // The caste's mark.
    const Vec2 crownAt = f(head + Vec2{0.0f, -15.0f});
    // Marks come after the head so that they lie over it. The attachment points are 13 to 18 units
    // above its centre, inside the radius of 20, so that hats overlap the head instead of floating
    // on it.
    switch (caste) {
        case Caste::Worker:
            break;
        case Caste::Forager: {
            // A pollen basket on the hind leg.
            Sketch pollen(p, ink);
            // The pollen balls are inked first and the bowl is filled over their lower parts,
            // which makes them look heaped inside it.
            pollen.Disc(f(47.0f, 84.0f), f.L(8.0f), C(0xFF9A1A));
            pollen.Disc(f(57.0f, 80.0f), f.L(9.5f), C(0xFFB02E));
            pollen.Disc(f(67.0f, 84.0f), f.L(8.0f), C(0xFF9A1A));
            pollen.Ink();
            const Poly bowl = f.Map(Ellipse({57.0f, 88.0f}, 15.0f, 13.0f));
            // Direction and limit are both negated, so this cut keeps the opposite side from the
            // hats' domes: the lower half, at and below y = 88. The limit goes through the frame
            // because the bowl has already been mapped.
            pollen.Fill(Clip(bowl, {0.0f, -1.0f}, -f(0.0f, 88.0f).y), C(0xA8682E));
            pollen.Ink();
            // Two woven lines, 1.6 design units thick, are cut from the same half bowl so that
            // they end at its sides.
            for (float y : {92.0f, 96.0f})
                p.Polygon(Band(Clip(bowl, {0.0f, -1.0f}, -f(0.0f, 88.0f).y), {0.0f, 1.0f},
                               f(0.0f, y).y, f(0.0f, y + 1.6f).y),
                          C(kWoodDark));
            p.Circle(f(54.0f, 76.0f), f.L(3.0f), C(kWhite, 0.7f));
            break;
        }
        case Caste::Baker:
            ChefHat(p, ink, f(head + Vec2{0.0f, -15.0f}), f.s);
            break;
        case Caste::Nurse:
            NurseCap(p, ink, f(head + Vec2{0.0f, -14.0f}), f.s * 1.1f);
            break;
        case Caste::Gardener:
            StrawHat(p, ink, f(head + Vec2{0.0f, -18.0f}), f.s);
            break;
        case Caste::Queen:
            Crown(p, ink, crownAt, f.L(34.0f), f.L(27.0f), 0x9B3DD6);
            break;
        case Caste::HarvestQueen: {
            Crown(p, ink, crownAt, f.L(34.0f), f.L(27.0f), 0x2FA84F);
            // A honey dipper held out in front.
            Sketch dipper(p, ink);
            // The handle rises to the right at 45 degrees, and its lower end is hidden by the
            // dipper's head, which is filled afterwards.
            dipper.Stroke(f(98.0f, 92.0f), f(116.0f, 74.0f), f.L(4.0f), C(kWood));
            dipper.Ink();
            dipper.Fill(f.Map(Ellipse({96.0f, 94.0f}, 11.0f, 8.0f, -45.0f)), C(kHoney));
            dipper.Ink();
            for (float t : {-5.0f, 0.0f, 5.0f}) {
                // The factor 0.7071 turns t into a distance along the 45 degree handle, so the
                // grooves are 5 units apart. They run along (1, 1), at right angles to the handle.
                const Vec2 c = Vec2{96.0f, 94.0f} + Vec2{t, -t} * 0.7071f;
                p.Line(f(c + Vec2{-5.0f, -5.0f}), f(c + Vec2{5.0f, 5.0f}), f.L(2.0f),
                       C(kHoneyDark));
            }
            break;
        }
        case Caste::MilitaryQueen: {
            Helmet(p, ink, f(head + Vec2{1.0f, -13.0f}), f.s * 0.95f);
            // A round shield on the flank.
            Sketch shield(p, ink);
            // The shield is built from shrinking discs of 15, 10 and 4.5 units around one centre,
            // so a change of place must be made in all three.
            shield.Disc(f(body + Vec2{2.0f, 8.0f}), f.L(15.0f), C(kSteel));
            shield.Ink();
            p.Circle(f(body + Vec2{2.0f, 8.0f}), f.L(10.0f), C(kRed));
            p.Circle(f(body + Vec2{2.0f, 8.0f}), f.L(4.5f), C(kGold));
            p.Circle(f(body + Vec2{-4.0f, 2.0f}), f.L(2.5f), C(kWhite, 0.7f));
            break;
        }
    }
    dress.Over();
    return p;
}

// --- brood ---

struct LarvaLook {
    uint32_t body;
    uint32_t shade;
};

// Larvae differ in tint for the castes that share one coat as bees, since some, like the worker's,
// have no other mark. The return after the switch repeats the worker's tint for a value outside
// the enumeration.
LarvaLook LarvaLookOf(Caste c) {
    switch (c) {
        case Caste::Worker:
            return {0xFFF3DC, 0xE8CFA0};
        case Caste::Forager:
            return {0xE6DEFF, 0xB8ACEA};
        case Caste::Baker:
            return {0xFFE0BC, 0xE6AE74};
        case Caste::Nurse:
            return {0xFFE0E8, 0xEBAABB};
        case Caste::Gardener:
            return {0xE4F6CE, 0xB0D594};
        case Caste::Queen:
            return {0xF1DEFF, 0xC7A2EC};
        case Caste::HarvestQueen:
            return {0xFFD98C, 0xE0A040};
        case Caste::MilitaryQueen:
            return {0xE2E8F0, 0xA9B4C4};
    }
    return {0xFFF3DC, 0xE8CFA0};
}

// A pale grub curled into a C, its head at the lower right, tinted and marked by caste.
Picture LarvaPicture(Caste caste) {
    Picture p;
    const LarvaLook look = LarvaLookOf(caste);
    const Vec2 hub{62.0f, 60.0f};
    const float curl = 24.0f;
    const float ink = 5.0f;
    constexpr int kSegments = 10;
    const float from = -40.0f;
    const float sweep = 280.0f;
    // Segment 0 sits at -40 degrees, the upper right, and the angle falls to -320, the same
    // direction as 40, the lower right. The body thus runs over the top, the left and the bottom,
    // leaving an 80 degree opening on the right.
    auto angleOf = [&](float k) { return from - sweep * k / static_cast<float>(kSegments - 1); };
    // The radius grows from 9 at the tail to 17 at the last index, so the body swells toward the
    // head.
    auto radiusOf = [](float k) { return 9.0f + 8.0f * k / static_cast<float>(kSegments - 1); };

    Shadow(p, {62.0f, 102.0f}, 34.0f, 6.0f);
    Sketch s(p, ink);
    // The loop stops one short of kSegments: the last place on the curl belongs to the head, which
    // is drawn further down with its own radius.
    for (int k = 0; k < kSegments - 1; ++k) {
        const float kk = static_cast<float>(k);
        s.Disc(Polar(hub, curl, angleOf(kk)), radiusOf(kk), C(look.shade));
    }
    s.Ink();
    // The light discs need a second pass after Ink. Drawn in the first loop, they would be covered
    // in part by the next segment's shaded disc, because neighbours overlap.
    for (int k = 0; k < kSegments - 1; ++k) {
        const float kk = static_cast<float>(k);
        const float r = radiusOf(kk);
        p.Circle(Polar(hub, curl, angleOf(kk)) + Vec2{-1.0f, -2.0f}, r * 0.76f, C(look.body));
    }
    // Creases between the segments.
    for (int k = 1; k < kSegments - 1; ++k) {
        // Half an index back is the middle between segments k - 1 and k. With k from 1 to 8 this
        // gives a crease for the eight joints between nine segments.
        const float kk = static_cast<float>(k) - 0.5f;
        const float a = angleOf(kk);
        const float w = radiusOf(kk) * 0.8f;
        p.Line(Polar(hub, curl - w, a), Polar(hub, curl + w, a), 2.5f, C(look.shade));
    }
    if (caste == Caste::Forager) {
        Sketch pollen(p, 3.0f);
        // The forager's pollen lies in the hollow of the curl, around the hub, where no segment
        // covers it.
        pollen.Disc(hub + Vec2{-4.0f, 2.0f}, 6.0f, C(0xFF9A1A));
        pollen.Disc(hub + Vec2{5.0f, -3.0f}, 5.0f, C(0xFFB02E));
    }
    if (caste == Caste::Nurse) {
        Sketch patch(p, 3.0f);
        // Segment 4 is at about -164 degrees, on the left side of the curl, far from the head and
        // its opening.
        const Vec2 at = Polar(hub, curl, angleOf(4.0f));
        patch.Disc(at, 9.0f, C(kWhite));
        patch.Ink();
        RedCross(p, at, 6.0f, 2.2f);
    }

    const Vec2 head = Polar(hub, curl, angleOf(static_cast<float>(kSegments - 1)));
    const float headR = 15.0f;
    s.Disc(head, headR, C(look.shade));
    s.Ink();
    // Mixing a third of the shade into the body tint sets the head off from the segments beside
    // it.
    p.Circle(head + Vec2{-1.5f, -2.0f}, headR * 0.78f,
             Color::Lerp(C(look.body), C(look.shade), 0.35f));
    p.Circle(head + Vec2{5.0f, -3.0f}, 2.8f, C(kInk));
    p.Circle(head + Vec2{-4.0f, -4.0f}, 2.8f, C(kInk));
    p.Line(head + Vec2{-2.0f, 5.0f}, head + Vec2{4.0f, 5.0f}, 2.5f, C(kInk));
    p.Circle(head + Vec2{8.0f, 3.0f}, 2.6f, C(0xFF7A7A, 0.5f));

    // Three pixels below the top edge of the head, so that headgear overlaps it.
    const Vec2 top = head + Vec2{0.0f, -headR + 3.0f};
    switch (caste) {
        case Caste::Baker:
            ChefHat(p, 3.5f, top, 0.65f);
            break;
        case Caste::Gardener: {
            Sketch sprout(p, 3.0f);
            sprout.Stroke(top, top + Vec2{0.0f, -8.0f}, 2.5f, C(kLeaf));
            sprout.Fill(Ellipse(top + Vec2{-6.0f, -10.0f}, 7.0f, 3.5f, 25.0f), C(kLeafLight));
            sprout.Fill(Ellipse(top + Vec2{6.0f, -10.0f}, 7.0f, 3.5f, -25.0f), C(kLeafLight));
            break;
        }
        case Caste::Queen:
            Crown(p, 3.5f, top, 22.0f, 17.0f, 0x9B3DD6);
            break;
        case Caste::HarvestQueen:
            Crown(p, 3.5f, top, 22.0f, 17.0f, 0x2FA84F);
            break;
        case Caste::MilitaryQueen:
            // The helmet is lowered by another 3 pixels so that its rim sits around the head
            // rather than on top.
            Helmet(p, 3.5f, top + Vec2{0.0f, 3.0f}, 0.62f);
            break;
        // The worker has no mark, and those of the forager and the nurse were drawn before the
        // head.
        default:
            break;
    }
    return p;
}

Picture EggPicture() {
    Picture p;
    const Vec2 c{64.0f, 62.0f};
    Shadow(p, {64.0f, 92.0f}, 22.0f, 5.0f);
    Sketch s(p, 4.5f);
    // The bluish ellipse is the shaded side. The white one over it has the same tilt but is
    // smaller and shifted up and left, which leaves a crescent of shade at the lower right.
    s.Fill(Ellipse(c, 20.0f, 27.0f, 18.0f), C(0xD9E0EC));
    s.Ink();
    p.Polygon(Ellipse(c + Vec2{-2.0f, -3.0f}, 16.5f, 23.0f, 18.0f), C(kWhite));
    p.Polygon(Ellipse(c + Vec2{-6.0f, -12.0f}, 4.0f, 7.5f, 18.0f), C(0xEAF2FF));
    p.Circle(c + Vec2{-7.0f, -14.0f}, 2.5f, C(kWhite));
    return p;
}

// --- resource items ---

// A hexagonal block of wax seen from the front and above.
void WaxBlock(Picture& p, const Frame& f, float ink, int rings) {
    const Vec2 top{64.0f, 46.0f};
    const float r = 38.0f;
    const float squash = 0.55f;
    const float depth = 24.0f;
    // The hexagon has a corner at the right and is squashed to 55 percent of its height, so it
    // reads as a face seen at a slant. Corners 0 to 3 form the near edge, and those are the ones
    // copied downward for the sides.
    const Poly face = Regular(top, r, 6, 0.0f, squash);  // corners 0: right, 1..2: front
    auto down = [&](Vec2 v) { return v + Vec2{0.0f, depth}; };
    Sketch s(p, ink);
    // The whole block's outline: the top's back corners and the front's bottom corners.
    s.Fill(f.Map({face[0], down(face[0]), down(face[1]), down(face[2]), down(face[3]), face[3],
                  face[4], face[5]}),
           C(0xE8D29A));
    // The top face is filled over the silhouette before both are inked; the three visible sides
    // are then painted within it, growing darker from left to right.
    s.Fill(f.Map(face), C(0xFFF4D2));
    s.Ink();
    p.Polygon(f.Map({face[2], face[3], down(face[3]), down(face[2])}), C(0xF6E6B8));
    p.Polygon(f.Map({face[1], face[2], down(face[2]), down(face[1])}), C(0xEDD9A2));
    p.Polygon(f.Map({face[0], face[1], down(face[1]), down(face[0])}), C(0xD9BC78));
    // The sides painted after Ink cover the near edge of the top face, so that edge is drawn
    // again, followed by the two upright edges between the sides.
    for (int i = 0; i < 3; ++i)
        p.Line(f(face[static_cast<size_t>(i)]), f(face[static_cast<size_t>(i + 1)]), 3.0f, C(kInk));
    for (int i = 1; i <= 2; ++i)
        p.Line(f(face[static_cast<size_t>(i)]), f(down(face[static_cast<size_t>(i)])), 2.5f,
               C(kInk, 0.8f));
    // Engraved rings on the top face.
    for (int k = 1; k <= rings; ++k) {
        // A ring shrinks by a fifth of the radius per step. Four rings end at 0.2 of the face and
        // a fifth would collapse to a point, so rings should stay at 4 or below.
        const Poly ring = Regular(top, r * (1.0f - 0.2f * static_cast<float>(k)), 6, 0.0f, squash);
        for (size_t i = 0; i < ring.size(); ++i)
            p.Line(f(ring[i]), f(ring[(i + 1) % ring.size()]), f.L(2.5f), C(0xDCC080));
    }
    p.Polygon(f.Map(Ellipse({50.0f, 38.0f}, 9.0f, 3.5f, -10.0f)), C(kWhite, 0.7f));
}

// Position and size are design coordinates, and the details derive from r, so large and small
// drops keep one shape. Small side drops pass shine as false, since the glints would be too tiny
// to read.
void NectarDrop(Picture& p, const Frame& f, float ink, Vec2 c, float r, bool shine) {
    Sketch s(p, ink);
    s.Fill(f.Map(Drop(c, r, r * 1.9f)), C(kNectarDark));
    s.Ink();
    // The inner drop keeps the 1.9 proportion at 84 percent of the size and is shifted up and
    // left, leaving a dark edge that is wider at the lower right.
    p.Polygon(f.Map(Drop(c + Vec2{-1.5f, -2.0f}, r * 0.84f, r * 0.84f * 1.9f)), C(kNectar));
    if (shine) {
        p.Polygon(f.Map(Ellipse(c + Vec2{-r * 0.42f, -r * 0.2f}, r * 0.16f, r * 0.34f, 18.0f)),
                  C(kWhite, 0.85f));
        p.Circle(f(c + Vec2{-r * 0.3f, r * 0.3f}), f.L(r * 0.09f), C(kNectarLight));
    }
}

// A loaf of bee bread with `scores` cuts on its crust.
void BreadLoaf(Picture& p, const Frame& f, float ink, int scores) {
    const Vec2 c{64.0f, 66.0f};
    // The ellipse is cut 18 units below its centre to give the loaf a flat base. The lighter crust
    // is cut at 12, which leaves a dark strip along the bottom.
    const Poly loaf = Clip(Ellipse(c, 38.0f, 28.0f, 0.0f, 48), {0.0f, 1.0f}, c.y + 18.0f);
    Sketch s(p, ink);
    s.Fill(f.Map(loaf), C(kBreadDark));
    s.Ink();
    p.Polygon(f.Map(Clip(Ellipse(c + Vec2{-2.0f, -3.0f}, 34.0f, 23.0f, 0.0f, 48), {0.0f, 1.0f},
                         c.y + 12.0f)),
              C(kBread));
    p.Polygon(f.Map(Ellipse(c + Vec2{-4.0f, -8.0f}, 26.0f, 12.0f)), C(kBreadLight));
    for (int i = 0; i < scores; ++i) {
        // The cuts are centred on the loaf, 13 units apart: three lie at -13, 0 and 13 from the
        // middle, four at -19.5, -6.5, 6.5 and 19.5.
        const float x =
            c.x + (static_cast<float>(i) - static_cast<float>(scores - 1) * 0.5f) * 13.0f;
        p.Line(f(x - 5.0f, c.y - 3.0f), f(x + 5.0f, c.y - 15.0f), f.L(4.0f), C(0xFBD9A0));
    }
    p.Polygon(f.Map(Ellipse(c + Vec2{-16.0f, -12.0f}, 7.0f, 3.0f, -20.0f)), C(kWhite, 0.55f));
}

// Unlike BreadLoaf, this takes picture coordinates without a frame, so moving kItemFrame would
// move the loaf and leave the pellets behind.
void BreadPellet(Picture& p, float ink, Vec2 c, float r) {
    Sketch s(p, ink);
    s.Disc(c, r, C(kBreadDark));
    s.Ink();
    p.Circle(c + Vec2{-1.0f, -1.5f}, r * 0.72f, C(kBread));
    p.Circle(c + Vec2{-r * 0.35f, -r * 0.4f}, r * 0.22f, C(kWhite, 0.6f));
}

// Items sit a little high so their gems have the bottom of the picture.
const Frame kItemFrame{{64.0f, 60.0f}, {64.0f, 54.0f}, 1.0f};

Picture WaxPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    dress.Under({64.0f, 54.0f}, 56.0f);
    Shadow(p, {64.0f, 90.0f}, 40.0f, 6.0f);
    // Integer division adds a ring at every odd level: one at levels 1 and 2, two at 3 and 4, up
    // to four at 7 and 8.
    WaxBlock(p, kItemFrame, LevelInk(level), (level + 1) / 2);
    dress.Over();
    return p;
}

Picture NectarPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    dress.Under({64.0f, 54.0f}, 56.0f);
    Shadow(p, {64.0f, 92.0f}, 28.0f, 5.0f);
    NectarDrop(p, kItemFrame, ink, {64.0f, 66.0f}, 25.0f, true);
    // Side drops join at levels 2, 4 and 6 and stay from then on. They go through kItemFrame like
    // the main drop, so (98, 80) ends up at y = 74, above the gems.
    if (level >= 2)
        NectarDrop(p, kItemFrame, ink * 0.8f, {98.0f, 80.0f}, 8.0f, false);
    if (level >= 4)
        NectarDrop(p, kItemFrame, ink * 0.8f, {30.0f, 84.0f}, 6.5f, false);
    if (level >= 6)
        NectarDrop(p, kItemFrame, ink * 0.8f, {100.0f, 48.0f}, 5.5f, false);
    dress.Over();
    return p;
}

Picture BreadPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    dress.Under({64.0f, 54.0f}, 56.0f);
    Shadow(p, {64.0f, 84.0f}, 42.0f, 6.0f);
    // The cuts increase at odd levels, from one at level 1 to four at level 7, where the limit
    // holds them because a fifth would not fit the crust.
    BreadLoaf(p, kItemFrame, ink, std::min(1 + (level - 1) / 2, 4));
    if (level >= 2)
        BreadPellet(p, ink * 0.8f, {98.0f, 80.0f}, 9.0f);
    if (level >= 3)
        BreadPellet(p, ink * 0.8f, {30.0f, 82.0f}, 8.0f);
    if (level >= 5)
        BreadPellet(p, ink * 0.8f, {84.0f, 86.0f}, 7.0f);
    dress.Over();
    return p;
}

Picture CoinPicture() {
    Picture p;
    const Vec2 c{64.0f, 60.0f};
    Shadow(p, {64.0f, 104.0f}, 34.0f, 6.0f);
    Sketch s(p, 5.0f);
    // The same disc is laid down twice, the darker one 6 pixels lower, and the strip that stays
    // visible reads as the coin's thickness.
    s.Disc(c + Vec2{0.0f, 6.0f}, 40.0f, C(kGoldDark));
    s.Disc(c, 40.0f, C(0xF2B705));
    s.Ink();
    p.Circle(c, 31.0f, C(kGoldDark));
    p.Circle(c + Vec2{-1.0f, -1.0f}, 29.0f, C(0xFFD54A));
    p.Hexagon(c, 17.0f, C(kGoldDark));
    p.Hexagon(c + Vec2{-1.0f, -1.0f}, 12.0f, C(0xFFE27A));
    p.Polygon(Ellipse(c + Vec2{-18.0f, -20.0f}, 8.0f, 4.0f, -40.0f), C(kWhite, 0.7f));
    return p;
}

// --- buildings ---

// Buildings stand between y 8 and 94 and leave the rest to their gems.
Picture HousePicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    dress.Under({64.0f, 54.0f}, 58.0f);
    Shadow(p, {64.0f, 94.0f}, 46.0f, 6.0f);
    Sketch s(p, ink);
    // The flag is drawn before the roof. Its pole starts at the roof's peak, and the roof outline
    // then covers the foot.
    if (level >= 7) {
        s.Stroke({64.0f, 22.0f}, {64.0f, 10.0f}, 3.0f, C(kWoodDark));
        s.Fill({{65.0f, 9.0f}, {83.0f, 13.5f}, {65.0f, 18.0f}}, LevelColour(level));
        s.Ink();
    }
    s.Fill(Box(28.0f, 54.0f, 100.0f, 94.0f), C(0xF6E7C1));
    s.Ink();
    // The roof overhangs the wall by 12 pixels on both sides and is filled after it, so it hides
    // the wall's top edge.
    s.Fill({{16.0f, 60.0f}, {64.0f, 22.0f}, {112.0f, 60.0f}}, C(0xD2553A));
    s.Ink();
    p.Polygon({{28.0f, 58.0f}, {64.0f, 30.0f}, {100.0f, 58.0f}}, C(0xE46B4C));
    if (level >= 5)
        for (float y : {44.0f, 52.0f}) {
            // Half the width of the roof at height y: it widens by 48 over a drop of 38 from the
            // peak at y = 22. Taking off 6 keeps the tile line clear of the outline. For y = 44
            // this gives about 21.8, for y = 52 about 31.9.
            const float half = (y - 22.0f) * 48.0f / 38.0f - 6.0f;
            p.Line({64.0f - half, y}, {64.0f + half, y}, 2.5f, C(0xA83E28));
        }
    if (level >= 6) {
        Sketch finial(p, 3.0f);
        finial.Disc({64.0f, 22.0f}, 5.0f, C(kGold));
    }
    // Door.
    {
        Sketch door(p, 3.5f);
        door.Fill(RoundBox(55.0f, 68.0f, 73.0f, 94.0f, 8.0f, false), C(kWood));
    }
    p.Circle({69.0f, 82.0f}, 2.0f, C(kGold));
    // The arguments are the upper left corner; panes, bars and glint are placed relative to it, so
    // the two windows stay alike.
    auto window = [&](float x0, float y0) {
        Sketch w(p, 3.5f);
        w.Fill(Box(x0, y0, x0 + 16.0f, y0 + 14.0f), C(kGlass));
        w.Ink();
        p.Line({x0 + 8.0f, y0}, {x0 + 8.0f, y0 + 14.0f}, 2.0f, C(kInk));
        p.Line({x0, y0 + 7.0f}, {x0 + 16.0f, y0 + 7.0f}, 2.0f, C(kInk));
        p.Polygon({{x0 + 2.0f, y0 + 2.0f}, {x0 + 6.0f, y0 + 2.0f}, {x0 + 2.0f, y0 + 5.0f}},
                  C(kWhite, 0.8f));
    };
    window(34.0f, 64.0f);
    // Details are tested with >=, so a higher level keeps what the lower ones added.
    if (level >= 2)
        window(79.0f, 64.0f);
    if (level >= 3) {
        Sketch attic(p, 3.5f);
        attic.Disc({64.0f, 45.0f}, 7.0f, C(kGlass));
        attic.Ink();
        p.Line({57.0f, 45.0f}, {71.0f, 45.0f}, 2.0f, C(kInk));
    }
    // The boxes hang 2 pixels below the windows and are a pixel wider on either side. They come at
    // level 4, when the second window is already there.
    if (level >= 4)
        for (float x0 : {33.0f, 78.0f}) {
            Sketch box(p, 2.5f);
            box.Fill(Box(x0, 80.0f, x0 + 18.0f, 85.0f), C(kLeaf));
            box.Ink();
            for (float dx : {4.0f, 9.0f, 14.0f})
                p.Circle({x0 + dx, 79.0f}, 2.2f, C(kRed));
        }
    dress.Over();
    return p;
}

Picture BankPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    const uint32_t stone = 0xE6EAF0;
    const uint32_t stoneShade = 0xB8C2D0;
    dress.Under({64.0f, 54.0f}, 58.0f);
    Shadow(p, {64.0f, 94.0f}, 48.0f, 6.0f);
    Sketch s(p, ink);
    // The dark back wall comes first, so that it shows between the columns as the depth of the
    // porch.
    s.Fill(Box(28.0f, 46.0f, 100.0f, 82.0f), C(0x8D9AAE));
    s.Ink();
    s.Fill(Box(16.0f, 86.0f, 112.0f, 94.0f), C(stoneShade));
    s.Fill(Box(22.0f, 80.0f, 106.0f, 87.0f), C(stone));
    s.Ink();
    // Two columns at level 1, then one more at every even level, up to six at level 8.
    const int columns = 2 + level / 2;
    const float left = 34.0f;
    const float right = 94.0f;
    for (int i = 0; i < columns; ++i) {
        // The first and last columns stay at 34 and 94 and the rest share the space: four stand at
        // 34, 54, 74 and 94. The max keeps the divisor from being zero if there were a single
        // column. Six columns are 12 apart, which still leaves 3 pixels between shafts 9 wide.
        const float x = left + (right - left) * static_cast<float>(i) /
                                   static_cast<float>(std::max(1, columns - 1));
        Sketch col(p, 3.0f);
        col.Fill(Box(x - 4.5f, 50.0f, x + 4.5f, 80.0f), C(stone));
        col.Fill(Box(x - 7.0f, 46.0f, x + 7.0f, 51.0f), C(stone));
        col.Ink();
        p.Line({x + 2.0f, 52.0f}, {x + 2.0f, 79.0f}, 2.0f, C(stoneShade));
    }
    // The gable and its beam are filled after the columns, and the beam reaches a pixel into the
    // capitals, so no wall shows between them.
    s.Fill({{14.0f, 40.0f}, {64.0f, 12.0f}, {114.0f, 40.0f}}, C(stone));
    s.Fill(Box(18.0f, 38.0f, 110.0f, 47.0f), C(stone));
    s.Ink();
    p.Polygon({{28.0f, 36.0f}, {64.0f, 18.0f}, {100.0f, 36.0f}}, C(stoneShade));
    if (level >= 5)
        p.Polygon(Box(20.0f, 41.0f, 108.0f, 45.0f), C(kGold));
    {
        Sketch coin(p, 2.5f);
        coin.Disc({64.0f, 29.0f}, 6.5f, C(kGold));
    }
    p.Circle({64.0f, 29.0f}, 3.0f, C(kGoldDark));
    // The ball stands on the gable's peak and takes the level's colour, like the flag on the
    // house.
    if (level >= 7) {
        Sketch top(p, 3.0f);
        top.Disc({64.0f, 10.0f}, 5.0f, LevelColour(level));
    }
    dress.Over();
    return p;
}

Picture BakeryPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    dress.Under({64.0f, 54.0f}, 58.0f);
    Shadow(p, {64.0f, 94.0f}, 46.0f, 6.0f);
    Sketch s(p, ink);
    // Chimney and its smoke, behind the roof.
    const int puffs = 1 + (level - 1) / 3;
    static constexpr std::array<Vec2, 3> kPuff = {Vec2{86.0f, 14.0f}, Vec2{72.0f, 10.0f},
                                                  Vec2{59.0f, 8.0f}};
    static constexpr std::array<float, 3> kPuffR = {6.5f, 5.5f, 4.5f};
    // The puffs are drawn first and the chimney's cap then covers the lowest part of the nearest
    // one, so the smoke seems to come out of it.
    for (int i = 0; i < puffs; ++i) {
        Sketch puff(p, 2.5f);
        puff.Disc(kPuff[static_cast<size_t>(i)], kPuffR[static_cast<size_t>(i)], C(0xF0ECE6));
    }
    s.Fill(Box(82.0f, 18.0f, 96.0f, 42.0f), C(0xB5482F));
    s.Fill(Box(79.0f, 15.0f, 99.0f, 21.0f), C(0x8E3522));
    s.Ink();
    s.Fill(Box(26.0f, 46.0f, 102.0f, 94.0f), C(0xF3DEB5));
    s.Ink();
    s.Fill({{18.0f, 50.0f}, {34.0f, 30.0f}, {94.0f, 30.0f}, {110.0f, 50.0f}}, C(0x7B4A2A));
    s.Ink();
    p.Line({26.0f, 44.0f}, {102.0f, 44.0f}, 2.5f, C(0x5C3418));
    if (level >= 6)
        p.Line({20.0f, 49.0f}, {108.0f, 49.0f}, 2.5f, C(kGold));
    if (level >= 4) {
        Sketch sign(p, 3.0f);
        sign.Disc({64.0f, 39.0f}, 7.5f, C(kCream));
        sign.Ink();
        p.Polygon(Ellipse({64.0f, 39.0f}, 5.0f, 3.2f), C(kBread));
    }
    // Awning: red and white stripes with a scalloped edge.
    {
        Sketch awning(p, 3.0f);
        // Six scallops, 12.6 apart with radius 6.3, just touch one another and span 26.2 to 101.8,
        // the width of the cloth. Their centres lie on its lower edge, so their lower halves hang
        // out below.
        for (int i = 0; i < 6; ++i)
            awning.Disc({32.5f + 12.6f * static_cast<float>(i), 64.0f}, 6.3f,
                        C(i % 2 == 0 ? kRed : kWhite));
        awning.Ink();
        awning.Fill(Box(26.0f, 54.0f, 102.0f, 64.0f), C(kWhite));
        awning.Ink();
        // The cloth is already white, so painting the even stripes red is enough.
        for (int i = 0; i < 6; i += 2)
            p.Polygon(Box(26.2f + 12.6f * static_cast<float>(i), 54.0f,
                          26.2f + 12.6f * static_cast<float>(i + 1), 64.0f),
                      C(kRed));
        // The scallops are painted once more without an outline. This hides the ink line along the
        // cloth's lower edge, and as a scallop has the colour of the stripe above it, cloth and
        // edge look like one piece.
        for (int i = 0; i < 6; ++i)
            p.Circle({32.5f + 12.6f * static_cast<float>(i), 64.0f}, 6.3f,
                     C(i % 2 == 0 ? kRed : kWhite));
    }
    {
        Sketch window(p, 3.5f);
        window.Fill(Box(32.0f, 73.0f, 58.0f, 88.0f), C(kGlass));
    }
    // No loaf at level 1, one at level 2 and two from level 3. They are cut at y = 86 to lie flat
    // in the window, which ends at 88.
    for (int i = 0; i < std::min(level - 1, 2); ++i) {
        Sketch loaf(p, 2.0f);
        loaf.Fill(Clip(Ellipse({39.0f + 12.0f * static_cast<float>(i), 86.0f}, 6.0f, 5.5f),
                       {0.0f, 1.0f}, 86.0f),
                  C(kBread));
    }
    {
        Sketch door(p, 3.5f);
        door.Fill(RoundBox(70.0f, 72.0f, 90.0f, 94.0f, 8.0f, false), C(kWood));
    }
    p.Circle({85.0f, 84.0f}, 2.0f, C(kGold));
    dress.Over();
    return p;
}

Picture HoneyJarPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    dress.Under({64.0f, 54.0f}, 58.0f);
    Shadow(p, {64.0f, 94.0f}, 40.0f, 6.0f);
    Sketch s(p, ink);
    // The dipper comes before the jar, whose side then covers the lower end of the handle.
    if (level >= 4) {
        // A dipper leaning on the jar.
        s.Stroke({96.0f, 88.0f}, {112.0f, 50.0f}, 4.0f, C(kWood));
        s.Ink();
        s.Fill(Ellipse({108.0f, 84.0f}, 8.0f, 10.0f, 20.0f), C(kHoney));
        s.Ink();
        for (float dy : {-4.0f, 0.0f, 4.0f})
            p.Line({101.0f, 84.0f + dy}, {115.0f, 86.0f + dy}, 1.8f, C(kHoneyDark));
    }
    s.Fill(Box(38.0f, 30.0f, 90.0f, 42.0f), C(0xF4C65E));
    s.Ink();
    s.Fill(RoundBox(28.0f, 38.0f, 100.0f, 94.0f, 18.0f), C(kHoneyDark));
    s.Ink();
    // The lighter honey is inset by 2 or 3 pixels at the top and left but by 5 or 6 at the right
    // and bottom, so the dark edge reads as shade on a round jar.
    p.Polygon(RoundBox(31.0f, 40.0f, 95.0f, 88.0f, 15.0f), C(kHoney));
    p.Polygon(RoundBox(35.0f, 46.0f, 43.0f, 80.0f, 4.0f), C(kWhite, 0.5f));
    // Label.
    {
        Sketch label(p, 3.0f);
        label.Fill(RoundBox(46.0f, 56.0f, 86.0f, 80.0f, 5.0f), C(kCream));
        label.Ink();
        p.Hexagon({66.0f, 68.0f}, 8.0f, C(kHoney));
        if (level >= 6)
            p.Polygon(RoundBox(48.0f, 58.0f, 84.0f, 61.0f, 1.0f), C(kGoldDark));
    }
    // Cloth lid tied with string.
    s.Fill({{30.0f, 34.0f}, {38.0f, 16.0f}, {90.0f, 16.0f}, {98.0f, 34.0f}}, C(0xD9473A));
    s.Ink();
    // The stripes spread with the flare of the cloth: the one at 48 ends at 44, the middle one
    // stays at 64 and the one at 80 ends at 84.
    for (float x : {48.0f, 64.0f, 80.0f})
        p.Line({x, 17.0f}, {x + (x - 64.0f) * 0.25f, 33.0f}, 3.0f, C(0xF4F0E6, 0.8f));
    p.Line({33.0f, 25.0f}, {95.0f, 25.0f}, 3.0f, C(0xF4F0E6, 0.8f));
    p.Line({30.0f, 33.0f}, {98.0f, 33.0f}, 3.5f, C(level >= 5 ? kGold : 0x8A5A2A));
    // Honey running over the rim.
    static constexpr std::array<Vec2, 2> kDrip = {Vec2{46.0f, 46.0f}, Vec2{84.0f, 44.0f}};
    // One drip at level 2 and two from level 3, as many as the table holds. They come after the
    // lid, so they lie over the jar.
    for (int i = 0; i < std::min(level - 1, 2); ++i) {
        Sketch drip(p, 2.5f);
        drip.Fill(Drop(kDrip[static_cast<size_t>(i)], 4.5f, 10.0f), C(kHoneyLight));
    }
    dress.Over();
    return p;
}

// The flower building: a blossom whose petals multiply with the level.
Picture BlossomPicture(int level) {
    Picture p;
    const LevelDress dress{p, level};
    const float ink = LevelInk(level);
    const Vec2 c{64.0f, 42.0f};
    dress.Under({64.0f, 54.0f}, 58.0f);
    Shadow(p, {64.0f, 94.0f}, 30.0f, 5.0f);
    Sketch s(p, ink);
    s.Stroke({64.0f, 92.0f}, {64.0f, 56.0f}, 6.0f, C(kLeaf));
    s.Fill(Ellipse({48.0f, 80.0f}, 14.0f, 6.5f, -30.0f), C(kLeafLight));
    if (level >= 2)
        s.Fill(Ellipse({80.0f, 76.0f}, 14.0f, 6.5f, 30.0f), C(kLeafLight));
    s.Ink();
    // Five petals at level 1, then one more at every odd level, up to eight at level 7.
    const int petals = 5 + (level - 1) / 2;
    for (int i = 0; i < petals; ++i) {
        const float a = -90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(petals);
        // The petal is turned by the same angle at which it is placed, so its long side points
        // away from the centre. The first one stands at the top.
        s.Fill(Ellipse(Polar(c, 19.0f, a), 14.0f, 10.0f, a), C(0xF36FA8));
    }
    s.Ink();
    // The lighter middles need their own pass after Ink, since a petal overlaps its neighbour and
    // would cover a middle painted earlier.
    for (int i = 0; i < petals; ++i) {
        const float a = -90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(petals);
        p.Polygon(Ellipse(Polar(c, 22.0f, a), 8.0f, 5.0f, a), C(0xF98FBE));
    }
    if (level >= 4) {
        Sketch inner(p, 2.5f);
        for (int i = 0; i < petals; ++i) {
            // Half a step of extra angle puts the inner petals between the outer ones: with six
            // petals the step is 60 degrees and the shift 30.
            const float a = -90.0f + 180.0f / static_cast<float>(petals) +
                            360.0f * static_cast<float>(i) / static_cast<float>(petals);
            inner.Fill(Ellipse(Polar(c, 11.0f, a), 8.0f, 5.5f, a), C(0xFFC2DA));
        }
    }
    {
        Sketch heart(p, 3.0f);
        heart.Disc(c, 11.0f, C(0xFFC83A));
    }
    if (level >= 6)
        for (float a = 0.0f; a < 360.0f; a += 45.0f)
            p.Circle(Polar(c, 8.0f, a), 1.6f, C(0xC07A10));
    // The identity frame is used here because c is already a picture coordinate; kItemFrame would
    // shift the drop off the blossom's heart.
    NectarDrop(p, Frame{}, 2.0f, c + Vec2{0.0f, 2.0f}, 4.5f, false);
    dress.Over();
    return p;
}

// --- the hive's fixtures ---

Picture ThronePicture() {
    Picture p;
    Shadow(p, {64.0f, 106.0f}, 44.0f, 6.0f);
    Sketch s(p, 5.0f);
    // The throne is built from back to front: legs, backrest with its cushion, armrests, then the
    // seat, which hides the lower parts of all of these except the feet and the armrests' outer
    // sides.
    s.Fill(Box(32.0f, 88.0f, 42.0f, 106.0f), C(kGoldDark));
    s.Fill(Box(86.0f, 88.0f, 96.0f, 106.0f), C(kGoldDark));
    s.Ink();
    s.Fill(RoundBox(34.0f, 28.0f, 94.0f, 84.0f, 22.0f, false), C(kGold));
    s.Ink();
    p.Polygon(RoundBox(42.0f, 36.0f, 86.0f, 80.0f, 15.0f, false), C(0xB3263A));
    p.Polygon(RoundBox(46.0f, 40.0f, 82.0f, 78.0f, 12.0f, false), C(0xC93448));
    {
        Sketch emblem(p, 2.5f);
        emblem.Fill(Regular({64.0f, 58.0f}, 8.0f, 6, -90.0f), C(kGold));
    }
    p.Hexagon({64.0f, 58.0f}, 4.0f, C(kGoldDark));
    s.Fill(RoundBox(22.0f, 58.0f, 36.0f, 90.0f, 6.0f), C(kGold));
    s.Fill(RoundBox(92.0f, 58.0f, 106.0f, 90.0f, 6.0f), C(kGold));
    s.Ink();
    s.Fill(RoundBox(26.0f, 76.0f, 102.0f, 92.0f, 7.0f), C(0xC93448));
    s.Ink();
    p.Polygon(Box(28.0f, 86.0f, 100.0f, 91.0f), C(0x9E1F32));
    p.Polygon(Ellipse({50.0f, 80.0f}, 12.0f, 2.5f), C(kWhite, 0.35f));
    // The crown comes last and its base lies 4 pixels below the top of the backrest, so it appears
    // to be fixed to it.
    Crown(p, 4.5f, {64.0f, 32.0f}, 34.0f, 23.0f, 0xE03A6A);
    return p;
}

Picture CrystalPicture(bool icon) {
    Picture p;
    // The icon enlarges the same gem by 1.22 and drops the shadow and the rock, which would be
    // lost at a small size.
    const Frame f = icon ? Frame{{64.0f, 62.0f}, {64.0f, 64.0f}, 1.22f} : Frame{};
    const Vec2 a{30.0f, 46.0f}, b{46.0f, 24.0f}, c{82.0f, 24.0f}, d{98.0f, 46.0f};
    const Vec2 tip{64.0f, 100.0f};
    const Vec2 g1{52.0f, 46.0f}, g2{76.0f, 46.0f};
    if (!icon) {
        Shadow(p, {64.0f, 104.0f}, 36.0f, 6.0f);
        Sketch rock(p, 5.0f);
        // The rock comes in two parts. This one lies behind the gem and the other is drawn after
        // it, so the tip at y = 100 is sunk between them.
        rock.Fill(Clip(Ellipse({64.0f, 98.0f}, 34.0f, 12.0f), {0.0f, 1.0f}, 104.0f), C(0x8C7A6A));
        rock.Ink();
    }
    Sketch s(p, icon ? 6.0f : 5.0f);
    // The full outline is filled and inked first. The facets that follow tile it exactly, because
    // a, g1, g2 and d lie on one line at y = 46; moving one of these points means checking the
    // others.
    s.Fill(f.Map({a, b, c, d, tip}), C(kCrystal));
    s.Ink();
    p.Polygon(f.Map({a, b, g1}), C(kCrystalLight));
    p.Polygon(f.Map({b, c, g2, g1}), C(0x9AF4FA));
    p.Polygon(f.Map({c, d, g2}), C(kCrystal));
    p.Polygon(f.Map({a, g1, tip}), C(kCrystal));
    p.Polygon(f.Map({g1, g2, tip}), C(kCrystalDark));
    p.Polygon(f.Map({g2, d, tip}), C(kCrystalDeep));
    // The inner edges are drawn last and half transparent, so that they separate the facets
    // without looking like outlines.
    for (const auto& [u, v] :
         std::array<std::pair<Vec2, Vec2>, 5>{{{a, d}, {b, g1}, {c, g2}, {g1, tip}, {g2, tip}}})
        p.Line(f(u), f(v), f.L(2.0f), C(kInk, 0.45f));
    if (!icon) {
        Sketch rock(p, 5.0f);
        // The negated cut keeps the part of the ellipse below y = 98, which covers the gem's tip.
        rock.Fill(Clip(Ellipse({64.0f, 104.0f}, 30.0f, 10.0f), {0.0f, -1.0f}, -98.0f), C(0xA8947F));
    }
    Twinkle(p, f(40.0f, 30.0f), f.L(8.0f), C(kWhite));
    return p;
}

void MiniBee(Picture& p, Vec2 c, float k, bool facingLeft) {
    // Facing left flips the sign of the sideways offsets and of the wings' tilt, so the bee is
    // mirrored about c.
    const float dir = facingLeft ? -1.0f : 1.0f;
    Sketch s(p, 2.5f);
    s.Fill(Ellipse(c + Vec2{-4.0f * dir, -9.0f} * k, 4.5f * k, 7.0f * k, -25.0f * dir), C(kWing));
    s.Fill(Ellipse(c + Vec2{3.0f * dir, -10.0f} * k, 4.5f * k, 7.5f * k, 15.0f * dir), C(kWing));
    s.Ink();
    const Poly body = Ellipse(c, 9.0f * k, 6.5f * k, 0.0f, 24);
    s.Fill(body, C(0xFFD21F));
    s.Disc(c + Vec2{9.0f * dir, -1.0f} * k, 5.0f * k, C(0xFFD21F));
    s.Ink();
    p.Polygon(Band(body, {1.0f, 0.0f}, c.x - 2.5f * k, c.x + 1.5f * k), C(0x2B1E12));
    p.Circle(c + Vec2{11.0f * dir, -2.0f} * k, 1.6f * k, C(kInk));
}

Picture SwarmPicture() {
    Picture p;
    Shadow(p, {64.0f, 106.0f}, 40.0f, 6.0f);
    // Motion swirls around the cluster.
    const Vec2 c{64.0f, 60.0f};
    for (int i = 0; i < 20; ++i) {
        // Twenty strokes of 12 degrees make an arc of 240 degrees. The radius shrinks by 0.5 per
        // stroke, and a stroke ends at the radius where the next begins, so the swirl closes in
        // without steps.
        const float a0 = 200.0f + 12.0f * static_cast<float>(i);
        const float r0 = 42.0f - 0.5f * static_cast<float>(i);
        p.Line(Polar(c, r0, a0), Polar(c, r0 - 0.5f, a0 + 12.0f), 3.0f, C(kCream, 0.55f));
    }
    // The inner swirl keeps a constant radius of 34 and covers 168 degrees, from 20 to 188.
    for (int i = 0; i < 14; ++i) {
        const float a0 = 20.0f + 12.0f * static_cast<float>(i);
        p.Line(Polar(c, 34.0f, a0), Polar(c, 34.0f, a0 + 12.0f), 3.0f, C(kCream, 0.4f));
    }
    static constexpr std::array<Vec2, 7> kAt = {
        Vec2{44.0f, 40.0f}, Vec2{80.0f, 34.0f}, Vec2{62.0f, 58.0f}, Vec2{92.0f, 62.0f},
        Vec2{36.0f, 70.0f}, Vec2{70.0f, 86.0f}, Vec2{100.0f, 92.0f}};
    // The bee at index 2, in the middle, is the largest, and those at 1 and 4 face left, which
    // keeps the swarm from looking uniform.
    for (size_t i = 0; i < kAt.size(); ++i)
        MiniBee(p, kAt[i], i == 2 ? 1.5f : 1.15f, i % 3 == 1);
    return p;
}

Picture TreePicture() {
    Picture p;
    Shadow(p, {64.0f, 104.0f}, 40.0f, 6.0f);
    Sketch s(p, 5.0f);
    s.Fill({{54.0f, 104.0f}, {58.0f, 60.0f}, {70.0f, 60.0f}, {74.0f, 104.0f}}, C(kWood));
    s.Fill({{46.0f, 104.0f}, {56.0f, 92.0f}, {60.0f, 104.0f}}, C(kWood));
    s.Fill({{68.0f, 104.0f}, {72.0f, 92.0f}, {82.0f, 104.0f}}, C(kWood));
    s.Ink();
    p.Line({66.0f, 66.0f}, {67.0f, 100.0f}, 2.5f, C(kWoodDark));
    static constexpr std::array<std::pair<Vec2, float>, 6> kLeaves = {{{{64.0f, 42.0f}, 26.0f},
                                                                       {{38.0f, 56.0f}, 18.0f},
                                                                       {{90.0f, 56.0f}, 18.0f},
                                                                       {{46.0f, 30.0f}, 17.0f},
                                                                       {{82.0f, 30.0f}, 17.0f},
                                                                       {{64.0f, 64.0f}, 16.0f}}};
    // The whole crown is laid down in dark green and inked before the lighter discs go on, so that
    // the outline follows the outer edge of the foliage. Both passes read the same table and
    // cannot drift apart.
    for (const auto& [at, r] : kLeaves)
        s.Disc(at, r, C(0x3F8F36));
    s.Ink();
    for (const auto& [at, r] : kLeaves)
        p.Circle(at + Vec2{-3.0f, -4.0f}, r * 0.72f, C(0x5DAE4B));
    p.Circle({52.0f, 28.0f}, 6.0f, C(0x8ED36E));
    for (const Vec2 a : {Vec2{44.0f, 54.0f}, Vec2{80.0f, 40.0f}, Vec2{70.0f, 62.0f}}) {
        Sketch apple(p, 2.5f);
        apple.Disc(a, 5.0f, C(kRed));
        apple.Ink();
        p.Circle(a + Vec2{-1.5f, -1.5f}, 1.5f, C(kWhite, 0.7f));
    }
    return p;
}

// A straw skep: stacked coils narrowing to a knob, with a dark doorway.
Picture BeeHivePicture() {
    Picture p;
    Shadow(p, {64.0f, 106.0f}, 48.0f, 6.0f);
    Sketch s(p, 5.0f);
    s.Fill(Box(12.0f, 94.0f, 116.0f, 104.0f), C(kWood));
    s.Ink();
    static constexpr std::array<float, 5> kHalf = {46.0f, 44.0f, 39.0f, 31.0f, 19.0f};
    for (size_t i = 0; i < kHalf.size(); ++i) {
        // The coils are stacked upward 14 pixels apart, from y = 86 to 30. Being 18 tall, they
        // overlap by 4, and inking one before the next is filled lets the upper coil lie over the
        // lower.
        const float y = 86.0f - 14.0f * static_cast<float>(i);
        s.Fill(Ellipse({64.0f, y}, kHalf[i], 9.0f, 0.0f, 32), C(0xE3B45A));
        s.Ink();
        p.Polygon(Ellipse({62.0f, y - 2.0f}, kHalf[i] - 6.0f, 4.0f, 0.0f, 28), C(0xF2CF7E));
    }
    s.Disc({64.0f, 22.0f}, 8.0f, C(0xE3B45A));
    s.Ink();
    p.Circle({62.0f, 20.0f}, 4.0f, C(0xF2CF7E));
    // The doorway is filled after the coils and cut at y = 94, the top of the board it stands on.
    s.Fill(Clip(Ellipse({64.0f, 94.0f}, 11.0f, 13.0f), {0.0f, 1.0f}, 94.0f), C(0x3A2410));
    s.Ink();
    MiniBee(p, {102.0f, 28.0f}, 1.0f, true);
    return p;
}

// --- HUD icons: bigger, simpler, no gems ---

Picture WaxIconPicture() {
    Picture p;
    // The icon reuses the item's block at 1.34 times the size with a fixed ink and a single ring,
    // so it does not depend on a level.
    WaxBlock(p, Frame{{64.0f, 58.0f}, {64.0f, 64.0f}, 1.34f}, 6.0f, 1);
    return p;
}

Picture BreadIconPicture() {
    Picture p;
    // Three cuts are fixed here, since the icon stands for bread in general and not for a level.
    BreadLoaf(p, Frame{{64.0f, 62.0f}, {64.0f, 66.0f}, 1.45f}, 6.0f, 3);
    return p;
}

Picture NectarIconPicture() {
    Picture p;
    NectarDrop(p, Frame{{64.0f, 58.0f}, {64.0f, 60.0f}, 1.3f}, 6.0f, {64.0f, 70.0f}, 28.0f, true);
    return p;
}

// A round honey pot with a drip, so it never reads as the nectar drop.
Picture HoneyIconPicture() {
    Picture p;
    Sketch s(p, 6.0f);
    s.Fill(Box(36.0f, 20.0f, 92.0f, 34.0f), C(kHoneyLight));
    s.Ink();
    s.Disc({64.0f, 74.0f}, 44.0f, C(kHoneyDark));
    s.Ink();
    p.Circle({61.0f, 70.0f}, 38.0f, C(kHoney));
    // The lid is filled after the neck and the round pot, so it covers the neck's upper part.
    s.Fill(RoundBox(30.0f, 12.0f, 98.0f, 26.0f, 6.0f), C(kWood));
    s.Ink();
    p.Polygon(RoundBox(34.0f, 14.0f, 94.0f, 18.0f, 2.0f), C(0xB07040));
    p.Polygon(Ellipse({42.0f, 66.0f}, 6.0f, 14.0f, 20.0f), C(kWhite, 0.55f));
    p.Hexagon({68.0f, 80.0f}, 14.0f, C(kHoneyLight));
    Sketch drip(p, 3.0f);
    drip.Fill(Drop({86.0f, 50.0f}, 6.0f, 14.0f), C(kHoneyLight));
    return p;
}

Picture PopulationIconPicture() {
    Picture p;
    Sketch s(p, 6.0f);
    // Wings and antennae come before the face, which then covers their inner ends: the antennae
    // start at y = 34 and the face begins at 30.
    s.Fill(Ellipse({30.0f, 48.0f}, 20.0f, 13.0f, -30.0f), C(kWing));
    s.Fill(Ellipse({98.0f, 48.0f}, 20.0f, 13.0f, 30.0f), C(kWing));
    s.Ink();
    s.Stroke({54.0f, 34.0f}, {44.0f, 14.0f}, 2.0f, C(kInk));
    s.Stroke({74.0f, 34.0f}, {84.0f, 14.0f}, 2.0f, C(kInk));
    s.Disc({44.0f, 14.0f}, 3.5f, C(kInk));
    s.Disc({84.0f, 14.0f}, 3.5f, C(kInk));
    s.Ink();
    const Poly face = Ellipse({64.0f, 70.0f}, 38.0f, 40.0f, 0.0f, 44);
    s.Fill(face, C(0xFFD21F));
    s.Ink();
    // The band is cut from the face down to y = 120, past the chin at 110, so the whole lower end
    // is dark and the cut cannot leave a yellow sliver.
    p.Polygon(Band(face, {0.0f, 1.0f}, 96.0f, 120.0f), C(0x2B1E12));
    {
        Sketch eyes(p, 2.5f);
        eyes.Disc({50.0f, 66.0f}, 9.0f, C(kWhite));
        eyes.Disc({78.0f, 66.0f}, 9.0f, C(kWhite));
    }
    p.Circle({52.0f, 67.0f}, 5.0f, C(kInk));
    p.Circle({80.0f, 67.0f}, 5.0f, C(kInk));
    p.Circle({54.0f, 64.5f}, 1.8f, C(kWhite));
    p.Circle({82.0f, 64.5f}, 1.8f, C(kWhite));
    p.Line({56.0f, 84.0f}, {64.0f, 88.0f}, 3.0f, C(kInk));
    p.Line({64.0f, 88.0f}, {72.0f, 84.0f}, 3.0f, C(kInk));
    p.Circle({44.0f, 46.0f}, 7.0f, C(kWhite, 0.35f));
    return p;
}

// --- registration ---

template <class Make>
engine::PictureId Ensure(engine::PictureLibrary& library, const std::string& path, Make make) {
    // A path already in the library is returned without calling make, so registering again costs a
    // lookup per picture and yields the same ids.
    if (const engine::PictureId id = library.Find(path); id != engine::kNoPicture)
        return id;
    // The drawing functions leave path and size unset, and both are filled in here before the
    // picture is handed over. The size must stay at 128, because the coordinates above and the
    // limit in Glow are written for it.
    Picture picture = make();
    picture.path = path;
    picture.width = picture.height = 128;
    return library.Add(std::move(picture));
}

// Registers one picture per level under paths such as Hive/Bank/1. Levels start at 1 while the
// table starts at 0, so the picture for a level is at index level - 1.
template <class Make>
HivePictures::Table EnsureLevels(engine::PictureLibrary& library, const std::string& name,
                                 Make make) {
    HivePictures::Table table;
    table.reserve(kHivePictureLevels);
    for (int level = 1; level <= kHivePictureLevels; ++level)
        table.push_back(Ensure(library, "Hive/" + name + "/" + std::to_string(level),
                               [&] { return make(level); }));
    return table;
}

}  // namespace

// Lets code elsewhere add a set of levelled pictures of its own under the same path scheme. The
// drawing function is called with levels from 1 to kHivePictureLevels, and not at all for paths
// that exist.
HivePictures::Table RegisterLevelPictures(engine::PictureLibrary& library, std::string_view name,
                                          engine::Picture (*draw)(int level)) {
    return EnsureLevels(library, std::string(name), draw);
}

HivePictures RegisterHivePictures(engine::PictureLibrary& library) {
    HivePictures h;
    // Adds a picture without levels, under Hive/ and its name. The name has to differ from the
    // others in use, since a second picture with the same path would silently get the first one's
    // id.
    auto single = [&](const char* name, auto make) {
        return Ensure(library, std::string("Hive/") + name, make);
    };
    // These helpers turn a caste into a drawing function. The caste is captured by value because
    // the inner function runs after the helper has returned.
    auto bee = [](Caste c) { return [c](int level) { return BeePicture(c, level); }; };
    // Level 0 selects the look without gems; the gardener uses this helper as well, although she
    // is not a royal caste in Royal.
    auto royal = [](Caste c) { return [c] { return BeePicture(c, 0); }; };
    auto larva = [](Caste c) { return [c] { return LarvaPicture(c); }; };

    h.WorkerBee = EnsureLevels(library, "WorkerBee", bee(Caste::Worker));
    h.ForagerBee = EnsureLevels(library, "ForagerBee", bee(Caste::Forager));
    h.BakerBee = EnsureLevels(library, "BakerBee", bee(Caste::Baker));
    h.NurseBee = EnsureLevels(library, "NurseBee", bee(Caste::Nurse));
    h.BeesWax = EnsureLevels(library, "BeesWax", WaxPicture);
    h.Nectar = EnsureLevels(library, "Nectar", NectarPicture);
    h.Bread = EnsureLevels(library, "Bread", BreadPicture);
    h.Honey = EnsureLevels(library, "Honey", HoneyJarPicture);
    h.House = EnsureLevels(library, "House", HousePicture);
    h.Bank = EnsureLevels(library, "Bank", BankPicture);
    h.NectarStorage = EnsureLevels(library, "NectarStorage", BlossomPicture);
    h.Bakery = EnsureLevels(library, "Bakery", BakeryPicture);

    h.Queen = single("Queen", royal(Caste::Queen));
    h.Gardener = single("Gardener", royal(Caste::Gardener));
    h.HarvestQueen = single("HarvestQueen", royal(Caste::HarvestQueen));
    h.MilitaryQueen = single("MilitaryQueen", royal(Caste::MilitaryQueen));

    h.Egg = single("Egg", EggPicture);
    h.WorkerLarva = single("WorkerLarva", larva(Caste::Worker));
    h.ForagerLarva = single("ForagerLarva", larva(Caste::Forager));
    h.BakerLarva = single("BakerLarva", larva(Caste::Baker));
    h.NurseLarva = single("NurseLarva", larva(Caste::Nurse));
    h.GardenerLarva = single("GardenerLarva", larva(Caste::Gardener));
    h.QueenLarva = single("QueenLarva", larva(Caste::Queen));
    h.HarvestQueenLarva = single("HarvestQueenLarva", larva(Caste::HarvestQueen));
    h.MilitaryQueenLarva = single("MilitaryQueenLarva", larva(Caste::MilitaryQueen));

    h.Throne = single("Throne", ThronePicture);
    // The lambda fixes the flag that tells the gem on its rock from the enlarged icon, registered
    // below as PremiumIcon.
    h.Crystal = single("Crystal", [] { return CrystalPicture(false); });
    h.Swarm = single("Swarm", SwarmPicture);
    h.Coin = single("Coin", CoinPicture);
    h.Tree = single("Tree", TreePicture);
    h.BeeHive = single("BeeHive", BeeHivePicture);

    h.WaxIcon = single("WaxIcon", WaxIconPicture);
    h.BreadIcon = single("BreadIcon", BreadIconPicture);
    h.NectarIcon = single("NectarIcon", NectarIconPicture);
    h.HoneyIcon = single("HoneyIcon", HoneyIconPicture);
    h.PremiumIcon = single("PremiumIcon", [] { return CrystalPicture(true); });
    h.PopulationIcon = single("PopulationIcon", PopulationIconPicture);
    return h;
}

}  // namespace game
