#pragma once
// A client's buffer between the states the host sends a fighter and what it shows: the last few
// states with the time each arrived, played back a little behind the newest, so that the bodies
// move smoothly from state to state, through a lost one and through uneven arrival, and never
// jump between frames. The delay follows the measured arrival jitter: about one update interval
// on a steady link, up to two on a jittery one. When the stream stalls the bodies hold the
// newest state, and go on from there when states come again.
#include "runtime/core/Math.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Assets::Scripts {

class StateBuffer {
public:
    /// `interval`: real time between the host's states, s.
    explicit StateBuffer(float interval) : _interval(interval) {}

    /// A state that arrived at `arrival` (real time, s): each body part's local position and rotation.
    void Push(double arrival, std::vector<runtime::Vector3> positions, std::vector<runtime::Quaternion> rotations);
    bool Empty() const { return _count == 0; }
    /// Forgets every state (a new round's fighter starts afresh).
    void Clear() { _count = 0, _jitter = 0; }
    /// Moves the playback on to real time `now`, s; then Position and Rotation give the pose shown.
    void Advance(double now);
    runtime::Vector3 Position(std::size_t part) const;
    runtime::Quaternion Rotation(std::size_t part) const;
    /// The newest state's part count (0 before the first).
    std::size_t Parts() const;
    /// How far the playback aims to stay behind the newest state, s.
    float TargetDelay() const;
    /// The measured spread of arrival times around the update rhythm, s.
    float Jitter() const { return _jitter; }

private:
    struct State {
        double Time = 0;  // s of real time: its arrival, spread from a state that came with it
        std::vector<runtime::Vector3> Positions;
        std::vector<runtime::Quaternion> Rotations;
    };
    static constexpr std::size_t Capacity = 4;
    const State& Nth(std::size_t i) const { return _states[(_first + i) % Capacity]; }  // 0: the oldest
    /// Frees a place for a new state without moving what is shown.
    void MakeRoom();

    float _interval;
    std::array<State, Capacity> _states;
    std::size_t _first = 0, _count = 0;
    double _lastArrival = 0;
    float _jitter = 0;
    double _playTime = 0;   // the moment of the stream shown, in the states' times
    double _lastAdvance = 0;
    std::size_t _segment = 0;  // the pose lies between Nth(_segment) and Nth(_segment + 1)
    float _fraction = 0;
};

}  // namespace Assets::Scripts
