#pragma once
// Short synthesised notes and hits from which the effects and music are mixed.
#include "sounds/Synth.h"

#include <cstdint>
#include <initializer_list>

namespace synth {

enum class Pass { Low, Band, High };

/// A sine whose pitch drops from `fromHz` to `toHz` (time constant `sweep` s), decaying with
/// time constant `decay` s: kicks, thuds and body blows.
Signal Thump(double fromHz, double toHz, double sweep, double decay, double seconds);
/// Filtered noise burst: cutoff (Hz) and resonance Q, decay time constant `decay` s.
Signal NoiseHit(std::uint32_t seed, Pass pass, double cutoffHz, double q, double decay, double seconds);
/// A plucked string (Karplus-Strong) at `hz`, ringing for about `seconds`.
Signal Pluck(std::uint32_t seed, double hz, double brightness, double seconds);
/// A soft chord of detuned saws through a low-pass, with slow attack and release.
Signal Pad(std::initializer_list<int> midiNotes, double seconds);
/// A filtered saw bass note whose filter closes after the attack.
Signal Bass(int midiNote, double seconds);
Signal Kick();
Signal Snare(std::uint32_t seed);
Signal Hat(std::uint32_t seed, double decay);

}  // namespace synth
