#include "menu/upgrade_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "collectibles/picture_shapes.h"
#include "hive/hive_pictures.h"
#include "upgrades/upgrade_catalogue.h"

namespace game {

namespace {

using engine::Color;
using engine::Picture;
using engine::PictureId;
using engine::PictureShape;
using engine::Vec2;
using namespace shapes;

constexpr float kPi = std::numbers::pi_v<float>;
// The numbers in the drawing helpers assume this size, so changing it alone would leave the art
// off centre or cut off.
constexpr int kIconSize = 160;

// --- palette: the hive's, plus the tiles' browns a shade lighter than the lab's cards ---
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kCream = 0xFFF6E0;
constexpr uint32_t kGold = 0xFFC93C;
constexpr uint32_t kGoldDark = 0xD9931C;
constexpr uint32_t kGoldLight = 0xFFE08A;
constexpr uint32_t kLeaf = 0x4E9A3A;
constexpr uint32_t kLeafLight = 0x7CC45E;
constexpr uint32_t kWood = 0x8A5128;
constexpr uint32_t kWoodDark = 0x6A3A1A;
constexpr uint32_t kSteel = 0xB4BECA;
constexpr uint32_t kSteelDark = 0x7E8A98;
constexpr uint32_t kNectar = 0x7B61FF;
constexpr uint32_t kWax = 0xFFF4D2;
constexpr uint32_t kSeed = 0x9A4F1C;
constexpr uint32_t kBlue = 0x4FA3E0;
constexpr uint32_t kTeal = 0x2FB3A6;
constexpr uint32_t kNight = 0x2E3A6E;

struct TileLook {
    uint32_t rim;
    uint32_t panel;
};
constexpr TileLook kWarmTile{0x4E3822, 0x6E5134};
// Grey for what is not there yet: a closed lab, a kind without its own icon.
constexpr TileLook kGreyTile{0x45403B, 0x615A53};

// --- the hive's pictures, reused ---

float Bottom(const PictureShape& s) {
    if (s.kind == PictureShape::Kind::Circle)
        return s.center.y + s.radius;
    float y = 0.0f;
    for (const Vec2& v : s.points)
        y = std::max(y, v.y);
    return s.kind == PictureShape::Kind::Line ? y + s.thickness * 0.5f : y;
}

// The hive's pictures as the icons find them, skins included.
struct Sources {
    const engine::PictureLibrary& library;
    HivePictures hive;

    // Copies a picture's shapes into `icon`, its centre on `at` and its width `size`, leaving
    // out whatever reaches below `keep` (a share of its height): a levelled hive picture keeps
    // its level gems along the bottom, and an upgrade's icon is about no level in particular.
    void Stamp(Picture& icon, PictureId id, Vec2 at, float size, float keep = 1.0f) const {
        // Looked up at each stamp because the library grows between icons. A null result leaves
        // the icon without that subject instead of failing.
        const Picture* from = library.Get(id);
        if (from == nullptr)
            return;
        const Vec2 half{static_cast<float>(from->width) * 0.5f,
                        static_cast<float>(from->height) * 0.5f};
        // Width alone sets the scale, so proportions hold. A 128 wide square stamped at 124 gets k
        // = 0.96875, and its right edge lands 62 right of the centre.
        const float k = size / static_cast<float>(from->width);
        auto map = [&](Vec2 v) { return at + (v - half) * k; };
        for (const PictureShape& s : from->shapes) {
            // Shapes are dropped whole, never cropped, and one ending exactly on the limit stays.
            // Even at keep 1 a shape hanging below the picture is left out.
            if (Bottom(s) > keep * static_cast<float>(from->height))
                continue;
            PictureShape copy = s;
            for (Vec2& v : copy.points)
                v = map(v);
            copy.center = map(s.center);
            copy.radius *= k;
            copy.thickness *= k;
            icon.shapes.push_back(std::move(copy));
        }
    }
    // The thing an upgrade concerns, up and left of the badge.
    void Subject(Picture& icon, PictureId id, float keep = 1.0f) const {
        // Spans x 12 to 136, so a disc badge, which starts at 96, overlaps the subject's lower
        // right.
        Stamp(icon, id, {74.0f, 70.0f}, 124.0f, keep);
    }
    // The HUD's resource icons fill their whole picture, so they are drawn smaller.
    void ResourceSubject(Picture& icon, PictureId id) const {
        Stamp(icon, id, {72.0f, 70.0f}, 108.0f);
    }
    // A levelled hive picture at its first level, without its gem.
    void LevelSubject(Picture& icon, const HivePictures::Table& table) const {
        Subject(icon, First(table), kWithoutGems);
    }
    static PictureId First(const HivePictures::Table& table) {
        return table.empty() ? engine::kNoPicture : table.front();
    }

    // In a 128 high picture, shapes reaching below 106 are taken as gems; for another height the
    // limit scales along.
    static constexpr float kWithoutGems = 106.0f / 128.0f;
};

// --- tiles and badges ---

void Tile(Picture& p, TileLook look) {
    {
        // The sketch is closed before the panel goes on, so the panel covers the middle and a rim
        // of 6 stays visible, from 5 to 11.
        Sketch s(p, 3.0f);
        s.Fill(RoundBox(5.0f, 5.0f, 155.0f, 155.0f, 26.0f), C(look.rim));
    }
    p.Polygon(RoundBox(11.0f, 11.0f, 149.0f, 149.0f, 21.0f), C(look.panel));
}

// Badges sit in the lower right corner, over the subject.
constexpr Vec2 kBadge{122.0f, 122.0f};

void BadgeDisc(Picture& p, uint32_t colour) {
    {
        Sketch s(p, 3.5f);
        // Covers 96 to 148 both ways, just inside the panel's edge at 149.
        s.Disc(kBadge, 26.0f, C(colour));
    }
    p.Polygon(Ellipse(kBadge + Vec2{-9.0f, -13.0f}, 9.0f, 4.5f, -30.0f), C(kWhite, 0.35f));
}

void UpArrow(Picture& p, Vec2 c, float k, uint32_t colour) {
    Sketch s(p, 3.0f);
    // Head and shaft overlap by 2k, so no seam shows between them. At k = 1 the arrow runs from 17
    // above c to 16 below.
    s.Fill({{c.x, c.y - 17.0f * k},
            {c.x + 15.0f * k, c.y - 1.0f * k},
            {c.x - 15.0f * k, c.y - 1.0f * k}},
           C(colour));
    s.Fill(Box(c.x - 6.0f * k, c.y - 3.0f * k, c.x + 6.0f * k, c.y + 16.0f * k), C(colour));
}

// A higher level: an up arrow.
void LevelUpBadge(Picture& p) {
    BadgeDisc(p, kLeaf);
    UpArrow(p, kBadge, 1.0f, kCream);
}

// A higher merge level: two arrows joining into one that points up.
void MergeBadge(Picture& p) {
    BadgeDisc(p, kBlue);
    const Vec2 c = kBadge;
    Sketch s(p, 3.0f);
    // The arms meet 2 below the centre. The stem begins at 3 and ends at -6, past the head's base
    // at -5, so the pieces join without gaps.
    s.Stroke({c + Vec2{-12.0f, 14.0f}, c + Vec2{0.0f, 2.0f}, c + Vec2{12.0f, 14.0f}}, 6.0f,
             C(kCream));
    s.Stroke({c + Vec2{0.0f, 3.0f}, c + Vec2{0.0f, -6.0f}}, 6.0f, C(kCream));
    s.Fill({c + Vec2{0.0f, -18.0f}, c + Vec2{11.0f, -5.0f}, c + Vec2{-11.0f, -5.0f}}, C(kCream));
}

// Two crossing bars; arm and bar are half sizes, so 15 and 5.5 make a plus 30 wide with bars 11
// thick.
void Plus(Picture& p, Vec2 c, float arm, float bar, uint32_t colour) {
    Sketch s(p, 3.0f);
    s.Fill(Box(c.x - bar, c.y - arm, c.x + bar, c.y + arm), C(colour));
    s.Fill(Box(c.x - arm, c.y - bar, c.x + arm, c.y + bar), C(colour));
}

// One more of something.
void PlusBadge(Picture& p) {
    BadgeDisc(p, kTeal);
    Plus(p, kBadge, 15.0f, 5.5f, kCream);
}

// More to start a hive with: a gold star.
void StarBadge(Picture& p) {
    // A five-pointed star reaches 29 up but only about 23.5 down, so lowering it by 2 makes it
    // look centred on the badge spot.
    const Vec2 c = kBadge + Vec2{0.0f, 2.0f};
    const Poly outer = Regular(c, 29.0f, 5, -90.0f);
    // Turned 36 degrees from the outer points, which puts a notch halfway between neighbouring
    // tips.
    const Poly inner = Regular(c, 13.0f, 5, -54.0f);
    {
        // Five convex tips round a convex heart: the star itself is not convex.
        Sketch s(p, 3.5f);
        // The index (i + 4) % 5 is the notch before i, wrapping round: tip 0 at -90 stands between
        // notch 0 at -54 and notch 4 at -126.
        for (size_t i = 0; i < 5; ++i)
            s.Fill({outer[i], inner[i], inner[(i + 4) % 5]}, C(kGold));
        s.Fill(inner, C(kGold));
    }
    p.Polygon(Regular(c, 7.0f, 5, -54.0f), C(kGoldLight));
}

// A padlock standing on `c` (the top middle of its body); open, its shackle is lifted free on
// the left.
void Padlock(Picture& p, Vec2 c, float k, bool open) {
    const float lift = open ? 12.0f * k : 0.0f;
    const float r = 12.0f * k;
    const Vec2 hub{c.x, c.y - 8.0f * k - lift};
    Poly shackle{{c.x + r, c.y + 2.0f * k}};
    // Over the top: negative angles run above the hub in picture space.
    for (int i = 0; i <= 8; ++i)
        shackle.push_back(Polar(hub, r, -22.5f * static_cast<float>(i)));
    // Closed, the left leg goes into the body like the right one. Open, it ends 14k above the
    // body: the hub is 20k up and the leg hangs 6k below it, which makes 17.5 at k = 1.25.
    shackle.push_back({c.x - r, open ? hub.y + 6.0f * k : c.y + 2.0f * k});
    {
        // The width grows with the root of k, so the big lock at 2.1 gets about 4.3 here and not
        // 6.3.
        Sketch s(p, 3.0f * std::sqrt(k));
        s.Stroke(shackle, 7.0f * k, C(kSteel));
    }
    {
        Sketch s(p, 3.5f * std::sqrt(k));
        s.Fill(RoundBox(c.x - 19.0f * k, c.y, c.x + 19.0f * k, c.y + 27.0f * k, 5.0f * k),
               C(kGold));
    }
    p.Polygon(Box(c.x - 16.0f * k, c.y + 19.0f * k, c.x + 16.0f * k, c.y + 24.0f * k),
              C(kGoldDark));
    p.Polygon(Box(c.x - 15.0f * k, c.y + 3.0f * k, c.x - 9.0f * k, c.y + 16.0f * k), C(kGoldLight));
    p.Circle({c.x, c.y + 10.0f * k}, 4.5f * k, C(kInk));
    p.Polygon({{c.x - 2.5f * k, c.y + 11.0f * k},
               {c.x + 2.5f * k, c.y + 11.0f * k},
               {c.x + 3.5f * k, c.y + 20.0f * k},
               {c.x - 3.5f * k, c.y + 20.0f * k}},
              C(kInk));
}

// Something opened: an open padlock.
void UnlockBadge(Picture& p) {
    Padlock(p, kBadge + Vec2{0.0f, -8.0f}, 1.25f, true);
}

// A bigger store: a gauge along the bottom, its resource's colour filling three of its four
// segments, and a plus for the extra room.
void CapacityBadge(Picture& p, uint32_t colour) {
    {
        Sketch s(p, 3.0f);
        s.Fill(RoundBox(14.0f, 124.0f, 112.0f, 148.0f, 8.0f), C(0x2A1A0C));
    }
    const float x0 = 19.0f;
    // The frame is 98 wide and keeps 5 free at each end, leaving 88; three gaps of 3 take 9, so
    // each cell is 19.75 wide and the last ends at 107.
    const float w = (88.0f - 9.0f) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        const float x = x0 + (w + 3.0f) * static_cast<float>(i);
        const Poly cell = RoundBox(x, 129.0f, x + w, 143.0f, 3.0f);
        p.Polygon(cell, i < 3 ? C(colour) : C(kCream, 0.18f));
        if (i < 3)
            p.Polygon(Box(x + 2.0f, 131.0f, x + w - 2.0f, 134.0f), C(kWhite, 0.4f));
    }
    const Vec2 c{134.0f, 132.0f};
    {
        Sketch s(p, 3.0f);
        s.Disc(c, 17.0f, C(kLeaf));
    }
    Plus(p, c, 10.0f, 3.5f, kCream);
}

// More room: arrows pointing out of the four corners.
void OutwardArrows(Picture& p) {
    Sketch s(p, 3.0f);
    for (const Vec2 d :
         {Vec2{-1.0f, -1.0f}, Vec2{1.0f, -1.0f}, Vec2{1.0f, 1.0f}, Vec2{-1.0f, 1.0f}}) {
        // The corner direction d has length root 2; scaling by half of root 2 makes u a unit
        // vector, so the offsets along it are true lengths.
        const Vec2 u = d * std::numbers::sqrt2_v<float> * 0.5f;
        const Vec2 v{-u.y, u.x};
        const Vec2 tip = Vec2{80.0f, 80.0f} + d * 60.0f;
        s.Stroke({tip - u * 12.0f, tip - u * 30.0f}, 8.0f, C(kCream));
        s.Fill({tip, tip - u * 17.0f + v * 12.0f, tip - u * 17.0f - v * 12.0f}, C(kCream));
    }
}

// --- subjects of the icons' own ---

// Honeycomb: a cell and its six neighbours.
void HexCluster(Picture& p, Vec2 c, float r) {
    std::vector<Vec2> at{c};
    // Hexagons of radius r touch when their centres are r times root 3 apart, 32.9 for r = 19.
    // Drawing them at 0.94 r leaves a gap of about 2 between cells.
    for (int i = 0; i < 6; ++i)
        at.push_back(Polar(c, r * std::sqrt(3.0f), 60.0f * static_cast<float>(i)));
    {
        Sketch s(p, 3.5f);
        for (const Vec2& a : at)
            s.Fill(Regular(a, r * 0.94f, 6, -90.0f), C(kGold));
    }
    for (const Vec2& a : at) {
        p.Hexagon(a, r * 0.68f, C(kGoldLight));
        p.Polygon(Ellipse(a + Vec2{-r * 0.3f, -r * 0.35f}, r * 0.22f, r * 0.1f, -30.0f),
                  C(kWhite, 0.6f));
    }
}

// A beekeeper's hat with its veil; `c` is the middle of the brim.
void BeekeeperHat(Picture& p, Vec2 c, float k) {
    // Offsets are in the hat's own units around the brim and scale with k, so one set of numbers
    // serves both sizes in the table.
    auto at = [&](float x, float y) { return c + Vec2{x, y} * k; };
    {
        Sketch veil(p, 3.5f);
        veil.Fill({at(-38.0f, 2.0f), at(38.0f, 2.0f), at(46.0f, 56.0f), at(-46.0f, 56.0f)},
                  C(0xE4E8EE));
    }
    p.Polygon(RoundBox(at(-24.0f, 0.0f).x, at(0.0f, 12.0f).y, at(24.0f, 0.0f).x, at(0.0f, 42.0f).y,
                       8.0f * k),
              C(0x3C4250));
    // The steps are whole numbers, which floats hold exactly, so the end values are reached: five
    // bars down, and three across at 20, 27 and 34.
    for (float x = -16.0f; x <= 16.0f; x += 8.0f)
        p.Line(at(x, 14.0f), at(x, 40.0f), 1.5f * k, C(0x8A93A4));
    for (float y = 20.0f; y <= 34.0f; y += 7.0f)
        p.Line(at(-22.0f, y), at(22.0f, y), 1.5f * k, C(0x8A93A4));
    {
        Sketch hat(p, 3.5f);
        // Cut flat on the brim's middle line; the brim ellipse then covers the cut.
        hat.Fill(Clip(Ellipse(at(0.0f, -2.0f), 27.0f * k, 30.0f * k), {0.0f, 1.0f}, c.y),
                 C(kCream));
        hat.Ink();
        hat.Fill(Ellipse(c, 54.0f * k, 12.0f * k), C(kCream));
    }
    p.Polygon(Box(at(-26.0f, -12.0f).x, at(0.0f, -12.0f).y, at(26.0f, 0.0f).x, at(0.0f, -5.0f).y),
              C(kWoodDark));
    p.Polygon(Ellipse(at(-10.0f, -20.0f), 6.0f * k, 3.0f * k, -35.0f), C(kWhite, 0.8f));
}

void Twinkle(Picture& p, Vec2 c, float size) {
    Sketch s(p, 2.0f);
    s.Fill(
        {{c.x, c.y - size}, {c.x + size * 0.3f, c.y}, {c.x, c.y + size}, {c.x - size * 0.3f, c.y}},
        C(kGoldLight));
    s.Fill(
        {{c.x - size, c.y}, {c.x, c.y - size * 0.3f}, {c.x + size, c.y}, {c.x, c.y + size * 0.3f}},
        C(kGoldLight));
}

// The hive at work while nobody watches: a crescent moon behind a clock.
void MoonClock(Picture& p) {
    {
        Sketch moon(p, 3.0f);
        // A crescent as a stroke that thins to its horns.
        const Vec2 hub{46.0f, 44.0f};
        for (int i = 0; i < 10; ++i) {
            const float t0 = static_cast<float>(i) / 10.0f;
            const float t1 = static_cast<float>(i + 1) / 10.0f;
            // Takes the sine at the piece's middle, in radians unlike Polar's degrees: about 6
            // wide at the horns and 16.8 in the middle. The 4 keeps the ends from thinning to
            // nothing.
            const float w = 4.0f + 13.0f * std::sin(kPi * (t0 + t1) * 0.5f);
            moon.Stroke(
                {Polar(hub, 19.0f, 95.0f + 170.0f * t0), Polar(hub, 19.0f, 95.0f + 170.0f * t1)}, w,
                C(kGoldLight));
        }
    }
    Twinkle(p, {24.0f, 84.0f}, 7.0f);
    Twinkle(p, {70.0f, 22.0f}, 6.0f);
    const Vec2 c{82.0f, 80.0f};
    {
        Sketch clock(p, 4.0f);
        clock.Disc(c, 42.0f, C(kNight));
    }
    p.Circle(c, 35.0f, C(kCream));
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * static_cast<float>(i);
        // Every third mark starts at 26, the others at 29, so the quarter hours are 7 long against
        // 4.
        p.Line(Polar(c, i % 3 == 0 ? 26.0f : 29.0f, a), Polar(c, 33.0f, a), 3.0f, C(kInk, 0.8f));
    }
    // Angles run clockwise from the right, so 270 points to twelve and 210 to ten: the clock shows
    // ten o'clock.
    p.Line(c, Polar(c, 17.0f, 210.0f), 6.0f, C(kInk));
    p.Line(c, Polar(c, 26.0f, 270.0f), 4.5f, C(kInk));
    p.Circle(c, 5.0f, C(kGoldDark));
}

// A seed sprouting from a mound of earth.
void Sprout(Picture& p) {
    {
        Sketch s(p, 3.5f);
        s.Stroke({{72.0f, 92.0f}, {72.0f, 56.0f}}, 6.0f, C(kLeaf));
        s.Fill(Ellipse({52.0f, 52.0f}, 20.0f, 10.0f, 25.0f), C(kLeafLight));
        s.Fill(Ellipse({92.0f, 44.0f}, 22.0f, 10.0f, -25.0f), C(kLeafLight));
    }
    p.Line({38.0f, 46.0f}, {64.0f, 58.0f}, 2.5f, C(kLeaf));
    p.Line({76.0f, 52.0f}, {106.0f, 38.0f}, 2.5f, C(kLeaf));
    {
        Sketch s(p, 3.5f);
        s.Fill(Clip(Ellipse({74.0f, 118.0f}, 54.0f, 26.0f, 0.0f, 48), {0.0f, 1.0f}, 118.0f),
               C(kWood));
        s.Fill(Ellipse({70.0f, 96.0f}, 13.0f, 18.0f, 30.0f), C(kSeed));
    }
    p.Polygon(Ellipse({65.0f, 90.0f}, 4.0f, 8.0f, 30.0f), C(0xE8A050));
    for (const Vec2 d : {Vec2{40.0f, 110.0f}, Vec2{96.0f, 108.0f}, Vec2{58.0f, 114.0f}})
        p.Circle(d, 2.5f, C(kWoodDark));
}

void QuestionMark(Picture& p) {
    const Vec2 hub{80.0f, 60.0f};
    Poly hook;
    // Runs from the left over the top and round to the lower right at 405, which is 45 degrees
    // past a full turn; the two points after it bring the hook back to the middle.
    for (float a = 195.0f; a <= 405.0f; a += 15.0f)
        hook.push_back(Polar(hub, 22.0f, a));
    hook.push_back({80.0f, 90.0f});
    hook.push_back({80.0f, 98.0f});
    Sketch s(p, 3.5f);
    s.Stroke(hook, 15.0f, C(0xE6E0D6));
    s.Disc({80.0f, 122.0f}, 9.0f, C(0xE6E0D6));
}

// --- the icons ---

using Draw = void (*)(Picture&, const Sources&);

// The path lacks the UpgradeIcons/ prefix, which registration adds; a row may leave out the tile
// and gets the warm look.
struct Icon {
    const char* path;
    Draw draw;
    TileLook tile = kWarmTile;
};

// The thing an upgrade kind's icon shows, up and left of its badge.
void DrawSubject(Picture& p, const Sources& s, IconSubject subject) {
    switch (subject) {
        case IconSubject::None:
            return;
        case IconSubject::WaxItem:
            return s.ResourceSubject(p, s.hive.WaxIcon);
        case IconSubject::NectarItem:
            return s.ResourceSubject(p, s.hive.NectarIcon);
        case IconSubject::BeeBreadItem:
            return s.ResourceSubject(p, s.hive.BreadIcon);
        case IconSubject::HoneyJar:
            return s.LevelSubject(p, s.hive.Honey);
        case IconSubject::WaxStorage:
            return s.Stamp(p, Sources::First(s.hive.Bank), {80.0f, 68.0f}, 132.0f,
                           Sources::kWithoutGems);
        case IconSubject::NectarStorage:
            return s.Stamp(p, Sources::First(s.hive.NectarStorage), {80.0f, 72.0f}, 136.0f,
                           Sources::kWithoutGems);
        case IconSubject::WorkerBee:
            return s.LevelSubject(p, s.hive.WorkerBee);
        case IconSubject::ForagerBee:
            return s.LevelSubject(p, s.hive.ForagerBee);
        case IconSubject::Swarm:
            return s.Subject(p, s.hive.Swarm);
        case IconSubject::BeeHive:
            return s.Subject(p, s.hive.BeeHive);
        case IconSubject::TwoHives:
            s.Stamp(p, s.hive.BeeHive, {100.0f, 58.0f}, 82.0f);
            return s.Stamp(p, s.hive.BeeHive, {56.0f, 82.0f}, 100.0f);
        case IconSubject::House:
            return s.LevelSubject(p, s.hive.House);
        case IconSubject::BeekeeperHat:
            return BeekeeperHat(p, {72.0f, 54.0f}, 1.0f);
        case IconSubject::FewCells:
            return HexCluster(p, {72.0f, 70.0f}, 19.0f);
        case IconSubject::Comb:
            return HexCluster(p, {80.0f, 80.0f}, 15.0f);
        case IconSubject::MoonClock:
            return MoonClock(p);
        case IconSubject::Sprout:
            return Sprout(p);
    }
}

// What the upgrade changes about it.
void DrawBadge(Picture& p, IconBadge badge) {
    switch (badge) {
        case IconBadge::None:
            return;
        case IconBadge::Merge:
            return MergeBadge(p);
        case IconBadge::WaxCapacity:
            return CapacityBadge(p, kWax);
        case IconBadge::NectarCapacity:
            return CapacityBadge(p, kNectar);
        case IconBadge::Unlock:
            return UnlockBadge(p);
        case IconBadge::LevelUp:
            return LevelUpBadge(p);
        case IconBadge::Plus:
            return PlusBadge(p);
        case IconBadge::Star:
            return StarBadge(p);
        case IconBadge::Outward:
            return OutwardArrows(p);
    }
}

// The lab's other pictures, by their names under "UpgradeIcons/".
const Icon kIcons[] = {
    // The lab's category buttons: the thing alone, big.
    {"Category/Resource",
     [](Picture& p, const Sources& s) {
         s.Stamp(p, s.hive.WaxIcon, {54.0f, 60.0f}, 92.0f);
         s.Stamp(p, s.hive.NectarIcon, {108.0f, 58.0f}, 80.0f);
         s.Stamp(p, Sources::First(s.hive.Honey), {80.0f, 100.0f}, 92.0f, Sources::kWithoutGems);
     }},
    {"Category/WorkerBee",
     [](Picture& p, const Sources& s) {
         s.Stamp(p, Sources::First(s.hive.WorkerBee), {80.0f, 88.0f}, 138.0f,
                 Sources::kWithoutGems);
     }},
    {"Category/Hive",
     [](Picture& p, const Sources& s) {
         s.Stamp(p, s.hive.BeeHive, {80.0f, 80.0f}, 140.0f);
     }},
    {"Category/BeeKeeper",
     [](Picture& p, const Sources&) {
         BeekeeperHat(p, {80.0f, 62.0f}, 1.2f);
     }},
    {"Category/QueenBee",
     [](Picture& p, const Sources& s) {
         s.Stamp(p, s.hive.Queen, {80.0f, 78.0f}, 140.0f);
     }},
    {"Category/Flower",
     [](Picture& p, const Sources& s) {
         s.Stamp(p, Sources::First(s.hive.NectarStorage), {80.0f, 86.0f}, 150.0f,
                 Sources::kWithoutGems);
     }},
    {"Lock",
     [](Picture& p, const Sources&) {
         Padlock(p, {80.0f, 78.0f}, 2.1f, false);
     },
     kGreyTile},
    // The lab just opened: its padlock open, on the warm tile.
    {"Lab",
     [](Picture& p, const Sources&) {
         // The body sits 14 lower than the closed lock's because the lifted shackle needs the
         // room; both shackles end near y 28 at the top.
         Padlock(p, {80.0f, 92.0f}, 1.8f, true);
     }},
    {"Placeholder", [](Picture& p, const Sources&) { QuestionMark(p); }, kGreyTile},
};

}  // namespace

void RegisterUpgradeIcons(engine::PictureLibrary& library) {
    const Sources sources{library, RegisterHivePictures(library)};
    auto add = [&library](std::string path, TileLook tile, auto draw) {
        if (library.Contains(path))
            return;
        Picture picture;
        picture.path = std::move(path);
        picture.width = picture.height = kIconSize;
        Tile(picture, tile);
        draw(picture);
        library.Add(std::move(picture));
    };
    // Each kind's icon as its row describes it; a kind without one shows the placeholder.
    for (const UpgradeKind& kind : UpgradeKinds()) {
        if (kind.Icon.Subject == IconSubject::None)
            continue;
        add("UpgradeIcons/" + std::string(kind.ClassName), kWarmTile, [&](Picture& p) {
            DrawSubject(p, sources, kind.Icon.Subject);
            DrawBadge(p, kind.Icon.Badge);
        });
    }
    for (const Icon& icon : kIcons)
        add(std::string("UpgradeIcons/") + icon.path, icon.tile,
            [&](Picture& p) { icon.draw(p, sources); });
}

}  // namespace game
