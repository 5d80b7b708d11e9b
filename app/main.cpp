// The game's runner: starts the engine and runs frames.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/camera/Screen.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/tasks/MainThread.h"

namespace {

struct Options {
    bool headless = true;
    int frames = 600;
    std::uint32_t seed = 1;
    std::string dataDir;
    std::optional<engine::NetworkReachability> reachability;
    std::optional<bool> development;
    int screenWidth = 0;
    int screenHeight = 0;
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: game [--headless] [--frames N] [--seed S] [--data-dir DIR]\n"
                 "            [--reachability none|carrier|lan] [--development | --release]\n"
                 "            [--screen WxH]\n"
                 "  --headless        run without a window\n"
                 "  --frames N        run N frames, then exit (default 600)\n"
                 "  --seed S          seed of the game's random numbers\n"
                 "  --data-dir DIR    folder for stored settings and logs\n"
                 "  --reachability R  the device's internet: none, carrier or lan (default lan)\n"
                 "  --development     behave as a development build (developer logs on)\n"
                 "  --release         behave as a release build\n"
                 "  --screen WxH      the screen's size in pixels (default 1920x1080)\n");
}

std::optional<long long> ParseInteger(const char* text, long long lo, long long hi) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return std::nullopt;
    return v;
}

// Returns an exit code when the program should stop at once.
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "game: %s needs %s\n", arg.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            const char* v = value("a frame count");
            auto n = ParseInteger(v, 0, 100000000);
            if (!n) {
                if (v) std::fprintf(stderr, "game: --frames needs a whole number from 0, not '%s'\n", v);
                return 2;
            }
            o.frames = static_cast<int>(*n);
        } else if (arg == "--seed") {
            const char* v = value("a seed");
            auto n = ParseInteger(v, 0, 0xFFFFFFFFLL);
            if (!n) {
                if (v) std::fprintf(stderr, "game: --seed needs a whole number from 0 to 4294967295, not '%s'\n", v);
                return 2;
            }
            o.seed = static_cast<std::uint32_t>(*n);
        } else if (arg == "--data-dir") {
            const char* v = value("a folder");
            if (!v || !*v) {
                if (v) std::fprintf(stderr, "game: --data-dir needs a folder\n");
                return 2;
            }
            o.dataDir = v;
        } else if (arg == "--reachability") {
            const char* v = value("none, carrier or lan");
            if (!v) return 2;
            std::string r = v;
            if (r == "none")
                o.reachability = engine::NetworkReachability::NotReachable;
            else if (r == "carrier")
                o.reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
            else if (r == "lan")
                o.reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
            else {
                std::fprintf(stderr, "game: --reachability needs none, carrier or lan, not '%s'\n", v);
                return 2;
            }
        } else if (arg == "--development") {
            o.development = true;
        } else if (arg == "--release") {
            o.development = false;
        } else if (arg == "--screen") {
            const char* v = value("a size such as 1920x1080");
            if (!v) return 2;
            int w = 0, h = 0, used = 0;
            bool ok = std::sscanf(v, "%5dx%5d%n", &w, &h, &used) == 2 && v[used] == '\0' && w >= 1 && h >= 1 &&
                      w <= 16384 && h <= 16384;
            if (!ok) {
                std::fprintf(stderr, "game: --screen needs WIDTHxHEIGHT in pixels (1 to 16384), not '%s'\n", v);
                return 2;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else {
            std::fprintf(stderr, "game: unknown option '%s'\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = ParseArgs(argc, argv, options)) return *code;

    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (options.reachability) engine::Application::SetInternetReachability(*options.reachability);
    if (options.development) engine::Debug::SetDebugBuild(*options.development);
    if (options.screenWidth > 0) engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
    engine::Random::InitState(options.seed);
    engine::Engine engine;
    engine::MainThread::Attach();
    for (int i = 0; i < options.frames && !engine.quitRequested(); ++i) engine.RunFrame();
    engine.Quit();
    // Stored settings reach the disk on quit, as on a device.
    bool saved = engine::PlayerPrefs::Save();
    std::printf("game: ran %d frames (%.2f s of game time), seed %u, %d objects\n", engine::Time::frameCount(),
                engine::Time::time(), options.seed, engine.liveObjectCount());
    return saved ? 0 : 1;
}
