/*
 * Turns the command line into jobs on the level assets: generating layouts, checking them,
 * reporting win rates and drawing previews. The options are parsed first, then the chosen jobs run
 * in that fixed order, and the first non-zero result stops the rest. The jobs pass nothing to each
 * other in memory; they meet only through the files in the assets folder, so a report asked for
 * together with a generation reads what was just written. Exit code 1 means a job failed, 2 a bad
 * command line. The probe stands apart: it runs as soon as its option is parsed and ends the run.
 */
#include "tools/levelgen/Cli.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "game/rules/MapSections.h"
#include "tools/levelgen/Checker.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Evaluator.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/LevelFiles.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Limits.h"
#include "tools/levelgen/Preview.h"
#include "tools/levelgen/Report.h"

namespace levelgen {

namespace {

// Goes to stdout when asked for with --help, and to stderr along with exit code 2 when the command
// line is wrong.
const char* kUsage =
    "usage: levelgen [--generate] [--check] [--report] [--preview L1,L2,...]\n"
    "  --generate      write assets/Maps/map1..map1300.json and assets/data/*.json\n"
    "  --check         validate the shipped files (covering, kinds, lock-ups over every\n"
    "                  order of play, place on the screen, both players' 20% floor, helping\n"
    "                  draws); exit 1 naming each faulty file\n"
    "  --report        print the win rates of the greedy, plain and search players and\n"
    "                  write the curve as a PNG (--png)\n"
    "  --preview L,..  draw the given levels side by side into --png\n"
    "  --dir DIR       assets folder (default: the source tree's assets)\n"
    "  --threads N     worker threads (default: all cores)\n"
    "  --png FILE      picture for --report / --preview\n"
    "  --deals N       deals per level for --report (default 400)\n"
    "  --search-every K  run the search player on every K-th level (default 10)\n"
    "  --no-solver     --check without playing the levels' deals\n"
    "  --list          with --generate: print each level's design, size and rate\n"
    "  --probe L       win rates of level L for a range of stock sizes\n";

// Uses the steady clock so that a change of the system time during a long run can't distort the
// figure.
double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Order and duplicates are kept, and entries outside 1..kLevelCount are dropped silently. Text
// that isn't a number becomes 0 in atoi and so drops out too: "3,x,3,0" gives 3, 3.
std::vector<int> parseLevels(const std::string& text) {
    std::vector<int> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        const int v = std::atoi(item.c_str());
        if (v >= 1 && v <= kLevelCount) out.push_back(v);
    }
    return out;
}

// Faults go to stderr, one per line with the file's path, so stdout carries only the success
// message.
int doCheck(const std::string& dir, int threads, bool solver) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto faults = Checker::run({dir, solver, threads});
    for (const auto& f : faults) std::cerr << dir << "/" << f.file << ": " << f.message << "\n";
    if (!faults.empty()) {
        std::cerr << "levelgen --check: " << faults.size() << " fault(s)\n";
        return 1;
    }
    std::cout << "levelgen --check: " << kLevelCount
              << " layouts and the level-map files are valid (" << seconds(t0) << " s)\n";
    return 0;
}

// A level that reports an error doesn't stop the others or the writing; it only makes the result
// 1, which keeps run from going on to the later jobs.
int doGenerate(const std::string& dir, int threads, bool list) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto plans = Planner::planAll();
    auto levels = Generator::generateAll(plans, threads);
    int failed = 0, off = 0;
    for (const auto& g : levels) {
        if (!g.error.empty()) {
            std::cerr << "level " << g.level << " (" << g.design << "): " << g.error << "\n";
            ++failed;
        }
        // Adds 1 for a level that misses its target. This count is only printed and, unlike
        // failed, doesn't affect the exit code.
        off += !g.onTarget;
    }
    if (off) std::cout << "levelgen: " << off << " levels off their target by more than 5 points\n";
    // Must come before the loop that moves levels into out, since a moved-from level no longer has
    // a dependable map or names. The list therefore also shows levels whose hand-tuned layout will
    // be kept.
    if (list)
        for (const auto& g : levels)
            std::printf("%4d %-18s %-24s cards %2zu stock %2d rate %5.1f%%\n", g.level,
                        g.design.c_str(), g.variant.c_str(), g.map.gameCardList.size(),
                        g.map.drawCardSize, 100 * g.stats.winRate());
    // Levels in this set are generated like the rest but left out of the rendering, so their new
    // layouts are discarded.
    const auto keep = LevelFiles::handTuned();
    std::vector<GeneratedLevel> out;
    for (auto& g : levels)
        if (!keep.count(g.level)) out.push_back(std::move(g));
    const int written = LevelFiles::write(dir, LevelFiles::render(out, true));
    // A negative count signals a failed write; 0 is not treated as an error.
    if (written < 0) {
        std::cerr << "levelgen: cannot write under " << dir << "\n";
        return 1;
    }
    std::cout << "levelgen: " << out.size() << " layouts generated (" << keep.size()
              << " hand-tuned kept), " << written << " files written in " << seconds(t0) << " s\n";
    return failed ? 1 : 0;
}

int doReport(const std::string& dir, int threads, const std::string& png, int deals, int every) {
    // Indexed by level number, hence one extra element; index 0 stays an empty map. A single
    // unreadable layout ends the report, so every later entry is filled.
    std::vector<rules::MapData> maps(kLevelCount + 1);
    for (int level = 1; level <= kLevelCount; ++level) {
        auto m = LevelFiles::readLayout(dir, level);
        if (!m) {
            std::cerr << "levelgen --report: cannot read level " << level << "\n";
            return 1;
        }
        maps[level] = std::move(*m);
    }
    // A level-map file that can't be read or parsed is skipped, and its levels simply count as not
    // hard.
    std::vector<bool> hard(kLevelCount + 1, false);
    for (const auto& sec : rules::MapSections::all()) {
        const auto text = LevelFiles::read(Checker::levelMapPath(dir, sec.file));
        const auto data = text ? rules::LvDataList::fromJsonText(*text) : std::nullopt;
        if (!data) continue;
        // Bounded by both the section and the list, so a short file leaves its last levels not
        // hard and surplus entries are ignored. Entry i belongs to level first + i: in a section
        // starting at 21, entry 4 is level 25.
        for (int i = 0; i < sec.levelCount() && i < static_cast<int>(data->list.size()); ++i)
            hard[sec.first + i] = data->list[i].difficulty == 1;
    }
    Report::Options o;
    o.deals = deals;
    o.searchEvery = every;
    o.threads = threads;
    const auto rows = Report::evaluate(maps, hard, o);
    Report::printLegend(o, std::cout);
    Report::printTable(rows, std::cout);
    Report::printSummary(rows, std::cout);
    if (!png.empty()) {
        if (!Report::writePlot(rows, png)) {
            std::cerr << "levelgen --report: cannot write " << png << "\n";
            return 1;
        }
        std::cout << "Plot written to " << png << "\n";
    }
    return 0;
}

// Tries 19 stock sizes, 6 to 60 in steps of 3, on one in-memory map that is resized again each
// round; this function doesn't save it.
int doProbe(const std::string& dir, int level, int deals) {
    auto map = LevelFiles::readLayout(dir, level);
    if (!map) {
        std::cerr << "levelgen --probe: cannot read level " << level << "\n";
        return 1;
    }
    std::cout << "level " << level << ", " << map->gameCardList.size() << " cards, stock "
              << map->drawCardSize << "\nstock  greedy   plain  +5cards  search\n";
    for (int size = 6; size <= 60; size += 3) {
        Generator::resizeStock(*map, size);
        const auto compiled = CompiledLevel::compile(*map, level);
        auto stats = Evaluator::playDeals(compiled, deals);
        // Has to follow playDeals, which creates the stats this call is handed; the row below
        // prints from both. The deals argument only reaches playDeals.
        Evaluator::search(compiled, 60, 20000, stats);
        std::printf("%5d  %5.1f%%  %5.1f%%  %6.1f%%  %5.1f%% (%d unknown)\n", size,
                    100 * stats.winRate(), 100 * stats.plainRate(), 100 * stats.boosterRate(),
                    100 * stats.searchRate(), stats.searchUnknown);
    }
    return 0;
}

}  // namespace

int Cli::run(int argc, char** argv) {
    bool generate = false, check = false, report = false, solver = true, list = false;
    std::string dir = LevelFiles::defaultAssetsDir(), png, preview;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
    // assured.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int deals = 400, every = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and advances it, so the loop doesn't read the value as an option
        // of its own. A missing value exits the process with 2 straight away.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        // Options take effect left to right, and a repeated one overrides the earlier value.
        // --probe returns from inside this chain, so it sees only a --dir or --deals placed before
        // it.
        if (a == "--generate")
            generate = true;
        else if (a == "--check")
            check = true;
        else if (a == "--report")
            report = true;
        else if (a == "--no-solver")
            solver = false;
        else if (a == "--list")
            list = true;
        else if (a == "--dir")
            dir = value();
        else if (a == "--png")
            png = value();
        else if (a == "--preview")
            preview = value();
        else if (a == "--probe")
            return doProbe(dir, std::atoi(value().c_str()), deals);
        else if (a == "--threads")
            threads = std::max(1, std::atoi(value().c_str()));
        else if (a == "--deals")
            deals = std::max(1, std::atoi(value().c_str()));
        else if (a == "--search-every")
            every = std::atoi(value().c_str());
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (!generate && !check && !report && preview.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    int rc = 0;
    if (generate) rc = doGenerate(dir, threads, list);
    if (rc == 0 && check) rc = doCheck(dir, threads, solver);
    if (rc == 0 && report) rc = doReport(dir, threads, png, deals, every);
    if (rc == 0 && !preview.empty()) {
        std::vector<std::pair<int, rules::MapData>> levels;
        // Levels whose layout can't be read are left out of the sheet without a message.
        for (int level : parseLevels(preview))
            if (auto m = LevelFiles::readLayout(dir, level)) levels.push_back({level, *m});
        if (png.empty() || !Preview::writeSheet(levels, png)) {
            std::cerr << "levelgen --preview: give --png FILE\n";
            return 1;
        }
    }
    return rc;
}

}  // namespace levelgen
