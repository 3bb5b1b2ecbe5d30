#include "runtime/device/Gallery.h"

#include <fmt/format.h>

#include <stdexcept>

namespace runtime::device {

std::string Gallery::ClipFileName(const std::tm& t, int copy) {
    const std::string stamp = fmt::format("Clip_{}_{}_{}_{}_{}_{}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                          t.tm_hour, t.tm_min, t.tm_sec);
    return copy <= 1 ? stamp + ".mp4" : fmt::format("{}_{}.mp4", stamp, copy);
}

std::filesystem::path Gallery::SaveClip(const std::filesystem::path& recording, const std::tm& localTime) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot create {}: {}", _folder.string(), ec.message()));
    for (int copy = 1; copy <= MaxCopies; ++copy) {
        const fs::path target = _folder / ClipFileName(localTime, copy);
        // Without overwrite permission the copy fails on an existing name, so a clip saved in the
        // same second by someone else is never replaced.
        if (fs::copy_file(recording, target, fs::copy_options::none, ec)) return target;
        if (ec != std::errc::file_exists) {
            const std::string reason = ec.message();
            fs::remove(target, ec);  // a copy cut short, by a full disk say
            throw std::runtime_error(fmt::format("cannot copy {} to {}: {}", recording.string(), target.string(), reason));
        }
    }
    throw std::runtime_error(fmt::format("{} clips were already saved at {}", MaxCopies, ClipFileName(localTime)));
}

}  // namespace runtime::device
