/*
 * Tests the SDL backend by drawing without a window, saving the frame as a PNG and reading its
 * pixels back. The fixture gives each test a new platform, picture library and draw list, while
 * one temporary folder serves the whole suite. A test adds commands to the list, Shoot renders
 * them over blue, and Png gives back colours that Near compares with the expected ones. The
 * remaining tests need no drawing: they cover which addresses may be opened, starting other
 * programs, finding a font, the message when there is no display, and the key mapping.
 */
#include "platform/backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/headless_platform.h"
#include "platform/sdl/window_platform.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawList;
using engine::FillMethod;
using engine::PictureLibrary;
using engine::Rect;
using engine::Vec2;

// Channels run from 0 to 255. Alpha is left out, so the probes compare visible colour only.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Allows a difference of 3 in each channel, room for rounding when colours are blended and
// converted: {0, 3, 252} still counts as blue, {0, 0, 251} does not.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// GoogleTest uses this to print the colours when an EXPECT_PRED2 fails; it finds the operator
// because it is in the same namespace as Rgb.
std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A PNG read back from disk, as a player would see it.
class Png {
public:
    // A file that can't be read leaves surface_ null, so callers check Loaded() before Width(),
    // Height() or At(), which all dereference it.
    explicit Png(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr)
            return;
        // Brings any PNG layout to one 32-bit format, which At() relies on. The conversion makes a
        // new surface, so the loaded one is freed right after.
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    ~Png() {
        if (surface_ != nullptr)
            SDL_FreeSurface(surface_);
    }
    // The object owns its surface; a copy would free it a second time.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    [[nodiscard]] bool Loaded() const { return surface_ != nullptr; }
    [[nodiscard]] int Width() const { return surface_->w; }
    [[nodiscard]] int Height() const { return surface_->h; }
    [[nodiscard]] Rgb At(int x, int y) const {
        // Pitch is the length of a row in bytes and may include padding, so the row is found in
        // bytes first and only then indexed by 32-bit pixels.
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFFFF0000 gives {255,
        // 0, 0}.
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

const Rgb kBlue{0, 0, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kYellow{255, 255, 0};

class HeadlessBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test runs at the same time from writing to each other's
        // folder.
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("combwright-backend-test-" + std::to_string(getpid())));
        fs::create_directories(*dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not fail the suite.
        fs::remove_all(*dir_, ec);
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        std::string error;
        platform_ = CreateHeadlessPlatform({}, error);
        // A failed assertion in SetUp keeps the test body from running, so the tests can use
        // platform_ without checking it.
        ASSERT_NE(platform_, nullptr) << error;
        engine::Picture white;
        white.path = "Test/White";
        white.width = 64;
        white.height = 64;
        // The polygon covers the whole 64 by 64 picture in white, so a tinted draw shows exactly
        // the tint, and a pixel left blue can only come from the fill or a clip.
        white.Polygon({{0, 0}, {64, 0}, {64, 64}, {0, 64}}, Color::White());
        whiteId_ = pictures_.Add(white);
    }

    // The fill is set on the command already in the list, through the reference Picture() returns.
    void FilledPicture(const Rect& dest, FillMethod fill, float amount, bool reverse) {
        engine::DrawCommand& cmd = list_.Picture(whiteId_, dest, Color::Rgb(0x00FF00));
        cmd.fill = fill;
        cmd.fillAmount = amount;
        cmd.fillReverse = reverse;
    }

    // Draws everything gathered in list_ so far and does not empty it, so a second call draws the
    // same commands again. The check is an EXPECT because a fatal ASSERT can't be used in a
    // function that returns a value; callers then check that the PNG loaded.
    std::string Shoot(const std::string& name) {
        std::string path = (*dir_ / name).string();
        std::string error;
        EXPECT_TRUE(platform_->Screenshot(list_, pictures_, Color::Rgb(0x0000FF), path, error))
            << error;
        return path;
    }

    static fs::path* dir_;
    std::unique_ptr<engine::Platform> platform_;
    PictureLibrary pictures_;
    engine::PictureId whiteId_ = engine::kNoPicture;
    DrawList list_;
};

fs::path* HeadlessBackendTest::dir_ = nullptr;

TEST_F(HeadlessBackendTest, ScreenshotShowsShapesFillsClipsAndText) {
    list_.FillRect({100, 100, 200, 200}, Color::Rgb(0xFF0000));
    // A quarter turn starting at the top of a 400 by 400 square fills only x 600 to 800 and y 100
    // to 300. The half fills further down start at the left, covering x 100 to 300, and at the
    // bottom, covering y 1200 to 1300.
    FilledPicture({400, 100, 400, 400}, FillMethod::Radial360, 0.25f, false);
    FilledPicture({400, 600, 400, 400}, FillMethod::Radial360, 0.25f, true);
    FilledPicture({100, 1100, 400, 100}, FillMethod::Horizontal, 0.5f, false);
    FilledPicture({600, 1100, 100, 200}, FillMethod::Vertical, 0.5f, false);
    const Rect textBox{100, 1400, 880, 200};
    list_.Text("Hello, bees", textBox, 96, Color::White());
    // The outer clip spans x 100 to 500 and y 1700 to 1850, the inner one x 0 to 200 and y 1650 to
    // 2050. The yellow band is wider than both, so what shows is exactly their overlap: x 100 to
    // 200, y 1700 to 1850.
    list_.PushClip({100, 1700, 400, 150});
    list_.PushClip({0, 1650, 200, 400});  // nested: only the overlap is drawn
    list_.FillRect({0, 1650, 1080, 270}, Color::Rgb(0xFFFF00));
    list_.PopClip();
    list_.PopClip();
    Png png(Shoot("shot.png"));
    ASSERT_TRUE(png.Loaded()) << IMG_GetError();
    // The probes use list coordinates as pixel positions, which holds only while the picture is
    // exactly 1080 by 1920.
    ASSERT_EQ(png.Width(), 1080);
    ASSERT_EQ(png.Height(), 1920);

    struct Probe {
        int x, y;
        Rgb expected;
        const char* what;
    };
    const Probe probes[] = {
        {150, 150, kRed, "inside the rect"},
        {310, 150, kBlue, "right of the rect"},
        {150, 320, kBlue, "below the rect"},
        {20, 20, kBlue, "background"},
        // Radial 0.25, clockwise from the top: only the top-right quarter.
        {700, 200, kGreen, "radial: top-right quarter"},
        {500, 200, kBlue, "radial: top-left quarter"},
        {500, 400, kBlue, "radial: bottom-left quarter"},
        {700, 400, kBlue, "radial: bottom-right quarter"},
        // Reversed: counter-clockwise, the top-left quarter.
        {500, 700, kGreen, "reverse radial: top-left quarter"},
        {700, 700, kBlue, "reverse radial: top-right quarter"},
        {700, 900, kBlue, "reverse radial: bottom-right quarter"},
        {200, 1150, kGreen, "horizontal: left half"},
        {400, 1150, kBlue, "horizontal: right half"},
        {650, 1250, kGreen, "vertical: bottom half"},
        {650, 1150, kBlue, "vertical: top half"},
        {150, 1750, kYellow, "inside both clips"},
        {300, 1750, kBlue, "inside the outer clip only"},
        {150, 1675, kBlue, "inside the inner clip only"},
        {600, 1900, kBlue, "outside the clips"},
    };
    for (const Probe& p : probes) {
        EXPECT_PRED2(Near, png.At(p.x, p.y), p.expected) << p.what << " at " << p.x << "," << p.y;
    }

    // The text is drawn inside its box and nowhere else, about as wide as it measures.
    int inkMinX = 1080, inkMaxX = -1, ink = 0;
    // Scans the full width, not just the box, so text running out at either side widens the
    // measured ink. No other shape reaches these rows, so a pixel that is not blue belongs to the
    // text.
    for (int y = static_cast<int>(textBox.y); y < static_cast<int>(textBox.y + textBox.h); ++y) {
        for (int x = 0; x < 1080; ++x) {
            if (Near(png.At(x, y), kBlue))
                continue;
            ++ink;
            inkMinX = std::min(inkMinX, x);
            inkMaxX = std::max(inkMaxX, x);
        }
    }
    // Also proves that the ink limits were set at all; with no ink they would stay at 1080 and -1.
    EXPECT_GT(ink, 2000);
    for (int x = 0; x < 1080; ++x) {
        ASSERT_PRED2(Near, png.At(x, static_cast<int>(textBox.y) - 2), kBlue) << "above the box";
        ASSERT_PRED2(Near, png.At(x, static_cast<int>(textBox.y + textBox.h) + 2), kBlue)
            << "below the box";
    }
    // Both ends of the ink are included, hence the + 1 in its width. It may exceed the measure by
    // one pixel of rounding and must fill over 0.8 of it. Its middle must lie within 12 pixels of
    // the box's centre, x = 100 + 880 / 2 = 540.
    float measured = platform_->Text().Measure("Hello, bees", 96, false).x;
    EXPECT_LE(inkMaxX - inkMinX + 1, measured + 1.0f);
    EXPECT_GT(inkMaxX - inkMinX + 1, 0.8f * measured);
    // Centred: the ink is balanced about the box's middle.
    EXPECT_NEAR((inkMinX + inkMaxX) * 0.5f, textBox.Center().x, 12.0f);
}

TEST_F(HeadlessBackendTest, ReplacedPictureIsDrawnAnew) {
    list_.Picture(whiteId_, {0, 0, 200, 200}, Color::White());
    Png before(Shoot("before.png"));
    ASSERT_TRUE(before.Loaded());
    // The brackets around Rgb{...} are needed: the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_PRED2(Near, before.At(100, 100), (Rgb{255, 255, 255}));

    engine::Picture red;
    red.path = "Test/White";
    red.width = 64;
    red.height = 64;
    red.Polygon({{0, 0}, {64, 0}, {64, 64}, {0, 64}}, Color::Rgb(0xFF0000));
    // Adding a picture under a path already in the library must give back the same id. The command
    // in list_ then needs no change, and the second screenshot shows whether the backend drops
    // what it drew for the old picture.
    ASSERT_EQ(pictures_.Add(red), whiteId_);
    Png after(Shoot("after.png"));
    ASSERT_TRUE(after.Loaded());
    EXPECT_PRED2(Near, after.At(100, 100), kRed);
}

TEST_F(HeadlessBackendTest, ScreenshotToAnUnwritablePathFails) {
    // A plain file in the place of a folder makes the write fail for every user, which missing
    // permissions would not do for root.
    fs::path blocker = *dir_ / "not-a-folder";
    std::ofstream(blocker) << "a file where a folder is expected";
    list_.FillRect({0, 0, 10, 10}, Color::White());
    std::string error;
    std::string path = (blocker / "shot.png").string();
    EXPECT_FALSE(platform_->Screenshot(list_, pictures_, Color::Black(), path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(HeadlessBackendTest, FixedStepNoDrawingAndRecordedUrls) {
    auto* headless = dynamic_cast<sdl::HeadlessPlatform*>(platform_.get());
    ASSERT_NE(headless, nullptr);
    // Compared exactly, since the headless step is a constant and not a measured time.
    EXPECT_EQ(platform_->NextFrameDelta(), 1.0 / 60.0);
    list_.FillRect({0, 0, 10, 10}, Color::White());
    platform_->Present(list_, pictures_, Color::Black());
    platform_->Present(list_, pictures_, Color::Black());
    EXPECT_EQ(headless->PresentedFrames(), 2);

    platform_->OpenUrl("https://example.org/combwright");
    platform_->OpenUrl("--help");
    platform_->OpenUrl("file:///etc/passwd");
    // Of the three addresses only the web one is recorded; the one that looks like an option and
    // the file address are dropped. The assertion is fatal because the next line reads the first
    // entry.
    ASSERT_EQ(headless->OpenedUrls().size(), 1u);
    EXPECT_EQ(headless->OpenedUrls()[0], "https://example.org/combwright");
}

TEST(OpenableUrlTest, OnlyWebAndMailAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched in either letter case and needs something after it, so "https:" alone
    // is refused. A space or line break is refused anywhere in the address, even before a valid
    // scheme.
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:keeper@example.org", true},
        {"-a", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"https:", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::IsOpenableUrl(c.url), c.ok) << "url: \"" << c.url << "\"";
    }
}

TEST(SpawnDetachedTest, ReportsWhetherTheProgramStarted) {
    // A bare name is looked up on the PATH, so this needs the usual "true" command. A program that
    // can't be started must come back as false, whether given by name or by full path.
    EXPECT_TRUE(engine::SpawnDetached("true", {"ignored argument"}));
    EXPECT_FALSE(engine::SpawnDetached("combwright-no-such-program", {}));
    EXPECT_FALSE(engine::SpawnDetached("/nonexistent/bin/tool", {"x"}));
}

TEST(FindFontTest, MissingOverrideFailsWithItsPath) {
    std::string error;
    // A font path that was asked for is not quietly replaced by one from the default search: the
    // result is empty and the error names the path.
    EXPECT_EQ(FindFont("/nonexistent/fonts/Missing.ttf", error), "");
    EXPECT_NE(error.find("/nonexistent/fonts/Missing.ttf"), std::string::npos) << error;

    BackendOptions options;
    options.fontPath = "/nonexistent/fonts/Missing.ttf";
    // Cleared so that the last check proves creating the platform wrote its own error.
    error.clear();
    EXPECT_EQ(CreateHeadlessPlatform(options, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Needs at least one font from the default search installed on the machine that runs the tests.
TEST(FindFontTest, DefaultSearchFindsAFontFile) {
    std::string error;
    std::string path = FindFont("", error);
    ASSERT_FALSE(path.empty()) << error;
    EXPECT_TRUE(fs::is_regular_file(path));
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied before unsetenv, since the pointer from getenv may not stay valid
        // once the environment changes.
        if (const char* v = std::getenv(name))
            old_ = v;
        unsetenv(name);
    }
    // A variable that had no value before is not set here.
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowBackendTest, NoDisplaySaysSoPlainly) {
    // All three are removed because SDL can pick a display or a driver from any of them. The
    // guards put them back even if a check fails, so later tests see the usual environment.
    EnvGuard display("DISPLAY");
    EnvGuard wayland("WAYLAND_DISPLAY");
    EnvGuard driver("SDL_VIDEODRIVER");
    std::string error;
    EXPECT_EQ(CreateWindowPlatform({}, error), nullptr);
    EXPECT_NE(error.find("no display available (DISPLAY is not set)"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

// A phone's back button is the game's Escape: it closes what is open, then leaves.
TEST(WindowBackendTest, KeysReadAsTheGamesKeys) {
    // Different keys may share one game key, such as the equals key read as Plus, and a key the
    // game has no use for must read as Unknown.
    const std::pair<SDL_Keycode, engine::Key> cases[] = {
        {SDLK_ESCAPE, engine::Key::Escape}, {SDLK_AC_BACK, engine::Key::Escape},
        {SDLK_w, engine::Key::W},           {SDLK_KP_ENTER, engine::Key::Enter},
        {SDLK_EQUALS, engine::Key::Plus},   {SDLK_AC_HOME, engine::Key::Unknown},
    };
    for (const auto& [sdl, key] : cases)
        EXPECT_EQ(sdl::KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

}  // namespace
}  // namespace platform
