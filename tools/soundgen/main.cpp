// soundgen: synthesizes every sound the game plays into an asset folder.
//   soundgen OUTDIR    write OUTDIR/Audios/<name>.wav for every sound
//   soundgen --list    print "name SECONDS" for every sound
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundgen/SoundCatalog.h"
#include "tools/soundgen/WavWriter.h"

// Returns 0 on success, 1 when at least one file could not be written and 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR | soundgen --list\n");
        return 2;
    }
    const std::string arg = argv[1];
    const soundgen::SoundCatalog catalog = soundgen::SoundCatalog::build();
    if (arg == "--list") {
        for (const soundgen::SoundItem& item : catalog.items()) {
            // The length is known only from the rendered buffer, so listing synthesizes every
            // sound in full.
            const soundgen::SoundBuffer sound = soundgen::SoundCatalog::render(item);
            std::printf("%s %.2f%s\n", item.name.c_str(), sound.seconds(),
                        item.music ? " loop" : "");
        }
        return 0;
    }
    // Keeps a mistyped option such as "--lst" from being taken as a folder name and created.
    if (arg.rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: soundgen OUTDIR | soundgen --list\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(arg) / "Audios";
    int failures = 0;
    for (const soundgen::SoundItem& item : catalog.items()) {
        const soundgen::SoundBuffer sound = soundgen::SoundCatalog::render(item);
        if (!soundgen::WavWriter::write(dir / (item.name + ".wav"), sound)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", item.name.c_str());
            // One failed file does not stop the run; the remaining sounds are still written, and
            // the count decides the exit code.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
