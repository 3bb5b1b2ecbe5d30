/*
 * Supplies the primitives that the instruments and mixes are made of: noise, filter, envelopes,
 * mixing, reverb and level shaping. Noise and Filter keep state between calls, so use one object
 * per independent stream; the remaining functions depend only on their arguments. Signals are
 * floats that may exceed 1 while mixing, and WriteWav clips them on output.
 */
#include "sounds/Synth.h"

#include "runtime/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

float Noise::Next() {
    // These shifts never turn a nonzero state into zero, and the constructor replaces a zero seed,
    // so the generator cannot get stuck.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return float(double(_state) / 2147483647.5 - 1.0);
}

// Consumes one value of the same stream as Next, so an added call changes all later noise from
// this object.
double Noise::Between(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

Filter::Out Filter::Process(double x, double cutoffHz, double resonanceQ) {
    // Trapezoidal-integrated SVF: stable for any cutoff below Nyquist.
    const double g = std::tan(std::numbers::pi * std::clamp(cutoffHz, 10.0, Rate * 0.45) / Rate);
    const double k = 1.0 / std::max(resonanceQ, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double v3 = x - _ic2;
    const double v1 = a1 * _ic1 + g * a1 * v3;
    const double v2 = _ic2 + g * v1;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    return {v2, v1, x - k * v1 - v2};
}

double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double Glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void Add(Signal& mix, const Signal& sound, double at, double gain, bool wrap) {
    if (mix.empty()) return;
    const std::size_t start = Samples(at);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::size_t j = start + i;
        if (j >= mix.size()) {
            if (!wrap) return;
            // With a mix of 100 samples and a start of 95, sample 7 lands on index 2. The modulo
            // also handles sounds longer than the mix.
            j %= mix.size();
        }
        mix[j] += float(sound[i] * gain);
    }
}

Signal Room(const Signal& dry, double wet, double seconds) {
    Signal out(Samples(seconds), 0.0f);
    std::copy_n(dry.begin(), std::min(dry.size(), out.size()), out.begin());
    const int combDelays[] = {1116 / 2, 1188 / 2, 1277 / 2, 1356 / 2};  // samples
    Signal reverb(out.size(), 0.0f);
    for (int delay : combDelays) {
        std::vector<double> line(std::size_t(delay), 0.0);
        double damped = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double& slot = line[i % line.size()];
            const double y = slot;
            damped = y * 0.6 + damped * 0.4;
            // Feedback of 0.78 stays below 1, so the echoes die out; the smoothing in damped dulls
            // them on each pass.
            slot = out[i] + damped * 0.78;
            reverb[i] += float(y * 0.25);
        }
    }
    for (int delay : {278, 111}) {
        std::vector<double> line(std::size_t(delay), 0.0);
        for (std::size_t i = 0; i < reverb.size(); ++i) {
            double& slot = line[i % line.size()];
            const double buffered = slot;
            const double x = reverb[i];
            slot = x + buffered * 0.5;
            reverb[i] = float(buffered - x * 0.5);
        }
    }
    // The dry signal is blended only now, since every comb reads it from out.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(out[i] * (1 - wet) + reverb[i] * wet);
    return out;
}

void Saturate(Signal& s, double drive) {
    // Dividing by tanh(drive) keeps 1 at 1 while lifting what lies below: with drive 1.8, 0.5
    // becomes about 0.76.
    for (float& x : s) x = float(std::tanh(x * drive) / std::tanh(drive));
}

void Normalize(Signal& s, double peak) {
    float loudest = 0;
    for (float x : s) loudest = std::max(loudest, std::abs(x));
    if (loudest <= 0) return;
    for (float& x : s) x = float(x * peak / loudest);
}

void Fade(Signal& s, double seconds) {
    // Limiting each ramp to half the signal keeps the two from overlapping; with fewer than two
    // samples nothing is changed.
    const std::size_t n = std::min(Samples(seconds), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float ramp = float(i) / float(n);
        s[i] *= ramp;
        s[s.size() - 1 - i] *= ramp;
    }
}

void WriteWav(const std::filesystem::path& file, const Signal& s) {
    runtime::audio::WavData data{1, Rate, {}};
    data.Samples.reserve(s.size());
    // Clamping before scaling keeps loud samples from overflowing 16 bits; full scale maps to
    // 32767 and -32767.
    for (float x : s) data.Samples.push_back(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)));
    runtime::audio::WavFile::Write(file, data);
}

}  // namespace synth
