#pragma once
// The folder of saved clips. Clips are named after the local date and time they were saved at
// and never overwrite one another.
#include <ctime>
#include <filesystem>
#include <string>

namespace runtime::device {

class Gallery {
public:
    explicit Gallery(std::filesystem::path folder) : _folder(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return _folder; }

    /// Copies `recording` into the folder (created when missing) as ClipFileName(localTime),
    /// with the first free copy number. Returns the new file; throws std::runtime_error.
    std::filesystem::path SaveClip(const std::filesystem::path& recording, const std::tm& localTime) const;

    /// "Clip_" year "_" month "_" day "_" hour "_" minute "_" second ".mp4", plain decimals,
    /// 24-hour clock; copies after the first get "_2", "_3", ... before ".mp4".
    static std::string ClipFileName(const std::tm& localTime, int copy = 1);

    static constexpr int MaxCopies = 100;  ///< per second of local time

private:
    std::filesystem::path _folder;
};

}  // namespace runtime::device
