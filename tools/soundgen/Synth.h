#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/soundgen/SoundBuffer.h"

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw };

// The voices every sound is made of. Envelopes rise linearly over `attack`
// seconds, then fall exponentially with time constant `decay`.
class Synth {
  public:
    static double midi(double note);

    static SoundBuffer tone(double freq, double seconds, Wave wave, double attack, double decay);
    // A tone whose pitch glides exponentially from f0 to f1.
    static SoundBuffer glide(double f0, double f1, double seconds, Wave wave, double attack,
                             double decay);
    // Struck-metal tone by frequency modulation; `brightness` is the modulation index.
    static SoundBuffer bell(double freq, double seconds, double decay, double brightness,
                            double ratio = 3.5);
    // A glassy chime of slightly inharmonic partials.
    static SoundBuffer chime(double freq, double seconds, double decay);
    static SoundBuffer noise(double seconds, std::uint32_t seed, double attack, double decay);
    // A plucked string (Karplus-Strong); `damping` near 1 rings longer.
    static SoundBuffer pluck(double freq, double seconds, std::uint32_t seed, double damping);
    // Notes (MIDI numbers) one after another `step` seconds apart, each made by `voice`.
    template <class Voice>
    static SoundBuffer sequence(std::initializer_list<double> notes, double step, Voice voice) {
        SoundBuffer out;
        double at = 0;
        for (double n : notes) {
            out.mix(voice(midi(n)), at);
            at += step;
        }
        return out;
    }

  private:
    static double envelope(double t, double attack, double decay);
    static double wave(Wave w, double phase, double freq);
};

// Simple filters applied in place.
class Filter {
  public:
    static void lowpass(SoundBuffer& sound, double cutoff);
    static void highpass(SoundBuffer& sound, double cutoff);
    // A resonant band-pass whose centre glides exponentially from f0 to f1.
    static void bandSweep(SoundBuffer& sound, double f0, double f1, double q);
};

}  // namespace soundgen
