#pragma once
#include <string>

struct Options;

// Runs the game on the sdl backend: in a window (played, or driven with
// --drive), or drawing into memory with --offscreen (then driven like
// --headless).
int runWithSdl(const Options& o, const std::string& firstScene);
