// The software canvas's shortcuts must not show: a picture or circle copied from a texture of
// the size it is drawn at looks as it did drawn the long way, a size that changes every frame
// (a zoom in motion) makes no textures, textures of a size left behind are dropped, and what is
// off the screen or under an opaque panel drawn later is left out, and only that.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/fonts.h"

namespace platform::sdl {
namespace {

using engine::Color;
using engine::DrawList;
using engine::Rect;
using engine::Vec2;

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const std::string font = FindFont("", error);
        ASSERT_FALSE(font.empty()) << error;
        fonts_ = FontSet::Open(font, error);
        ASSERT_NE(fonts_, nullptr) << error;
        canvas_ = OffscreenCanvas::Create(*fonts_, error);
        ASSERT_NE(canvas_, nullptr) << error;
        // A picture with hard edges, soft edges and see-through parts.
        engine::Picture p;
        p.path = "Test/Badge";
        p.width = p.height = 64;
        p.Circle({32, 32}, 30, Color::Rgb(0x2A1708));
        p.Circle({32, 32}, 24, Color::Rgb(0xF6C343, 0.8f));
        p.Polygon({{20, 14}, {44, 14}, {32, 50}}, Color::Rgb(0x4F8FC0, 0.5f));
        badge_ = pictures_.Add(p);
    }

    // The frame's pixels.
    std::vector<uint32_t> Draw(const DrawList& list) {
        canvas_->Draw(list, pictures_, Color::Rgb(0x203040));
        SDL_Surface* s = canvas_->Surface();
        std::vector<uint32_t> pixels(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            std::copy(row, row + s->w, pixels.begin() + static_cast<ptrdiff_t>(y) * s->w);
        }
        return pixels;
    }
    // Pixels whose colour differs by more than a rounding step in any channel.
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int n = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            for (int shift : {0, 8, 16}) {
                const int ca = static_cast<int>((a[k] >> shift) & 0xFF);
                const int cb = static_cast<int>((b[k] >> shift) & 0xFF);
                if (std::abs(ca - cb) > 3) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
    uint32_t PixelAt(int x, int y) {
        SDL_Surface* s = canvas_->Surface();
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                 y * s->pitch)[x] &
               0xFFFFFF;
    }

    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<OffscreenCanvas> canvas_;
    engine::PictureLibrary pictures_;
    engine::PictureId badge_ = engine::kNoPicture;
};

TEST_F(CanvasTest, ASteadySizeIsCopiedFromItsOwnTextureAndLooksTheSame) {
    DrawList list;
    // Tinted and see-through, scaled up and down, and a circle, each once.
    list.Picture(badge_, {100.3f, 200.6f, 150.0f, 150.0f}, Color::Rgb(0xFFE0C0, 0.9f));
    list.Picture(badge_, {400.0f, 200.0f, 40.0f, 40.0f}, Color::White());
    list.FillCircle({300.5f, 700.5f}, 37.3f, Color::Rgb(0x7FB069, 0.7f));
    const std::vector<uint32_t> longWay = Draw(list);  // first sight: no texture yet
    EXPECT_EQ(canvas_->Drawer().CachedSizes(), 0u);
    const std::vector<uint32_t> copied = Draw(list);
    EXPECT_EQ(canvas_->Drawer().CachedSizes(), 3u);  // two pictures' sizes and the circle
    // Only the outline may shift by the half pixel the copy is placed to.
    EXPECT_LT(Differing(longWay, copied), 1500) << "of the frame's pixels";
    EXPECT_EQ(Draw(list), copied);

    // A size that changes every frame never gets a texture, and what is left behind goes.
    for (int frame = 0; frame < 30; ++frame) {
        DrawList zooming;
        const float size = 60.0f + static_cast<float>(frame);
        zooming.Picture(badge_, {100.0f, 100.0f, size, size}, Color::White());
        zooming.FillCircle({600.0f, 600.0f}, size * 0.5f, Color::Rgb(0xD9534F));
        Draw(zooming);
    }
    EXPECT_EQ(canvas_->Drawer().CachedSizes(), 0u);
    // Many things of one size in a frame share a texture at once.
    DrawList crowd;
    for (int k = 0; k < 10; ++k)
        crowd.Picture(badge_, {60.0f * static_cast<float>(k), 900.0f, 50.0f, 50.0f},
                      Color::White());
    Draw(crowd);
    EXPECT_EQ(canvas_->Drawer().CachedSizes(), 1u);
}

TEST_F(CanvasTest, WhatIsOffTheScreenOrUnderAnOpaquePanelIsLeftOut) {
    DrawList list;
    list.FillCircle({-100.0f, 500.0f}, 40.0f, Color::Rgb(0xFF0000));              // off
    list.Picture(badge_, {300.0f, 2000.0f, 64.0f, 64.0f}, Color::White());        // off
    list.FillCircle({540.0f, 1700.0f}, 40.0f, Color::Rgb(0xFF0000));              // under
    list.FillCircle({540.0f, 300.0f}, 40.0f, Color::Rgb(0x00FF00));               // shown
    list.FillCircle({540.0f, 1100.0f}, 40.0f, Color::Rgb(0x0000FF));              // shown, under
    list.FillRect({0.0f, 1000.0f, 1080.0f, 300.0f}, Color::Rgb(0xFFFFFF, 0.5f));  // see-through
    list.FillRect({0.0f, 1500.0f, 1080.0f, 420.0f}, Color::Rgb(0x102030));        // opaque
    Draw(list);
    EXPECT_EQ(canvas_->Drawer().CulledLastFrame(), 3u);
    EXPECT_EQ(PixelAt(540, 300), 0x00FF00u);
    EXPECT_EQ(PixelAt(540, 1700), 0x102030u);
    // The blue circle shows through the see-through panel, lightened.
    const uint32_t through = PixelAt(540, 1100);
    EXPECT_GT(through & 0xFF, 0xC0u);
    EXPECT_LT((through >> 16) & 0xFF, 0xC0u);
}

}  // namespace
}  // namespace platform::sdl
