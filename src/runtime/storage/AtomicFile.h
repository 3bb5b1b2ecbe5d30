#pragma once
// Every file the game writes goes through here. The data goes into a fresh temporary beside the
// final name (mkstemp: created exclusively, so never through a symlink) and is renamed into
// place only when complete: a link planted at the final name is replaced, not written through,
// and a crash never leaves a half file under that name.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace runtime::storage {

/// A file that could not be written; the message names it and says why.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFile {
public:
    /// Creates the temporary in `folder` (an existing folder; empty for the current one).
    /// Throws FileWriteError.
    explicit AtomicFile(std::filesystem::path folder);
    /// Removes the temporary unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// The temporary's open descriptor, for writers that take one.
    int Descriptor() const { return _fd; }
    void Write(std::span<const std::uint8_t> bytes);
    /// Appends the whole content of `source`.
    void WriteFrom(const std::filesystem::path& source);
    /// Flushes the data to the disk and renames the temporary to `name` in the folder,
    /// replacing whatever is there.
    void CommitAs(const std::filesystem::path& name);
    /// The same, but never replaces: false, with the temporary kept, when `name` exists.
    bool CommitAsNew(const std::filesystem::path& name);

private:
    std::filesystem::path Place(const std::filesystem::path& name) const;
    void Close();
    std::filesystem::path _folder, _temporary;
    int _fd = -1;
    bool _committed = false;
};

/// Writes `bytes` to `file` through an AtomicFile in the file's folder (which must exist).
void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace runtime::storage
