/*
 * Saves a recording by copying it through an AtomicFile on the gallery folder, then committing it
 * under a name made from the local time, with the next copy number while a name is taken.
 */
#include "runtime/device/Gallery.h"

#include "runtime/storage/AtomicFile.h"

#include <fmt/format.h>

#include <stdexcept>

namespace runtime::device {

std::string Gallery::ClipFileName(const std::tm& t, int copy) {
    // tm counts years from 1900 and months from 0, so 124 and 2 give "Clip_2024_3_".
    const std::string stamp = fmt::format("Clip_{}_{}_{}_{}_{}_{}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                          t.tm_hour, t.tm_min, t.tm_sec);
    return copy <= 1 ? stamp + ".mp4" : fmt::format("{}_{}.mp4", stamp, copy);
}

std::filesystem::path Gallery::SaveClip(const std::filesystem::path& recording, const std::tm& localTime) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot create {}: {}", _folder.string(), ec.message()));
    storage::AtomicFile copy(_folder);
    // The data is copied once, before the loop, so a taken name costs only another commit.
    copy.WriteFrom(recording);
    // A clip saved in the same second by someone else is never replaced.
    for (int number = 1; number <= MaxCopies; ++number)
        if (const fs::path target = _folder / ClipFileName(localTime, number); copy.CommitAsNew(target)) return target;
    throw std::runtime_error(fmt::format("{} clips were already saved at {}", MaxCopies, ClipFileName(localTime)));
}

}  // namespace runtime::device
