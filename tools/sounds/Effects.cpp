/*
 * Builds five one-shot signals by layering short tones and noise bursts, then shaping the sum. The
 * first layer, or a silent buffer, fixes the length, and Add drops whatever runs past it. Each
 * effect ends in Finish, which sets its final level. Seeds are constants and no state outlives a
 * call, so repeated calls return the same samples.
 */
#include "sounds/Effects.h"

#include "sounds/Instruments.h"

#include <cmath>
#include <utility>
#include <numbers>

namespace synth {

namespace {
/// The common last touch: saturation, click-free ends and a set peak.
Signal Finish(Signal s, double drive, double peak) {
    // Zero drive has to skip this step, because Saturate divides by tanh(drive). Fade comes before
    // Normalize so that the peak is measured on the samples that remain.
    if (drive > 0) Saturate(s, drive);
    Fade(s, 0.002);
    Normalize(s, peak);
    return s;
}
}  // namespace

Signal Punch() {
    Signal s = Thump(150, 52, 0.05, 0.11, 0.45);
    Add(s, NoiseHit(11, Pass::Low, 320, 0.7, 0.05, 0.3), 0, 0.9);
    Add(s, NoiseHit(12, Pass::Band, 1700, 0.9, 0.014, 0.08), 0, 0.9);
    return Finish(std::move(s), 1.8, 0.9);
}

Signal GenericHit() {
    Signal s = Thump(105, 62, 0.04, 0.09, 0.4);
    Add(s, NoiseHit(21, Pass::Band, 430, 6, 0.07, 0.35), 0, 1.6);
    Add(s, NoiseHit(22, Pass::High, 3500, 0.7, 0.003, 0.02), 0, 0.5);
    return Finish(std::move(s), 1.3, 0.85);
}

Signal Dismember() {
    constexpr double length = 1.0;  // s
    Signal s = Silence(length);
    // The snap of the joint.
    Add(s, NoiseHit(31, Pass::High, 2200, 0.8, 0.006, 0.05), 0, 1.2);
    Add(s, Thump(300, 90, 0.01, 0.03, 0.1), 0, 0.6);
    // Tearing: noise through a rising band-pass, chopped into random grains that thin out.
    Noise noise(32), grains(33);
    // A filter carries state from sample to sample, so each of the two bands needs its own.
    Filter band, body;
    double grain = 0, nextGrain = 0.02;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        if (t >= nextGrain) {
            grain = grains.Between(0.3, 1.0);
            // Gaps of 4 to 20 ms stretch with time: at t = 0.5 the factor is 2.5, giving 10 to 50
            // ms.
            nextGrain = t + grains.Between(0.004, 0.02) * (1 + 3 * t);
        }
        // Lets a grain fall to about 37% in 400 samples, roughly 18 ms, until the next one resets
        // the level.
        grain *= 0.9975;
        const double centre = 700 + 1800 * (t / length);
        const double tear = band.Process(noise.Next(), centre, 2.5).band * grain;
        const double squelch = body.Process(noise.Next(), 260, 3).band * (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 9 * t));
        // The shifted time keeps the tearing at zero for the first 15 ms, leaving the snap on its
        // own.
        const double envelope = AttackDecay(t - 0.015, 0.03, 0.3);
        s[i] += float((1.4 * tear + 0.9 * squelch) * envelope);
    }
    return Finish(std::move(s), 1.5, 0.85);
}

Signal Slip() {
    constexpr double length = 0.75;  // s
    Signal s = Silence(length);
    // A squeak that bends up as the foot slides, with a little wobble.
    double phase = 0;
    for (std::size_t i = 0; i < Samples(0.22); ++i) {
        const double t = double(i) / Rate;
        const double hz = 820 + 900 * (t / 0.22) + 40 * std::sin(2 * std::numbers::pi * 28 * t);
        phase += 2 * std::numbers::pi * hz / Rate;
        const double envelope = std::min(1.0, t / 0.015) * std::max(0.0, 1 - t / 0.22);
        s[i] += float((std::sin(phase) + 0.3 * std::sin(2 * phase)) * envelope * 0.35);
    }
    // The skid: a band of noise swept down.
    Noise noise(41);
    Filter band;
    for (std::size_t i = 0; i < Samples(0.45); ++i) {
        const double t = double(i) / Rate;
        const double envelope = std::sin(std::numbers::pi * t / 0.45);
        // This index is not checked: 0.05 s of offset plus 0.45 s of skid ends at 0.5 s, which has
        // to stay within length.
        s[i + Samples(0.05)] += float(band.Process(noise.Next(), 1800 - 2400 * t, 1.5).band * envelope * 0.9);
    }
    // The fall.
    Add(s, Thump(110, 45, 0.05, 0.1, 0.3), 0.42, 1.0);
    Add(s, NoiseHit(42, Pass::Low, 400, 0.7, 0.04, 0.2), 0.42, 0.6);
    return Finish(std::move(s), 0, 0.85);
}

Signal Select() {
    Signal s = Silence(0.12);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        phase += 2 * std::numbers::pi * Glide(t, 1400, 950, 0.008) / Rate;
        s[i] = float((std::sin(phase) + 0.25 * std::sin(3 * phase)) * AttackDecay(t, 0.002, 0.025));
    }
    Add(s, NoiseHit(51, Pass::High, 5000, 0.7, 0.002, 0.01), 0, 0.3);
    return Finish(std::move(s), 0, 0.6);
}

}  // namespace synth
