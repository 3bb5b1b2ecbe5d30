#pragma once
// Earlier versions kept the settings store among the user's data; it belongs with the
// configuration. The move happens once, at start-up, before the store is opened.
#include <filesystem>

namespace runtime {

/// Moves the store file `from` to `to` when `to` does not exist yet and `from` does. Its
/// write-ahead log is folded into the file first (or moved with it when that fails), so every
/// key comes along. Works across file systems. Failures are logged and leave `from` in place.
void MoveStoreOnce(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace runtime
