/*
 * Tests a path against its root twice, as written and with existing links resolved. ResolveInside
 * returns it only if both tests pass, and a filesystem error counts as a refusal.
 */
#include "runtime/device/ContainedPath.h"

#include "runtime/core/Log.h"

namespace runtime::device {

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    // Against /a/b, the path /a/bc gives ../bc and fails, while /a/b itself gives "." and passes.
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   const std::filesystem::path& base, std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    const std::filesystem::path lexical = (base / std::filesystem::path(relative)).lexically_normal();
    std::error_code ec;
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root, ec);
    // The weak form accepts a tail that does not exist yet, so a file about to be created can be
    // checked.
    const std::filesystem::path real = ec ? std::filesystem::path() : std::filesystem::weakly_canonical(lexical, ec);
    if (ec || !IsInside(root, lexical) || !IsInside(realRoot, real)) {
        Log::Error("device", "refused the path {}: it leaves {}", lexical.string(), root.string());
        return std::nullopt;
    }
    return lexical;
}

}  // namespace runtime::device
