/*
 * Synthesizes the sounds for matches, coins, stars, wins and chests and registers them by name.
 * registerAll hands one catalog to four group methods, whose recipes are lambdas returning a
 * finished SoundBuffer. Pitches are mostly written as MIDI numbers, and layers are added with mix
 * at a start in seconds. Recipes keep no state between calls: their random values come from
 * generators and voices seeded with fixed numbers.
 */
#include "tools/soundgen/RewardSounds.h"

#include <initializer_list>
#include <string>

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/SoundCatalog.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

namespace {

// Clinks cycle through the six notes, so a shower of ten repeats the first four. A count of zero
// adds nothing to the buffer.
SoundBuffer coinShower(int coins, double spacing, std::uint32_t seed) {
    static const double kNotes[] = {96, 100, 103, 98, 101, 105};
    Noise n(seed);
    SoundBuffer s;
    for (int i = 0; i < coins; ++i) {
        // The jitter multiplies the whole start time, so it widens as the shower goes on. At
        // spacing 0.08 the first coin is exactly at 0, while the tenth falls between 0.576 and
        // 0.864 s.
        s.mix(Voices::clink(Synth::midi(kNotes[i % 6])), i * spacing * n.uniform(0.8, 1.2),
              n.uniform(0.6, 1.0));
    }
    return s;
}

// Plays the notes as a run of bells, then a held chord with a shimmer over it. notes and chordRoot
// are MIDI numbers; step and chordSeconds are in seconds.
SoundBuffer fanfare(std::initializer_list<double> notes, double step, double chordRoot,
                    double chordSeconds) {
    SoundBuffer s =
        Synth::sequence(notes, step, [](double f) { return Synth::bell(f, 0.5, 0.2, 1.0, 2.0); });
    // One step for each note, so five notes at 0.11 bring the chord in at 0.55 s.
    const double end = step * static_cast<double>(notes.size());
    s.mix(Voices::chord(chordRoot, chordSeconds), end);
    // The root doubles as the shimmer's seed, so fanfares on the same root share it.
    s.mix(Voices::shimmer(chordSeconds * 0.8, static_cast<std::uint32_t>(chordRoot)), end, 0.3);
    return s;
}

}  // namespace

void RewardSounds::registerAll(SoundCatalog& catalog) {
    combos(catalog);
    coins(catalog);
    jingles(catalog);
    chests(catalog);
}

void RewardSounds::combos(SoundCatalog& catalog) {
    // A chain climbs the major scale, one step per card.
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
    for (int m = 1; m <= 10; ++m) {
        catalog.addEffect("match_card" + std::to_string(m), [m] {
            // kScale has ten entries, so m must stay within 1 to 10. m = 1 gives note 72, m = 8
            // the octave at 84 and m = 10 gives 88.
            const double f = Synth::midi(72 + kScale[m - 1]);
            SoundBuffer s = Voices::tick(2600, 100 + m);
            s.mix(Synth::chime(f, 0.45, 0.18), 0.005);
            s.mix(Synth::pluck(f, 0.35, 200 + m, 0.996), 0.005, 0.4);
            return s;
        });
    }
    // Past ten the chain catches fire: brighter, with a crackle, still climbing.
    for (int k = 1; k <= 18; ++k) {
        catalog.addEffect("match_card_fire" + std::to_string(k), [k] {
            // Here each step is a semitone, not a scale degree: k = 1 gives note 76 and k = 18
            // gives 93.
            const double f = Synth::midi(76 + (k - 1));
            SoundBuffer s = Synth::bell(f, 0.55, 0.2, 2.0, 2.0);
            // Doubling the frequency puts this quiet chime an octave above the bell.
            s.mix(Synth::chime(f * 2, 0.4, 0.12), 0, 0.3);
            s.mix(Voices::swish(0.28, 2000, 7000, 300 + k), 0, 0.35);
            s.mix(Voices::tick(2600, 400 + k), 0, 0.6);
            return s;
        });
    }
}

void RewardSounds::coins(SoundCatalog& catalog) {
    catalog.addEffect("add_gold", [] {
        SoundBuffer s = Voices::clink(Synth::midi(96));
        s.mix(Voices::clink(Synth::midi(100)), 0.05, 0.8);
        return s;
    });
    catalog.addEffect("add_gold_more3", [] { return coinShower(5, 0.055, 501); });
    catalog.addEffect("flyCoin", [] { return coinShower(10, 0.08, 502); });
    catalog.addEffect("collect", [] {
        return Synth::sequence({84, 91}, 0.07,
                               [](double f) { return Synth::chime(f, 0.35, 0.12); });
    });
}

void RewardSounds::jingles(SoundCatalog& catalog) {
    catalog.addEffect("levelcomplete", [] { return fanfare({72, 76, 79, 84, 88}, 0.11, 72, 0.9); });
    catalog.addEffect("win2", [] { return fanfare({67, 72, 76, 79, 84}, 0.1, 72, 1.0); });
    catalog.addEffect("reward", [] { return fanfare({76, 79, 84}, 0.1, 76, 0.6); });
    catalog.addEffect("challenge_complete", [] {
        return fanfare({72, 76, 79, 84, 88}, 0.08, 79, 0.7);
    });
    catalog.addEffect("diary_complete", [] { return fanfare({79, 84, 88, 91}, 0.09, 79, 0.6); });
    catalog.addEffect("Collect3Stars", [] {
        SoundBuffer s;
        const double notes[] = {84, 88, 91};
        for (int i = 0; i < 3; ++i) {
            // Stars follow 0.3 s apart with pops at 600, 750 and 900; each bell sounds 0.02 s
            // after its pop.
            s.mix(Voices::pop(600 + 150 * i), i * 0.3, 0.5);
            s.mix(Synth::bell(Synth::midi(notes[i]), 0.6, 0.2, 1.5, 2.0), i * 0.3 + 0.02);
            s.mix(Voices::shimmer(0.35, 600 + i), i * 0.3, 0.25);
        }
        return s;
    });
    for (int k = 1; k <= 3; ++k) {
        catalog.addEffect("popup_star" + std::to_string(k), [k] {
            const double notes[] = {84, 88, 91};
            // k counts from 1, so the pops are 750, 900 and 1050, while the bells use the same
            // three notes as Collect3Stars.
            SoundBuffer s = Voices::pop(600 + 150 * k);
            s.mix(Synth::bell(Synth::midi(notes[k - 1]), 0.5, 0.18, 1.5, 2.0), 0.02);
            return s;
        });
    }
    catalog.addEffect("starhit", [] {
        SoundBuffer s = Synth::bell(1760, 0.6, 0.2, 2.5, 2.0);
        s.mix(Voices::thump(300), 0, 0.4);
        s.mix(Voices::shimmer(0.5, 610), 0, 0.4);
        return s;
    });
    catalog.addEffect("magic_complete", [] {
        SoundBuffer s = Synth::sequence({72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96}, 0.035,
                                        [](double f) { return Synth::chime(f, 0.5, 0.2); });
        s.mix(Synth::glide(300, 1200, 0.9, Wave::Triangle, 0.2, 0.3), 0, 0.25);
        s.mix(Voices::shimmer(0.9, 620), 0.1, 0.4);
        return s;
    });
    catalog.addEffect("harvest", [] {
        SoundBuffer s = Synth::sequence({67, 71, 74, 79, 83, 86, 91}, 0.06, [](double f) {
            // The frequency, cut to an integer, serves as the seed, so each note of the run is
            // plucked from different noise.
            return Synth::pluck(f, 0.5, static_cast<std::uint32_t>(f), 0.997);
        });
        // Seven notes at 0.06 s make 0.42, so the chime arrives one step after the last pluck is
        // due.
        s.mix(Synth::chime(Synth::midi(91), 0.6, 0.2), 0.42, 0.7);
        return s;
    });
    catalog.addEffect("hua", [] {
        SoundBuffer s = Synth::chime(Synth::midi(86), 0.7, 0.3);
        s.mix(Synth::chime(Synth::midi(91), 0.6, 0.25), 0.08, 0.6);
        SoundBuffer breath = Synth::noise(0.5, 630, 0.15, 0.15);
        Filter::lowpass(breath, 1500);
        s.mix(breath, 0, 0.3);
        return s;
    });
    catalog.addEffect("fire_end", [] {
        // A firework: the pop, then crackle.
        SoundBuffer s = Synth::noise(0.15, 640, 0.001, 0.04);
        // Must run before the thump and sparks are mixed in: it filters all of s, and the sparks
        // lie above 3000, where this low-pass would dull them.
        Filter::lowpass(s, 2000);
        s.mix(Voices::thump(110), 0, 0.7);
        Noise n(641);
        for (int i = 0; i < 18; ++i) {
            SoundBuffer spark = Synth::noise(0.02, 650 + i, 0.0005, 0.004);
            Filter::highpass(spark, 3000);
            // The crackle is spread from 0.08 to 0.53 s, after the pop's sharp start.
            s.mix(spark, 0.08 + n.uniform(0, 0.45), n.uniform(0.3, 0.8));
        }
        return s;
    });
}

void RewardSounds::chests(SoundCatalog& catalog) {
    // Shared by the chest sounds: a creak, a swish from 0.2 s, then a rising arpeggio and shimmer
    // from 0.3 s. It uses both seed and seed + 1.
    auto opening = [](std::uint32_t seed, double root) {
        SoundBuffer creak = Synth::glide(110, 170, 0.3, Wave::Saw, 0.05, 0.2);
        Filter::lowpass(creak, 900);
        SoundBuffer s;
        // Mixing the creak into a fresh buffer, rather than starting from it, lets it enter at
        // half gain.
        s.mix(creak, 0, 0.5);
        s.mix(Voices::swish(0.3, 800, 3000, seed), 0.2, 0.5);
        // A major chord climbing to the octave: root 79 gives 79, 83, 86 and 91.
        s.mix(Synth::sequence({root, root + 4, root + 7, root + 12}, 0.07,
                              [](double f) { return Synth::chime(f, 0.5, 0.18); }),
              0.3);
        s.mix(Voices::shimmer(0.6, seed + 1), 0.3, 0.35);
        return s;
    };
    // opening is a local, so each recipe carries its own copy instead of a reference that would
    // end with this method.
    catalog.addEffect("box_open", [opening] { return opening(700, 79); });
    catalog.addEffect("chest_open", [opening] { return opening(710, 84); });
    catalog.addEffect("winbox", [opening] {
        SoundBuffer s = opening(720, 84);
        // Coins begin at 0.55 s, just after the arpeggio's last note is due at 0.3 + 3 * 0.07 =
        // 0.51 s.
        s.mix(coinShower(6, 0.07, 721), 0.55, 0.6);
        return s;
    });
    catalog.addEffect("chest_land", [] { return Voices::thump(120); });
    catalog.addEffect("chest_card", [] {
        SoundBuffer s = Voices::swish(0.14, 1700, 5200, 730);
        s.mix(Synth::chime(Synth::midi(91), 0.4, 0.14), 0.08, 0.8);
        return s;
    });
}

}  // namespace soundgen
