#include <cstdio>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded pictures are big and short-lived. Left to itself glibc raises
    // its mmap threshold past their size after the first is freed, and the
    // later ones then linger in the heap: a screen change peaked ~10 MB higher.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Labels and pictures are made on worker threads and freed on the main
    // one: an arena of each worker's own keeps what it freed (~1 MB a screen).
    mallopt(M_ARENA_MAX, 2);
#endif
    std::string error;
    auto opts = Options::parse(argc, argv, error);
    if (!opts) {
        std::fprintf(stderr, "tripeaks: %s\n%s", error.c_str(), Options::usage());
        return 2;
    }
    if (opts->help) {
        std::fputs(Options::usage(), stdout);
        return 0;
    }
    return App::run(*opts);
}
