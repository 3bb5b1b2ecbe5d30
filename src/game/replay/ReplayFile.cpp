/*
 * Converts a Replay to a compact file and back. Encode writes the frames through Writer, with
 * History turning limb fields into small residuals, then compresses the payload and puts a header
 * in front; Decode checks the header, decompresses and runs the same steps in reverse through
 * Reader. Both directions must visit fields in the same order, because History's guesses depend on
 * all that went before. Save and Load add the file access, while SaveFinishedRound and
 * RemoveOldest manage a folder of time-stamped rounds. Malformed data is reported as
 * ReplayFileError.
 */
#include "game/replay/ReplayFile.h"

#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/Compression.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

namespace Assets::Scripts {

// Writer::Put and Reader::Get copy numbers byte for byte as they lie in memory, so the host's byte
// order becomes the file's.
static_assert(std::endian::native == std::endian::little, "replay files are written in the host's little-endian order");

namespace {

constexpr std::array<std::uint8_t, 4> Magic{'R', 'S', 'R', 'P'};
constexpr std::size_t LimbFloats = 7;  // pain, position xyz, rotation xyz
// Fields from this index on are angles and go through History::Unwrapped.
constexpr std::size_t FirstAngle = 4;
constexpr std::size_t MinLimbBytes = LimbFloats;  // one byte per unchanged field
// Time factor, fighter count, sound count and blood count. These minimums let Reader::Count reject
// impossible counts, so they must follow any change to EncodeFrame.
constexpr std::size_t MinFrameBytes = 4 + 1 + 2 + 2;
// Id, health, limb count and cut mask.
constexpr std::size_t MinActorBytes = 1 + 4 + 1 + 4;
// Name length, flags, volume and pitch; the name itself may be empty.
constexpr std::size_t MinSoundBytes = 1 + 1 + 4 + 4;
// Magnitude, point and normal, seven floats in all.
constexpr std::size_t BloodBytes = 7 * 4;

// Limb fields are fixed-point (Resolution) and stored as the error of a straight-line guess
// from the same field in the two previous frames, zigzag varint coded: smooth motion costs
// about a byte per field, and zstd packs the runs of small numbers. Health, which rarely
// changes, stays a plain float.
constexpr std::array<double, LimbFloats> Resolution{1e-3, 1e-3, 1e-3, 1e-3, 5e-2, 5e-2, 5e-2};  // pain, m, degrees
constexpr std::int64_t MaxValue = std::int64_t{1} << 40;  // keeps every guess far from overflow

// The encoder calls Residual where the decoder calls Value. Each pushes the same quantized value,
// so both sides make the same next guess and rounding errors do not build up from frame to frame.
class History {
public:
    // For the values 100, 110, 121 the guesses are 0, 200, 120 and the residuals 100, -90, 1:
    // small once the motion is steady.
    std::int64_t Residual(std::size_t slot, std::int64_t value) {
        Track& t = Slot(slot);
        const std::int64_t residual = value - t.Guess();
        t.Push(value);
        return residual;
    }
    /// The turn of `degrees` nearest the field's last value: angles that wrap at 360 stay smooth.
    float Unwrapped(std::size_t slot, float degrees, double resolution) {
        // With a last value of 359 degrees, an input of 1 becomes 361, a step of 2 instead of
        // -358. Decoded angles can therefore lie outside 0 to 360.
        const double last = double(Slot(slot).Last) * resolution;
        return static_cast<float>(degrees + 360.0 * std::round((last - degrees) / 360.0));
    }
    std::int64_t Value(std::size_t slot, std::int64_t residual) {
        Track& t = Slot(slot);
        // A guess from two values within MaxValue is at most 3 × MaxValue away from zero, so a
        // genuine residual never exceeds 4 × MaxValue. Testing it first keeps the addition below
        // from overflowing.
        if (residual > 4 * MaxValue || residual < -4 * MaxValue) throw ReplayFileError("corrupt replay: a value out of range");
        const std::int64_t value = t.Guess() + residual;
        if (value > MaxValue || value < -MaxValue) throw ReplayFileError("corrupt replay: a value out of range");
        t.Push(value);
        return value;
    }

private:
    struct Track {
        std::int64_t Before = 0, Last = 0;
        // Carries the last step on once more: 100 then 110 gives 120.
        std::int64_t Guess() const { return 2 * Last - Before; }
        void Push(std::int64_t value) { Before = std::exchange(Last, value); }
    };
    Track& Slot(std::size_t slot) {
        // New tracks start at zero, so a field's first value is stored whole. Growing may move the
        // tracks, so a returned reference is good only until the next call.
        if (slot >= _tracks.size()) _tracks.resize(slot + 1);
        return _tracks[slot];
    }
    std::vector<Track> _tracks;  // at most 256 fighters × 32 limbs × 7 fields
};

std::int64_t Quantize(float value, double resolution) {
    // At a resolution of 0.001, 0.1234 becomes 123 steps. NaN and infinity become 0, and the clamp
    // comes before the cast because converting an out-of-range double to an integer is undefined.
    const double steps = std::isfinite(value) ? std::round(double(value) / resolution) : 0.0;
    return static_cast<std::int64_t>(std::clamp(steps, -double(MaxValue), double(MaxValue)));
}

// Gives each field its own track: position 1, limb 2, field 4 is (1 × 32 + 2) × 7 + 4 = 242. The
// position is the fighter's place in the frame's list, not its id.
std::size_t LimbSlot(std::size_t position, std::size_t limb, std::size_t field) {
    return (position * Replay::MaxLimbsPerActor + limb) * LimbFloats + field;
}

class Writer {
public:
    template <class T> void Put(T value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        Bytes.insert(Bytes.end(), p, p + sizeof(T));
    }
    void Put(runtime::Vector3 v) { Put(v.x), Put(v.y), Put(v.z); }
    void PutSigned(std::int64_t value) {
        // Zigzag folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small
        // negative numbers stay short too.
        auto zigzag = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
        // Seven bits go out per byte, lowest first, with the top bit meaning that more follow: 300
        // becomes 600 after zigzag and is written as 0xD8, 0x04.
        for (; zigzag >= 0x80; zigzag >>= 7) Put(static_cast<std::uint8_t>(zigzag | 0x80));
        Put(static_cast<std::uint8_t>(zigzag));
    }
    std::vector<std::uint8_t> Bytes;
};

// Reads forward through a span it does not own, so the bytes must outlive it. The position never
// passes the end, which keeps the subtractions of size and position from wrapping.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}
    template <class T> T Get() {
        if (_bytes.size() - _at < sizeof(T)) throw ReplayFileError(fmt::format("corrupt replay: data ends early at byte {}", _at));
        T value;
        // Copied instead of cast, since a number may start at any byte and need not be aligned.
        std::memcpy(&value, _bytes.data() + _at, sizeof(T));
        _at += sizeof(T);
        return value;
    }
    float Finite(float value) const {
        if (!std::isfinite(value)) throw ReplayFileError(fmt::format("corrupt replay: a value before byte {} is not finite", _at));
        return value;
    }
    float Float() { return Finite(Get<float>()); }
    std::int64_t Signed() {
        std::uint64_t zigzag = 0;
        // A 64-bit number takes at most ten bytes; if the tenth still says that more follow, the
        // loop ends and the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = Get<std::uint8_t>();
            zigzag |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            // Undoes the zigzag: 600 gives 300, and 1 gives 0 with all bits flipped, which is -1.
            if (!(byte & 0x80)) return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
        }
        throw ReplayFileError(fmt::format("corrupt replay: an overlong number before byte {}", _at));
    }
    // Braces evaluate from left to right, so x, y and z are read in the order they were written.
    runtime::Vector3 Vector() { return {Float(), Float(), Float()}; }
    /// Refuses a declared count that the bytes left cannot hold, before anything is allocated for it.
    std::size_t Count(std::size_t count, std::size_t minBytes, std::string_view what) const {
        // Dividing avoids the overflow that count × minBytes could have. With 100 bytes left and 7
        // per limb, 14 limbs pass and 15 are refused.
        if (count > (_bytes.size() - _at) / minBytes)
            throw ReplayFileError(fmt::format("corrupt replay: {} {} declared at byte {}, more than the data can hold", count,
                                              what, _at));
        return count;
    }
    std::string String(std::size_t length) {
        // Also serves as the bounds check for the copy below.
        Count(length, 1, "name bytes");
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _at), length);
        _at += length;
        return s;
    }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

// Writes one frame in the order DecodeFrame reads it: time, fighters with their limbs, sounds,
// then blood. Frames must come in sequence with the same History, since their residuals build on
// earlier frames.
void EncodeFrame(const Replay& replay, std::size_t frame, History& history, Writer& out) {
    out.Put(replay.Time(frame));
    const auto states = replay.ActorStates(frame);
    out.Put(static_cast<std::uint8_t>(states.size()));
    for (std::size_t k = 0; k < states.size(); ++k) {
        const ActorState& s = states[k];
        out.Put(static_cast<std::uint8_t>(s.ActorId));
        out.Put(s.Health);
        out.Put(static_cast<std::uint8_t>(s.LimbCount));
        out.Put(s.CutMask);
        for (std::size_t j = 0; j < s.LimbCount; ++j) {
            const ReplayLimb limb = replay.Limb(s, j);
            const std::array<float, LimbFloats> fields{limb.Pain,       limb.Position.x, limb.Position.y, limb.Position.z,
                                                       limb.Rotation.x, limb.Rotation.y, limb.Rotation.z};
            for (std::size_t i = 0; i < LimbFloats; ++i) {
                const std::size_t slot = LimbSlot(k, j, i);
                // A non-finite angle skips the unwrapping and is stored as 0 by Quantize.
                const float value = i >= FirstAngle && std::isfinite(fields[i]) ? history.Unwrapped(slot, fields[i], Resolution[i]) : fields[i];
                out.PutSigned(history.Residual(slot, Quantize(value, Resolution[i])));
            }
        }
    }
    const auto sounds = replay.SoundEvents(frame);
    out.Put(static_cast<std::uint16_t>(sounds.size()));
    for (const SoundEvent& e : sounds) {
        // The length is stored in one byte, so a longer name is cut to 255 bytes.
        const std::string_view name = std::string_view(e.Sound).substr(0, 255);
        out.Put(static_cast<std::uint8_t>(name.size()));
        out.Bytes.insert(out.Bytes.end(), name.begin(), name.end());
        // Bit 0 is Wait and bit 1 is OneShot, so a sound with both set stores 3.
        out.Put(static_cast<std::uint8_t>((e.Wait ? 1 : 0) | (e.OneShot ? 2 : 0)));
        out.Put(e.Volume), out.Put(e.Pitch);
    }
    const auto blood = replay.BloodEvents(frame);
    out.Put(static_cast<std::uint16_t>(blood.size()));
    for (const BloodEvent& e : blood) out.Put(e.Magnitude), out.Put(e.Point), out.Put(e.Normal);
}

void DecodeFrame(Reader& in, History& history, Replay& replay) {
    const float time = in.Float();
    // Replay divides by this factor to get a frame's duration. NaN has already been refused by
    // Float.
    if (!(time > 0)) throw ReplayFileError("corrupt replay: a frame's time factor is not positive");
    replay.AddFrame(time);
    const std::size_t actors = in.Count(in.Get<std::uint8_t>(), MinActorBytes, "fighter states");
    for (std::size_t k = 0; k < actors; ++k) {
        // Read in its own statement because the order in which function arguments are evaluated is
        // not fixed; the id must leave the stream before the health. Volume, magnitude and point
        // below are read early for the same reason.
        const auto id = in.Get<std::uint8_t>();
        replay.AddActor(id, in.Float());
        const std::size_t limbs = in.Get<std::uint8_t>();
        // Refused here so that the caller gets a ReplayFileError and not AddLimb's
        // std::length_error. The limit also keeps the shift of the 32-bit mask below in range.
        if (limbs > Replay::MaxLimbsPerActor)
            throw ReplayFileError(fmt::format("corrupt replay: {} limbs on one fighter, at most 32", limbs));
        in.Count(limbs, MinLimbBytes, "limbs");
        const auto cutMask = in.Get<std::uint32_t>();
        for (std::size_t j = 0; j < limbs; ++j) {
            std::array<float, LimbFloats> f{};
            for (std::size_t i = 0; i < LimbFloats; ++i)
                f[i] = static_cast<float>(double(history.Value(LimbSlot(k, j, i), in.Signed())) * Resolution[i]);
            replay.AddLimb({.IsCut = ((cutMask >> j) & 1u) != 0, .Pain = f[0], .Position = {f[1], f[2], f[3]},
                            .Rotation = {f[4], f[5], f[6]}});
        }
    }
    const std::size_t sounds = in.Count(in.Get<std::uint16_t>(), MinSoundBytes, "sounds");
    for (std::size_t i = 0; i < sounds; ++i) {
        std::string name = in.String(in.Get<std::uint8_t>());
        const auto flags = in.Get<std::uint8_t>();
        const float volume = in.Float();
        replay.AddSound(SoundEvent(std::move(name), (flags & 1) != 0, (flags & 2) != 0, volume, in.Float()));
    }
    const std::size_t bursts = in.Count(in.Get<std::uint16_t>(), BloodBytes, "blood bursts");
    for (std::size_t i = 0; i < bursts; ++i) {
        const float magnitude = in.Float();
        const runtime::Vector3 point = in.Vector();
        replay.AddBlood(BloodEvent(magnitude, point, in.Vector()));
    }
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::Encode(const Replay& replay) {
    Writer payload;
    payload.Bytes.reserve(replay.FrameCount() * 256);  // about what a fighting pair's frame takes
    payload.Put(static_cast<std::uint32_t>(replay.FrameCount()));
    History history;
    // One History runs through the whole round, so a frame cannot be decoded without those before
    // it.
    for (std::size_t frame = 0; frame < replay.FrameCount(); ++frame) EncodeFrame(replay, frame, history, payload);
    const std::vector<std::uint8_t> packed = runtime::storage::Compress(payload.Bytes);
    Writer file;
    file.Bytes.assign(Magic.begin(), Magic.end());
    file.Put(Version);
    // The flags field, which ReadHeader requires to be zero.
    file.Put(std::uint16_t{0});
    // Payload size first, then packed size, as ReadHeader expects them.
    file.Put(static_cast<std::uint32_t>(payload.Bytes.size()));
    file.Put(static_cast<std::uint32_t>(packed.size()));
    file.Bytes.insert(file.Bytes.end(), packed.begin(), packed.end());
    return file.Bytes;
}

namespace {

struct Header {
    std::size_t PayloadBytes = 0;
    std::size_t PackedBytes = 0;
};

// Checks the header against the size of the whole file before anything after it is read.
Header ReadHeader(std::span<const std::uint8_t> bytes, std::uint64_t fileSize) {
    // Tested before the length, so a short file of another kind is reported as not a replay and
    // not as truncated.
    if (bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        throw ReplayFileError("not a replay file (no RSRP magic)");
    if (bytes.size() < ReplayFile::HeaderBytes)
        throw ReplayFileError(fmt::format("truncated replay: {} bytes, the header alone has {}", fileSize, ReplayFile::HeaderBytes));
    Reader in(bytes.subspan(Magic.size(), ReplayFile::HeaderBytes - Magic.size()));
    const auto version = in.Get<std::uint16_t>();
    const auto flags = in.Get<std::uint16_t>();
    // Designated initializers are evaluated in order, so the payload size is read before the
    // packed size.
    const Header header{.PayloadBytes = in.Get<std::uint32_t>(), .PackedBytes = in.Get<std::uint32_t>()};
    if (version > ReplayFile::Version)
        throw ReplayFileError(
            fmt::format("replay format version {} is newer than this game reads (up to {})", version, ReplayFile::Version));
    if (version == 0 || flags != 0) throw ReplayFileError(fmt::format("unknown replay format (version {}, flags {})", version, flags));
    // Limits the size that is later handed to Decompress.
    if (header.PayloadBytes > ReplayFile::MaxPayloadBytes)
        throw ReplayFileError(fmt::format("corrupt replay: declares {} bytes of data, more than the limit of {}",
                                          header.PayloadBytes, ReplayFile::MaxPayloadBytes));
    if (header.PackedBytes > runtime::storage::CompressedBound(header.PayloadBytes))
        throw ReplayFileError(fmt::format("corrupt replay: declares {} compressed bytes for {} bytes of data, more than "
                                          "compression ever makes", header.PackedBytes, header.PayloadBytes));
    // Cannot wrap: the bytes given hold at least a full header by now, and the file is no smaller
    // than they are.
    const std::uint64_t held = fileSize - ReplayFile::HeaderBytes;
    // The sizes must match exactly. A promise of 500 bytes is called truncated when 400 are held
    // and corrupt when 600 are.
    if (header.PackedBytes != held)
        throw ReplayFileError(fmt::format("{} replay: the header promises {} compressed bytes, the file holds {}",
                                          held < header.PackedBytes ? "truncated" : "corrupt", header.PackedBytes, held));
    return header;
}

}  // namespace

Replay ReplayFile::Decode(std::span<const std::uint8_t> bytes) {
    const Header header = ReadHeader(bytes, bytes.size());
    std::vector<std::uint8_t> payload;
    try {
        payload = runtime::storage::Decompress(bytes.subspan(HeaderBytes), header.PayloadBytes);
    } catch (const runtime::storage::CompressionError& e) {
        throw ReplayFileError(fmt::format("corrupt replay: {}", e.what()));
    }
    Reader in(payload);
    // The count is read before Count runs, so it is weighed against what follows it: 900 bytes
    // allow at most 100 frames.
    const std::size_t frames = in.Count(in.Get<std::uint32_t>(), MinFrameBytes, "frames");
    Replay replay;
    History history;
    for (std::size_t frame = 0; frame < frames; ++frame) DecodeFrame(in, history, replay);
    // Leftover bytes mean that the counts and the data disagree, even though each frame decoded by
    // itself.
    if (!in.AtEnd()) throw ReplayFileError("corrupt replay: data goes on after the last frame");
    return replay;
}

namespace {

// A failed write reaches the caller as a replay error, like every other replay failure.
template <class F> auto AsReplayError(F&& write) {
    // Only FileWriteError is translated; other exceptions pass through unchanged. The result of
    // the callable is returned, so it serves both Save, which returns nothing, and
    // SaveFinishedRound, which returns a path.
    try {
        return write();
    } catch (const runtime::storage::FileWriteError& e) {
        throw ReplayFileError(fmt::format("cannot write replay: {}", e.what()));
    }
}

}  // namespace

void ReplayFile::Save(const Replay& replay, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = Encode(replay);
    AsReplayError([&] { runtime::storage::WriteFile(path, bytes); });
}

Replay ReplayFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    // Thrown outside the try block, because this message already names the path that the handler
    // below would add.
    if (!in || error)
        throw ReplayFileError(fmt::format("replay {}: cannot open: {}", path.string(), error ? error.message() : std::strerror(errno)));
    try {
        // The header first: only the size it declares is ever read.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, HeaderBytes)));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const Header header = ReadHeader(bytes, size);
        // Growing the vector keeps the header at its front, so Decode receives the complete file
        // image and checks the header again, this time against the bytes in memory.
        bytes.resize(HeaderBytes + header.PackedBytes);
        in.read(reinterpret_cast<char*>(bytes.data() + HeaderBytes), static_cast<std::streamsize>(header.PackedBytes));
        if (!in) throw ReplayFileError("cannot read");
        return Decode(bytes);
    } catch (const ReplayFileError& e) {
        throw ReplayFileError(fmt::format("replay {}: {}", path.string(), e.what()));
    }
}

std::filesystem::path ReplayFile::SaveFinishedRound(const Replay& replay, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where std::localtime would use a shared one.
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    // The stamp has 19 characters and a terminator, which fits the 32-byte buffer. Its fields run
    // from year to second, so names sort by local time.
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d_%H-%M-%S", &local);
    const std::vector<std::uint8_t> bytes = Encode(replay);
    return AsReplayError([&] {
        runtime::storage::AtomicFile out(folder);
        out.Write(bytes);
        // Never over another round's file, even one saved in the same second by another run.
        for (int n = 1;; ++n) {
            const std::filesystem::path path =
                folder / (n == 1 ? fmt::format("{}.rsreplay", stamp.data()) : fmt::format("{}_{}.rsreplay", stamp.data(), n));
            // A false result moves on to the next name: the plain stamp is tried first, then the
            // stamp with _2, _3 and so on.
            if (out.CommitAsNew(path)) return path;
        }
    });
}

std::filesystem::path ReplayFile::DefaultFolder() { return runtime::Application::Instance().DataDirectory() / "replays"; }

// Lies inside the default folder. RemoveOldest does not descend into subfolders, so trimming one
// leaves the other's replays alone.
std::filesystem::path ReplayFile::AutomaticFolder() { return DefaultFolder() / "recent"; }

void ReplayFile::RemoveOldest(const std::filesystem::path& folder, std::size_t keep) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> replays;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list, and the
    // function returns without removing anything.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".rsreplay")
            replays.emplace_back(entry.last_write_time(ec), entry.path());
    if (replays.size() <= keep) return;
    // Oldest first, with the path deciding between equal write times.
    std::sort(replays.begin(), replays.end());
    // With 7 replays and keep at 5, indices 0 and 1 are removed. A file that cannot be removed is
    // logged and the loop goes on, so more than keep may remain.
    for (std::size_t i = 0; i + keep < replays.size(); ++i) {
        if (std::filesystem::remove(replays[i].second, ec)) continue;
        runtime::Log::Warn("replay", "could not remove the old round {}: {}", replays[i].second.string(), ec.message());
    }
}

}  // namespace Assets::Scripts
