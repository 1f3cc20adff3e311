#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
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
