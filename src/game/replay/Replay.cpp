/*
 * Stores a round in flat arrays linked by start indices. Recording is append-only and ordered:
 * AddFrame notes where each array ends, then AddActor, AddLimb and the event calls attach to the
 * last entry. Reading reverses this, taking a frame's range from its own start index up to the
 * next frame's.
 */
#include "game/replay/Replay.h"

#include <stdexcept>
#include <utility>

namespace Assets::Scripts {

namespace {

constexpr std::size_t ChunkFrames = 1024;  // about ten seconds at one frame per 0.01 s step

// Grows by a fixed chunk instead of doubling, so a long round never holds twice what it needs.
template <class T> void Append(std::vector<T>& items, T item, std::size_t chunk) {
    // Reserving just before the vector is full keeps push_back from choosing its own growth: 1024
    // full frames ask for room for 2048, then 3072.
    if (items.size() == items.capacity()) items.reserve(items.capacity() + chunk);
    items.push_back(std::move(item));
}

}  // namespace

template <class T>
std::size_t Replay::End(std::size_t frame, std::uint32_t FrameRecord::*first, const std::vector<T>& all) const {
    // A range ends where the next frame's begins, and the last frame's at the array's end. With
    // FirstActor 0, 2, 4 and six states, frame 1 covers 2 to 4 and frame 2 covers 4 to 6.
    return frame + 1 < _frames.size() ? _frames[frame + 1].*first : all.size();
}

std::span<const ActorState> Replay::ActorStates(std::size_t frame) const {
    const std::size_t begin = _frames[frame].FirstActor;
    return std::span(_actors).subspan(begin, End(frame, &FrameRecord::FirstActor, _actors) - begin);
}

ReplayLimb Replay::Limb(const ActorState& actor, std::size_t limb) const {
    // The limb number must be below the actor's LimbCount, since the limbs of all fighters share
    // this array.
    const LimbRecord& r = _limbs[actor.FirstLimb + limb];
    return {.IsCut = ((actor.CutMask >> limb) & 1u) != 0, .Pain = r.Pain, .Position = r.Position, .Rotation = r.Rotation};
}

std::span<const SoundEvent> Replay::SoundEvents(std::size_t frame) const {
    const std::size_t begin = _frames[frame].FirstSound;
    return std::span(_sounds).subspan(begin, End(frame, &FrameRecord::FirstSound, _sounds) - begin);
}

std::span<const BloodEvent> Replay::BloodEvents(std::size_t frame) const {
    const std::size_t begin = _frames[frame].FirstBlood;
    return std::span(_blood).subspan(begin, End(frame, &FrameRecord::FirstBlood, _blood) - begin);
}

std::vector<const ReplayEvent*> Replay::Events(std::size_t frame) const {
    // The pointers refer into the replay's own arrays, so they hold only until another event is
    // added or the replay goes away.
    std::vector<const ReplayEvent*> events;
    for (const SoundEvent& e : SoundEvents(frame)) events.push_back(&e);
    for (const BloodEvent& e : BloodEvents(frame)) events.push_back(&e);
    return events;
}

double Replay::Duration(float fixedStepSeconds) const {
    double seconds = 0;
    // With a 0.01 s step, a Time of 0.5 counts as 0.02 s; a Time of 0 or less adds nothing instead
    // of dividing by zero.
    for (const FrameRecord& f : _frames) seconds += f.Time > 0 ? fixedStepSeconds / f.Time : 0.0;
    return seconds;
}

void Replay::AddFrame(float time) {
    Append(_frames,
           {time, static_cast<std::uint32_t>(_actors.size()), static_cast<std::uint32_t>(_sounds.size()),
            static_cast<std::uint32_t>(_blood.size())},
           ChunkFrames);
}

void Replay::AddActor(std::int32_t actorId, float health) {
    if (_frames.empty()) throw std::logic_error("replay: a fighter state needs a frame");
    Append(_actors, {.ActorId = actorId, .Health = health, .FirstLimb = static_cast<std::uint32_t>(_limbs.size())},
           ChunkFrames * 2);
}

void Replay::AddLimb(const ReplayLimb& limb) {
    if (_actors.empty()) throw std::logic_error("replay: a limb needs a fighter state");
    ActorState& actor = _actors.back();
    if (actor.LimbCount >= MaxLimbsPerActor) throw std::length_error("replay: more than 32 limbs on one fighter");
    // The bit is set before the count goes up, so it matches the limb's index: cutting limb 3 adds
    // 8 to the mask.
    if (limb.IsCut) actor.CutMask |= 1u << actor.LimbCount;
    ++actor.LimbCount;
    Append(_limbs, {limb.Pain, limb.Position, limb.Rotation}, ChunkFrames * 2 * 16);
}

void Replay::AddSound(SoundEvent sound) {
    // Unlike a fighter state, an event that comes before the first frame is dropped without an
    // error.
    if (!_frames.empty()) Append(_sounds, std::move(sound), 256);
}

void Replay::AddBlood(BloodEvent blood) {
    if (!_frames.empty()) Append(_blood, std::move(blood), 256);
}

std::size_t Replay::PoseBytes() const {
    return _frames.size() * sizeof(FrameRecord) + _actors.size() * sizeof(ActorState) + _limbs.size() * sizeof(LimbRecord);
}

std::size_t Replay::ReservedPoseBytes() const {
    return _frames.capacity() * sizeof(FrameRecord) + _actors.capacity() * sizeof(ActorState) +
           _limbs.capacity() * sizeof(LimbRecord);
}

}  // namespace Assets::Scripts
