#pragma once
// Replay files: a 16-byte header (magic "RSRP", format version, sizes) and one zstd frame of
// packed little-endian fields. The reader checks every count against the bytes left before it
// allocates, and refuses anything it does not understand with a message. See docs/replay-format.md.
#include "game/replay/Replay.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace Assets::Scripts {

/// A replay that cannot be read (or shown): the message says why.
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplayFile {
public:
    static constexpr std::uint16_t Version = 1;
    static constexpr std::size_t HeaderBytes = 16;
    static constexpr std::size_t MaxPayloadBytes = std::size_t{1} << 30;  ///< about three hours of a match

    static std::vector<std::uint8_t> Encode(const Replay& replay);
    /// Throws ReplayFileError for a truncated, corrupt, foreign or newer file.
    static Replay Decode(std::span<const std::uint8_t> bytes);
    /// Writes through a fresh temporary renamed into place: a failed save leaves no half file,
    /// and a symlink at `path` is replaced, never written through.
    static void Save(const Replay& replay, const std::filesystem::path& path);
    /// Throws ReplayFileError naming the file.
    static Replay Load(const std::filesystem::path& path);
    /// `folder`/YYYY-MM-DD_HH-MM-SS.rsreplay (local time), the folder created; returns the path.
    static std::filesystem::path SaveFinishedRound(const Replay& replay, const std::filesystem::path& folder);
    /// Where the rounds the player saves go: the user's data directory, "replays".
    static std::filesystem::path DefaultFolder();
    /// Where rounds saved without being asked go: "recent" in DefaultFolder(), which keeps only
    /// the newest AutomaticSavesKept of them.
    static std::filesystem::path AutomaticFolder();
    static constexpr std::size_t AutomaticSavesKept = 20;
    /// Removes the oldest replay files of `folder` (by modification time, then name) until `keep`
    /// remain; other files stay. Failures are logged.
    static void RemoveOldest(const std::filesystem::path& folder, std::size_t keep);
};

}  // namespace Assets::Scripts
