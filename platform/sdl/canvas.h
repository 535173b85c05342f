// Executes a DrawList on an SDL_Renderer. The window and the off-screen screenshots both use it,
// so a screenshot shows exactly what the window shows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw.h"
#include "platform/sdl/fonts.h"

namespace platform::sdl {

class Canvas {
public:
    // `renderer` must draw in reference pixels (1080 x 1920), directly or through a logical size.
    Canvas(SDL_Renderer* renderer, FontSet& fonts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Clears to `clear` and runs every command; the caller presents or reads back.
    void Draw(const engine::DrawList& list, const engine::PictureLibrary& pictures,
              engine::Color clear);

    // After SDL_RENDER_TARGETS_RESET (false) or SDL_RENDER_DEVICE_RESET (true): pictures are
    // drawn again, and with a lost device every texture is made anew.
    void Forget(bool texturesLost);

    // Cache sizes, for tests and the debug overlay.
    [[nodiscard]] size_t CachedTexts() const { return texts_.size(); }
    [[nodiscard]] size_t CachedPictures() const;
    // Textures made at the size (and in the colour) a picture or circle is drawn at.
    [[nodiscard]] size_t CachedSizes() const;
    // Commands of the last frame left out: off the screen, or under an opaque panel drawn later.
    [[nodiscard]] size_t CulledLastFrame() const { return culled_; }

private:
    struct TextKey {
        std::string text;
        int size = 0;
        bool bold = false;
        int wrapWidth = 0;  // 0: one line
        int align = 0;      // line alignment, only set for wrapped text
    };
    struct TextKeyView {
        std::string_view text;
        int size = 0;
        bool bold = false;
        int wrapWidth = 0;
        int align = 0;
    };
    struct TextKeyHash {
        using is_transparent = void;
        size_t operator()(const TextKeyView& k) const;
        size_t operator()(const TextKey& k) const {
            return (*this)(TextKeyView{k.text, k.size, k.bold, k.wrapWidth, k.align});
        }
    };
    struct TextKeyEq {
        using is_transparent = void;
        static TextKeyView View(const TextKey& k) {
            return {k.text, k.size, k.bold, k.wrapWidth, k.align};
        }
        static const TextKeyView& View(const TextKeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const TextKeyView& x = View(a);
            const TextKeyView& y = View(b);
            return x.size == y.size && x.bold == y.bold && x.wrapWidth == y.wrapWidth &&
                   x.align == y.align && x.text == y.text;
        }
    };
    // Text is rendered white and tinted when drawn, so a fading label reuses one texture.
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        uint64_t lastUsed = 0;
    };
    struct PictureEntry {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int w = 0;
        int h = 0;
        bool ready = false;
    };
    // A picture at a size in whole pixels and a colour, or a circle of a radius (in eighths of
    // a pixel) and a colour: drawn once into a texture of that size, then copied pixel for pixel.
    struct SizedKey {
        int32_t picture = -1;  // -1: a circle
        uint32_t version = 0;
        int w = 0;
        int h = 0;  // a circle: its radius in eighths of a pixel
        uint32_t rgba = 0;
        bool operator==(const SizedKey&) const = default;
    };
    struct SizedKeyHash {
        size_t operator()(const SizedKey& k) const;
    };
    struct SizedEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        uint64_t lastUsed = 0;
    };
    // An opaque panel and its place in the frame's commands: what it covers before it is not
    // drawn.
    struct Cover {
        engine::Rect rect;
        size_t index = 0;
    };

    void FillFan(const engine::Vec2* pts, uint32_t n, engine::Color c);
    void FillCircle(engine::Vec2 center, float radius, engine::Color c);
    // A frame's circle: from a texture of its size once it has been asked for twice.
    void DrawCircle(engine::Vec2 center, float radius, engine::Color c);
    void FillLine(engine::Vec2 a, engine::Vec2 b, float thickness, engine::Color c);
    void DrawRect(const engine::Rect& r, engine::Color c);
    void DrawText(const engine::DrawCommand& cmd);
    void DrawPicture(const engine::DrawCommand& cmd, const engine::PictureLibrary& pictures);
    SDL_Texture* PictureTexture(engine::PictureId id, const engine::Picture& picture);
    // The entry of `key`, with a texture from its second request on, in this frame or the next
    // (a size drawn only once, as a lone thing in a zoom in motion, gets none); `make` draws it.
    template <class Make>
    const SizedEntry* Sized(const SizedKey& key, int w, int h, Make&& make);
    // Drops the sized textures not drawn in the last `keepFrames` frames.
    void EvictSized(uint64_t keepFrames);
    void FindCovers(const engine::DrawList& list);
    [[nodiscard]] bool Covered(const engine::Rect& box, size_t index) const;
    // The command's extent on the screen; false for commands that are never left out.
    [[nodiscard]] static bool Extent(const engine::DrawCommand& cmd,
                                     const std::vector<engine::Vec2>& pool, engine::Rect& box);
    void RenderPicture(const engine::Picture& picture, SDL_Texture* target);
    const TextEntry* TextTexture(const engine::DrawCommand& cmd);
    void PushClip(const engine::Rect& r);
    void PopClip();
    void ApplyClip();
    void EvictTexts();
    void DropPictures();
    void DropSized();

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    uint64_t frame_ = 0;

    std::unordered_map<TextKey, TextEntry, TextKeyHash, TextKeyEq> texts_;
    std::string textScratch_;

    const engine::PictureLibrary* library_ = nullptr;
    std::vector<PictureEntry> pictures_;
    std::unordered_map<SizedKey, SizedEntry, SizedKeyHash> sized_;
    // Pixels held by sized textures; past a budget no more are made.
    size_t sizedPixels_ = 0;
    // Sized copies pay on a software renderer only.
    bool sizedCopies_ = true;
    uint64_t sweptAt_ = 0;
    std::vector<Cover> covers_;
    size_t culled_ = 0;

    struct Clip {
        SDL_Rect rect{};
        bool empty = false;
    };
    std::vector<Clip> clips_;

    // Reused every frame so drawing allocates nothing once warmed up.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// A 1080 x 1920 surface with SDL's software renderer and a canvas on it: headless screenshots
// and the window's screenshots.
class OffscreenCanvas {
public:
    static std::unique_ptr<OffscreenCanvas> Create(FontSet& fonts, std::string& error);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // Draws `list` and leaves the pixels in Surface().
    void Draw(const engine::DrawList& list, const engine::PictureLibrary& pictures,
              engine::Color clear);
    // Draws `list` and writes it as a PNG at `path` (missing folders are created).
    bool SavePng(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                 engine::Color clear, const std::string& path, std::string& error);
    [[nodiscard]] SDL_Surface* Surface() const { return surface_; }
    [[nodiscard]] const Canvas& Drawer() const { return *canvas_; }

private:
    OffscreenCanvas() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace platform::sdl
