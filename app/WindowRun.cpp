#include "app/WindowRun.h"

#include <cstdio>

#include "app/App.h"
#include "app/Options.h"

// Filled in once the sdl backend lands.
int runWithSdl(const Options& o, const std::string& firstScene) {
    (void)o;
    (void)firstScene;
    std::fprintf(stderr, "tripeaks: no display backend in this build yet; run with --headless\n");
    return 1;
}
