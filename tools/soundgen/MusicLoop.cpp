#include "tools/soundgen/MusicLoop.h"

#include <initializer_list>

#include "tools/soundgen/SoundCatalog.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

namespace {
constexpr int kBeatsPerBar = 4;
}

void MusicLoop::registerAll(SoundCatalog& catalog) {
    catalog.addMusic("bgm_game", [] { return render(gameSong()); });
    catalog.addMusic("bgm_main", [] { return render(mainSong()); });
}

double MusicLoop::lengthSeconds(const Song& song) {
    return static_cast<double>(song.chords.size()) * kBeatsPerBar * 60.0 / song.bpm;
}

MusicLoop::Song MusicLoop::gameSong() {
    // C  Am  F  G  C  Em  F  G at 120 bpm: 16 s, calm enough to think over.
    return {120,
            {{60, 64, 67},
             {57, 60, 64},
             {53, 57, 60},
             {55, 59, 62},
             {60, 64, 67},
             {52, 55, 59},
             {53, 57, 60},
             {55, 59, 62}},
            {},
            11};
}

MusicLoop::Song MusicLoop::mainSong() {
    // F  C  Dm  Bb  F  C  Bb  C at 100 bpm with a pentatonic bell tune: 19.2 s.
    const std::vector<Note> tune = {
        {0, 77, 1.5},    {1.5, 79, 0.5}, {2, 81, 2},  {4, 79, 1},  {5, 76, 1},  {6, 72, 2},
        {8, 74, 1.5},    {9.5, 77, 0.5}, {10, 81, 2}, {12, 79, 2}, {14, 77, 2}, {16, 77, 1.5},
        {17.5, 79, 0.5}, {18, 81, 1},    {19, 84, 1}, {20, 81, 2}, {22, 79, 2}, {24, 77, 1},
        {25, 79, 1},     {26, 74, 2},    {28, 76, 2}, {30, 79, 2},
    };
    return {100,
            {{53, 57, 60},
             {52, 55, 60},
             {50, 53, 57},
             {50, 53, 58},
             {53, 57, 60},
             {52, 55, 60},
             {50, 53, 58},
             {52, 55, 60}},
            tune,
            23};
}

SoundBuffer MusicLoop::render(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double length = lengthSeconds(song);
    SoundBuffer out(length);
    unsigned seed = song.seed;
    for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
        const auto& chord = song.chords[bar];
        const double start = static_cast<double>(bar) * kBeatsPerBar * beat;
        // Pad: the chord held softly through the bar.
        for (int n : chord) {
            SoundBuffer pad =
                Synth::tone(Synth::midi(n), beat * 5, Wave::Triangle, beat * 0.8, beat * 2.5);
            Filter::lowpass(pad, 1800);
            out.mix(pad, start, 0.12);
        }
        // Bass on beats one and three, with a pickup before the next bar.
        const double root = Synth::midi(chord[0] - 12);
        for (double b : {0.0, 2.0, 3.5}) {
            SoundBuffer bass = Synth::tone(root, beat * 1.5, Wave::Sine, 0.01, beat * 0.6);
            bass.mix(Synth::tone(root * 2, beat * 1.5, Wave::Sine, 0.01, beat * 0.3), 0, 0.25);
            out.mix(bass, start + b * beat, b == 3.5 ? 0.28 : 0.42);
        }
        // Plucked arpeggio in eighth notes over the chord.
        const int pattern[8] = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24,
                                chord[2] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12};
        for (int i = 0; i < 8; ++i) {
            out.mix(Synth::pluck(Synth::midi(pattern[i]), beat * 2, ++seed, 0.995),
                    start + i * beat / 2, i % 2 == 0 ? 0.22 : 0.16);
        }
        // Light hats on the off-beats and a soft kick on one and three.
        for (int i = 0; i < 4; ++i) {
            SoundBuffer hat = Synth::noise(0.05, ++seed, 0.001, 0.012);
            Filter::highpass(hat, 7000);
            out.mix(hat, start + (i + 0.5) * beat, 0.12);
        }
        out.mix(Voices::thump(90), start, 0.3);
        out.mix(Voices::thump(90), start + 2 * beat, 0.22);
    }
    for (const Note& n : song.melody) {
        const double f = Synth::midi(n.midi);
        SoundBuffer bell =
            Synth::bell(f, n.beats * beat + 1.0, 0.5 + n.beats * beat * 0.3, 0.7, 2.0);
        bell.mix(Synth::tone(f, n.beats * beat + 0.6, Wave::Sine, 0.02, n.beats * beat * 0.5), 0,
                 0.4);
        out.mix(bell, n.beat * beat, 0.3);
    }
    out.wrapTo(length);
    return out;
}

}  // namespace soundgen
