/*
 * Fills a temporary file next to its final name and renames it into place once its data is on the
 * disk. The constructor creates the temporary, the write methods append to its descriptor, and a
 * commit closes that descriptor before it renames, so nothing can be written after a commit has
 * been tried. The destructor removes a temporary that was not committed. System call failures end
 * in one helper that turns errno into the exception's text.
 */
#include "runtime/storage/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace runtime::storage {

namespace {

// Reads errno, so it must be called before anything else that could overwrite the failing call's
// value.
[[noreturn]] void Fail(const std::filesystem::path& file, const char* what) {
    throw FileWriteError(fmt::format("cannot {} {}: {}", what, file.string(), std::strerror(errno)));
}

// A write may take fewer bytes than offered: if 60 of 100 are accepted, the loop goes on at data +
// 60 with 40 left.
void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& file) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A signal came before any byte was written, so the same range is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail(file, "write");
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// mkstemp makes 0600 files; what the game writes gets the permissions any new file of the user's
// would: 0666 less the umask, read without setting it (the umask is the whole process's).
mode_t NewFileMode() {
    // Worked out on the first call and kept, so a later change of the umask has no effect here.
    static const mode_t mode = [] {
        std::ifstream status("/proc/self/status");
        // The value is octal text: a umask of 0022 gives 0666 & ~0022 = 0644.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
        return static_cast<mode_t>(0644);
    }();
    return mode;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path folder) : _folder(std::move(folder)) {
    const std::filesystem::path where = _folder.empty() ? std::filesystem::path(".") : _folder;
    // mkstemp replaces the X's in this buffer, so afterwards the string holds the real name.
    std::string pattern = (where / ".ringside-XXXXXX").string();
    _fd = ::mkstemp(pattern.data());
    if (_fd < 0) Fail(where, "create a file in");
    _temporary = pattern;
    ::fchmod(_fd, NewFileMode());
}

AtomicFile::~AtomicFile() {
    if (_fd >= 0) ::close(_fd);
    if (!_committed) ::unlink(_temporary.c_str());
}

void AtomicFile::Write(std::span<const std::uint8_t> bytes) { WriteAll(_fd, bytes.data(), bytes.size(), _temporary); }

void AtomicFile::WriteFrom(const std::filesystem::path& source) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail(source, "open");
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // close may change errno, and the message must tell why the read failed.
            const int error = errno;
            ::close(in);
            errno = error;
            Fail(source, "read");
        }
        if (got == 0) break;
        try {
            WriteAll(_fd, buffer, static_cast<std::size_t>(got), _temporary);
        } catch (...) {
            ::close(in);
            throw;
        }
    }
    ::close(in);
}

// Accepts a bare name or one whose folder is spelled as the constructor's was. The target thus
// shares the temporary's folder, which lets a plain rename do the job.
std::filesystem::path AtomicFile::Place(const std::filesystem::path& name) const {
    if (name.has_parent_path() && name.parent_path() != _folder)
        throw std::invalid_argument(fmt::format("{} is not in {}", name.string(), _folder.string()));
    return _folder / name.filename();
}

void AtomicFile::Close() {
    if (_fd < 0) return;
    // Given up first, so that the destructor does not close the same descriptor again when a step
    // below throws.
    const int fd = std::exchange(_fd, -1);
    // The data has to reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) Fail(_temporary, "finish");
}

void AtomicFile::CommitAs(const std::filesystem::path& name) {
    const std::filesystem::path target = Place(name);
    Close();
    if (::rename(_temporary.c_str(), target.c_str()) != 0) Fail(target, "create");
    _committed = true;
}

bool AtomicFile::CommitAsNew(const std::filesystem::path& name) {
    const std::filesystem::path target = Place(name);
    Close();
    // The kernel checks for an existing name and renames in one step, so no other process can
    // create the name in between.
    int moved = ::renameat2(AT_FDCWD, _temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
        // A file system without that kind of rename: a hard link fails on an existing name too.
        moved = ::link(_temporary.c_str(), target.c_str());
        // After the link both names lead to the same file; only the temporary one goes.
        if (moved == 0) ::unlink(_temporary.c_str());
    }
    // The temporary stays until destruction, so the caller can try another name.
    if (moved != 0 && errno == EEXIST) return false;
    if (moved != 0) Fail(target, "create");
    _committed = true;
    return true;
}

void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    AtomicFile out(file.parent_path());
    out.Write(bytes);
    out.CommitAs(file);
}

}  // namespace runtime::storage
