#pragma once
// Building blocks for the generated sounds: mono signals at 22050 Hz, seeded noise, a
// state-variable filter, envelopes and mixing. Everything is deterministic for a given seed.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace synth {

constexpr int Rate = 22050;  // Hz
using Signal = std::vector<float>;

/// Samples in `seconds`.
inline std::size_t Samples(double seconds) { return std::size_t(seconds * Rate + 0.5); }
inline Signal Silence(double seconds) { return Signal(Samples(seconds), 0.0f); }

/// White noise in [-1, 1] from a fixed seed (xorshift, same on every platform).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1) {}
    float Next();
    /// Uniform in [lo, hi).
    double Between(double lo, double hi);

private:
    std::uint32_t _state;
};

/// Two-pole state-variable filter; cutoff in Hz may change every sample.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    Out Process(double x, double cutoffHz, double resonanceQ);

private:
    double _ic1 = 0, _ic2 = 0;
};

/// Linear attack over `attack` s, then exponential decay with time constant `decay` s.
double AttackDecay(double t, double attack, double decay);
/// Exponential glide from `from` to `to` Hz with time constant `tau` s.
double Glide(double t, double from, double to, double tau);
/// Frequency of a MIDI note, Hz (69 = A 440).
double NoteHz(int midiNote);

/// Adds `sound` × `gain` into `mix` starting at `at` s; samples past the end wrap to the start
/// when `wrap` is set (seamless loops) and are dropped otherwise.
void Add(Signal& mix, const Signal& sound, double at, double gain = 1, bool wrap = false);
/// Small room: a few damped combs and all-passes; `wet` 0..1.
Signal Room(const Signal& dry, double wet, double seconds);
/// tanh saturation with `drive` (1 = gentle).
void Saturate(Signal& s, double drive);
/// Scales so the loudest sample reaches `peak` (0..1).
void Normalize(Signal& s, double peak);
/// Ramps the first and last `seconds` to avoid clicks.
void Fade(Signal& s, double seconds);
/// Writes 16-bit mono PCM at Rate.
void WriteWav(const std::filesystem::path& file, const Signal& s);

}  // namespace synth
