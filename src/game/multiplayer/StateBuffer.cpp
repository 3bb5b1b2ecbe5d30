#include "game/multiplayer/StateBuffer.h"

#include <algorithm>
#include <cmath>

namespace Assets::Scripts {

namespace {

// How quickly the jitter estimate follows the link, per state.
constexpr float JitterGain = 0.1f;
// How far a state's time moves from the rhythm toward its real arrival: little, so that uneven
// arrival does not become uneven motion, yet enough to follow a drifting link.
constexpr double ArrivalGain = 0.2;
// How quickly the playback closes on its target delay: the share of the gap made up per second.
constexpr double CatchUpRate = 2;
// The playback never runs slower or faster than this against real time.
constexpr double SlowestRate = 0.75, FastestRate = 1.5;

runtime::Quaternion Nlerp(runtime::Quaternion from, runtime::Quaternion to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void StateBuffer::Push(double arrival, std::vector<runtime::Vector3> positions, std::vector<runtime::Quaternion> rotations) {
    double time = arrival;
    if (_count > 0) {
        // States are timed by the rhythm they were sent in (a gap of two intervals is a lost
        // state, not jitter), drawn a little toward when they really came; ones that come
        // together are spread out, so the playback still passes through each.
        const double gap = arrival - _lastArrival;
        const double beats = std::max(1.0, std::round(gap / _interval));
        _jitter += JitterGain * (float(std::abs(gap - beats * _interval)) - _jitter);
        const double previous = Nth(_count - 1).Time;
        const double expected = previous + beats * _interval;
        time = std::max(previous + 0.5 * _interval, expected + ArrivalGain * (arrival - expected));
    }
    _lastArrival = arrival;
    if (_count == Capacity) MakeRoom();
    State& state = _states[(_first + _count) % Capacity];
    state.Time = time;
    state.Positions = std::move(positions);
    state.Rotations = std::move(rotations);
    if (_count++ == 0) _playTime = _lastAdvance = time;  // the first state is shown as it is
}

void StateBuffer::MakeRoom() {
    // The oldest state goes once the playback has passed it. Before that, the pose shown now
    // takes its place, at the playback's moment, so that what is shown next follows on from it.
    if (_playTime < Nth(1).Time) {
        State& oldest = _states[_first];
        for (std::size_t i = 0; i < oldest.Positions.size() && i < Parts(); ++i) {
            oldest.Positions[i] = Position(i);
            oldest.Rotations[i] = Rotation(i);
        }
        oldest.Time = _playTime;
        // The second goes instead: the ring closes over it.
        for (std::size_t i = 1; i + 1 < _count; ++i) std::swap(_states[(_first + i) % Capacity], _states[(_first + i + 1) % Capacity]);
    } else {
        _first = (_first + 1) % Capacity;
    }
    --_count;
    _segment = 0;
    _fraction = 0;
}

float StateBuffer::TargetDelay() const { return std::clamp(_interval + 2 * _jitter, _interval, 2 * _interval); }

void StateBuffer::Advance(double now) {
    if (_count == 0) return;
    const double dt = std::max(0.0, now - _lastAdvance);
    _lastAdvance = now;
    const double newest = Nth(_count - 1).Time, oldest = Nth(0).Time;
    // A little faster when behind the target delay, a little slower when ahead of it.
    const double behind = (newest - _playTime) - TargetDelay();
    _playTime += dt * std::clamp(1 + CatchUpRate * behind, SlowestRate, FastestRate);
    // Never past the newest state (the bodies hold it while the stream stalls), never before
    // the oldest one kept.
    _playTime = std::clamp(_playTime, oldest, newest);
    _segment = 0;
    while (_segment + 2 < _count && Nth(_segment + 1).Time <= _playTime) ++_segment;
    const double from = Nth(_segment).Time;
    const double span = _count > 1 ? Nth(_segment + 1).Time - from : 0;
    _fraction = span > 0 ? float(std::clamp((_playTime - from) / span, 0.0, 1.0)) : 0;
}

std::size_t StateBuffer::Parts() const { return _count == 0 ? 0 : Nth(_count - 1).Positions.size(); }

runtime::Vector3 StateBuffer::Position(std::size_t part) const {
    const State& from = Nth(_segment);
    if (_count < 2) return from.Positions[part];
    return runtime::Lerp(from.Positions[part], Nth(_segment + 1).Positions[part], _fraction);
}

runtime::Quaternion StateBuffer::Rotation(std::size_t part) const {
    const State& from = Nth(_segment);
    if (_count < 2) return from.Rotations[part];
    return Nlerp(from.Rotations[part], Nth(_segment + 1).Rotations[part], _fraction);
}

}  // namespace Assets::Scripts
