/*
 * Builds the card and special-effect sounds from synthesized layers and registers each one by name
 * in the catalog. A recipe is a lambda returning a SoundBuffer; most add voices with mix, giving
 * each a start in seconds and often a gain. The local helpers hold the patterns that several
 * recipes share. Noise seeds are fixed numbers, so changing one changes how that effect sounds.
 */
#include "tools/soundgen/CardSounds.h"

#include <string>

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/SoundCatalog.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

namespace {

// pitch scales the sweep and the tick together: 1.1 moves the tick from 3000 to 3300. The tick
// lands at 0.1 s, near the end of the 0.13 s swish, and takes seed + 1 so the two layers do not
// share a seed.
SoundBuffer flip(double pitch, std::uint32_t seed) {
    SoundBuffer s = Voices::swish(0.13, 1700 * pitch, 5200 * pitch, seed);
    s.mix(Voices::tick(3000 * pitch, seed + 1), 0.1, 0.7);
    return s;
}

// Many cards snapped down in a row, as when a deck is dealt.
SoundBuffer riffle(double seconds, double spacing, std::uint32_t seed) {
    Noise n(seed);
    SoundBuffer s(seconds);
    // Each gap is 0.7 to 1.3 times spacing, so 0.05 puts ticks 35 to 65 ms apart. spacing must be
    // positive, or the loop would never end.
    for (double at = 0.01; at < seconds - 0.05; at += spacing * n.uniform(0.7, 1.3)) {
        // The start in milliseconds is added to the seed so that successive ticks differ: the
        // first, at 0.01 s under seed 40, uses 50.
        s.mix(Voices::tick(n.uniform(2200, 4200), static_cast<std::uint32_t>(at * 1000) + seed), at,
              n.uniform(0.5, 1.0));
    }
    return s;
}

// Glass and metal partials struck at random moments.
SoundBuffer shatter(double seconds, int pieces, double lo, double hi, double ratio,
                    std::uint32_t seed) {
    Noise n(seed);
    SoundBuffer s(seconds);
    for (int i = 0; i < pieces; ++i) {
        // The product of two random factors crowds strikes toward the start. With seconds at 0.5
        // none comes after 0.3 s, which leaves the end for the ringing.
        const double at = n.uniform(0, seconds * 0.6) * n.uniform(0.3, 1.0);
        s.mix(Synth::bell(n.uniform(lo, hi), 0.3, n.uniform(0.04, 0.1), 2.5, ratio), at,
              n.uniform(0.3, 0.8));
    }
    return s;
}

}  // namespace

void CardSounds::registerAll(SoundCatalog& catalog) {
    catalog.addEffect("flip", [] { return flip(1.0, 20); });
    for (int k = 1; k <= 3; ++k) {
        // k is captured by value, so the recipe does not depend on the loop variable still
        // existing when it runs.
        catalog.addEffect("card_flip_" + std::to_string(k), [k] {
            const double pitch = 1.0 + 0.12 * (k - 1);
            SoundBuffer s = flip(pitch, 30 + k);
            s.mix(Synth::tone(520 * pitch, 0.1, Wave::Sine, 0.003, 0.035), 0.09, 0.3);
            return s;
        });
    }
    catalog.addEffect("appear_game_card", [] {
        // Long enough for the biggest board; the level stops it when the deal ends.
        SoundBuffer s = riffle(2.8, 0.05, 40);
        // As long as the riffle and very quiet, this fills the gaps between ticks.
        s.mix(Voices::swish(2.8, 1500, 3000, 41), 0, 0.15);
        return s;
    });
    catalog.addEffect("appear_draw_card", [] {
        SoundBuffer s = riffle(0.4, 0.06, 50);
        s.mix(Voices::swish(0.3, 1200, 4000, 51), 0.1, 0.6);
        return s;
    });
    catalog.addEffect("show5card", [] {
        SoundBuffer s = Synth::glide(520, 1040, 0.35, Wave::Sine, 0.01, 0.2);
        s.mix(Synth::chime(Synth::midi(91), 0.5, 0.16), 0.15, 0.7);
        s.mix(Voices::shimmer(0.4, 52), 0.05, 0.3);
        return s;
    });
    catalog.addEffect("add_card", [] {
        SoundBuffer s = Voices::swish(0.2, 1200, 3600, 53);
        s.mix(Voices::tick(2800, 54), 0.17, 0.8);
        return s;
    });
    catalog.addEffect("remove", [] {
        // Three claw strokes tearing the card away.
        SoundBuffer s;
        for (int i = 0; i < 3; ++i) {
            SoundBuffer stroke = Synth::noise(0.13, 60 + i, 0.01, 0.05);
            // The sweep changes the whole buffer it is given, so each stroke is filtered alone
            // before joining the others.
            Filter::bandSweep(stroke, 5000, 900, 3);
            // Strokes start at 0, 0.075 and 0.15 s with gains 1.0, 0.85 and 0.7; each is 0.13 s
            // long, so neighbours overlap.
            s.mix(stroke, i * 0.075, 1.0 - 0.15 * i);
        }
        s.mix(Voices::swish(0.3, 2500, 600, 63), 0.12, 0.5);
        return s;
    });
    catalog.addEffect("throw", [] {
        SoundBuffer s = Synth::noise(0.38, 64, 0.22, 0.08);
        Filter::bandSweep(s, 500, 3000, 1.2);
        return s;
    });
    catalog.addEffect("tielian", [] {
        // Chain links clattering and snapping.
        SoundBuffer s = shatter(0.5, 9, 1700, 3400, 1.41, 70);
        SoundBuffer crunch = Synth::noise(0.08, 71, 0.001, 0.02);
        Filter::bandSweep(crunch, 2500, 1500, 2);
        s.mix(crunch, 0);
        return s;
    });
    catalog.addEffect("hammer", [] {
        SoundBuffer s = Voices::thump(150);
        s.mix(Synth::bell(620, 0.45, 0.12, 4.0, 2.76), 0.005, 0.45);
        return s;
    });
    catalog.addEffect("icebreak", [] {
        SoundBuffer s = shatter(0.7, 14, 2500, 6000, 1.93, 80);
        SoundBuffer crack = Synth::noise(0.25, 81, 0.001, 0.06);
        // Only the crack is high-passed; filtering s after the mix would thin the glass partials
        // too.
        Filter::highpass(crack, 2500);
        s.mix(crack, 0, 0.8);
        return s;
    });
    catalog.addEffect("buy_wild", [] {
        SoundBuffer s = Synth::sequence({84, 88, 91, 96, 100}, 0.06,
                                        [](double f) { return Synth::chime(f, 0.5, 0.18); });
        s.mix(Synth::glide(400, 1600, 0.4, Wave::Sine, 0.05, 0.2), 0, 0.3);
        s.mix(Voices::shimmer(0.6, 82), 0.05, 0.3);
        return s;
    });
    catalog.addEffect("hit_wild_card", [] {
        SoundBuffer s = Synth::sequence({72, 76, 79, 84, 88, 91}, 0.07, [](double f) {
            return Synth::bell(f, 0.5, 0.18, 1.2, 2.0);
        });
        s.mix(Voices::shimmer(0.7, 83), 0.1, 0.35);
        return s;
    });
    catalog.addEffect("hit_card", [] {
        SoundBuffer s = flip(1.1, 84);
        s.mix(Synth::chime(Synth::midi(88), 0.4, 0.14), 0.05, 0.8);
        s.mix(Synth::chime(Synth::midi(93), 0.45, 0.16), 0.14, 0.8);
        return s;
    });
    catalog.addEffect("hit_coin", [] {
        // The bright two-tone coin ping.
        SoundBuffer s = Synth::tone(Synth::midi(83), 0.08, Wave::Square, 0.002, 0.2);
        s.mix(Synth::tone(Synth::midi(88), 0.4, Wave::Square, 0.002, 0.14), 0.075);
        // Rounds off the square waves' upper harmonics. The clink is mixed in afterwards so that
        // it keeps its full brightness.
        Filter::lowpass(s, 6000);
        s.mix(Voices::clink(Synth::midi(100)), 0.075, 0.35);
        return s;
    });
}

}  // namespace soundgen
