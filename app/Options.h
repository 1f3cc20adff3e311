#pragma once
#include <optional>
#include <string>
#include <vector>

// The command line of the tripeaks program.
struct Options {
    bool headless = false;
    bool drive = false;
    bool offscreen = false;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    std::string clock;  // ISO local date-time
    int screenW = 720, screenH = 1280;
    std::vector<std::string> assets;  // overlays, first wins
    int level = 0;                    // 0: the normal start
    double videoSeconds = 5.0;
    double seconds = 3.0;  // plain --headless runs this long
    std::string cloud;     // tripeaks-cloud server; empty: the embedded database
    bool help = false;

    // nullopt and an error message on a bad command line.
    static std::optional<Options> parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
