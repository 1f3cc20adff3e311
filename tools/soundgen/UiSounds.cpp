/*
 * Registers the interface effects as recipes that layer tones, noise voices and chimes.
 * Registration only stores the lambdas; synthesis waits until the catalog renders an item. Gains
 * inside a recipe set the balance between its layers, because rendering rescales the finished
 * effect to a common peak. Mixing past the end lengthens the sound, so offsets also decide its
 * duration.
 */
#include "tools/soundgen/UiSounds.h"

#include "tools/soundgen/SoundCatalog.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

void UiSounds::registerAll(SoundCatalog& catalog) {
    catalog.addEffect("button", [] {
        SoundBuffer s = Synth::glide(1150, 720, 0.07, Wave::Sine, 0.002, 0.025);
        s.mix(Voices::tick(3500, 1), 0, 0.5);
        return s;
    });
    catalog.addEffect("nopick", [] {
        // Two low buzzes: "not that one".
        SoundBuffer s;
        for (int i = 0; i < 2; ++i) {
            SoundBuffer b = Synth::tone(98, 0.13, Wave::Square, 0.005, 0.09);
            // The 6 Hz gap between the two tones makes them beat, roughening the buzz. Both are
            // mixed before the low-pass so that it dulls them together.
            b.mix(Synth::tone(104, 0.13, Wave::Saw, 0.005, 0.09), 0, 0.7);
            Filter::lowpass(b, 1100);
            // Each buzz lasts 0.13 s, so a 0.15 s spacing leaves 20 ms of silence between them.
            s.mix(b, i * 0.15);
        }
        return s;
    });
    catalog.addEffect("miss", [] {
        SoundBuffer s = Synth::tone(Synth::midi(72), 0.16, Wave::Triangle, 0.004, 0.08);
        // The falling second note enters at 0.13 s, 30 ms before the first ends, so there is no
        // gap; the whole lasts 0.43 s.
        s.mix(Synth::glide(Synth::midi(67), Synth::midi(64), 0.3, Wave::Triangle, 0.004, 0.12),
              0.13);
        return s;
    });
    catalog.addEffect("undo", [] {
        SoundBuffer s = Voices::swish(0.2, 4200, 900, 7);
        s.mix(Synth::glide(950, 480, 0.16, Wave::Triangle, 0.003, 0.07), 0.08, 0.6);
        return s;
    });
    catalog.addEffect("change", [] {
        SoundBuffer s = Voices::swish(0.14, 900, 4000, 8);
        // The returning sweep overlaps the rising one by 20 ms, when both are already fading.
        s.mix(Voices::swish(0.14, 4000, 900, 9), 0.12);
        s.mix(Synth::chime(Synth::midi(86), 0.3, 0.1), 0.2, 0.5);
        return s;
    });
    catalog.addEffect("adbox", [] {
        SoundBuffer s = Synth::glide(220, 660, 0.28, Wave::Triangle, 0.005, 0.16);
        s.mix(Synth::chime(Synth::midi(88), 0.5, 0.16), 0.16, 0.7);
        s.mix(Voices::shimmer(0.4, 10), 0.1, 0.25);
        return s;
    });
    catalog.addEffect("ui_gift", [] {
        SoundBuffer s = Voices::pop(700);
        // Notes start at 0.06, 0.13 and 0.20 s but last 0.45 s each, so they ring together as a
        // chord.
        s.mix(Synth::sequence({79, 84, 88}, 0.07,
                              [](double f) { return Synth::chime(f, 0.45, 0.15); }),
              0.06, 0.8);
        return s;
    });
    catalog.addEffect("showpack", [] {
        SoundBuffer s = Voices::swish(0.35, 700, 5000, 11);
        s.mix(Voices::shimmer(0.5, 12), 0.15, 0.5);
        s.mix(Synth::chime(Synth::midi(91), 0.5, 0.18), 0.25, 0.6);
        return s;
    });
    catalog.addEffect("streaks1", [] {
        SoundBuffer s = Synth::glide(700, 1400, 0.09, Wave::Square, 0.003, 0.05);
        // Filtered before the chime is mixed in, which leaves the chime's upper partials
        // untouched.
        Filter::lowpass(s, 5000);
        s.mix(Synth::chime(1400, 0.3, 0.1), 0.07, 0.8);
        return s;
    });
    catalog.addEffect("paster", [] {
        // A sticker peeled off its sheet.
        SoundBuffer s = Voices::swish(0.24, 900, 6500, 13);
        s.mix(Voices::pop(900), 0.22, 0.6);
        return s;
    });
    catalog.addEffect("paster1", [] {
        // A sticker slapped into the album.
        SoundBuffer s = Voices::thump(220);
        s.mix(Voices::tick(1800, 14), 0, 0.8);
        s.mix(Synth::chime(Synth::midi(84), 0.35, 0.12), 0.05, 0.5);
        return s;
    });
    catalog.addEffect("bring_start_en", [] {
        SoundBuffer s =
            Synth::sequence({72, 76, 79}, 0.13, [](double f) { return Voices::brass(f, 0.25); });
        // The closing notes start at 0.39 s, three steps of 0.13 s, as the next beat of the run;
        // changing the step means changing these offsets too.
        s.mix(Voices::brass(Synth::midi(84), 0.7), 0.39);
        s.mix(Voices::brass(Synth::midi(76), 0.7), 0.39, 0.5);
        s.mix(Voices::shimmer(0.6, 15), 0.39, 0.3);
        return s;
    });
}

}  // namespace soundgen
