// A small mutation fuzzer: the seeds of fuzz/corpus/<target>/ are run, then
// mutated (bit flips, bytes set, inserted, removed or repeated, tokens of
// the formats, pieces of other seeds) until the time is up. The program runs
// under the sanitizer build, so a memory error, a stack overflow or undefined
// behaviour ends it; the input being run is then written to the finds folder.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Debug.h"

// The sanitizer runtime defines this and calls the callback just before it ends the process, so a
// build without that runtime does not link.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The map lives inside the function so that it is built on first use: a Register object
// constructed during static initialisation finds it ready, whatever the order of the source files.
std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}

// The input being run, kept where a dying process can still write it.
std::string g_current;
// Stays empty until main has made the finds folder, and WriteFind does nothing while it is. There
// is one path per target, so a new find overwrites the last one.
std::string g_findPath;

void WriteFind(const char* why) {
    if (g_findPath.empty()) return;
    if (std::FILE* f = std::fopen(g_findPath.c_str(), "wb")) {
        std::fwrite(g_current.data(), 1, g_current.size(), f);
        std::fclose(f);
    }
    std::fprintf(stderr, "fuzz: %s; input written to %s\n", why, g_findPath.c_str());
}

void OnDeath() { WriteFind("crash"); }

// SIGALRM arrives when one input outlasts the alarm set in runOne. _exit leaves at once, without
// destructors or exit handlers, as the interrupted parser may be in any state.
void OnAlarm(int) {
    WriteFind("timeout");
    _exit(3);
}

// The second number of statm is the resident size in pages: 262144 pages of 4096 bytes give 1024.
// If the file can't be read the result is 0, which passes for no memory used.
long RssMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

const char* const kTokens[] = {"{",          "}",          "[",    "]",          "\"",
                               ":",          ",",          "null", "true",       "1e999",
                               "-",          ".",          "=",    "\\u",        "\\",
                               "\n",         "\r\n",       "\x00", "\xff",       "\xc3\xa9",
                               "2147483648", "4294967297", "9e18", "\"__type\"", "HTTP/1.1 200 OK",
                               "ETag: ",     "==",         "A",    "\x03",       "\x04",
                               "\x10"};

// Applies one to eight random edits to a copy of base. The edits may grow the text past maxLen;
// the cut comes once, at the end. Pieces of other texts are taken from pool.
std::string Mutate(const std::string& base, const std::vector<std::string>& pool, std::mt19937_64& rng,
                   std::size_t maxLen) {
    std::string s = base;
    // Gives an index from 0 to n - 1, and 0 for n == 0 so that the modulo never divides by zero.
    // Inserts pass size + 1, which lets them land behind the last byte.
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(rng() % n); };
    int steps = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < steps; ++i) {
        switch (rng() % 9) {
            case 0:
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:
                if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
                break;
            case 2:
                s.insert(pick(s.size() + 1), 1, static_cast<char>(rng()));
                break;
            case 3:
                if (!s.empty()) {
                    std::size_t at = pick(s.size());
                    // Removes 1 to 16 bytes but never more than are left: with 5 bytes from at to
                    // the end, pick gives 0 to 4 and the count is 1 to 5.
                    s.erase(at, 1 + pick(std::min<std::size_t>(16, s.size() - at)));
                }
                break;
            case 4: {
                const char* token = kTokens[pick(std::size(kTokens))];
                // strlen gives 0 for the "\x00" token, so the minimum of 1 is what gets its single
                // zero byte inserted.
                s.insert(pick(s.size() + 1), token, std::max<std::size_t>(1, std::strlen(token)));
                break;
            }
            case 5:
                if (!s.empty()) {
                    // A piece repeated: deep nesting and long runs.
                    std::size_t at = pick(s.size());
                    std::string piece = s.substr(at, 1 + pick(8));
                    // One time in four the count may reach 2000, otherwise 16. A piece of 8 bytes
                    // can thus grow to 16000, unless the loop below stops it at maxLen.
                    std::size_t times = 1 + pick(rng() % 4 == 0 ? 2000 : 16);
                    std::string run;
                    for (std::size_t t = 0; t < times && run.size() < maxLen; ++t) run += piece;
                    s.insert(at, run);
                }
                break;
            case 6:
                if (!pool.empty()) {
                    const std::string& other = pool[pick(pool.size())];
                    if (!other.empty()) {
                        std::size_t from = pick(other.size());
                        s.insert(pick(s.size() + 1), other.substr(from, 1 + pick(other.size() - from)));
                    }
                }
                break;
            case 7:
                // The new length is below the old one, so this always cuts and may leave an empty
                // text.
                if (s.size() > 1) s.resize(pick(s.size()));
                break;
            default:
                if (!s.empty()) {
                    std::size_t a = pick(s.size()), b = pick(s.size());
                    std::swap(s[a], s[b]);
                }
                break;
        }
    }
    if (s.size() > maxLen) s.resize(maxLen);
    return s;
}

// Starts at 2 because argv[1] is the target's name. The first match wins: "-seconds=5" matches the
// prefix "-seconds=" and gives 5. Text that is no number gives 0, not the fallback.
long Option(int argc, char** argv, const char* name, long fallback) {
    std::string prefix = std::string("-") + name + "=";
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return std::atol(argv[i] + prefix.size());
    }
    return fallback;
}

std::string TextOption(int argc, char** argv, const char* name, const std::string& fallback) {
    std::string prefix = std::string("-") + name + "=";
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
    }
    return fallback;
}

}  // namespace

Register::Register(const char* name, void (*run)(const std::uint8_t*, std::size_t)) {
    targets()[name] = Target{name, run};
}

void Fail(std::string_view what) {
    // A string_view need not end in a zero byte, so the length is passed as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    WriteFind("property broken");
    std::_Exit(2);
}

}  // namespace fuzz

int main(int argc, char** argv) {
    using namespace fuzz;
    // The name is checked with count because the operator[] used further down would add an empty
    // entry for an unknown target.
    if (argc < 2 || !targets().count(argv[1])) {
        std::fprintf(stderr,
                     "usage: %s TARGET [-seconds=30] [-max_len=65536] [-rss_limit_mb=2048] [-timeout=10] "
                     "[-corpus=DIR] [-finds=DIR] [-seed=N] [-runs=N]\ntargets:",
                     argv[0]);
        for (const auto& [name, t] : targets()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 64;
    }
    const Target& target = targets()[argv[1]];
    const long seconds = Option(argc, argv, "seconds", 30);
    const auto maxLen = static_cast<std::size_t>(Option(argc, argv, "max_len", 65536));
    const long rssLimit = Option(argc, argv, "rss_limit_mb", 2048);
    const long timeout = Option(argc, argv, "timeout", 10);
    // A negative number sets no limit, so only the time ends the loop; 0 runs the seeds and no
    // mutations.
    const long runs = Option(argc, argv, "runs", -1);
    const std::string corpus = TextOption(argc, argv, "corpus", std::string("fuzz/corpus/") + target.name);
    const std::string finds = TextOption(argc, argv, "finds", "fuzz-finds");
    std::mt19937_64 rng(static_cast<std::uint64_t>(Option(argc, argv, "seed", 1)));

    // Parsers log their refusals: quiet, they would flood the output.
    engine::Debug::SetPrintToStderr(false);
    // The folder and the path must be ready before the two handlers are set, since WriteFind only
    // opens the file and creates no folder.
    fs::create_directories(finds);
    g_findPath = (fs::path(finds) / (std::string("crash-") + target.name)).string();
    __sanitizer_set_death_callback(&OnDeath);
    signal(SIGALRM, &OnAlarm);

    std::vector<std::string> seeds;
    std::error_code ec;
    // With ec a missing corpus folder gives an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(corpus, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The pool needs at least one entry, as the loop below takes a random number modulo its size.
    if (seeds.empty()) seeds.emplace_back();

    auto runOne = [&](const std::string& input) {
        // The copy comes first, so a handler that fires during the run writes exactly these bytes.
        g_current = input;
        alarm(static_cast<unsigned>(timeout));
        target.run(reinterpret_cast<const std::uint8_t*>(g_current.data()), g_current.size());
        // Cancels the pending alarm, so time spent between inputs does not count against the next
        // one.
        alarm(0);
    };
    for (const auto& seed : seeds) runOne(seed.size() > maxLen ? seed.substr(0, maxLen) : seed);

    // Inputs that ran are mutated further now and then, so changes pile up.
    std::vector<std::string> pool = seeds;
    // The clock starts after the seeds have run, so all of them run even when the time given is 0.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long count = 0;
    while ((runs < 0 || count < runs) && std::chrono::steady_clock::now() < end) {
        const std::string& base = pool[static_cast<std::size_t>(rng() % pool.size())];
        // Pieces to splice in come from the seeds alone, while the base may be an earlier mutant.
        // base refers into the pool and must not be used once the pool changes below.
        std::string input = Mutate(base, seeds, rng, maxLen);
        runOne(input);
        ++count;
        // Chance alone picks about one input in sixteen; nothing measures whether it reached new
        // code.
        if (rng() % 16 == 0) {
            if (pool.size() < 256)
                pool.push_back(std::move(input));
            else
                pool[seeds.size() + static_cast<std::size_t>(rng() % (pool.size() - seeds.size()))] = std::move(input);
        }
        // The memory is read only every 1024 inputs to keep the loop fast. The input written is
        // the last one run, which need not be the one that made the process grow.
        if (count % 1024 == 0 && RssMb() > rssLimit) {
            WriteFind("memory over the limit");
            return 4;
        }
    }
    std::printf("fuzz: %s: %ld inputs, %zu seeds, no find\n", target.name, count, seeds.size());
    return 0;
}
