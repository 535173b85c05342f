#include "mission/mission_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "collectibles/picture_shapes.h"

namespace game {

namespace {

using engine::Color;
using engine::Picture;
using engine::Vec2;
using namespace shapes;

// --- palette ---
// Pins are drawn tinted (a hit pin turns orange), so their fills stay light enough for a tint to
// show; everything gets the same dark-brown ink as the hive.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPetalWhite = 0xFFFDF6;
constexpr uint32_t kPetalShade = 0xE9E4D8;
constexpr uint32_t kYellow = 0xFFD21F;
constexpr uint32_t kYellowDark = 0xE8A312;
constexpr uint32_t kBlue = 0x5E8CF2;
constexpr uint32_t kBlueLight = 0x8FB4FF;
constexpr uint32_t kBlueDeep = 0x3A4FC0;
constexpr uint32_t kViolet = 0x4B2C82;
constexpr uint32_t kRed = 0xF0452E;
constexpr uint32_t kRedLight = 0xFF7A5C;
constexpr uint32_t kRedDark = 0xC42A1C;
constexpr uint32_t kPoppyHeart = 0x241712;
constexpr uint32_t kPod = 0x9BAE6A;
constexpr uint32_t kHornetGold = 0xF7A81B;
constexpr uint32_t kHornetGoldLight = 0xFFCB45;
constexpr uint32_t kHornetBlack = 0x1E140C;
constexpr uint32_t kHornetBrown = 0x6B2F14;
constexpr uint32_t kWing = 0xE4F4FF;
constexpr uint32_t kWingVein = 0xA8CDE6;
constexpr uint32_t kBearBrown = 0x9A5B2E;
constexpr uint32_t kBearLight = 0xE8C594;
constexpr uint32_t kNose = 0x1E140C;
constexpr uint32_t kPot = 0xC9742C;
constexpr uint32_t kPotDark = 0x9A4F1C;
constexpr uint32_t kHoney = 0xF7B43C;
constexpr uint32_t kBeeGold = 0xFFC93C;
constexpr uint32_t kBeeStripe = 0x2B1E12;
constexpr uint32_t kStraw = 0xE8B04A;
constexpr uint32_t kStrawLight = 0xF6CD6E;
constexpr uint32_t kStrawDark = 0xB87A26;
constexpr uint32_t kWood = 0x8A5128;
constexpr uint32_t kMouth = 0x2A1708;
constexpr uint32_t kBlush = 0xFF7A7A;

Picture Blank(const char* name, int w, int h) {
    Picture p;
    p.path = std::string("Mission/") + name;
    p.width = w;
    p.height = h;
    return p;
}

// A petal from `base` out along `degrees`: an ellipse `len` long and `width` across.
Poly Petal(Vec2 base, float len, float width, float degrees) {
    return Ellipse(Polar(base, len * 0.5f, degrees), len * 0.5f, width * 0.5f, degrees, 20);
}

// --- pins: 128 x 128, the flower filling the square up to a small margin ---

constexpr int kPinSize = 128;
constexpr Vec2 kPinCentre{64.0f, 64.0f};
constexpr float kPinInk = 3.5f;
// The petals' tips, ink included, stay this far inside the square.
constexpr float kPinReach = 64.0f - 2.0f - kPinInk;

Picture DaisyPicture() {
    Picture p = Blank("Pin", kPinSize, kPinSize);
    const Vec2 c = kPinCentre;
    constexpr int kPetals = 16;
    {
        // Two rings of petals, the back one offset half a step, so the disc reads full.
        Sketch back(p, kPinInk);
        for (int i = 0; i < kPetals; ++i)
            back.Fill(Petal(c, kPinReach, 17.0f, 360.0f * (static_cast<float>(i) + 0.5f) / kPetals),
                      C(kPetalShade));
    }
    {
        Sketch front(p, kPinInk);
        for (int i = 0; i < kPetals; ++i)
            front.Fill(Petal(c, kPinReach - 3.0f, 15.0f, 360.0f * static_cast<float>(i) / kPetals),
                       C(kPetalWhite));
    }
    {
        Sketch heart(p, kPinInk);
        heart.Disc(c, 21.0f, C(kYellowDark));
    }
    p.Circle(c + Vec2{-2.0f, -2.0f}, 17.0f, C(kYellow));
    // The tiny florets of the heart, and a shine.
    for (int i = 0; i < 8; ++i)
        p.Circle(Polar(c, 11.0f, 45.0f * static_cast<float>(i) + 20.0f), 2.2f, C(kYellowDark));
    p.Circle(c + Vec2{-7.0f, -8.0f}, 5.0f, C(kWhite, 0.55f));
    return p;
}

// A cornflower: funnel florets flaring outward, each ending in a fringe of teeth, round a
// deep violet heart.
Picture CornflowerPicture() {
    Picture p = Blank("BluePin", kPinSize, kPinSize);
    const Vec2 c = kPinCentre;
    constexpr int kFlorets = 9;
    auto floret = [&](Sketch& s, float degrees, float reach, float half, uint32_t colour) {
        const float inner = 10.0f;
        const float outer = reach - 9.0f;
        // The funnel: narrow at the heart, wide at the rim.
        s.Fill({Polar(c, inner, degrees - 8.0f),
                Polar(Polar(c, outer, degrees), half, degrees - 90.0f),
                Polar(Polar(c, outer, degrees), half, degrees + 90.0f),
                Polar(c, inner, degrees + 8.0f)},
               C(colour));
        // The fringe: three teeth across the rim.
        for (int t = -1; t <= 1; ++t) {
            const Vec2 root =
                Polar(Polar(c, outer - 1.0f, degrees), half * 0.66f * t, degrees + 90.0f);
            s.Fill({Polar(root, half * 0.42f, degrees - 90.0f), Polar(root, 7.0f, degrees),
                    Polar(root, half * 0.42f, degrees + 90.0f)},
                   C(colour));
        }
    };
    {
        Sketch back(p, kPinInk);
        for (int i = 0; i < kFlorets; ++i)
            floret(back, 360.0f * (static_cast<float>(i) + 0.5f) / kFlorets - 90.0f,
                   kPinReach - 4.0f, 14.0f, kBlueDeep);
    }
    {
        Sketch front(p, kPinInk);
        for (int i = 0; i < kFlorets; ++i)
            floret(front, 360.0f * static_cast<float>(i) / kFlorets - 90.0f, kPinReach, 16.0f,
                   kBlue);
    }
    // A lighter streak down each front floret, for its funnel.
    for (int i = 0; i < kFlorets; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kFlorets - 90.0f;
        p.Line(Polar(c, 18.0f, a), Polar(c, kPinReach - 12.0f, a), 5.0f, C(kBlueLight));
    }
    {
        Sketch heart(p, kPinInk);
        heart.Disc(c, 15.0f, C(kViolet));
    }
    for (int i = 0; i < 7; ++i)
        p.Line(c, Polar(c, 11.0f, 360.0f * static_cast<float>(i) / 7.0f), 2.5f, C(kBlueDeep));
    for (int i = 0; i < 7; ++i)
        p.Circle(Polar(c, 11.0f, 360.0f * static_cast<float>(i) / 7.0f), 2.5f, C(kBlueLight));
    p.Circle(c, 4.0f, C(kBlueDeep));
    return p;
}

// A poppy: four broad overlapping petals round a near-black heart with a pale seed pod.
Picture PoppyPicture() {
    Picture p = Blank("RedPin", kPinSize, kPinSize);
    const Vec2 c = kPinCentre;
    const float r = 27.0f;  // one petal's radius
    const float out = kPinReach - r;
    {
        Sketch back(p, kPinInk);
        for (int i = 0; i < 4; ++i)
            back.Disc(Polar(c, out, 90.0f * static_cast<float>(i) + 45.0f), r, C(kRedDark));
    }
    {
        Sketch front(p, kPinInk);
        for (int i = 0; i < 4; ++i)
            front.Disc(Polar(c, out - 2.0f, 90.0f * static_cast<float>(i)), r - 1.0f, C(kRed));
    }
    // A light crease on each front petal, so the petals stay apart at a small size.
    for (int i = 0; i < 4; ++i) {
        const float a = 90.0f * static_cast<float>(i);
        p.Polygon(Ellipse(Polar(Polar(c, out, a), 10.0f, a - 50.0f), 9.0f, 4.0f, a + 40.0f),
                  C(kRedLight, 0.6f));
    }
    {
        Sketch heart(p, kPinInk);
        heart.Disc(c, 17.0f, C(kPoppyHeart));
    }
    // The stamens: dark rays round the pod.
    for (int i = 0; i < 12; ++i) {
        const Vec2 tip = Polar(c, 21.0f, 30.0f * static_cast<float>(i));
        p.Line(c, tip, 2.5f, C(kPoppyHeart));
        p.Circle(tip, 2.5f, C(kPoppyHeart));
    }
    {
        Sketch pod(p, 2.5f);
        pod.Disc(c, 8.0f, C(kPod));
    }
    for (int i = 0; i < 4; ++i)
        p.Line(c, Polar(c, 7.0f, 45.0f + 90.0f * static_cast<float>(i)), 1.8f, C(kPoppyHeart));
    return p;
}

// --- animals: 256 x 256, centred and filling most of the square ---

constexpr int kAnimalSize = 256;
constexpr float kAnimalInk = 5.0f;

// A hornet from the side, head to the right: big swept wings over a banded abdomen that ends in
// a stinger, a narrow waist, a dark thorax and a gold face with a big dark eye.
Picture HornetPicture() {
    Picture p = Blank("Hornet", kAnimalSize, kAnimalSize);
    const Vec2 abdomen{100.0f, 140.0f};
    const float tilt = 18.0f;  // the abdomen hangs, tail down to the left
    const Vec2 axis = Polar({0.0f, 0.0f}, 1.0f, tilt);
    const Vec2 thorax{168.0f, 122.0f};
    const Vec2 head{208.0f, 128.0f};

    // Legs behind the body: thigh dark, shin gold, bent back under.
    for (const auto& [hip, knee, foot] : std::array<std::array<Vec2, 3>, 3>{{
             {{{150.0f, 136.0f}, {132.0f, 170.0f}, {118.0f, 200.0f}}},
             {{{166.0f, 140.0f}, {162.0f, 178.0f}, {152.0f, 208.0f}}},
             {{{180.0f, 138.0f}, {196.0f, 172.0f}, {204.0f, 202.0f}}},
         }}) {
        Sketch leg(p, 3.5f);
        leg.Stroke(hip, knee, 8.0f, C(kHornetBlack));
        leg.Stroke(knee, foot, 6.0f, C(kHornetGold));
    }

    const Poly body = Ellipse(abdomen, 66.0f, 42.0f, tilt, 48);
    {
        Sketch s(p, kAnimalInk);
        // The stinger, from the tip of the abdomen.
        const Vec2 tail = abdomen - axis * 64.0f;
        const Vec2 side{-axis.y, axis.x};
        s.Fill({tail - axis * 24.0f, tail + side * 9.0f, tail - side * 9.0f}, C(kHornetBlack));
        s.Fill(body, C(kHornetGold));
        // The waist and the thorax.
        s.Fill(Ellipse({146.0f, 126.0f}, 14.0f, 9.0f, -10.0f), C(kHornetBlack));
        s.Fill(Ellipse(thorax, 30.0f, 27.0f, -10.0f), C(kHornetBrown));
    }
    // Bands across the abdomen: black from the waist, then gold; a lighter top for roundness.
    const float along = Vec2::Dot(abdomen, axis);
    p.Polygon(Band(body, {-axis.y, axis.x}, Vec2::Dot(abdomen, {-axis.y, axis.x}) - 40.0f,
                   Vec2::Dot(abdomen, {-axis.y, axis.x}) - 20.0f),
              C(kHornetGoldLight));
    for (const float mid : {-42.0f, -12.0f, 18.0f, 48.0f})
        p.Polygon(Band(body, axis, along + mid - 9.0f, along + mid + 9.0f), C(kHornetBlack));
    // A gold mark on the thorax.
    p.Polygon(Ellipse(thorax + Vec2{-4.0f, -10.0f}, 14.0f, 6.0f, -10.0f), C(kHornetGold));

    // Antennae, then the head over their roots.
    for (const auto& [root, bend, tip] : std::array<std::array<Vec2, 3>, 2>{{
             {{{212.0f, 110.0f}, {224.0f, 78.0f}, {244.0f, 64.0f}}},
             {{{204.0f, 108.0f}, {206.0f, 74.0f}, {222.0f, 52.0f}}},
         }}) {
        p.Line(root, bend, 5.0f, C(kHornetBlack));
        p.Line(bend, tip, 5.0f, C(kHornetBlack));
        p.Circle(bend, 2.5f, C(kHornetBlack));
        p.Circle(tip, 4.0f, C(kHornetBlack));
    }
    {
        Sketch s(p, kAnimalInk);
        s.Disc(head, 26.0f, C(kHornetGold));
        // Mandibles under the face.
        s.Fill({head + Vec2{8.0f, 20.0f}, head + Vec2{20.0f, 24.0f}, head + Vec2{10.0f, 30.0f}},
               C(kHornetBlack));
    }
    p.Circle(head + Vec2{8.0f, 8.0f}, 10.0f, C(kHornetGoldLight));
    // The big dark compound eye and its shine.
    p.Polygon(Ellipse(head + Vec2{-4.0f, -3.0f}, 11.0f, 19.0f, -15.0f, 28), C(kHornetBlack));
    p.Circle(head + Vec2{-7.0f, -10.0f}, 4.0f, C(kWhite, 0.8f));
    // Angry brow.
    p.Line(head + Vec2{-8.0f, -26.0f}, head + Vec2{14.0f, -14.0f}, 5.0f, C(kHornetBlack));

    // The wings last, over the back: a big front wing and a smaller hind wing, swept back.
    {
        Sketch s(p, 4.0f);
        s.Fill(Ellipse({116.0f, 74.0f}, 66.0f, 22.0f, -22.0f, 40), C(kWing));
        s.Fill(Ellipse({112.0f, 96.0f}, 48.0f, 16.0f, -6.0f, 36), C(kWing));
    }
    p.Line({160.0f, 62.0f}, {66.0f, 98.0f}, 3.0f, C(kWingVein));
    p.Line({150.0f, 96.0f}, {74.0f, 100.0f}, 3.0f, C(kWingVein));
    p.Polygon(Ellipse({134.0f, 62.0f}, 18.0f, 5.0f, -22.0f), C(kWhite, 0.8f));
    return p;
}

// A sitting cartoon bear from the front, hugging a honey pot.
Picture BearPicture() {
    Picture p = Blank("Bear", kAnimalSize, kAnimalSize);
    const Vec2 head{128.0f, 94.0f};
    {
        Sketch s(p, kAnimalInk);
        // Feet, then the body over their backs.
        s.Fill(Ellipse({78.0f, 222.0f}, 32.0f, 22.0f), C(kBearBrown));
        s.Fill(Ellipse({178.0f, 222.0f}, 32.0f, 22.0f), C(kBearBrown));
        s.Fill(Ellipse({128.0f, 176.0f}, 76.0f, 60.0f, 0.0f, 48), C(kBearBrown));
    }
    for (const float x : {78.0f, 178.0f}) {
        p.Polygon(Ellipse({x, 226.0f}, 18.0f, 12.0f), C(kBearLight));
        for (const float dx : {-12.0f, 0.0f, 12.0f})
            p.Circle({x + dx, 210.0f}, 4.5f, C(kBearLight));
    }
    p.Polygon(Ellipse({128.0f, 184.0f}, 48.0f, 40.0f, 0.0f, 40), C(kBearLight));

    // The honey pot on the belly, honey over its rim.
    {
        Sketch s(p, kAnimalInk);
        s.Fill(Ellipse({128.0f, 192.0f}, 34.0f, 30.0f, 0.0f, 36), C(kPot));
        s.Fill(RoundBox(94.0f, 158.0f, 162.0f, 172.0f, 5.0f), C(kPotDark));
    }
    {
        Sketch s(p, 3.0f);
        s.Fill(Ellipse({128.0f, 160.0f}, 30.0f, 7.0f), C(kHoney));
        s.Fill(Drop({112.0f, 178.0f}, 5.0f, 12.0f), C(kHoney));
        s.Fill(Drop({142.0f, 182.0f}, 4.0f, 10.0f), C(kHoney));
    }
    p.Polygon(Ellipse({114.0f, 198.0f}, 6.0f, 11.0f), C(kWhite, 0.35f));

    // Arms round the pot.
    {
        Sketch s(p, kAnimalInk);
        s.Fill(Ellipse({82.0f, 180.0f}, 20.0f, 30.0f, -30.0f), C(kBearBrown));
        s.Fill(Ellipse({174.0f, 180.0f}, 20.0f, 30.0f, 30.0f), C(kBearBrown));
    }

    // The head: ears behind, a light snout and a black nose.
    {
        Sketch s(p, kAnimalInk);
        s.Disc(head + Vec2{-48.0f, -46.0f}, 22.0f, C(kBearBrown));
        s.Disc(head + Vec2{48.0f, -46.0f}, 22.0f, C(kBearBrown));
        s.Fill(Ellipse(head, 64.0f, 58.0f, 0.0f, 48), C(kBearBrown));
    }
    p.Circle(head + Vec2{-48.0f, -46.0f}, 11.0f, C(kBearLight));
    p.Circle(head + Vec2{48.0f, -46.0f}, 11.0f, C(kBearLight));
    p.Polygon(Ellipse(head + Vec2{-16.0f, -30.0f}, 18.0f, 9.0f, -20.0f), C(kWhite, 0.18f));
    {
        Sketch s(p, 4.0f);
        s.Fill(Ellipse(head + Vec2{0.0f, 24.0f}, 30.0f, 22.0f, 0.0f, 36), C(kBearLight));
    }
    p.Polygon(Ellipse(head + Vec2{0.0f, 14.0f}, 13.0f, 9.0f, 0.0f, 28), C(kNose));
    p.Circle(head + Vec2{-4.0f, 11.0f}, 3.0f, C(kWhite, 0.7f));
    // The mouth: a line down from the nose and a smile.
    p.Line(head + Vec2{0.0f, 20.0f}, head + Vec2{0.0f, 30.0f}, 3.5f, C(kNose));
    for (const float side : {-1.0f, 1.0f}) {
        const std::array<Vec2, 3> smile = {head + Vec2{0.0f, 30.0f},
                                           head + Vec2{7.0f * side, 35.0f},
                                           head + Vec2{14.0f * side, 31.0f}};
        p.Line(smile[0], smile[1], 3.5f, C(kNose));
        p.Line(smile[1], smile[2], 3.5f, C(kNose));
        p.Circle(smile[1], 1.75f, C(kNose));
        p.Circle(smile[2], 1.75f, C(kNose));
    }
    // Eyes, with shine, and blush.
    for (const float side : {-1.0f, 1.0f}) {
        p.Circle(head + Vec2{24.0f * side, -8.0f}, 8.5f, C(kNose));
        p.Circle(head + Vec2{24.0f * side - 2.5f, -11.0f}, 3.0f, C(kWhite));
        p.Circle(head + Vec2{40.0f * side, 14.0f}, 8.0f, C(kBlush, 0.45f));
    }
    return p;
}

// --- the bee: 96 x 96, seen from above, head down, as it falls ---

Picture BeePicture() {
    Picture p = Blank("Bee", 96, 96);
    const Vec2 body{48.0f, 40.0f};
    const Vec2 head{48.0f, 70.0f};
    const float ink = 4.0f;
    {
        // Wings first, spread to both sides near the top.
        Sketch s(p, ink);
        s.Fill(Ellipse({25.0f, 28.0f}, 17.0f, 11.0f, -30.0f), C(kWhite));
        s.Fill(Ellipse({71.0f, 28.0f}, 17.0f, 11.0f, 30.0f), C(kWhite));
    }
    p.Line({32.0f, 32.0f}, {17.0f, 22.0f}, 2.0f, C(kWingVein));
    p.Line({64.0f, 32.0f}, {79.0f, 22.0f}, 2.0f, C(kWingVein));
    const Poly abdomen = Ellipse(body, 24.0f, 27.0f, 0.0f, 36);
    {
        Sketch s(p, ink);
        s.Fill({{48.0f, 5.0f}, {54.0f, 16.0f}, {42.0f, 16.0f}}, C(kBeeStripe));
        s.Fill(abdomen, C(kBeeGold));
    }
    // Two broad stripes, bold enough to read at 45 px.
    p.Polygon(Band(abdomen, {0.0f, 1.0f}, 24.0f, 33.0f), C(kBeeStripe));
    p.Polygon(Band(abdomen, {0.0f, 1.0f}, 43.0f, 52.0f), C(kBeeStripe));
    p.Polygon(Ellipse({38.0f, 38.0f}, 4.0f, 3.0f), C(kWhite, 0.5f));
    // Antennae forward (down), then the head over their roots.
    for (const float side : {-1.0f, 1.0f}) {
        p.Line(head + Vec2{6.0f * side, 8.0f}, head + Vec2{16.0f * side, 20.0f}, 3.5f, C(kInk));
        p.Circle(head + Vec2{16.0f * side, 20.0f}, 3.5f, C(kInk));
    }
    {
        Sketch s(p, ink);
        s.Disc(head, 15.0f, C(kBeeGold));
    }
    for (const float side : {-1.0f, 1.0f}) {
        p.Circle(head + Vec2{7.0f * side, 0.0f}, 5.0f, C(kInk));
        p.Circle(head + Vec2{7.0f * side - 1.5f, -2.0f}, 1.8f, C(kWhite));
    }
    p.Circle(head + Vec2{0.0f, 8.0f}, 2.0f, C(kInk));
    return p;
}

// --- the launcher: 320 x 200, a straw skep hanging mouth down over the field ---

Picture LauncherPicture() {
    Picture p = Blank("Launcher", 320, 200);
    const float ink = 5.0f;
    // The dome of coiled straw, cut flat where it meets the rim.
    const Poly dome =
        Clip(Ellipse({160.0f, 150.0f}, 138.0f, 128.0f, 0.0f, 64), {0.0f, 1.0f}, 160.0f);
    {
        Sketch s(p, ink);
        // The hanging loop on top.
        s.Stroke(Poly{{146.0f, 26.0f}, {150.0f, 12.0f}, {170.0f, 12.0f}, {174.0f, 26.0f}}, 7.0f,
                 C(kWood));
        s.Fill(dome, C(kStraw));
        s.Fill(RoundBox(12.0f, 150.0f, 308.0f, 184.0f, 14.0f), C(kStrawDark));
    }
    // The coils: alternating light and dark rings of straw, and a stitch across each.
    constexpr std::array<float, 6> kCoils = {34.0f, 56.0f, 78.0f, 100.0f, 122.0f, 144.0f};
    for (size_t i = 0; i < kCoils.size(); ++i) {
        const float y = kCoils[i];
        p.Polygon(Band(dome, {0.0f, 1.0f}, y - 3.0f, y + 3.0f), C(kStrawDark));
        if (i % 2 == 0)
            p.Polygon(Band(dome, {0.0f, 1.0f}, y + 4.0f, y + 14.0f), C(kStrawLight));
    }
    for (size_t i = 0; i < kCoils.size(); ++i) {
        const float y = kCoils[i] + 11.0f;
        const float half =
            138.0f *
            std::sqrt(std::max(0.0f, 1.0f - ((y - 150.0f) / 128.0f) * ((y - 150.0f) / 128.0f)));
        for (float x = 160.0f - half + 22.0f; x < 160.0f + half - 16.0f; x += 34.0f)
            p.Line({x, y - 6.0f}, {x + 6.0f, y + 5.0f}, 3.0f, C(kStrawDark));
    }
    // The rim's own coil, and a shine on the dome.
    p.Polygon(RoundBox(24.0f, 158.0f, 296.0f, 164.0f, 3.0f), C(kStraw));
    p.Polygon(Ellipse({104.0f, 62.0f}, 28.0f, 10.0f, -30.0f), C(kWhite, 0.3f));

    // The mouth, opening downward out of the rim.
    {
        Sketch s(p, ink);
        s.Fill(Clip(Ellipse({160.0f, 190.0f}, 46.0f, 40.0f, 0.0f, 40), {0.0f, 1.0f}, 190.0f),
               C(kMouth));
    }
    // A glow deep inside, where the swarm waits.
    p.Polygon(Clip(Ellipse({160.0f, 190.0f}, 24.0f, 18.0f), {0.0f, 1.0f}, 190.0f),
              C(kHoney, 0.35f));
    return p;
}

engine::PictureId Ensure(engine::PictureLibrary& library, const char* name, Picture (*draw)()) {
    const std::string path = std::string("Mission/") + name;
    if (const engine::PictureId id = library.Find(path); id != engine::kNoPicture)
        return id;
    return library.Add(draw());
}

}  // namespace

MissionPictures RegisterMissionPictures(engine::PictureLibrary& library) {
    MissionPictures m;
    m.Pin = Ensure(library, "Pin", DaisyPicture);
    m.BluePin = Ensure(library, "BluePin", CornflowerPicture);
    m.RedPin = Ensure(library, "RedPin", PoppyPicture);
    m.Hornet = Ensure(library, "Hornet", HornetPicture);
    m.Bear = Ensure(library, "Bear", BearPicture);
    m.Bee = Ensure(library, "Bee", BeePicture);
    m.Launcher = Ensure(library, "Launcher", LauncherPicture);
    return m;
}

}  // namespace game
