/*
 * Sequences two chord loops by placing rendered notes at beat positions in a buffer exactly one
 * loop long. Notes are added with wrap on, so one that rings past the end continues at the start.
 * The finished mix goes through Room into a longer buffer, which is folded back to loop length and
 * normalised last, because folding can raise the peak.
 */
#include "sounds/Music.h"

#include "sounds/Instruments.h"

#include <array>

namespace synth {

namespace {
struct Chord {
    int root;                 // MIDI note of the bass
    std::array<int, 3> tones; // MIDI notes of the chord
};
}  // namespace

Signal MenuMusic() {
    constexpr double beat = 60.0 / 96;  // s
    constexpr double bar = 4 * beat, length = 4 * bar;
    const Chord chords[] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};  // Am F C G
    Signal mix = Silence(length);
    // Taking a new seed per hat and pluck varies their noise; inserting a seeded note shifts the
    // seed of those after it.
    std::uint32_t seed = 100;
    for (int b = 0; b < 4; ++b) {
        const Chord& c = chords[b];
        const double at = b * bar;
        Add(mix, Pad({c.tones[0], c.tones[1], c.tones[2]}, bar + 0.6), at - 0.3, 0.5, true);
        Add(mix, Bass(c.root, bar * 0.9), at, 0.35, true);
        Add(mix, Bass(c.root + 12, beat), at + 2.5 * beat, 0.15, true);
        for (int beatIndex : {0, 2}) Add(mix, Kick(), at + beatIndex * beat, 0.3, true);
        Add(mix, Hat(seed++, 0.02), at + 3.5 * beat, 0.08, true);
        // Eighth-note arpeggio up and down the chord, an octave up.
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            const int note = c.tones[std::size_t(pattern[step])] + 12;
            // The last step starts at 9.6875 s and rings for 0.9 s, so its final 0.5875 s land at
            // the start of the 10 s loop.
            Add(mix, Pluck(seed++, NoteHz(note), 0.4, 0.9), at + step * beat / 2, step % 2 ? 0.22 : 0.3, true);
        }
    }
    Signal wet = Room(mix, 0.25, length + 1.5);
    Signal loop = Silence(length);
    // The extra 1.5 s of wet holds only reverb tail, and wrapping adds it over the opening.
    Add(loop, wet, 0, 1, true);
    Normalize(loop, 0.8);
    return loop;
}

Signal GameMusic() {
    constexpr double beat = 60.0 / 128;  // s
    constexpr double bar = 4 * beat, length = 8 * bar;
    const Chord chords[] = {{40, {52, 55, 59}}, {36, {52, 55, 60}}, {38, {50, 54, 57}}, {35, {51, 54, 59}}};  // Em C D B
    const int riff[] = {0, 0, 12, 0, 7, 0, 10, 12};  // semitones above the root, eighth notes
    Signal mix = Silence(length);
    std::uint32_t seed = 200;
    for (int b = 0; b < 8; ++b) {
        // Eight bars over four chords, so the progression plays twice.
        const Chord& c = chords[b % 4];
        const double at = b * bar;
        for (int q = 0; q < 4; ++q) Add(mix, Kick(), at + q * beat, 0.55, true);
        for (int q : {1, 3}) Add(mix, Snare(seed++), at + q * beat, 0.4, true);
        for (int e = 0; e < 8; ++e) Add(mix, Hat(seed++, e % 2 ? 0.03 : 0.012), at + e * beat / 2, e % 2 ? 0.12 : 0.07, true);
        for (int e = 0; e < 8; ++e) Add(mix, Bass(c.root + riff[e], beat / 2), at + e * beat / 2, 0.32, true);
        // Off-beat stabs on the and of 2 and on 4.
        for (double when : {1.5, 3.0}) {
            Signal stab = Silence(0.35);
            for (int tone : c.tones) Add(stab, Pluck(seed++, NoteHz(tone + 12), 0.8, 0.35), 0, 0.3);
            Add(mix, stab, at + when * beat, 0.5, true);
        }
        if (b % 2 == 1) Add(mix, Pad({c.tones[0], c.tones[1], c.tones[2]}, bar), at, 0.25, true);
    }
    // Applied before Room so that the drums and bass are squashed together while the reverb tail
    // stays undistorted.
    Saturate(mix, 1.2);
    Signal wet = Room(mix, 0.15, length + 1.0);
    Signal loop = Silence(length);
    Add(loop, wet, 0, 1, true);
    Normalize(loop, 0.8);
    return loop;
}

}  // namespace synth
