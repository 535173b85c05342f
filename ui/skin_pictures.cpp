/*
 * Makes a queen picture and an egg picture for each row of the skin catalogue and adds them to the
 * picture library. RegisterSkinPictures takes the hive's own queen and egg as bases, OutfitOf
 * finds the row's outfit by name, and Ensure copies the base, takes the crown off where the outfit
 * replaces it, runs the outfit's drawing function and stores the result under the row's path. The
 * drawing functions add shapes on top of what the picture already holds, so later shapes cover
 * earlier ones. Their coordinates are fixed points in the base pictures, so they have to follow if
 * the hive's queen or egg is redrawn.
 */
#include "ui/skin_pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "collectibles/picture_shapes.h"
#include "collectibles/skin_catalogue.h"
#include "hive/hive_pictures.h"

namespace game {

namespace {

using engine::Color;
using engine::Picture;
using engine::Vec2;
using namespace shapes;

constexpr float kInkWidth = 5.0f;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGold = 0xFFC93C;
constexpr uint32_t kGoldDark = 0xD9931C;

// Where the hive draws the queen (see BeePicture): her head, her eye and her body.
constexpr Vec2 kHead{94.1f, 60.0f};
constexpr Vec2 kEye{99.7f, 56.2f};
constexpr Vec2 kBody{54.6f, 69.4f};
// The crown sits on top of the head, between the antennae.
// Its ink reaches a few pixels past its gold.
constexpr float kCrownLeft = 70.0f;
constexpr float kCrownRight = 118.0f;
// Y grows downwards, so the top edge is the smaller number.
constexpr float kCrownTop = 10.0f;
constexpr float kCrownBottom = 52.0f;
// The hive's egg.
constexpr Vec2 kEgg{64.0f, 62.0f};

// Tells whether a shape lies wholly within the crown's box, edges included. QueenWithoutCrown
// stops at the first shape for which this is false.
bool InCrownBox(const engine::PictureShape& s) {
    auto inside = [](Vec2 v, float margin) {
        return v.x - margin >= kCrownLeft && v.x + margin <= kCrownRight &&
               v.y - margin >= kCrownTop && v.y + margin <= kCrownBottom;
    };
    switch (s.kind) {
        case engine::PictureShape::Kind::Polygon:
            return std::all_of(s.points.begin(), s.points.end(),
                               [&](Vec2 v) { return inside(v, 0.0f); });
        // The radius counts: a circle of radius 5 at (94, 30) is inside, while one at (74, 30)
        // reaches x = 69, past the left edge at 70, and is not.
        case engine::PictureShape::Kind::Circle:
            return inside(s.center, s.radius);
        // A line never counts as crown, even inside the box, so the strokes of the brow end the
        // removal.
        case engine::PictureShape::Kind::Line:
            return false;
    }
    return false;
}

// A four-pointed star of two crossed diamonds.
void Star(Sketch& s, Vec2 c, float size, Color colour) {
    // The waist is 0.32 of the size: a star of size 5 is 10 tall here but only 3.2 wide, and the
    // second diamond is the same with the axes swapped.
    s.Fill({{c.x, c.y - size},
            {c.x + size * 0.32f, c.y},
            {c.x, c.y + size},
            {c.x - size * 0.32f, c.y}},
           colour);
    s.Fill({{c.x - size, c.y},
            {c.x, c.y - size * 0.32f},
            {c.x + size, c.y},
            {c.x, c.y + size * 0.32f}},
           colour);
}

// Five round petals about a yellow heart.
void Flower(Picture& p, Vec2 c, float petal, uint32_t colour) {
    {
        Sketch s(p, 2.5f);
        // Petals sit 72 degrees apart, a fifth of a turn. With a petal of 4 their centres are 4.2
        // from the middle, so neighbours overlap and the flower reaches out about 8.2.
        for (int i = 0; i < 5; ++i)
            s.Disc(Polar(c, petal * 1.05f, -90.0f + 72.0f * static_cast<float>(i)), petal,
                   C(colour));
    }
    Sketch heart(p, 2.0f);
    heart.Disc(c, petal * 0.75f, C(0xFFD21F));
}

// --- the queens ---

void DressRoyal(Picture& p) {
    // A red robe over her back with an ermine hem, clasped in gold at the neck.
    const Poly robe = Clip(Ellipse(kBody + Vec2{-2.0f, -2.0f}, 38.0f, 29.0f), {1.0f, 0.0f}, 60.0f);
    {
        Sketch s(p, kInkWidth);
        // The robe is cut at x = 60 and the hem's band ends at the same 60; change both together,
        // and the dots too, which sit at x = 55 in the middle of the hem.
        s.Fill(robe, C(0xC0233A));
        s.Ink();
        s.Fill(Band(robe, {1.0f, 0.0f}, 50.0f, 60.0f), C(0xFBF6EE));
    }
    p.Polygon(Band(robe, {1.0f, 0.0f}, 20.0f, 30.0f), C(0x9A1A2C));
    for (const Vec2 dot : {Vec2{55.0f, 52.0f}, Vec2{55.0f, 68.0f}, Vec2{55.0f, 84.0f}})
        p.Circle(dot, 2.2f, C(0x1C1C1C));
    Sketch clasp(p, 3.0f);
    clasp.Disc({64.0f, 50.0f}, 5.5f, C(kGold));
}

void DressBlossom(Picture& p) {
    // A wreath of flowers round her head where the crown was.
    {
        Sketch leaves(p, 2.5f);
        // The extra 90 degrees lays each leaf along the circle round her head instead of pointing
        // outwards.
        for (const float a : {-150.0f, -110.0f, -70.0f, -30.0f})
            leaves.Fill(Ellipse(Polar(kHead, 18.0f, a), 7.0f, 3.5f, a + 90.0f), C(0x5FAE48));
    }
    constexpr std::array<uint32_t, 3> kColours = {0xFF8FB8, 0xFFFFFF, 0xC9A0FF};
    int i = 0;
    // The angles fall 20 degrees to either side of the leaves, so the flowers fill the gaps. Four
    // flowers over three colours give pink, white, violet, pink.
    for (const float a : {-170.0f, -130.0f, -50.0f, -10.0f})
        Flower(p, Polar(kHead, 19.0f, a), 4.0f, kColours[static_cast<size_t>(i++ % 3)]);
    Flower(p, Polar(kHead, 24.0f, -90.0f), 6.5f, 0xFF6FA0);
}

void DressPirate(Picture& p) {
    // A black hat with a skull, and a patch over her eye.
    {
        Sketch s(p, kInkWidth);
        s.Fill(Ellipse({94.0f, 42.0f}, 26.0f, 6.0f), C(0x26242C));
        s.Fill(Clip(Ellipse({94.0f, 42.0f}, 21.0f, 20.0f), {0.0f, 1.0f}, 42.0f), C(0x26242C));
        s.Ink();
        // Repeats the hat's own outline so that the ribbon between y = 35 and 39 ends exactly at
        // its sides.
        s.Fill(Band(Clip(Ellipse({94.0f, 42.0f}, 21.0f, 20.0f), {0.0f, 1.0f}, 42.0f), {0.0f, 1.0f},
                    35.0f, 39.0f),
               C(0xC0233A));
    }
    p.Line({87.0f, 23.0f}, {101.0f, 33.0f}, 2.5f, C(kWhite));
    p.Line({101.0f, 23.0f}, {87.0f, 33.0f}, 2.5f, C(kWhite));
    p.Circle({94.0f, 27.0f}, 5.0f, C(kWhite));
    p.Circle({92.2f, 26.5f}, 1.3f, C(0x26242C));
    p.Circle({95.8f, 26.5f}, 1.3f, C(0x26242C));
    // Both straps start at the eye and are drawn before the patch, which hides where they meet.
    p.Line(kEye, {79.0f, 50.0f}, 2.5f, C(0x26242C));
    p.Line(kEye, {111.0f, 52.0f}, 2.5f, C(0x26242C));
    Sketch patch(p, 2.0f);
    patch.Disc(kEye, 7.5f, C(0x26242C));
    patch.Ink();
    Sketch ring(p, 1.5f);
    ring.Disc({84.0f, 74.0f}, 3.5f, C(kGold));
}

void DressWinter(Picture& p) {
    // A knitted bobble hat and a striped scarf.
    const Poly dome = Clip(Ellipse({94.0f, 46.0f}, 21.0f, 22.0f), {0.0f, 1.0f}, 46.0f);
    {
        Sketch s(p, kInkWidth);
        // The bobble comes before the dome, whose top at y = 24 then covers the bobble's lower
        // part, which reaches y = 29.
        s.Disc({94.0f, 22.0f}, 7.0f, C(0xF7F7F7));
        s.Fill(dome, C(0xD8343F));
        s.Fill(RoundBox(72.0f, 41.0f, 116.0f, 50.0f, 4.0f), C(0xF7F7F7));
        s.Ink();
    }
    p.Polygon(Band(dome, {0.0f, 1.0f}, 31.0f, 35.0f), C(0xF7F7F7));
    {
        Sketch scarf(p, kInkWidth);
        // The hanging end goes first so that the wrap round the neck lies over its top.
        scarf.Stroke({{80.0f, 74.0f}, {70.0f, 94.0f}}, 9.0f, C(0x2E7BD6));
        scarf.Stroke({{72.0f, 52.0f}, {80.0f, 76.0f}, {96.0f, 80.0f}}, 11.0f, C(0x2E7BD6));
    }
    for (const float t : {0.3f, 0.7f}) {
        // Points 30% and 70% of the way down the hanging end, (77, 80) and (73, 88). The end's two
        // coordinates are repeated here and must match the stroke above; the stripe's offset is at
        // right angles to it.
        const Vec2 at = Vec2{80.0f, 74.0f} + (Vec2{70.0f, 94.0f} - Vec2{80.0f, 74.0f}) * t;
        p.Line(at + Vec2{-4.0f, -2.0f}, at + Vec2{4.0f, 2.0f}, 2.5f, C(0xF7F7F7));
    }
}

void DressWizard(Picture& p) {
    // A tall starry hat and a wand with a star.
    const Poly cone{{72.0f, 47.0f}, {100.0f, 8.0f}, {116.0f, 47.0f}};
    {
        Sketch s(p, kInkWidth);
        s.Fill(Ellipse({94.0f, 47.0f}, 26.0f, 6.0f), C(0x2C2F86));
        s.Fill(cone, C(0x3B3FA8));
        s.Ink();
    }
    p.Polygon(Band(cone, {0.0f, 1.0f}, 38.0f, 43.0f), C(kGold));
    {
        Sketch stars(p, 1.5f);
        Star(stars, {95.0f, 27.0f}, 5.0f, C(0xFFE46A));
        Star(stars, {103.0f, 17.0f}, 3.5f, C(0xFFE46A));
        Star(stars, {86.0f, 37.0f}, 3.0f, C(0xFFE46A));
    }
    Sketch wand(p, 3.5f);
    wand.Stroke({103.0f, 104.0f}, {113.0f, 87.0f}, 4.0f, C(0x6A3A1A));
    wand.Ink();
    // Drawn after the stick so that the star covers its tip.
    Star(wand, {114.0f, 84.0f}, 7.0f, C(0xFFE46A));
}

void DressCowgirl(Picture& p) {
    // A brown hat with a wide brim and a red neckerchief.
    {
        Sketch s(p, kInkWidth);
        s.Fill(Ellipse({94.0f, 44.0f}, 27.0f, 7.0f, -4.0f), C(0xA0622D));
        s.Fill(RoundBox(80.0f, 22.0f, 108.0f, 44.0f, 7.0f, false), C(0xB8753A));
        s.Ink();
    }
    p.Polygon(Box(80.0f, 36.0f, 108.0f, 41.0f), C(0x5A3214));
    p.Line({94.0f, 24.0f}, {94.0f, 32.0f}, 2.5f, C(0x7A4520));
    {
        Sketch s(p, kInkWidth);
        s.Fill({{66.0f, 58.0f}, {82.0f, 72.0f}, {66.0f, 88.0f}}, C(0xD6303A));
    }
    for (const Vec2 dot : {Vec2{70.0f, 66.0f}, Vec2{75.0f, 72.0f}, Vec2{70.0f, 79.0f}})
        p.Circle(dot, 1.6f, C(kWhite));
}

// --- the eggs ---

Poly EggShell() {
    // The egg's outline, tilted by 18 degrees. Cutting caps and bands out of it keeps them within
    // the egg's edge.
    return Ellipse(kEgg, 20.0f, 27.0f, 18.0f);
}

void EggRoyal(Picture& p) {
    const Poly shell = EggShell();
    // The gems below sit at y = 64.5, the middle of this band.
    p.Polygon(Band(shell, {0.0f, 1.0f}, 60.0f, 69.0f), C(0x9B3DD6));
    for (const float x : {52.0f, 63.0f, 74.0f})
        p.Circle({x, 64.5f}, 2.5f, C(kGold));
    Sketch s(p, 2.0f);
    s.Fill({{64.0f, 25.0f}, {69.0f, 34.0f}, {59.0f, 34.0f}}, C(kGold));
    s.Ink();
    p.Circle({64.0f, 31.0f}, 1.6f, C(kGoldDark));
}

void EggBlossom(Picture& p) {
    Flower(p, {58.0f, 52.0f}, 4.0f, 0xFF8FB8);
    Flower(p, {71.0f, 68.0f}, 3.5f, 0xC9A0FF);
    Flower(p, {56.0f, 78.0f}, 3.0f, 0xFF6FA0);
}

void EggPirate(Picture& p) {
    const Poly shell = EggShell();
    p.Polygon(Clip(shell, {0.0f, 1.0f}, 50.0f), C(0xC0233A));
    // Starts at y = 50, where the red cloth is cut, so no shell shows between them.
    p.Polygon(Band(shell, {0.0f, 1.0f}, 50.0f, 54.0f), C(0x8E1526));
    for (const Vec2 dot : {Vec2{60.0f, 42.0f}, Vec2{70.0f, 40.0f}, Vec2{65.0f, 47.0f}})
        p.Circle(dot, 1.8f, C(kWhite));
}

void EggWinter(Picture& p) {
    const Poly shell = EggShell();
    p.Polygon(Clip(shell, {0.0f, 1.0f}, 48.0f), C(0xD8343F));
    // Overlaps the cap by 4 and runs 2 past its cut at y = 48, hiding that edge.
    p.Polygon(Band(shell, {0.0f, 1.0f}, 44.0f, 50.0f), C(0xF7F7F7));
    Sketch s(p, 2.0f);
    s.Disc({70.0f, 36.0f}, 5.0f, C(0xF7F7F7));
}

void EggWizard(Picture& p) {
    const Poly shell = EggShell();
    // Same tilt as the shell but 3 smaller in each radius, so a rim of the plain egg stays
    // visible.
    p.Polygon(Ellipse(kEgg + Vec2{-1.0f, -1.0f}, 17.0f, 24.0f, 18.0f), C(0x3B3FA8));
    (void)shell;
    Sketch s(p, 1.5f);
    Star(s, {60.0f, 52.0f}, 5.0f, C(0xFFE46A));
    Star(s, {70.0f, 68.0f}, 4.0f, C(0xFFE46A));
    Star(s, {59.0f, 74.0f}, 3.0f, C(0xFFE46A));
}

void EggCowgirl(Picture& p) {
    // Cowhide patches.
    p.Polygon(Ellipse({58.0f, 50.0f}, 6.0f, 4.5f, 30.0f), C(0x5A3214));
    // The patches are not cut to the shell, so their positions and sizes alone keep them on the
    // egg.
    p.Polygon(Ellipse({71.0f, 64.0f}, 5.0f, 7.0f, 10.0f), C(0x5A3214));
    p.Polygon(Ellipse({57.0f, 76.0f}, 4.5f, 3.5f, -20.0f), C(0x5A3214));
    p.Circle({68.0f, 44.0f}, 2.2f, C(0x5A3214));
}

// One skin's look. The name must equal the catalogue row's name exactly, or the row gets the
// undressed pictures.
struct Outfit {
    const char* name;
    // Keeps the crown of the hive's queen.
    bool crowned;
    void (*dressQueen)(Picture&);
    void (*dressEgg)(Picture&);
};

constexpr Outfit kOutfits[] = {
    {"Royal", true, DressRoyal, EggRoyal},     {"Blossom", false, DressBlossom, EggBlossom},
    {"Pirate", false, DressPirate, EggPirate}, {"Winter", false, DressWinter, EggWinter},
    {"Wizard", false, DressWizard, EggWizard}, {"Cowgirl", false, DressCowgirl, EggCowgirl},
};

// Returns a pointer into the constant table, valid for the whole run, or null when no outfit has
// the row's name.
const Outfit* OutfitOf(const SkinRow& row) {
    for (const Outfit& o : kOutfits)
        if (std::string_view(o.name) == row.Name)
            return &o;
    return nullptr;
}

void Ensure(engine::PictureLibrary& library, const std::string& path, const Picture& base,
            bool stripCrown, void (*dress)(Picture&)) {
    // A path already in the library keeps its picture, so registering again adds nothing twice.
    if (library.Contains(path))
        return;
    // Works on a copy, so each skin starts from the undressed base. The crown has to go before
    // dressing, because it is found only at the end of the shape list.
    Picture picture = stripCrown ? QueenWithoutCrown(base) : base;
    if (dress)
        dress(picture);
    // The copy still carries the base's path and must get its own before it is added.
    picture.path = path;
    picture.version = 0;
    library.Add(std::move(picture));
}

}  // namespace

Picture QueenWithoutCrown(const Picture& queen) {
    // The crown is the last thing drawn on the queen: everything at the end of her picture that
    // lies within the crown's box, up to the strokes of her brow.
    Picture out = queen;
    // Removes from the end only, so a shape inside the box that was drawn before the brow stays.
    // The empty check comes first because back() needs a shape.
    while (!out.shapes.empty() && InCrownBox(out.shapes.back()))
        out.shapes.pop_back();
    return out;
}

void RegisterSkinPictures(engine::PictureLibrary& library) {
    // Must run first: it supplies the ids of the two base pictures.
    const HivePictures hive = RegisterHivePictures(library);
    // Held by value, since the loop adds to the library while still using the bases.
    const Picture queen = *library.Get(hive.Queen);
    const Picture egg = *library.Get(hive.Egg);
    for (const SkinRow& row : SkinCatalogue()) {
        const Outfit* outfit = OutfitOf(row);
        // A row without an outfit wears the hive's own queen and egg, as the classic skin does.
        Ensure(library, SkinImagePath(row), queen, outfit && !outfit->crowned,
               outfit ? outfit->dressQueen : nullptr);
        // An egg has no crown to strip, whatever the outfit says.
        Ensure(library, SkinEggImagePath(row), egg, false, outfit ? outfit->dressEgg : nullptr);
    }
}

}  // namespace game
