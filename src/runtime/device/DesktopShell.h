#pragma once
// The desktop's stand-ins for the phone's intents: the default URL handler and the clipboard.
#include <filesystem>
#include <string>

namespace runtime::device {

/// A file:// URL for an absolute path, every byte outside the unreserved set and '/' percent-encoded.
std::string FileUrl(const std::filesystem::path& absolute);
/// Hands `url` to the desktop's default handler; false (and a warning) when that fails.
bool OpenUrl(const std::string& url);
/// Puts `text` on the clipboard; false (and a warning) without a video subsystem or on failure.
bool CopyToClipboard(const std::string& text);

}  // namespace runtime::device
