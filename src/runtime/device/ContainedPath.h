#pragma once
// Paths that must stay inside one folder, whatever relative part they are given.
#include <filesystem>
#include <optional>
#include <string_view>

namespace runtime::device {

/// Whether `path` is `root` or below it, compared element by element (no string prefixes).
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);

/// `base` joined with `relative` and normalised. A leading '/' in `relative` means "below base",
/// as the app's own relative paths are written. None, with an error logged, when the result
/// leaves `root`, either lexically or once existing symbolic links are followed.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   const std::filesystem::path& base, std::string_view relative);

}  // namespace runtime::device
