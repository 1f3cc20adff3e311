#pragma once

#include <cstdint>

#include "tools/soundgen/SoundBuffer.h"

namespace soundgen {

// Short building blocks shared by the sound families.
class Voices {
  public:
    // Filtered noise whose colour moves from f0 to f1: a card or air swish.
    static SoundBuffer swish(double seconds, double f0, double f1, std::uint32_t seed);
    // A tiny snap of paper or card.
    static SoundBuffer tick(double freq, std::uint32_t seed);
    // A small metallic coin clink.
    static SoundBuffer clink(double freq);
    // A rounded pop, as of a bubble or a popping button.
    static SoundBuffer pop(double freq);
    // A low thud.
    static SoundBuffer thump(double freq);
    // A brass-like note for fanfares.
    static SoundBuffer brass(double freq, double seconds);
    // A sustained major chord of MIDI notes, bell voiced.
    static SoundBuffer chord(double root, double seconds);
    // High glittering noise.
    static SoundBuffer shimmer(double seconds, std::uint32_t seed);
};

}  // namespace soundgen
