/*
 * Combines the basic synthesizer voices and filters into reusable noises and notes. Layers are
 * filtered before they are mixed when only one of them should be coloured. Levels may exceed 1
 * here, since samples are floats and the catalog scales the final sound.
 */
#include "tools/soundgen/Voices.h"

#include <initializer_list>

#include "tools/soundgen/Synth.h"

namespace soundgen {

SoundBuffer Voices::swish(double seconds, double f0, double f1, std::uint32_t seed) {
    // The level peaks 40% of the way through and falls to about 0.14 by the end, so a 0.35 s swish
    // is loudest at 0.14 s.
    SoundBuffer s = Synth::noise(seconds, seed, seconds * 0.4, seconds * 0.3);
    Filter::bandSweep(s, f0, f1, 1.4);
    return s;
}

SoundBuffer Voices::tick(double freq, std::uint32_t seed) {
    SoundBuffer s = Synth::noise(0.035, seed, 0.0008, 0.006);
    Filter::bandSweep(s, freq, freq * 0.8, 2.5);
    return s;
}

SoundBuffer Voices::clink(double freq) {
    SoundBuffer s = Synth::bell(freq, 0.3, 0.07, 1.6, 2.41);
    s.mix(Synth::bell(freq * 1.5, 0.2, 0.04, 0.8, 1.73), 0, 0.4);
    return s;
}

SoundBuffer Voices::pop(double freq) {
    return Synth::glide(freq * 0.5, freq * 1.6, 0.09, Wave::Sine, 0.003, 0.03);
}

SoundBuffer Voices::thump(double freq) {
    SoundBuffer s = Synth::glide(freq, freq * 0.35, 0.35, Wave::Sine, 0.002, 0.09);
    SoundBuffer n = Synth::noise(0.12, 99, 0.001, 0.025);
    Filter::lowpass(n, 500);
    s.mix(n, 0, 0.8);
    return s;
}

SoundBuffer Voices::brass(double freq, double seconds) {
    SoundBuffer s = Synth::tone(freq, seconds, Wave::Saw, 0.025, seconds * 0.5);
    // Two passes in series cut the saw's upper harmonics more steeply than one; the sine added
    // afterwards restores an unfiltered fundamental.
    Filter::lowpass(s, 2200);
    Filter::lowpass(s, 3200);
    s.mix(Synth::tone(freq, seconds, Wave::Sine, 0.01, seconds * 0.5), 0, 0.4);
    return s;
}

SoundBuffer Voices::chord(double root, double seconds) {
    SoundBuffer s;
    // Semitones above the root, which is a note number here, not a frequency.
    for (double interval : {0.0, 4.0, 7.0, 12.0}) {
        s.mix(Synth::bell(Synth::midi(root + interval), seconds, seconds * 0.35, 0.9, 2.0), 0, 0.5);
        s.mix(
            Synth::tone(Synth::midi(root + interval), seconds, Wave::Triangle, 0.02, seconds * 0.4),
            0, 0.25);
    }
    return s;
}

SoundBuffer Voices::shimmer(double seconds, std::uint32_t seed) {
    SoundBuffer s = Synth::noise(seconds, seed, 0.01, seconds * 0.35);
    Filter::highpass(s, 6000);
    Filter::highpass(s, 6000);
    return s;
}

}  // namespace soundgen
