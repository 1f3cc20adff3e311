// artgen: draws every picture the game loads into an asset folder.
//   artgen OUTDIR                    write OUTDIR/<path>.png and .qoi for every picture
//   artgen --list                    print "path WIDTHxHEIGHT" for every picture
//   artgen --sheet OUTDIR FILE.png [COLUMNS [SCALE [PREFIX...]]]
//                                    contact sheet of pictures already in OUTDIR
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/QoiWriter.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: artgen OUTDIR | artgen --list | "
                 "artgen --sheet OUTDIR FILE.png [COLUMNS [SCALE [PREFIX...]]]\n");
    return 2;
}

int writeAll(const std::filesystem::path& outDir) {
    const artgen::ArtCatalog catalog = artgen::ArtCatalog::build();
    int failures = 0;
    for (const artgen::ArtItem& item : catalog.items()) {
        artgen::Canvas canvas(item.width, item.height);
        cairo_save(canvas.cr());
        item.draw(canvas.cr(), item.width, item.height);
        cairo_restore(canvas.cr());
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: drawing %s failed: %s\n", item.path.c_str(),
                         cairo_status_to_string(cairo_status(canvas.cr())));
            ++failures;
            continue;
        }
        // The PNG for people and other tools, the QOI for the game to load.
        if (!canvas.writePng(outDir / (item.path + ".png")) ||
            !artgen::QoiWriter::write(canvas.surface(), outDir / (item.path + ".qoi"))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", item.path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string first = argv[1];
    if (first == "--list") {
        const artgen::ArtCatalog catalog = artgen::ArtCatalog::build();
        for (const artgen::ArtItem& item : catalog.items()) {
            std::printf("%s %dx%d\n", item.path.c_str(), item.width, item.height);
        }
        return 0;
    }
    if (first == "--sheet") {
        if (argc < 4) return usage();
        const int columns = argc > 4 ? std::atoi(argv[4]) : 13;
        const double scale = argc > 5 ? std::atof(argv[5]) : 1.0;
        if (columns <= 0 || scale <= 0) return usage();
        std::vector<std::string> prefixes(argv + std::min(argc, 6), argv + argc);
        return artgen::ContactSheet::write(argv[2], argv[3], prefixes, columns, scale) ? 0 : 1;
    }
    if (first.rfind("--", 0) == 0) return usage();
    return writeAll(first);
}

int main(int argc, char** argv) {
    int rc = run(argc, argv);
    // Hand back what cairo and fontconfig keep for the process, so that leak
    // checkers see only real leaks.
    cairo_debug_reset_static_data();
    FcFini();
    return rc;
}
