/*
 * Renders single notes and drum hits, each into a fresh buffer of the requested length. Tones add
 * up a phase per sample, noise runs through a Filter, and an envelope multiplies the result. Pluck
 * instead recirculates a short noise loop. Kick, Snare and Hat are presets over Thump and
 * NoiseHit. Levels are not normalised here, so callers set the balance through the gain they pass
 * to Add.
 */
#include "sounds/Instruments.h"

#include <cmath>
#include <numbers>

namespace synth {

namespace {
constexpr double TwoPi = 2 * std::numbers::pi;

double Pick(const Filter::Out& out, Pass pass) {
    switch (pass) {
        case Pass::Low: return out.low;
        case Pass::Band: return out.band;
        case Pass::High: return out.high;
    }
    return out.low;
}

/// Naive saw in [-1, 1] from a phase in cycles; the filters after it keep the aliasing down.
double Saw(double phase) { return 2 * (phase - std::floor(phase)) - 1; }
}  // namespace

Signal Thump(double fromHz, double toHz, double sweep, double decay, double seconds) {
    Signal s = Silence(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        // The phase is accumulated because the pitch moves; computing it as frequency times t
        // would bend the pitch wrongly during the glide.
        phase += TwoPi * Glide(t, fromHz, toHz, sweep) / Rate;
        s[i] = float(std::sin(phase) * AttackDecay(t, 0.002, decay));
    }
    return s;
}

Signal NoiseHit(std::uint32_t seed, Pass pass, double cutoffHz, double q, double decay, double seconds) {
    Signal s = Silence(seconds);
    Noise noise(seed);
    Filter filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        s[i] = float(Pick(filter.Process(noise.Next(), cutoffHz, q), pass) * AttackDecay(t, 0.001, decay));
    }
    return s;
}

Signal Pluck(std::uint32_t seed, double hz, double brightness, double seconds) {
    Signal s = Silence(seconds);
    Noise noise(seed);
    // One period of the note: 440 Hz gives 50 samples. The length is truncated, so hz must not
    // exceed Rate or the line would be empty and the modulo below would divide by zero.
    std::vector<double> line(std::size_t(Rate / hz));
    Filter shape;
    for (double& x : line) x = shape.Process(noise.Next(), 800 + 4000 * brightness, 0.7).low;
    double previous = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double& slot = line[i % line.size()];
        const double y = slot;
        // Averaging neighbours drains high partials faster than low ones, and 0.996 makes the
        // whole string die away.
        slot = 0.996 * (0.5 * (y + previous));
        previous = y;
        s[i] = float(y);
    }
    Fade(s, 0.003);
    return s;
}

Signal Pad(std::initializer_list<int> midiNotes, double seconds) {
    Signal s = Silence(seconds);
    const double detune[] = {-0.07, 0.0, 0.06};  // semitones
    std::vector<double> phases(midiNotes.size() * 3, 0.0);
    Filter filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        double x = 0;
        std::size_t v = 0;
        for (int note : midiNotes)
            for (double d : detune) {
                // Three voices per note, each with its own running phase in cycles; v restarts at
                // zero every sample so that a voice finds its slot again.
                phases[v] += NoteHz(note) * std::pow(2.0, d / 12) / Rate;
                x += Saw(phases[v++]);
            }
        // Pads shorter than 1.4 s never reach full level, since the two ramps then overlap and
        // multiply.
        const double attack = std::min(1.0, t / 0.6), release = std::min(1.0, (seconds - t) / 0.8);
        const double cutoff = 700 + 500 * std::sin(TwoPi * t / seconds);
        s[i] = float(filter.Process(x / double(phases.size()), cutoff, 0.8).low * attack * release);
    }
    return s;
}

Signal Bass(int midiNote, double seconds) {
    Signal s = Silence(seconds);
    Filter filter;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        phase += NoteHz(midiNote) / Rate;
        const double cutoff = 180 + 1400 * std::exp(-t / 0.05);
        const double x = 0.6 * Saw(phase) + 0.4 * std::sin(TwoPi * phase);
        s[i] = float(filter.Process(x, cutoff, 1.4).low * AttackDecay(t, 0.004, seconds * 0.6));
    }
    // The decay scales with the note, so about 19% of the level is left at the end; the fade
    // removes that step.
    Fade(s, 0.004);
    return s;
}

Signal Kick() {
    Signal s = Thump(160, 45, 0.035, 0.16, 0.45);
    Add(s, NoiseHit(7, Pass::High, 3000, 0.7, 0.004, 0.02), 0, 0.25);
    return s;
}

Signal Snare(std::uint32_t seed) {
    Signal s = NoiseHit(seed, Pass::Band, 2600, 0.6, 0.07, 0.3);
    Add(s, Thump(210, 170, 0.02, 0.05, 0.2), 0, 0.6);
    return s;
}

// Six time constants leave about 0.3% of the level at the cut, so no fade is needed.
Signal Hat(std::uint32_t seed, double decay) { return NoiseHit(seed, Pass::High, 7500, 0.9, decay, decay * 6); }

}  // namespace synth
