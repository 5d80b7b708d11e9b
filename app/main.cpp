// The game's runner: starts the engine and runs frames.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "framework/utilities/SceneObjectExtension.h"
#include "platform/Engine.h"
#include "platform/android/NativeEntries.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/camera/Screen.h"
#include "platform/core/MainThread.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/FramePacer.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/Window.h"
#include "platform/render/WindowEvents.h"
#include "platform/time/Clock.h"

// For sanitizer builds: the desktop's message bus library, which SDL's video
// starts, keeps one buffer that no pointer of its own leads to.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// The defaults here are what ParseArgs leaves when an option is not given. The optional members
// tell "not given" apart from a chosen value, so that main overrides an engine setting only on
// request. An option given twice keeps its last value.
struct Options {
    bool headless = false;
    // Headless runs stop after this many frames; a window runs until it is
    // closed unless --frames is given.
    int frames = 600;
    // Kept apart from frames because 600 is also a number one may type: with a window, "--frames
    // 600" ends after 600 frames, while no option at all runs until the window is closed.
    bool framesGiven = false;
    // With a count the scripted player plays that many runs headless.
    int runs = 0;
    // The scripted runs are spread over this many days.
    int days = 1;
    // Empty means no capturing; ParseArgs refuses an empty folder name, so the two cases cannot be
    // mixed up.
    std::string captureDir;
    int captureEvery = 60;
    bool showColliders = false;
    bool clockFollowsFrames = false;
    bool verbose = false;
    bool logToTerminal = false;
    std::uint32_t seed = 1;
    std::string dataDir;
    std::optional<engine::NetworkReachability> reachability;
    std::optional<engine::SystemLanguage> language;
    std::optional<bool> development;
    // Zero means not given. ParseArgs sets width and height together and only from 1 up, so main
    // needs to test the width alone.
    int screenWidth = 0;
    int screenHeight = 0;
};

// The caller picks the stream: the help option prints to stdout and ends with code 0, an unknown
// option prints to stderr and ends with code 2.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: game [--screen WxH] [--headless] [--frames N] [--data-dir DIR] [--verbose]\n"
                 "            [--log-to-terminal] [--runs N [--days N]] [--seed S]\n"
                 "            [--capture DIR [--capture-every N]] [--show-colliders] [--clock-follows-frames]\n"
                 "            [--reachability none|carrier|lan]\n"
                 "            [--language NAME] [--development | --release]\n"
                 "Opens the game in a window; close the window to quit.\n"
                 "  --screen WxH      the screen's size in pixels (default 1920x1080); a window\n"
                 "                    opens at this size, shrunk to fit the display\n"
                 "  --headless        run without a window (the default when there is no display)\n"
                 "  --frames N        run N frames, then exit (headless default 600; a window\n"
                 "                    runs until it is closed)\n"
                 "  --data-dir DIR    folder for stored settings and logs (default\n"
                 "                    ~/.local/share/penguin-launch); the engine log is DIR/game.log,\n"
                 "                    the previous start's DIR/game-prev.log\n"
                 "  --verbose         the terminal shows warnings too, not only errors\n"
                 "  --log-to-terminal the terminal shows the whole engine log\n"
                 "  --runs N          the scripted player plays N runs headless, one line each\n"
                 "  --days N          spread the runs over N days (runs / N a day, the rest on\n"
                 "                    the last; default 1): the clock moves on a day between them\n"
                 "  --seed S          seed of the game's random numbers\n"
                 "  --capture DIR     write every N-th frame as DIR/frame-NNNNNN.png (also headless)\n"
                 "  --capture-every N the N of --capture (default 60)\n"
                 "  --show-colliders  draw the boxes of the 2D colliders\n"
                 "  --clock-follows-frames\n"
                 "                    the wall clock moves with the frames' time, not the\n"
                 "                    system's, so fast headless runs see days and timers pass\n"
                 "  --reachability R  the device's internet: none, carrier or lan (default lan)\n"
                 "  --language NAME   the device's language, e.g. ChineseSimplified (default English)\n"
                 "  --development     behave as a development build (developer logs on)\n"
                 "  --release         behave as a release build\n");
}

// Reads a whole decimal number between lo and hi, both included; nullopt for anything else. Null
// text is accepted so that callers can pass on a missing option value without a check of their
// own. "12" gives 12, while "12x" fails because the parse stops at the x.
std::optional<long long> ParseInteger(const char* text, long long lo, long long hi) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error left here
    // would make a good number fail.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return std::nullopt;
    return v;
}

// Returns an exit code when the program should stop at once.
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
    // Starts at 1 because argv[0] is the program. The value lambda moves the same index on: for
    // "--frames 5" it steps onto the 5, and the loop's own step then reaches the next option.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value, even one that starts with dashes. When
        // there is none it prints the error itself and returns null, which is why the callers
        // print their own message only for a non-null value.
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
            // Zero is allowed and makes the frame loop run no frames. The upper limit keeps the
            // number within int for the cast below.
            auto n = ParseInteger(v, 0, 100000000);
            if (!n) {
                if (v) std::fprintf(stderr, "game: --frames needs a whole number from 0, not '%s'\n", v);
                return 2;
            }
            o.frames = static_cast<int>(*n);
            o.framesGiven = true;
        } else if (arg == "--runs") {
            const char* v = value("a run count");
            auto n = ParseInteger(v, 1, 100000);
            if (!n) {
                if (v) std::fprintf(stderr, "game: --runs needs a whole number from 1, not '%s'\n", v);
                return 2;
            }
            o.runs = static_cast<int>(*n);
            // A scripted run never opens a window, wherever the option stands on the command line,
            // as no option sets headless back to false.
            o.headless = true;
        } else if (arg == "--days") {
            const char* v = value("a day count");
            auto n = ParseInteger(v, 1, 100000);
            if (!n) {
                if (v) std::fprintf(stderr, "game: --days needs a whole number from 1, not '%s'\n", v);
                return 2;
            }
            // Only the scripted player reads this, so without --runs it changes nothing.
            o.days = static_cast<int>(*n);
        } else if (arg == "--capture") {
            const char* v = value("a folder");
            // A null value has already been reported by the lambda; an empty one has not, and must
            // be refused because an empty folder means "no capture" in main.
            if (!v || !*v) {
                if (v) std::fprintf(stderr, "game: --capture needs a folder\n");
                return 2;
            }
            o.captureDir = v;
        } else if (arg == "--capture-every") {
            const char* v = value("a frame count");
            // The lower limit of 1 matters: FrameCapture divides by this number.
            auto n = ParseInteger(v, 1, 100000000);
            if (!n) {
                if (v) std::fprintf(stderr, "game: --capture-every needs a whole number from 1, not '%s'\n", v);
                return 2;
            }
            o.captureEvery = static_cast<int>(*n);
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--log-to-terminal") {
            o.logToTerminal = true;
        } else if (arg == "--clock-follows-frames") {
            o.clockFollowsFrames = true;
        } else if (arg == "--show-colliders") {
            o.showColliders = true;
        } else if (arg == "--seed") {
            const char* v = value("a seed");
            // The upper limit is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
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
        } else if (arg == "--language") {
            const char* v = value("a language name");
            if (!v) return 2;
            // A name the enum does not know gives an empty optional, which ends the program here
            // before main could apply it.
            o.language = engine::EnumFromString<engine::SystemLanguage>(v);
            if (!o.language) {
                std::fprintf(stderr, "game: --language needs a language name such as English, not '%s'\n", v);
                return 2;
            }
        } else if (arg == "--development") {
            // Shares one member with --release, so when both are given the later one wins.
            o.development = true;
        } else if (arg == "--release") {
            o.development = false;
        } else if (arg == "--screen") {
            const char* v = value("a size such as 1920x1080");
            if (!v) return 2;
            int w = 0, h = 0, used = 0;
            // %5d reads at most five characters, so the numbers cannot overflow an int. %n stores
            // how many characters were read and does not count towards the result of 2. For
            // "1920x1080" used is 9 and v[9] is the terminator; for "1920x1080p" v[9] is the p and
            // the size is refused. The test of v[used] comes after the count because used is set
            // only when both numbers were read.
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
    // No exit code: every argument was understood and the program goes on.
    return std::nullopt;
}

// Writes every N-th frame of the back end as a PNG into a folder.
class FrameCapture {
public:
    // every must be at least 1, since AfterFrame takes a remainder by it; ParseArgs makes sure of
    // that for --capture-every.
    FrameCapture(std::string dir, int every) : dir_(std::move(dir)), every_(every) {}

    // Call once before the first AfterFrame, so that a folder that cannot be made ends the program
    // before any frame is run.
    bool Prepare() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, makes missing parent folders
        // too, and does not treat an existing folder as an error.
        std::filesystem::create_directories(dir_, ec);
        if (ec) {
            std::fprintf(stderr, "game: cannot make the capture folder %s: %s\n", dir_.c_str(), ec.message().c_str());
            return false;
        }
        return true;
    }

    // After a frame; false once a frame could not be written (capturing stops then).
    bool AfterFrame(const engine::SdlRenderBackend& backend, int frame) {
        // A frame that is not due reports the state so far, so the result stays false after a
        // failure. With every_ at 60, frames 60 and 120 are written and 61 is skipped.
        if (failed_ || frame % every_ != 0) return !failed_;
        // Room for the longest name: six digits is a minimum width, and an int of ten digits gives
        // 20 characters and the terminator.
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        std::string error;
        if (!backend.SavePng((std::filesystem::path(dir_) / name).string(), &error)) {
            std::fprintf(stderr, "game: capture failed: %s\n", error.c_str());
            // Stays set for good, so the error is printed once, later frames are not tried, and
            // main can turn it into the exit code.
            failed_ = true;
            return false;
        }
        ++written_;
        return true;
    }

    int written() const { return written_; }
    bool failed() const { return failed_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    int every_;
    int written_ = 0;
    bool failed_ = false;
};

}  // namespace

// Settings come first, then the window, the engine, the back ends and the scene; after that either
// the scripted player or the plain frame loop runs the frames. Returns 0 on success, 2 for bad
// arguments, and 1 when the capture folder, scene, scripted runs, captures or stored settings
// failed.
int main(int argc, char** argv) {
    Options options;
    if (auto code = ParseArgs(argc, argv, options)) return *code;

    // Must come before the log is opened, because the log goes into the folder that
    // persistentDataPath gives.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    // The engine log goes to a file in the data folder (closed at exit); the
    // terminal shows what a player needs to see.
    std::string logError;
    const bool logFile = engine::Debug::OpenLogFile(engine::Application::persistentDataPath(), &logError);
    if (!logFile) std::fprintf(stderr, "game: no log file (%s): the log goes to the terminal\n", logError.c_str());
    // Without a log file the terminal is the only place left for the log, so it shows everything
    // whatever the options say. Otherwise --log-to-terminal outranks --verbose.
    engine::Debug::SetTerminalLog(options.logToTerminal || !logFile ? engine::TerminalLog::All
                                  : options.verbose                 ? engine::TerminalLog::ErrorsAndWarnings
                                                                    : engine::TerminalLog::Errors);
    if (options.reachability) engine::Application::SetInternetReachability(*options.reachability);
    if (options.language) engine::Application::SetSystemLanguage(*options.language);
    if (options.development) engine::Debug::SetDebugBuild(*options.development);
    // Set before the window is opened, which takes its size from Screen.
    if (options.screenWidth > 0) engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
    engine::Random::InitState(options.seed);
    if (options.clockFollowsFrames) engine::Clock::SetFollowsFrames(true);
    if (options.runs > 0) ScriptedPlayer::UseRepeatableClock();

    std::unique_ptr<engine::Window> window;
    if (!options.headless) {
        std::string why;
        // A missing display is not an error: window stays null and the run goes on headless. Code
        // below must therefore test window and not options.headless, which is still false in this
        // case.
        if (!engine::Window::DisplayAvailable(&why)) {
            std::fprintf(stderr, "game: %s: running headless (--headless skips this check)\n", why.c_str());
        } else {
            window = engine::Window::Open(engine::Application::productName(), engine::Screen::width(),
                                          engine::Screen::height());
            if (!window) std::fprintf(stderr, "game: the window could not be opened: running headless\n");
        }
    }
    const bool capturing = !options.captureDir.empty();
    std::optional<FrameCapture> capture;
    if (capturing) {
        capture.emplace(options.captureDir, options.captureEvery);
        if (!capture->Prepare()) return 1;
    }

    engine::EngineOptions engineOptions;
    // Real time is for a window only; a headless run does not wait for the clock.
    engineOptions.realTime = window != nullptr;
    engine::Engine engine(engineOptions);
    engine::MainThread::Attach();
    // A window plays sound too; without a device it stays silent.
    if (window) {
        std::string why;
        if (auto output = engine::SdlAudioBackend::Open(&why)) {
            engine::AudioSystem::SetBackend(std::move(output));
        } else {
            std::fprintf(stderr, "game: %s: playing without sound\n", why.c_str());
        }
    }
    // The window's minimise and restore are the device's background reports.
    engine::WindowEvents::foregroundChanged() +=
        engine::Action<bool>(&engine::android::NativeEntries::ReportApplicationState);

    // Headless runs draw nothing unless frames are captured.
    std::shared_ptr<engine::SdlRenderBackend> backend;
    // A capture without a window still needs the back end to draw into; SetWindow then gets null.
    if (window || capturing) {
        backend = std::make_shared<engine::SdlRenderBackend>();
        backend->SetWindow(window.get());
        backend->SetDrawColliders(options.showColliders);
        engine::RenderBackend::SetCurrent(backend);
        // The extension knows no back end of its own, so this hands it one as a function. The
        // lambda captures nothing and so depends on no local of main.
        SceneObjectExtension::SetImmediateDrawer([](const SceneObjectExtension::ImmediateMeshDraw& d) {
            engine::SdlRenderBackend::DrawMeshNow(*d.mesh, *d.material, d.position, d.rotation, d.scale);
        });
    }

    GameScene scene;
    if (!scene.Load()) return 1;
    if (window) GameScene::DecodeSheetsAhead();
    int played = 0;
    if (options.runs > 0) {
        ScriptedPlayer::Options playerOptions;
        playerOptions.runs = options.runs;
        playerOptions.seed = options.seed;
        playerOptions.days = options.days;
        // The player runs the frames itself, so capturing has to be handed in as a callback.
        // Capturing locals by reference works because Play is called and returns while they are
        // alive.
        if (capture && backend)
            playerOptions.afterFrame = [&] { capture->AfterFrame(*backend, engine::Time::frameCount()); };
        played = ScriptedPlayer(playerOptions).Play(engine, stdout);
    }

    // A headless run has no window to close, so it always has a frame limit: the given one or 600.
    const bool bounded = !window || options.framesGiven;
    engine::FramePacer pacer;
    // Does not run at all after --runs, where the scripted player has already run the frames.
    // Otherwise it ends at the frame limit, if there is one, or when the engine is asked to quit.
    for (int i = 0; options.runs == 0 && (!bounded || i < options.frames) && !engine.quitRequested(); ++i) {
        if (window) {
            window->PollEvents();
            // Checked again because the events just polled may have asked to quit; without this
            // one more frame would run.
            if (engine.quitRequested()) break;
        }
        engine.RunFrame();
        // The result is not needed here: a failed capture does not stop the game, and failed() is
        // read for the exit code at the end.
        if (capture && backend) capture->AfterFrame(*backend, engine::Time::frameCount());
        // Pacing is for a window only, so headless frames run as fast as they can.
        if (window) {
            GameScene::PassUnfinishableTutorials();
            pacer.Wait();
        }
    }
    engine.Quit();
    // Stored settings reach the disk on quit, as on a device.
    bool saved = engine::PlayerPrefs::Save();
    std::printf("game: ran %d frames (%.2f s of game time), seed %u, %d objects\n", engine::Time::frameCount(),
                engine::Time::time(), options.seed, engine.liveObjectCount());
    if (capture) std::printf("game: wrote %d frames to %s\n", capture->written(), capture->dir().c_str());
    // The engine's shared hold on the back end is dropped before the local one. The back end was
    // given a raw pointer to the window, so the window goes last.
    engine::RenderBackend::SetCurrent(nullptr);
    engine::AudioSystem::SetBackend(nullptr);
    backend.reset();
    window.reset();
    bool captured = !capture || !capture->failed();
    // The conditional binds last, so all three conditions must hold for 0. played stays 0 when no
    // scripted runs were asked for.
    return saved && captured && played == 0 ? 0 : 1;
}
