#pragma once

#include <array>
#include <vector>

#include "tools/soundgen/SoundBuffer.h"

namespace soundgen {

class SoundCatalog;

// The scenes' background music: short synthesized loops whose last bar runs
// seamlessly into the first (note tails are folded back onto the start).
class MusicLoop {
  public:
    static void registerAll(SoundCatalog& catalog);

    struct Note {
        double beat;
        int midi;
        double beats;
    };
    struct Song {
        double bpm;
        std::vector<std::array<int, 3>> chords;  // one triad per bar, MIDI numbers
        std::vector<Note> melody;
        unsigned seed;
    };

    static double lengthSeconds(const Song& song);
    static SoundBuffer render(const Song& song);

  private:
    static Song gameSong();
    static Song mainSong();
};

}  // namespace soundgen
