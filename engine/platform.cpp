/*
 * Estimates text size without a font and opens links through the desktop's xdg-open. OpenUrl first
 * checks the address with IsOpenableUrl, then SpawnDetached starts the program in its own session
 * while a background thread waits for it to end. The caller does not wait for the program, and
 * OpenUrl reports failures only on stderr.
 */
#include "engine/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include <fmt/core.h>

extern char** environ;

namespace engine {

Vec2 FixedTextMeasurer::Measure(std::string_view text, float fontSize, bool /*bold*/) const {
    size_t codePoints = 0;
    for (char c : text) {
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++codePoints;
    }
    // Three ASCII letters at size 20 measure 33 by 24. Empty text has no width but keeps the line
    // height.
    return {0.55f * fontSize * static_cast<float>(codePoints), 1.2f * fontSize};
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The child must not read our terminal nor die with our Ctrl-C.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Blocked and ignored signals are inherited by a new program, so the child gets an empty mask
    // and default handling for these three.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // Returns the error code itself instead of setting errno, and looks the program up in PATH.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return false;

    // Reap it whenever it ends, so no zombie is left behind while the game runs on.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool IsOpenableUrl(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        // Using <= demands something after the scheme, so "http:" alone is refused.
        if (url.size() <= scheme.size())
            return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            // Only the address is lowered, so the schemes passed in must be lower case; "HTTPS:"
            // then matches too.
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i])
                return false;
        }
        return true;
    };
    if (!startsWith("http:") && !startsWith("https:") && !startsWith("mailto:"))
        return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Refuses spaces and control characters. Bytes from 0x80 up pass, which the unsigned cast
        // ensures.
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

void Platform::OpenUrl(const std::string& url) {
    // A fixed scheme in front also means the address can never be read as an xdg-open option.
    if (!IsOpenableUrl(url)) {
        fmt::print(stderr, "open url refused (only http, https and mailto): {}\n", url);
        return;
    }
    if (!SpawnDetached("xdg-open", {url})) {
        fmt::print(stderr, "open url: could not start xdg-open for {}\n", url);
    }
}

}  // namespace engine
