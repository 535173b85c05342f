/*
 * Draws the garden's people, lakes, flowers and bush as vector shapes and registers them in a
 * picture library. RegisterGardenPictures calls Ensure for each one, and Ensure runs the drawing
 * function when the library does not yet hold the path. The drawings share a 128 by 128 space with
 * y running down and angles in degrees, 0 to the right and 90 downward. Later shapes cover earlier
 * ones, so the order of calls is the layering: shadow or water first, then the large shapes
 * through a Sketch, and after its Ink() the small details put straight on the picture.
 */
#include "garden/garden_pictures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "collectibles/picture_shapes.h"

namespace game {

namespace {

using engine::Color;
using engine::Picture;
using engine::Vec2;
using namespace shapes;

// --- palette ---
// The garden lies on grass, so the people and flowers keep away from its greens where they can;
// the leaves that must be green are drawn a shade darker or lighter than the lawn.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSuit = 0xF7F6F0;
constexpr uint32_t kSuitShade = 0xD5D8DE;
constexpr uint32_t kVeil = 0x3A4352;
constexpr uint32_t kVeilMesh = 0x66748A;
constexpr uint32_t kSkin = 0xF2C49B;
constexpr uint32_t kCheek = 0xF08A7A;
constexpr uint32_t kGlove = 0xFFC93C;
constexpr uint32_t kGloveDark = 0xD9931C;
constexpr uint32_t kRubber = 0x4A4D57;
constexpr uint32_t kSteel = 0xB4BECA;
constexpr uint32_t kSteelDark = 0x7E8A98;
constexpr uint32_t kLeather = 0x8A5128;
constexpr uint32_t kSmoke = 0xEEF1F4;
constexpr uint32_t kStraw = 0xEBC45C;
constexpr uint32_t kStrawDark = 0xC29A3A;
constexpr uint32_t kShirt = 0xD9363E;
constexpr uint32_t kShirtDark = 0xA8242C;
constexpr uint32_t kDungarees = 0x3A8A44;
constexpr uint32_t kDungareesDark = 0x276632;
constexpr uint32_t kBoot = 0x6A3A1A;
constexpr uint32_t kCan = 0x4F8FE0;
constexpr uint32_t kCanDark = 0x346CB8;
constexpr uint32_t kButton = 0xFFD21F;
constexpr uint32_t kWater = 0x2E6FC4;
constexpr uint32_t kRipple = 0x7DB8F0;
constexpr uint32_t kPad = 0x4FA83F;
constexpr uint32_t kPadLight = 0x86CF62;
constexpr uint32_t kLily = 0xF27BAA;
constexpr uint32_t kLilyLight = 0xFFC2DA;
constexpr uint32_t kStem = 0x3F8F36;
constexpr uint32_t kLeaf = 0x4E9A3A;
constexpr uint32_t kLeafLight = 0x7CC45E;
constexpr uint32_t kPetalYellow = 0xFFD21F;
constexpr uint32_t kPetalGold = 0xFFAA1A;
constexpr uint32_t kSeeds = 0x7A4520;
constexpr uint32_t kSeedsDark = 0x4A2710;
constexpr uint32_t kLavender = 0xA070E0;
constexpr uint32_t kLavenderDark = 0x7446C0;
constexpr uint32_t kSage = 0x8FAE84;
constexpr uint32_t kCosmos = 0xF57EB6;
constexpr uint32_t kCosmosPale = 0xFFC6DF;
constexpr uint32_t kHeart = 0xFFC93C;
constexpr uint32_t kBell = 0x6E6CF0;
constexpr uint32_t kBellLight = 0x9E9CFF;
constexpr uint32_t kBellMouth = 0x36307E;
// The ground has a constant of the same name with another value. Both are private to their own
// source file, so recolouring the bushes does not touch the hedge strip under them.
constexpr uint32_t kHedge = 0x2F7A2C;
constexpr uint32_t kHedgeMid = 0x3F9438;
constexpr uint32_t kHedgeLight = 0x62B24E;

// The middle of the 128 by 128 space that Ensure declares for the pictures.
constexpr Vec2 kCentre{64.0f, 64.0f};
// The comb cell's corner radius: the hexagon's tips touch the top and bottom edges.
constexpr float kCellRadius = 64.0f;

// Black at a quarter of full strength. It is called before the figure is drawn, so that the feet
// or leaves stand on top of it.
void Shadow(Picture& p, Vec2 c, float rx, float ry) {
    p.Polygon(Ellipse(c, rx, ry), C(0x000000, 0.25f));
}

// A thin arc of short lines about `c`, from `a0` to `a1` degrees.
void Arc(Picture& p, Vec2 c, float r, float a0, float a1, float width, Color colour) {
    // Eight pieces whatever the length: the gardener's smile, from 30 to 150 degrees, is made of
    // lines spanning 15 degrees each. A large radius would show the corners.
    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i) {
        // The cast comes before the division, as whole numbers would give 0 for every step but the
        // end.
        const float t0 = static_cast<float>(i) / kSteps;
        const float t1 = static_cast<float>(i + 1) / kSteps;
        p.Line(Polar(c, r, a0 + (a1 - a0) * t0), Polar(c, r, a0 + (a1 - a0) * t1), width, colour);
    }
}

// A slice of a disc; convex while it spans less than half a turn.
Poly Sector(Vec2 c, float r, float a0, float a1) {
    // The centre comes first and then 11 points along the rim, both ends included, so neighbouring
    // slices that share an angle meet without a gap.
    Poly pts{c};
    constexpr int kSteps = 10;
    for (int i = 0; i <= kSteps; ++i)
        pts.push_back(Polar(c, r, a0 + (a1 - a0) * static_cast<float>(i) / kSteps));
    return pts;
}

// --- the people ---

// A hat crown: the top of an ellipse cut flat where it meets the brim.
Poly Crown(Vec2 c, float rx, float ry, float cutY) {
    // The part above cutY is kept, y running down. The beekeeper's crown has its centre at 22 and
    // a height radius of 15, so with the cut at 26 it reaches from 7 down to 26, the middle line
    // of the brim.
    return Clip(Ellipse(c, rx, ry), {0.0f, 1.0f}, cutY);
}

// Built from the back to the front: smoke, legs, suit, smoker and gloves, veil, hat. Each group
// ends in Ink() before its creases and highlights are added, and the next group then covers the
// loose ends of the one before.
Picture BeeKeeperPicture() {
    Picture p;
    Shadow(p, {64.0f, 116.0f}, 32.0f, 6.0f);

    // Smoke first, so that the hat's brim and the smoker draw over its foot.
    static constexpr std::array<std::pair<Vec2, float>, 4> kPuffs = {{{{106.0f, 56.0f}, 4.0f},
                                                                      {{110.0f, 47.0f}, 5.0f},
                                                                      {{107.0f, 37.0f}, 6.0f},
                                                                      {{112.0f, 26.0f}, 7.0f}}};
    // The puffs grow from radius 4 to 7 as they rise from y 56 to y 26, just above the tip of the
    // spout at y 63.
    for (const auto& [at, r] : kPuffs)
        p.Circle(at, r, C(kSmoke, 0.7f));
    p.Circle({110.0f, 24.0f}, 3.0f, C(kWhite, 0.6f));

    Sketch s(p, 4.5f);
    s.Fill(RoundBox(44.0f, 104.0f, 61.0f, 116.0f, 4.0f), C(kRubber));
    s.Fill(RoundBox(67.0f, 104.0f, 84.0f, 116.0f, 4.0f), C(kRubber));
    // The trouser legs reach down to 108 and so overlap the boots, which start at 104; the suit's
    // body later hides their tops in the same way.
    s.Fill(RoundBox(47.0f, 80.0f, 61.0f, 108.0f, 5.0f), C(kSuit));
    s.Fill(RoundBox(67.0f, 80.0f, 81.0f, 108.0f, 5.0f), C(kSuit));
    s.Ink();
    p.Line({47.0f, 104.0f}, {61.0f, 104.0f}, 2.5f, C(kSuitShade));
    p.Line({67.0f, 104.0f}, {81.0f, 104.0f}, 2.5f, C(kSuitShade));

    // The baggy suit, the arms hanging and bent to hold the smoker.
    s.Fill(RoundBox(40.0f, 50.0f, 88.0f, 90.0f, 12.0f), C(kSuit));
    s.Stroke({{45.0f, 57.0f}, {35.0f, 72.0f}, {36.0f, 84.0f}}, 12.0f, C(kSuit));
    s.Stroke({{83.0f, 57.0f}, {92.0f, 71.0f}, {92.0f, 83.0f}}, 12.0f, C(kSuit));
    s.Ink();
    p.Line({64.0f, 56.0f}, {64.0f, 88.0f}, 2.0f, C(kSuitShade));
    p.Polygon(RoundBox(68.0f, 66.0f, 80.0f, 76.0f, 2.0f), C(kSuitShade));
    p.Line({44.0f, 88.0f}, {84.0f, 88.0f}, 3.0f, C(kSuitShade));

    // The smoker: a tin can with a spout, and the bellows beside it that the glove squeezes.
    s.Fill({{82.0f, 98.0f}, {96.0f, 86.0f}, {97.0f, 104.0f}, {86.0f, 106.0f}}, C(kLeather));
    s.Fill(RoundBox(97.0f, 76.0f, 112.0f, 104.0f, 3.0f), C(kSteel));
    s.Fill({{97.0f, 76.0f}, {100.0f, 70.0f}, {109.0f, 70.0f}, {112.0f, 76.0f}}, C(kSteelDark));
    s.Fill({{101.0f, 70.0f}, {103.0f, 63.0f}, {107.0f, 63.0f}, {109.0f, 70.0f}}, C(kSteelDark));
    // The gloves come last in this group, so they cover the ends of the sleeves and the right one
    // lies over the bellows.
    s.Disc({36.0f, 86.0f}, 6.5f, C(kGlove));
    s.Disc({91.0f, 88.0f}, 6.5f, C(kGlove));
    s.Ink();
    p.Line({86.0f, 101.0f}, {96.0f, 94.0f}, 1.5f, C(kInk, 0.6f));
    p.Polygon(Box(97.5f, 86.0f, 111.5f, 90.0f), C(kSteelDark));
    p.Line({101.0f, 79.0f}, {101.0f, 100.0f}, 2.0f, C(kWhite, 0.6f));
    p.Circle({34.0f, 84.0f}, 2.0f, C(kGloveDark));
    p.Circle({89.0f, 86.0f}, 2.0f, C(kGloveDark));

    // The veil hangs from the brim to the collar; the face shows faintly through its mesh.
    s.Fill({{44.0f, 26.0f}, {84.0f, 26.0f}, {82.0f, 52.0f}, {46.0f, 52.0f}}, C(kVeil));
    s.Ink();
    // The face goes over the dark veil at less than a third of full strength, and the mesh lines
    // go over the face, so it looks as if seen from outside.
    p.Polygon(Ellipse({64.0f, 37.0f}, 12.0f, 11.0f), C(kSkin, 0.3f));
    for (int i = 0; i < 5; ++i) {
        // The upright threads stand at x 50, 57, 64, 71 and 78, evenly about the figure's middle
        // at 64. The level ones below are at y 33, 40 and 47.
        const float x = 50.0f + 7.0f * static_cast<float>(i);
        p.Line({x, 29.0f}, {x, 50.0f}, 1.0f, C(kVeilMesh));
    }
    for (int i = 0; i < 3; ++i) {
        const float y = 33.0f + 7.0f * static_cast<float>(i);
        p.Line({47.0f, y}, {81.0f, y}, 1.0f, C(kVeilMesh));
    }

    s.Fill(Ellipse({64.0f, 26.0f}, 31.0f, 7.0f), C(kSuit));
    s.Fill(Crown({64.0f, 22.0f}, 15.0f, 15.0f, 26.0f), C(kSuit));
    s.Ink();
    // The band is cut from the same crown shape, so its ends follow the hat's curved sides. Change
    // the crown's numbers here and in the Fill above together.
    p.Polygon(Band(Crown({64.0f, 22.0f}, 15.0f, 15.0f, 26.0f), {0.0f, 1.0f}, 20.0f, 25.0f),
              C(kSuitShade));
    p.Circle({58.0f, 14.0f}, 3.0f, C(kWhite));
    return p;
}

// The layering is the beekeeper's, from the boots up to the hat, with the watering can added
// before the head.
Picture GardenerPicture() {
    Picture p;
    Shadow(p, {66.0f, 116.0f}, 34.0f, 6.0f);
    Sketch s(p, 4.5f);
    s.Fill(RoundBox(45.0f, 104.0f, 61.0f, 116.0f, 4.0f), C(kBoot));
    s.Fill(RoundBox(67.0f, 104.0f, 83.0f, 116.0f, 4.0f), C(kBoot));
    s.Fill(RoundBox(49.0f, 82.0f, 61.0f, 107.0f, 3.0f), C(kDungarees));
    s.Fill(RoundBox(67.0f, 82.0f, 79.0f, 107.0f, 3.0f), C(kDungarees));
    s.Ink();
    p.Line({49.0f, 101.0f}, {61.0f, 101.0f}, 2.0f, C(kDungareesDark));
    p.Line({67.0f, 101.0f}, {79.0f, 101.0f}, 2.0f, C(kDungareesDark));

    // A slimmer figure than the beekeeper's suit: a red shirt, one arm down, one to the can.
    s.Fill(RoundBox(46.0f, 50.0f, 82.0f, 88.0f, 10.0f), C(kShirt));
    s.Stroke({{50.0f, 56.0f}, {41.0f, 70.0f}, {41.0f, 80.0f}}, 10.0f, C(kShirt));
    s.Stroke({{78.0f, 56.0f}, {89.0f, 66.0f}, {96.0f, 72.0f}}, 10.0f, C(kShirt));
    s.Disc({41.0f, 84.0f}, 5.5f, C(kSkin));
    s.Ink();
    // Checks on the sleeves and sides.
    for (const float y : {60.0f, 68.0f, 76.0f})
        p.Line({37.5f, y + 2.0f}, {46.0f, y - 2.0f}, 1.5f, C(kShirtDark));
    p.Line({84.0f, 60.0f}, {88.0f, 70.0f}, 1.5f, C(kShirtDark));

    // The dungarees: the bib over the chest, its straps, the seat over the hips.
    s.Fill({{52.0f, 62.0f}, {76.0f, 62.0f}, {78.0f, 86.0f}, {50.0f, 86.0f}}, C(kDungarees));
    s.Fill(RoundBox(47.0f, 78.0f, 81.0f, 90.0f, 4.0f), C(kDungarees));
    s.Ink();
    p.Line({53.0f, 62.0f}, {52.0f, 51.0f}, 3.0f, C(kDungareesDark));
    p.Line({75.0f, 62.0f}, {76.0f, 51.0f}, 3.0f, C(kDungareesDark));
    p.Polygon(RoundBox(58.0f, 68.0f, 70.0f, 76.0f, 1.5f), C(kDungareesDark));
    p.Circle({54.5f, 65.0f}, 2.2f, C(kButton));
    p.Circle({73.5f, 65.0f}, 2.2f, C(kButton));

    // The watering can, held by its handle, its spout up to the right.
    s.Fill({{108.0f, 94.0f}, {116.0f, 79.0f}, {119.0f, 81.0f}, {110.0f, 100.0f}}, C(kCan));
    s.Disc({118.0f, 79.0f}, 3.5f, C(kCanDark));
    s.Stroke({{90.0f, 84.0f}, {93.0f, 75.0f}, {102.0f, 75.0f}, {106.0f, 84.0f}}, 3.5f, C(kCanDark));
    s.Fill(RoundBox(86.0f, 83.0f, 110.0f, 104.0f, 4.0f), C(kCan));
    // The hand is the last shape of the group, so it closes over the handle's bar at y 75 and
    // covers the end of the sleeve.
    s.Disc({97.0f, 74.0f}, 5.0f, C(kSkin));
    s.Ink();
    p.Polygon(Box(86.5f, 89.0f, 109.5f, 92.0f), C(kCanDark));
    p.Line({90.0f, 95.0f}, {90.0f, 101.0f}, 2.0f, C(kWhite, 0.55f));

    // A friendly face under a flat, wide straw hat.
    s.Disc({64.0f, 41.0f}, 12.5f, C(kSkin));
    s.Disc({51.0f, 42.0f}, 3.5f, C(kSkin));
    s.Disc({77.0f, 42.0f}, 3.5f, C(kSkin));
    s.Ink();
    p.Circle({59.0f, 40.0f}, 2.0f, C(kInk));
    p.Circle({69.0f, 40.0f}, 2.0f, C(kInk));
    p.Circle({55.5f, 45.5f}, 2.5f, C(kCheek, 0.7f));
    p.Circle({72.5f, 45.5f}, 2.5f, C(kCheek, 0.7f));
    // With y running down, angles from 30 to 150 lie below the centre, which turns the mouth into
    // a smile with its lowest point at y 48.
    Arc(p, {64.0f, 43.0f}, 5.0f, 30.0f, 150.0f, 1.6f, C(kInk));

    s.Fill(Ellipse({64.0f, 28.0f}, 35.0f, 6.0f), C(kStraw));
    s.Fill(Crown({64.0f, 27.0f}, 14.0f, 12.0f, 28.0f), C(kStraw));
    s.Ink();
    p.Polygon(Band(Crown({64.0f, 27.0f}, 14.0f, 12.0f, 28.0f), {0.0f, 1.0f}, 21.0f, 26.0f),
              C(kShirt));
    Arc(p, {64.0f, 28.0f}, 24.0f, 160.0f, 20.0f, 1.2f, C(kStrawDark));
    p.Line({34.0f, 28.0f}, {42.0f, 28.0f}, 1.2f, C(kStrawDark));
    p.Line({86.0f, 28.0f}, {94.0f, 28.0f}, 1.2f, C(kStrawDark));
    return p;
}

// --- water ---

// The water cell every lake picture starts from. Its first shape is the whole cell in the water
// colour and nothing is drawn on its edges, so side by side the cells read as one pond.
Picture WaterCell() {
    Picture p;
    p.Hexagon(kCentre, kCellRadius, C(kWater));
    const Color ripple = C(kRipple, 0.8f);
    static constexpr std::array<std::pair<Vec2, float>, 4> kRipples = {{{{42.0f, 52.0f}, 15.0f},
                                                                        {{88.0f, 80.0f}, 17.0f},
                                                                        {{50.0f, 98.0f}, 11.0f},
                                                                        {{92.0f, 40.0f}, 9.0f}}};
    for (const auto& [at, r] : kRipples) {
        // Angles from 215 to 325 pass over the top, so each ripple is a small hump. The fainter
        // one beneath has 0.6 of the radius and sits 5 lower: for radius 15 at y 52 the crests are
        // at 37 and 48.
        Arc(p, at, r, 215.0f, 325.0f, 3.0f, ripple);
        Arc(p, at + Vec2{0.0f, 5.0f}, r * 0.6f, 225.0f, 315.0f, 2.5f, ripple.WithAlpha(0.55f));
    }
    p.Polygon(Ellipse({78.0f, 26.0f}, 7.0f, 3.0f, -20.0f), C(kWhite, 0.75f));
    p.Circle({89.0f, 24.0f}, 2.0f, C(kWhite, 0.75f));
    return p;
}

Picture LakePicture() {
    return WaterCell();
}

Picture LakeLilyPicture() {
    // It starts from the same water as the plain lake, so a lily cell joins its neighbours in a
    // pond. The pad and flower stay clear of the edges for that reason.
    Picture p = WaterCell();
    const Vec2 pad{56.0f, 72.0f};
    const float r = 27.0f;
    p.Polygon(Ellipse(pad + Vec2{3.0f, 4.0f}, r + 1.0f, r * 0.9f), C(0x0B2A55, 0.3f));
    // A pad with its wedge cut out toward the upper right, from slices under half a turn each.
    constexpr float kCut0 = -10.0f;
    constexpr float kCut1 = -50.0f;
    // The wedge takes 40 degrees and the other 320 are shared by three slices of about 106.7,
    // running from -10 to 310, which is the same direction as -50.
    constexpr float kSpan = (360.0f - (kCut0 - kCut1)) / 3.0f;
    Sketch s(p, 3.0f);
    for (int i = 0; i < 3; ++i) {
        const float a0 = kCut0 + kSpan * static_cast<float>(i);
        s.Fill(Sector(pad, r, a0, a0 + kSpan), C(kPad));
    }
    s.Ink();
    // The ribs are 50 degrees apart, and the list stops at 270 because the next, at 320, would
    // fall in the open wedge.
    for (const float a : {20.0f, 70.0f, 120.0f, 170.0f, 220.0f, 270.0f})
        p.Line(Polar(pad, 4.0f, a), Polar(pad, r - 5.0f, a), 1.6f, C(kPadLight));
    p.Polygon(Ellipse(pad + Vec2{-11.0f, 10.0f}, 6.0f, 3.0f, 40.0f), C(kPadLight, 0.7f));

    // The flower is 16 to the right of the pad's centre and 12 above it, at about -37 degrees, so
    // it sits in the mouth of the wedge.
    const Vec2 flower{72.0f, 60.0f};
    Sketch f(p, 2.5f);
    for (int i = 0; i < 8; ++i) {
        const float a = 22.5f + 45.0f * static_cast<float>(i);
        f.Fill(Ellipse(Polar(flower, 8.0f, a), 8.0f, 4.5f, a), C(kLily));
    }
    // The outer petals are inked before the inner ones are added, so the paler ring is laid over a
    // finished flower. The outer petals reach 16 from the centre and the inner ones 11.
    f.Ink();
    for (int i = 0; i < 6; ++i) {
        const float a = -90.0f + 60.0f * static_cast<float>(i);
        f.Fill(Ellipse(Polar(flower, 5.0f, a), 6.0f, 3.5f, a), C(kLilyLight));
    }
    f.Disc(flower, 3.5f, C(kPetalYellow));
    f.Ink();
    return p;
}

// --- flowers ---

// The tuft of leaves every clump grows out of, with its ground shadow.
void Tuft(Picture& p, float spread) {
    Shadow(p, {64.0f, 114.0f}, 38.0f, 6.0f);
    Sketch s(p, 4.0f);
    // The outer leaves stand `spread` to either side of the middle and the inner pair at 0.45 of
    // it: a spread of 20 puts them at x 44, 55, 73 and 84. Each pair leans in mirrored directions.
    s.Fill(Ellipse({64.0f - spread, 106.0f}, 14.0f, 5.0f, -28.0f), C(kLeaf));
    s.Fill(Ellipse({64.0f + spread, 106.0f}, 14.0f, 5.0f, 28.0f), C(kLeaf));
    s.Fill(Ellipse({64.0f - spread * 0.45f, 102.0f}, 13.0f, 5.0f, -55.0f), C(kLeafLight));
    s.Fill(Ellipse({64.0f + spread * 0.45f, 102.0f}, 13.0f, 5.0f, 55.0f), C(kLeafLight));
    s.Fill(Ellipse({64.0f, 108.0f}, 16.0f, 6.0f), C(kLeaf));
}

Picture SunflowerPicture() {
    Picture p;
    Tuft(p, 22.0f);
    Sketch s(p, 4.0f);
    s.Stroke({{64.0f, 104.0f}, {62.0f, 82.0f}, {64.0f, 60.0f}}, 7.0f, C(kStem));
    s.Fill(Ellipse({50.0f, 84.0f}, 13.0f, 6.0f, -30.0f), C(kLeaf));
    s.Fill(Ellipse({77.0f, 76.0f}, 13.0f, 6.0f, 30.0f), C(kLeaf));
    s.Ink();
    const Vec2 head{64.0f, 42.0f};
    for (int i = 0; i < 16; ++i) {
        const float a = 22.5f * static_cast<float>(i);
        // Each petal is centred 24 out with a long radius of 11, so it covers 13 to 35 from the
        // head's centre. The seed disc of radius 16 then hides the inner ends. The number of
        // petals must stay even, or two of one colour would meet where the ring closes.
        s.Fill(Ellipse(Polar(head, 24.0f, a), 11.0f, 6.0f, a),
               C(i % 2 == 0 ? kPetalYellow : kPetalGold));
    }
    s.Disc(head, 16.0f, C(kSeeds));
    s.Ink();
    for (int ring = 0; ring < 2; ++ring) {
        // Five seeds at radius 6 and nine at 11. The outermost dots end at 12.8, inside the disc.
        const float rr = ring == 0 ? 6.0f : 11.0f;
        const int n = ring == 0 ? 5 : 9;
        for (int i = 0; i < n; ++i)
            p.Circle(Polar(head, rr, 360.0f * static_cast<float>(i) / static_cast<float>(n)), 1.8f,
                     C(kSeedsDark));
    }
    p.Circle(head + Vec2{-5.0f, -6.0f}, 3.0f, C(kWhite, 0.3f));
    return p;
}

Picture LavenderPicture() {
    Picture p;
    Tuft(p, 20.0f);
    struct Spike {
        Vec2 top;
        float lean;  // the buds' sideways step, toward the spike's lean
    };
    static constexpr std::array<Spike, 5> kSpikes = {{{{36.0f, 34.0f}, -1.4f},
                                                      {{50.0f, 20.0f}, -0.7f},
                                                      {{64.0f, 12.0f}, 0.0f},
                                                      {{78.0f, 20.0f}, 0.7f},
                                                      {{92.0f, 34.0f}, 1.4f}}};
    // The five stems fan out from this one point, low enough to start among the tuft's leaves.
    const Vec2 root{64.0f, 104.0f};
    Sketch s(p, 3.5f);
    for (const Spike& k : kSpikes)
        s.Stroke({root, k.top}, 3.5f, C(kSage));
    s.Fill(Ellipse({48.0f, 96.0f}, 14.0f, 4.0f, -40.0f), C(kSage));
    s.Fill(Ellipse({80.0f, 96.0f}, 14.0f, 4.0f, 40.0f), C(kSage));
    s.Ink();
    for (const Spike& k : kSpikes) {
        // A step of length one along the stem from its tip to the root, so the buds of a slanted
        // spike follow its slope. No tip may lie on the root, as there would be no direction to
        // take.
        const Vec2 down = (root - k.top).Normalized();
        for (int i = 0; i < 6; ++i) {
            // The buds sit 4, 10, 16, 22, 28 and 34 below the tip, measured along the stem,
            // alternately 3 to the left and 3 to the right of it.
            const float t = 4.0f + 6.0f * static_cast<float>(i);
            const float side = (i % 2 == 0 ? -3.0f : 3.0f);
            const Vec2 at = k.top + down * t + Vec2{side, 0.0f};
            // The lean is used as the bud's tilt, ten degrees for each unit: -14 for the leftmost
            // spike, 0 for the middle one and 14 for the rightmost.
            s.Fill(Ellipse(at, 4.5f, 5.5f, k.lean * 10.0f), C(kLavender));
        }
    }
    s.Ink();
    for (const Spike& k : kSpikes) {
        const Vec2 down = (root - k.top).Normalized();
        // Odd numbers are the buds on the right, so the dark spots are moved to the right as well.
        // The distances repeat the 4 + 6i of the loop above and have to change with it.
        for (int i = 1; i < 6; i += 2)
            p.Circle(k.top + down * (4.0f + 6.0f * static_cast<float>(i)) + Vec2{2.0f, 1.5f}, 2.0f,
                     C(kLavenderDark));
    }
    return p;
}

// Eight petals reaching 20 from the centre. They are left without Ink(), which the caller does for
// each flower head.
void Cosmos(Sketch& s, Vec2 c, uint32_t petal) {
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        s.Fill(Ellipse(Polar(c, 11.0f, a), 9.0f, 6.0f, a), C(petal));
    }
}

Picture CosmosPicture() {
    Picture p;
    Tuft(p, 20.0f);
    static constexpr std::array<Vec2, 3> kHeads = {Vec2{36.0f, 62.0f}, Vec2{64.0f, 30.0f},
                                                   Vec2{92.0f, 56.0f}};
    const Vec2 root{64.0f, 104.0f};
    Sketch s(p, 4.0f);
    s.Stroke({root, {50.0f, 86.0f}, kHeads[0]}, 4.0f, C(kStem));
    s.Stroke({root, {66.0f, 70.0f}, kHeads[1]}, 4.0f, C(kStem));
    s.Stroke({root, {80.0f, 84.0f}, kHeads[2]}, 4.0f, C(kStem));
    s.Fill(Ellipse({52.0f, 74.0f}, 9.0f, 4.0f, -50.0f), C(kLeaf));
    s.Fill(Ellipse({78.0f, 70.0f}, 9.0f, 4.0f, 50.0f), C(kLeaf));
    s.Ink();
    // White daisies either side of a pink cosmos, each inked on its own so the petals overlap.
    for (size_t i = 0; i < kHeads.size(); ++i) {
        // The middle head is the pink one. The heads on the right are about 38 apart, less than
        // two reaches of 20, so where their petals meet the later head lies on top.
        Cosmos(s, kHeads[i], i == 1 ? kCosmos : kWhite);
        s.Ink();
        // The pale ring goes between the petals and the heart. It is solid on the white daisies,
        // where it has to stand out, and thinner on the pink one.
        p.Circle(kHeads[i], 9.0f, C(kCosmosPale, i == 1 ? 0.6f : 1.0f));
        s.Disc(kHeads[i], 5.5f, C(kHeart));
        s.Ink();
    }
    return p;
}

// A bell hanging from `at` on the stem: its mouth opens downward.
void Bell(Sketch& s, Vec2 at, float r, float side) {
    // The bell hangs to the side given by the sign of `side` and below its joint: with radius 10
    // and side -1 the belly is 9 to the left and 13 down. BluebellPicture repeats this formula for
    // the mouth and the highlight, so the two must be changed together.
    const Vec2 belly = at + Vec2{side * r * 0.9f, r * 1.3f};
    s.Stroke(at, belly + Vec2{0.0f, -r}, 2.5f, C(kStem));
    s.Fill(Drop(belly, r, r * 1.1f), C(kBell));
    // A flat ellipse wider than the belly makes the flared lip; the dark mouth is laid on it
    // later.
    s.Fill(Ellipse(belly + Vec2{0.0f, r * 0.8f}, r * 1.15f, r * 0.35f), C(kBell));
}

Picture BluebellPicture() {
    Picture p;
    Tuft(p, 20.0f);
    struct Hang {
        Vec2 at;
        float r;
        float side;
    };
    // The first six bells belong to the tall stem and the last three to the short one. On both
    // they alternate sides and shrink toward the tip, from 8.5 to 5 and from 7 to 5.
    static constexpr std::array<Hang, 9> kBells = {{{{60.0f, 84.0f}, 8.5f, -1.0f},
                                                    {{62.0f, 74.0f}, 8.0f, 1.0f},
                                                    {{61.0f, 62.0f}, 7.5f, -1.0f},
                                                    {{63.0f, 50.0f}, 7.0f, 1.0f},
                                                    {{62.0f, 38.0f}, 6.0f, -1.0f},
                                                    {{63.0f, 27.0f}, 5.0f, 1.0f},
                                                    {{88.0f, 76.0f}, 7.0f, 1.0f},
                                                    {{86.0f, 64.0f}, 6.0f, -1.0f},
                                                    {{88.0f, 53.0f}, 5.0f, 1.0f}}};
    Sketch s(p, 3.5f);
    s.Stroke({{62.0f, 104.0f}, {60.0f, 70.0f}, {63.0f, 36.0f}, {63.0f, 14.0f}}, 4.0f, C(kStem));
    s.Stroke({{70.0f, 104.0f}, {86.0f, 80.0f}, {88.0f, 46.0f}}, 3.5f, C(kStem));
    s.Fill(Ellipse({48.0f, 92.0f}, 12.0f, 4.5f, -50.0f), C(kLeaf));
    // Small pale buds close the tips of the two stems, above their highest bells.
    s.Disc({63.0f, 14.0f}, 3.5f, C(kBellLight));
    s.Disc({88.0f, 45.0f}, 3.0f, C(kBellLight));
    s.Ink();
    for (const Hang& b : kBells)
        Bell(s, b.at, b.r, b.side);
    s.Ink();
    for (const Hang& b : kBells) {
        const Vec2 belly = b.at + Vec2{b.side * b.r * 0.9f, b.r * 1.3f};
        // The mouth is smaller than the lip in both directions: its lower edge is 1.05 radii below
        // the belly's centre and the lip's is 1.15, so a blue rim stays visible.
        p.Polygon(Ellipse(belly + Vec2{0.0f, b.r * 0.85f}, b.r * 0.75f, b.r * 0.2f), C(kBellMouth));
        p.Circle(belly + Vec2{-b.r * 0.35f, -b.r * 0.3f}, b.r * 0.25f, C(kBellLight));
    }
    return p;
}

// --- the border ---

Picture BushPicture() {
    Picture p;
    Shadow(p, {64.0f, 110.0f}, 50.0f, 7.0f);
    static constexpr std::array<std::pair<Vec2, float>, 7> kLeaves = {{{{64.0f, 62.0f}, 32.0f},
                                                                       {{34.0f, 80.0f}, 22.0f},
                                                                       {{94.0f, 80.0f}, 22.0f},
                                                                       {{44.0f, 50.0f}, 20.0f},
                                                                       {{84.0f, 50.0f}, 20.0f},
                                                                       {{64.0f, 36.0f}, 20.0f},
                                                                       {{64.0f, 88.0f}, 20.0f}}};
    Sketch s(p, 5.0f);
    for (const auto& [at, r] : kLeaves)
        s.Disc(at, r, C(kHedge));
    s.Ink();
    // The lighter circles are moved up and to the left, as if lit from there, and stay inside
    // their disc: for radius 20 the shift is about 3.6 and the circle 15.6, which makes 19.2.
    for (const auto& [at, r] : kLeaves)
        p.Circle(at + Vec2{-2.0f, -3.0f}, r * 0.78f, C(kHedgeMid));
    // This is a loop of its own, since in the loop above the middle green of a later disc could
    // cover the highlight of an earlier one.
    for (const auto& [at, r] : kLeaves)
        p.Circle(at + Vec2{-5.0f, -7.0f}, r * 0.42f, C(kHedgeLight));
    static constexpr std::array<Vec2, 6> kBlossoms = {Vec2{46.0f, 44.0f}, Vec2{80.0f, 36.0f},
                                                      Vec2{90.0f, 70.0f}, Vec2{36.0f, 78.0f},
                                                      Vec2{62.0f, 60.0f}, Vec2{70.0f, 90.0f}};
    for (const Vec2 b : kBlossoms) {
        // Five dots 72 degrees apart make a blossom about 8 across, and the yellow heart covers
        // the place where they meet.
        for (int i = 0; i < 5; ++i)
            p.Circle(Polar(b, 2.2f, 72.0f * static_cast<float>(i)), 1.8f, C(kWhite));
        p.Circle(b, 1.3f, C(kHeart));
    }
    return p;
}

engine::PictureId Ensure(engine::PictureLibrary& library, const std::string& path,
                         Picture (*draw)()) {
    // A path already in the library is returned as it is, without drawing again, so a second
    // garden with the same library shares the pictures.
    if (const engine::PictureId id = library.Find(path); id != engine::kNoPicture)
        return id;
    Picture picture = draw();
    // The drawing functions leave path and size unset, so they are filled in here before the
    // picture is moved into the library. The size must match the space the shapes are drawn in.
    picture.path = path;
    picture.width = picture.height = 128;
    return library.Add(std::move(picture));
}

}  // namespace

GardenPictures RegisterGardenPictures(engine::PictureLibrary& library) {
    GardenPictures g;
    g.BeeKeeper = Ensure(library, "Garden/BeeKeeper", BeeKeeperPicture);
    g.Gardener = Ensure(library, "Garden/Gardener", GardenerPicture);
    g.Lake = Ensure(library, "Garden/Lake", LakePicture);
    g.LakeLily = Ensure(library, "Garden/LakeLily", LakeLilyPicture);
    // The order is that of the plan's marks: '1' is the sunflower, '2' the lavender, '3' the
    // cosmos and '4' the bluebell. The paths count from 0, so mark '1' has the picture
    // "Garden/Flower/0".
    static constexpr std::array<Picture (*)(), 4> kFlowers = {SunflowerPicture, LavenderPicture,
                                                              CosmosPicture, BluebellPicture};
    for (size_t i = 0; i < kFlowers.size(); ++i)
        g.Flowers[i] = Ensure(library, "Garden/Flower/" + std::to_string(i), kFlowers[i]);
    g.Bush = Ensure(library, "Garden/Bush", BushPicture);
    return g;
}

}  // namespace game
