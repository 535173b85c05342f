/*
 * Plays a frame's draw commands in list order on an SDL renderer, keeping textures of text,
 * pictures and size-exact copies between frames. Draw raises frame_, collects opaque panels, then
 * passes commands through clipping and culling to the drawing methods, and at intervals frees
 * textures whose last use lies too far behind frame_. Pictures are painted from their shapes into
 * a texture; on a software renderer a scaled, tinted copy can be made from that. The geometry
 * methods share one pair of vertex and index buffers, and the blend mode is BLEND between
 * commands. OffscreenCanvas runs the same drawing on a surface in memory.
 */
#include "platform/sdl/canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <system_error>

#include <fmt/core.h>

namespace platform::sdl {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// Text textures not drawn for this many frames are freed, so changing labels cannot pile up.
constexpr uint64_t kTextKeepFrames = 120;
// With a sweep every 30 frames, an unused text goes 121 to 150 frames after its last use.
constexpr uint64_t kTextSweepEvery = 30;
// Sized textures go sooner once the zoom has settled elsewhere (a zoom in motion leaves a trail
// of sizes no frame asks for again); past the pixel budget (64 MB) the ones not drawn in this
// frame or the last are dropped, and if that is not enough the rest draws the slow way.
constexpr uint64_t kSizedKeepFrames = 15;
// Together with the 15 frames above, an unused copy goes 16 to 20 frames after its last use.
constexpr uint64_t kSizedSweepEvery = 5;
// Counted in pixels: 1080 x 1920 is 2,073,600, so eight such copies fit into 16,777,216 and a
// ninth does not.
constexpr size_t kSizedPixelBudget = size_t{16} << 20;
// Applies to each side by itself; a copy wider or taller than this is not made and the shape is
// drawn directly.
constexpr int kSizedSideMax = 2048;
// An opaque rectangle this large (of the screen) is looked for as a cover.
constexpr float kCoverShare = 0.04f;

// Packs the colour into one number for the cache keys, red in the top byte: red 255, green 128,
// blue 0, alpha 255 gives 0xFF8000FF.
uint32_t Rgba(Color c) {
    return (uint32_t{c.R8()} << 24) | (uint32_t{c.G8()} << 16) | (uint32_t{c.B8()} << 8) | c.A8();
}

// Shared edges count as inside, so a box exactly as large as the panel over it is contained.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Color ToSdl(Color c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

// The texture coordinates matter for textured triangles only; plain fills leave them at zero.
SDL_Vertex MakeVertex(float x, float y, SDL_Color c, float u = 0.0f, float v = 0.0f) {
    SDL_Vertex vx;
    vx.position = {x, y};
    vx.color = c;
    vx.tex_coord = {u, v};
    return vx;
}

// Sets how lines sit against each other inside a wrapped block. Where the block itself goes is
// worked out in DrawText.
int WrappedAlign(engine::HAlign h) {
    switch (h) {
        case engine::HAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case engine::HAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::HAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// The overload for stored keys forwards here, so a key and a view with the same fields hash alike.
// Looking up a text by view, without building a string, depends on that.
size_t Canvas::TextKeyHash::operator()(const TextKeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.size));
    mix(static_cast<size_t>(k.bold));
    mix(static_cast<size_t>(k.wrapWidth));
    mix(static_cast<size_t>(k.align));
    return h;
}

// Every field that takes part in the key's equality is mixed in; a circle's -1 simply converts to
// a large unsigned number.
size_t Canvas::SizedKeyHash::operator()(const SizedKey& k) const {
    size_t h = std::hash<int32_t>{}(k.picture);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(k.version);
    mix(static_cast<size_t>(k.w));
    mix(static_cast<size_t>(k.h));
    mix(k.rgba);
    return h;
}

Canvas::Canvas(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {
    // Graphics hardware scales and tints for nothing; SDL's software blitter does it per pixel.
    SDL_RendererInfo info{};
    // A renderer that cannot be queried is treated like a software one, which costs some textures
    // but draws the same things.
    sizedCopies_ =
        SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0;
}

// The renderer is not owned and must still exist here, because the textures belong to it.
Canvas::~Canvas() {
    for (auto& [key, entry] : texts_) {
        if (entry.texture != nullptr)
            SDL_DestroyTexture(entry.texture);
    }
    DropPictures();
}

// Entries without a texture are left out: sized_ also remembers sizes asked for once, or refused
// for their size or the budget.
size_t Canvas::CachedSizes() const {
    return static_cast<size_t>(std::count_if(sized_.begin(), sized_.end(),
                                             [](const auto& e) { return e.second.texture; }));
}

// pictures_ is indexed by picture id, so it can hold slots for ids that were never drawn; those
// are not ready.
size_t Canvas::CachedPictures() const {
    return static_cast<size_t>(std::count_if(pictures_.begin(), pictures_.end(),
                                             [](const PictureEntry& e) { return e.ready; }));
}

// Text textures are uploaded from surfaces rather than drawn as render targets, so they survive a
// target reset and are dropped only when the device is lost.
void Canvas::Forget(bool texturesLost) {
    if (texturesLost) {
        for (auto& [key, entry] : texts_) {
            if (entry.texture != nullptr)
                SDL_DestroyTexture(entry.texture);
        }
        texts_.clear();
        DropPictures();
        return;
    }
    // Only the contents of render targets are gone: draw the pictures again.
    for (PictureEntry& e : pictures_)
        e.ready = false;
    // Sized copies are render targets too. They carry no ready flag, so they are dropped and made
    // again on demand.
    DropSized();
}

void Canvas::DropPictures() {
    for (PictureEntry& e : pictures_) {
        if (e.texture != nullptr)
            SDL_DestroyTexture(e.texture);
    }
    pictures_.clear();
    // Sized copies are keyed by picture id. Left behind, they could be found again under the same
    // id of another library.
    DropSized();
}

void Canvas::DropSized() {
    for (auto& [key, e] : sized_)
        if (e.texture != nullptr)
            SDL_DestroyTexture(e.texture);
    sized_.clear();
    // The pixel count must follow the map, or the budget would stay used up by textures that are
    // gone.
    sizedPixels_ = 0;
}

void Canvas::Draw(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                  Color clear) {
    // Raised before any drawing, so the first frame is 1 and differs from the initial sweptAt_ of
    // 0.
    ++frame_;
    // Picture ids mean something only within one library, so a library at another address empties
    // the picture caches.
    if (&pictures != library_) {
        DropPictures();
        library_ = &pictures;
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), clear.A8());
    SDL_RenderClear(renderer_);
    // Untextured geometry takes its blending from this renderer state. Code that switches it to
    // NONE has to put BLEND back, or later translucent shapes would overwrite what is under them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const std::vector<Vec2>& pool = list.Vertices();
    // Has to run before the loop: a panel comes later in the list than the commands it hides.
    FindCovers(list);
    culled_ = 0;
    const Rect screen{0.0f, 0.0f, engine::kReferenceWidth, engine::kReferenceHeight};
    const std::vector<engine::DrawCommand>& commands = list.Commands();
    for (size_t index = 0; index < commands.size(); ++index) {
        const engine::DrawCommand& cmd = commands[index];
        using Kind = engine::DrawCommand::Kind;
        // Clip commands are handled before any skipping, so pushes and pops stay paired even
        // inside an empty clip.
        if (cmd.kind == Kind::ClipPush) {
            PushClip(cmd.rect);
            continue;
        }
        if (cmd.kind == Kind::ClipPop) {
            PopClip();
            continue;
        }
        // Skipped here, a command does not add to culled_, which counts only those off the screen
        // or covered.
        if (!clips_.empty() && clips_.back().empty)
            continue;
        // When Extent gives no box, the test ends there and the command is drawn. The box ignores
        // the current clip, so it can only be too large, which at worst keeps a command that could
        // have been left out.
        if (Rect box; Extent(cmd, pool, box) && (!box.Overlaps(screen) || Covered(box, index))) {
            ++culled_;
            continue;
        }
        switch (cmd.kind) {
            case Kind::Rect:
                DrawRect(cmd.rect, cmd.color);
                break;
            case Kind::Polygon:
                // The sum is taken in size_t so that it cannot wrap in 32 bits; a polygon reaching
                // past the pool is not drawn.
                if (static_cast<size_t>(cmd.first) + cmd.count <= pool.size()) {
                    FillFan(pool.data() + cmd.first, cmd.count, cmd.color);
                }
                break;
            case Kind::Circle:
                DrawCircle(cmd.a, cmd.radius, cmd.color);
                break;
            case Kind::Line:
                FillLine(cmd.a, cmd.b, cmd.thickness, cmd.color);
                break;
            case Kind::Picture:
                DrawPicture(cmd, pictures);
                break;
            case Kind::Text:
                DrawText(cmd);
                break;
            case Kind::ClipPush:
            case Kind::ClipPop:
                break;
        }
    }
    // Pushes without a matching pop end with the frame, so the clip does not reach what the caller
    // draws next.
    if (!clips_.empty()) {
        clips_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (frame_ % kTextSweepEvery == 0)
        EvictTexts();
    if (frame_ % kSizedSweepEvery == 0)
        EvictSized(kSizedKeepFrames);
}

// Collects the large opaque rectangles outside clips, with their positions in the list. On 1080 x
// 1920 the threshold is about 82,944 square pixels: 300 x 300 counts, 200 x 400 does not.
void Canvas::FindCovers(const engine::DrawList& list) {
    covers_.clear();
    const float coverArea = kCoverShare * engine::kReferenceWidth * engine::kReferenceHeight;
    int depth = 0;
    const std::vector<engine::DrawCommand>& commands = list.Commands();
    for (size_t index = 0; index < commands.size(); ++index) {
        const engine::DrawCommand& cmd = commands[index];
        using Kind = engine::DrawCommand::Kind;
        if (cmd.kind == Kind::ClipPush)
            ++depth;
        if (cmd.kind == Kind::ClipPop)
            --depth;
        // A panel inside a clip may be cut short, so only unclipped ones cover.
        if (cmd.kind == Kind::Rect && depth == 0 && cmd.color.A8() == 255 &&
            cmd.rect.w * cmd.rect.h >= coverArea)
            covers_.push_back({cmd.rect, index});
    }
}

// One panel must hide the whole box; two that cover it only together do not count. The index must
// be strictly greater, so a panel hides neither itself nor anything drawn after it.
bool Canvas::Covered(const Rect& box, size_t index) const {
    for (const Cover& cover : covers_)
        if (cover.index > index && Contains(cover.rect, box))
            return true;
    return false;
}

// The box must never be smaller than what gets drawn, or visible commands would be culled. It is
// written only when the result is true.
bool Canvas::Extent(const engine::DrawCommand& cmd, const std::vector<Vec2>& pool, Rect& box) {
    using Kind = engine::DrawCommand::Kind;
    switch (cmd.kind) {
        case Kind::Rect:
            box = cmd.rect;
            return true;
        case Kind::Picture: {
            if (cmd.rotation == 0.0f) {
                box = cmd.rect;
                return true;
            }
            // Turned about its centre, it stays inside the circle through its corners.
            const float r = 0.5f * std::sqrt(cmd.rect.w * cmd.rect.w + cmd.rect.h * cmd.rect.h);
            const Vec2 c = cmd.rect.Center();
            // A turned picture of 60 x 80 has r = 50, so its box is 100 x 100 at whatever angle.
            box = {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
            return true;
        }
        case Kind::Circle:
            box = {cmd.a.x - cmd.radius, cmd.a.y - cmd.radius, 2.0f * cmd.radius,
                   2.0f * cmd.radius};
            return true;
        case Kind::Line: {
            // Half the thickness is added on both axes, which is enough for any slope. From
            // (10,20) to (110,20) with thickness 4 the box runs from 8 to 112 and from 18 to 22,
            // slightly longer than the line drawn.
            const float t = 0.5f * cmd.thickness;
            const float x0 = std::min(cmd.a.x, cmd.b.x) - t, x1 = std::max(cmd.a.x, cmd.b.x) + t;
            const float y0 = std::min(cmd.a.y, cmd.b.y) - t, y1 = std::max(cmd.a.y, cmd.b.y) + t;
            box = {x0, y0, x1 - x0, y1 - y0};
            return true;
        }
        case Kind::Polygon: {
            // Checked before the first point is read; with a count of zero, first need not be a
            // valid index.
            if (cmd.count == 0 || static_cast<size_t>(cmd.first) + cmd.count > pool.size())
                return false;
            float x0 = pool[cmd.first].x, x1 = x0, y0 = pool[cmd.first].y, y1 = y0;
            for (uint32_t k = 1; k < cmd.count; ++k) {
                const Vec2 p = pool[cmd.first + k];
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            box = {x0, y0, x1 - x0, y1 - y0};
            return true;
        }
        case Kind::Text:  // a text may run past its box
        case Kind::ClipPush:
        case Kind::ClipPop:
            break;
    }
    return false;
}

// A null result means the caller draws the shape directly, so every refusal here costs time, not
// content. The entry remains even without a texture, because its lastUsed is what makes the next
// request count as a repeat.
template <class Make>
const Canvas::SizedEntry* Canvas::Sized(const SizedKey& key, int w, int h, Make&& make) {
    auto [it, fresh] = sized_.try_emplace(key);
    SizedEntry& e = it->second;
    // Must be read before lastUsed is overwritten. A size first asked for in frame 10 is steady if
    // asked for again in frame 10 or 11; in frame 12 it is not, but then frame 13 is.
    const bool steady = !fresh && e.lastUsed + 1 >= frame_;
    // Set before the eviction below, which would otherwise be able to erase the very entry that e
    // refers to.
    e.lastUsed = frame_;
    if (e.texture != nullptr)
        return &e;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (!steady || w > kSizedSideMax || h > kSizedSideMax)
        return nullptr;
    // One sweep per frame is enough: entries only become more recent while a frame is drawn, so a
    // second sweep would find nothing more to drop.
    if (sizedPixels_ + pixels > kSizedPixelBudget && sweptAt_ != frame_) {
        sweptAt_ = frame_;
        EvictSized(1);
    }
    if (sizedPixels_ + pixels > kSizedPixelBudget)
        return nullptr;
    e.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (e.texture == nullptr)
        return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.w = w;
    e.h = h;
    sizedPixels_ += pixels;
    // The target in use is remembered and put back, since this runs in the middle of a frame.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, e.texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // With a texture as target SDL's scale is 1, so make works in the texture's own pixels.
    make();
    SDL_SetRenderTarget(renderer_, previous);
    // make may have left the mode at NONE, as the one for circles does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Switching targets resets the clip rectangle.
    ApplyClip();
    return &e;
}

void Canvas::EvictSized(uint64_t keepFrames) {
    for (auto it = sized_.begin(); it != sized_.end();) {
        const SizedEntry& e = it->second;
        // Sizes never made are forgotten as soon as they are not asked for again.
        const uint64_t keep = e.texture != nullptr ? keepFrames : 1;
        // lastUsed is never ahead of frame_, so the subtraction cannot wrap. With a keep of 1 in
        // frame 11, an entry used in frame 10 stays and one used in frame 9 goes.
        if (frame_ - e.lastUsed > keep) {
            if (e.texture != nullptr) {
                SDL_DestroyTexture(e.texture);
                // Takes off the same w times h that Sized added when it made the texture.
                sizedPixels_ -= static_cast<size_t>(e.w) * static_cast<size_t>(e.h);
            }
            it = sized_.erase(it);
        } else {
            ++it;
        }
    }
}

void Canvas::DrawCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0.0f)
        return;
    if (!sizedCopies_) {
        FillCircle(center, radius, c);
        return;
    }
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const float r = radius * sx;
    // Rounding up and adding 2 leaves at least a pixel free on each side: r = 10.3 gives 21 + 2 =
    // 23, and the circle runs from 1.2 to 21.8.
    const int side = static_cast<int>(std::ceil(2.0f * r)) + 2;
    // The side alone does not tell radii apart: 10.1 and 10.3 both give 23, but in eighths they
    // are 81 and 82. Radii that round to the same eighth share a texture.
    const SizedKey key{-1, 0, side, static_cast<int>(std::lround(r * 8.0f)), Rgba(c)};
    const SizedEntry* e = Sized(key, side, side, [&] {
        // Copied, not blended, into the clear texture: its pixels are the circle's colour.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const float mid = 0.5f * static_cast<float>(side);
        FillCircle({mid, mid}, r, c);
    });
    if (e == nullptr) {
        FillCircle(center, radius, c);
        return;
    }
    const float half = 0.5f * static_cast<float>(side);
    // The corner is rounded in output pixels and divided by the scale, which SDL multiplies in
    // again, so texels land on whole pixels. With scale 0.5, centre 101 and side 23, 50.5 - 11.5 =
    // 39, passed on as 78.
    const SDL_FRect dst{std::round(center.x * sx - half) / sx,
                        std::round(center.y * sy - half) / sy, static_cast<float>(side) / sx,
                        static_cast<float>(side) / sy};
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void Canvas::DrawRect(const Rect& r, Color c) {
    if (r.w <= 0.0f || r.h <= 0.0f)
        return;
    SDL_SetRenderDrawColor(renderer_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    // An opaque fill replaces what is under it: no need to blend every pixel.
    const bool opaque = c.A8() == 255;
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &fr);
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Splits the outline into n - 2 triangles that all start at the first point; four points give
// 0,1,2 and 0,2,3. This fills convex outlines exactly.
void Canvas::FillFan(const Vec2* pts, uint32_t n, Color c) {
    if (n < 3)
        return;
    SDL_Color col = ToSdl(c);
    vertices_.clear();
    indices_.clear();
    for (uint32_t i = 0; i < n; ++i)
        vertices_.push_back(MakeVertex(pts[i].x, pts[i].y, col));
    for (uint32_t i = 1; i + 1 < n; ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<int>(i));
        indices_.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

// Draws a fan around a centre vertex. Radius 100 gets 80 segments of about 7.9 px; radius 10 would
// get 8 and is raised to 12, radius 300 would get 240 and is held at 180.
void Canvas::FillCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0.0f)
        return;
    // About one segment per 8 px of rim keeps big circles round and small ones cheap.
    int segments = std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 12, 180);
    SDL_Color col = ToSdl(c);
    vertices_.clear();
    indices_.clear();
    vertices_.push_back(MakeVertex(center.x, center.y, col));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back(
            MakeVertex(center.x + radius * std::cos(a), center.y + radius * std::sin(a), col));
    }
    for (int i = 0; i < segments; ++i) {
        indices_.push_back(0);
        indices_.push_back(1 + i);
        // The remainder closes the circle: with 12 segments the last triangle is 0, 12, 1.
        indices_.push_back(1 + (i + 1) % segments);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void Canvas::FillLine(Vec2 a, Vec2 b, float thickness, Color c) {
    Vec2 d = b - a;
    float len = d.Length();
    // The length is divided by below, so a line of almost no length is not drawn.
    if (len < 1e-4f || thickness <= 0.0f)
        return;
    // n is perpendicular to the line and half the thickness long. From (0,0) to (10,0) with
    // thickness 4 it is (0,2), so the quad spans y from -2 to 2 and ends flush with both points.
    Vec2 n = Vec2{-d.y, d.x} * (0.5f * thickness / len);
    Vec2 quad[4] = {a + n, b + n, b - n, a - n};
    FillFan(quad, 4, c);
}

void Canvas::DrawPicture(const engine::DrawCommand& cmd, const engine::PictureLibrary& pictures) {
    const engine::Picture* picture = pictures.Get(cmd.picture);
    if (picture == nullptr)
        return;
    const Rect& r = cmd.rect;
    if (r.w <= 0.0f || r.h <= 0.0f)
        return;
    float amount = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
    // A fill that has reached 1 counts as whole, so a full bar or dial can use the sized copy too.
    bool cropped = cmd.fill != engine::FillMethod::None && amount < 1.0f;
    if (cmd.fill != engine::FillMethod::None && amount <= 0.0f)
        return;
    // Fetched before the buffers are filled below, because painting a new or changed picture goes
    // through FillFan and FillCircle, which clear the same buffers.
    SDL_Texture* texture = PictureTexture(cmd.picture, *picture);
    if (texture == nullptr)
        return;
    // Upright and whole, a picture is copied pixel for pixel from a texture of the size it is
    // drawn at, tint and all: the scaling and the tinting happen once, not every frame.
    if (sizedCopies_ && cmd.rotation == 0.0f && !cropped) {
        float sx = 1.0f, sy = 1.0f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        const int w = static_cast<int>(std::lround(r.w * sx));
        const int h = static_cast<int>(std::lround(r.h * sy));
        // A side below half an output pixel rounds to 0, for which no texture can be made; such a
        // picture takes the geometry path.
        if (w > 0 && h > 0) {
            // With the version in the key, a changed picture never meets its old copies; those are
            // no longer asked for and age out.
            const SizedKey key{cmd.picture, picture->version, w, h, Rgba(cmd.color)};
            const SizedEntry* e = Sized(key, w, h, [&] {
                // Copied, not blended, so the texture holds the scaled and tinted picture.
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(texture, cmd.color.R8(), cmd.color.G8(), cmd.color.B8());
                SDL_SetTextureAlphaMod(texture, cmd.color.A8());
                SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                // The geometry path uses this same texture and needs it blended.
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            });
            if (e != nullptr) {
                const Vec2 c = r.Center();
                // The copy is centred on the rectangle and then snapped to whole output pixels, so
                // it can sit a fraction of a pixel off but is not resampled. The tint is already
                // in its pixels.
                const SDL_FRect dst{std::round(c.x * sx - 0.5f * static_cast<float>(w)) / sx,
                                    std::round(c.y * sy - 0.5f * static_cast<float>(h)) / sy,
                                    static_cast<float>(w) / sx, static_cast<float>(h) / sy};
                SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
                return;
            }
        }
    }

    // Everything is built in the rectangle's own frame (centre origin, y down) and then turned
    // about the centre, so crops and radial fills rotate with the picture.
    const float hw = r.w * 0.5f;
    const float hh = r.h * 0.5f;
    const Vec2 c = r.Center();
    const float phi = cmd.rotation * kPi / 180.0f;
    const float cs = std::cos(phi);
    const float sn = std::sin(phi);
    const SDL_Color tint = ToSdl(cmd.color);
    // Texture coordinates come from the position before turning, -hw giving 0 and hw giving 1, so
    // a crop cuts the picture instead of squeezing it. At 90 degrees (hw, 0) lands at hw above the
    // centre.
    auto vertex = [&](float lx, float ly) {
        // Counter-clockwise on a y-down screen.
        return MakeVertex(c.x + lx * cs + ly * sn, c.y - lx * sn + ly * cs, tint,
                          0.5f + lx / (2.0f * hw), 0.5f + ly / (2.0f * hh));
    };

    vertices_.clear();
    indices_.clear();
    if (cropped && cmd.fill == engine::FillMethod::Radial360) {
        // A fan from the centre to the rectangle's outline. The outline only bends at the
        // corners, so the start, the corners passed and the end are all the points needed.
        const float corner = std::atan2(hw, hh);
        // Angles of the corners clockwise from the top, in rising order; for a square 45, 135, 225
        // and 315 degrees. A fill of 0.3 ends at 108 degrees and passes just the first, giving
        // centre, top, corner and end: two triangles.
        const float corners[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
        const float end = 2.0f * kPi * amount;
        auto edge = [&](float theta) {
            // Clockwise from the top; mirrored for a counter-clockwise fill.
            float dx = std::sin(theta);
            float dy = -std::cos(theta);
            // t is the distance from the centre to the nearer side along the ray. Sine and cosine
            // are never both near zero, so at least one branch replaces the start value.
            float t = 1e30f;
            if (std::fabs(dx) > 1e-6f)
                t = hw / std::fabs(dx);
            if (std::fabs(dy) > 1e-6f)
                t = std::min(t, hh / std::fabs(dy));
            float lx = dx * t;
            if (cmd.fillReverse)
                lx = -lx;
            vertices_.push_back(vertex(lx, dy * t));
        };
        vertices_.push_back(vertex(0.0f, 0.0f));
        edge(0.0f);
        // A corner exactly at the end is left to edge(end), so it is not added twice.
        for (float k : corners) {
            if (k < end)
                edge(k);
        }
        edge(end);
        for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
            indices_.push_back(0);
            indices_.push_back(i);
            indices_.push_back(i + 1);
        }
    } else {
        // Starts as the whole rectangle, and a straight crop moves one side. With hw = 100 and
        // amount 0.25, x1 becomes -50 and the left quarter stays; reversed, x0 becomes 50 and the
        // right quarter stays.
        float x0 = -hw, x1 = hw, y0 = -hh, y1 = hh;
        if (cropped && cmd.fill == engine::FillMethod::Horizontal) {
            if (cmd.fillReverse) {
                x0 = hw - 2.0f * hw * amount;
            } else {
                x1 = -hw + 2.0f * hw * amount;
            }
        } else if (cropped && cmd.fill == engine::FillMethod::Vertical) {
            // Rises from the bottom unless reversed.
            if (cmd.fillReverse) {
                y1 = -hh + 2.0f * hh * amount;
            } else {
                y0 = hh - 2.0f * hh * amount;
            }
        }
        vertices_.push_back(vertex(x0, y0));
        vertices_.push_back(vertex(x1, y0));
        vertices_.push_back(vertex(x1, y1));
        vertices_.push_back(vertex(x0, y1));
        for (int i : {0, 1, 2, 0, 2, 3})
            indices_.push_back(i);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

// Returns the picture's texture at its own size, painting it when it is new, its version has
// changed or Forget has cleared its ready flag. The result can be null.
SDL_Texture* Canvas::PictureTexture(engine::PictureId id, const engine::Picture& picture) {
    auto index = static_cast<size_t>(id);
    if (index >= pictures_.size())
        pictures_.resize(index + 1);
    // Taken after the resize, which may move the entries.
    PictureEntry& e = pictures_[index];
    if (e.ready && e.version == picture.version)
        return e.texture;

    int w = std::max(1, picture.width);
    int h = std::max(1, picture.height);
    // Same-sized textures are kept and painted over; only a change of size needs a new one.
    if (e.texture != nullptr && (e.w != w || e.h != h)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (e.texture == nullptr) {
        e.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (e.texture != nullptr)
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    e.w = w;
    e.h = h;
    // Stored after a failure as well, so a failed picture is tried again when its version changes.
    e.version = picture.version;
    // Marked ready even when creation failed: no point retrying it every frame.
    e.ready = true;
    if (e.texture != nullptr)
        RenderPicture(picture, e.texture);
    return e.texture;
}

// Paints the shapes in order, later ones on top, in the picture's own coordinates onto a
// transparent background.
void Canvas::RenderPicture(const engine::Picture& picture, SDL_Texture* target) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const engine::PictureShape& s : picture.shapes) {
        switch (s.kind) {
            case engine::PictureShape::Kind::Polygon:
                FillFan(s.points.data(), static_cast<uint32_t>(s.points.size()), s.color);
                break;
            case engine::PictureShape::Kind::Circle:
                FillCircle(s.center, s.radius, s.color);
                break;
            case engine::PictureShape::Kind::Line:
                if (s.points.size() >= 2)
                    FillLine(s.points[0], s.points[1], s.thickness, s.color);
                break;
        }
    }
    SDL_SetRenderTarget(renderer_, previous);
    // Switching targets resets the clip rectangle.
    ApplyClip();
}

const Canvas::TextEntry* Canvas::TextTexture(const engine::DrawCommand& cmd) {
    int px = FontSet::PixelSize(cmd.fontSize);
    bool multiline = cmd.text.find('\n') != std::string_view::npos;
    // The width is cut to whole pixels, 199.7 to 199, and kept at 1 or more because 0 stands for
    // no wrapping.
    int wrap = cmd.wrap ? std::max(1, static_cast<int>(cmd.rect.w)) : 0;
    // A single line has no lines to align, so it gets 0 and the same label aligned left or right
    // shares one texture.
    int align = cmd.wrap || multiline ? WrappedAlign(cmd.halign) : 0;
    TextKeyView key{cmd.text, px, cmd.bold, wrap, align};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }

    TextEntry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = fonts_.Get(cmd.fontSize, cmd.bold); font != nullptr) {
        // SDL_ttf needs a terminated string, which a view does not promise.
        textScratch_.assign(cmd.text);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = nullptr;
        if (cmd.wrap || multiline) {
            // Wrap width 0 breaks at newlines only.
            TTF_SetFontWrappedAlign(font, align);
            surface = TTF_RenderUTF8_Blended_Wrapped(font, textScratch_.c_str(), white,
                                                     static_cast<Uint32>(wrap));
        } else {
            surface = TTF_RenderUTF8_Blended(font, textScratch_.c_str(), white);
        }
        if (surface != nullptr) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.w = surface->w;
            entry.h = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture != nullptr) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
        }
    }
    // The entry is stored even when rendering failed, so a text that cannot be drawn is not tried
    // again every frame. The key owns a copy of the text and must hold the same values as the
    // lookup above.
    auto [it, inserted] =
        texts_.emplace(TextKey{std::string(cmd.text), px, cmd.bold, wrap, align}, entry);
    return &it->second;
}

void Canvas::DrawText(const engine::DrawCommand& cmd) {
    if (cmd.text.empty())
        return;
    const TextEntry* e = TextTexture(cmd);
    if (e == nullptr || e->texture == nullptr)
        return;
    const Rect& r = cmd.rect;
    float w = static_cast<float>(e->w);
    float h = static_cast<float>(e->h);
    float x = r.x;
    // In a box 200 wide at x = 10, a text 140 wide starts at 40; one 260 wide starts at -20 and
    // sticks out equally on both sides.
    if (cmd.halign == engine::HAlign::Center)
        x = r.x + (r.w - w) * 0.5f;
    if (cmd.halign == engine::HAlign::Right)
        x = r.x + r.w - w;
    float y = r.y;
    if (cmd.valign == engine::VAlign::Middle)
        y = r.y + (r.h - h) * 0.5f;
    if (cmd.valign == engine::VAlign::Bottom)
        y = r.y + r.h - h;
    // Whole pixels keep glyphs crisp at the reference scale.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    // Set before every copy, because labels of different colours can share the texture.
    SDL_SetTextureColorMod(e->texture, cmd.color.R8(), cmd.color.G8(), cmd.color.B8());
    SDL_SetTextureAlphaMod(e->texture, cmd.color.A8());
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

// Runs after the last command of a frame, when no entry pointer from TextTexture is in use any
// more.
void Canvas::EvictTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture != nullptr)
                SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Canvas::PushClip(const Rect& r) {
    Clip clip;
    // Rounded outwards so that partly covered pixels stay visible: x = 10.4 with width 20 gives 10
    // to 31.
    int x0 = static_cast<int>(std::floor(r.x));
    int y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w));
    int y1 = static_cast<int>(std::ceil(r.y + r.h));
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        // Whatever is pushed inside an empty clip is empty as well.
        clip.empty = outer.empty;
        x0 = std::max(x0, outer.rect.x);
        y0 = std::max(y0, outer.rect.y);
        x1 = std::min(x1, outer.rect.x + outer.rect.w);
        y1 = std::min(y1, outer.rect.y + outer.rect.h);
    }
    if (x1 <= x0 || y1 <= y0)
        clip.empty = true;
    // Disjoint clips give a negative size, which is stored as 0: 120 to 150 inside 0 to 100 leaves
    // x0 = 120, x1 = 100. The clip is still pushed, since its pop will follow.
    clip.rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    clips_.push_back(clip);
    ApplyClip();
}

// The outer clip was stored already cut to its own parents, so going back to it needs no
// recalculation.
void Canvas::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
    ApplyClip();
}

// Each entry is already intersected with those below it, so sending the top one is enough.
void Canvas::ApplyClip() {
    // An empty clip is not handed to SDL (it would read it as "no clip"); commands under it
    // are skipped instead.
    if (clips_.empty() || clips_.back().empty) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back().rect);
    }
}

// --- OffscreenCanvas ---

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::Create(FontSet& fonts, std::string& error) {
    // The constructor is private, so make_unique cannot reach it. On an early return below, the
    // destructor releases whatever exists so far.
    std::unique_ptr<OffscreenCanvas> c(new OffscreenCanvas());
    c->surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(engine::kReferenceWidth),
                                                 static_cast<int>(engine::kReferenceHeight), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (c->surface_ == nullptr) {
        error = fmt::format("cannot create the off-screen surface: {}", SDL_GetError());
        return nullptr;
    }
    c->renderer_ = SDL_CreateSoftwareRenderer(c->surface_);
    if (c->renderer_ == nullptr) {
        error = fmt::format("cannot create the software renderer: {}", SDL_GetError());
        return nullptr;
    }
    c->canvas_ = std::make_unique<Canvas>(c->renderer_, fonts);
    return c;
}

OffscreenCanvas::~OffscreenCanvas() {
    // The order matters: the canvas frees its textures while their renderer exists, and the
    // renderer goes before the surface it draws into.
    canvas_.reset();
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
}

void OffscreenCanvas::Draw(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                           Color clear) {
    canvas_->Draw(list, pictures, clear);
    // SDL may hold commands back in a batch; without the flush, code reading the surface could
    // miss the last ones.
    SDL_RenderFlush(renderer_);
}

bool OffscreenCanvas::SavePng(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                              Color clear, const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "screenshot: no file name given";
        return false;
    }
    Draw(list, pictures, clear);
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and there is then no folder to create.
    if (!parent.empty()) {
        std::error_code ec;
        // The form with an error code does not throw, so a failure reaches the caller as false and
        // a message from the save below.
        std::filesystem::create_directories(parent, ec);  // a failure shows up just below
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = fmt::format("cannot write screenshot {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform::sdl
