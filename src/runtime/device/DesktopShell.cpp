/*
 * Wraps SDL's URL and clipboard calls so that a failure becomes a logged warning and a false
 * result, and builds the file URLs that OpenUrl can take.
 */
#include "runtime/device/DesktopShell.h"

#include "runtime/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

namespace runtime::device {

namespace {
constexpr std::string_view kTag = "device";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}
}  // namespace

std::string FileUrl(const std::filesystem::path& absolute) {
    std::string url = "file://";
    // Bytes are read as unsigned so that those above 127 format as two hex digits: a space becomes
    // %20 and a UTF-8 é becomes %C3%A9.
    for (const unsigned char c : absolute.string()) {
        if (Unreserved(c))
            url += static_cast<char>(c);
        else
            url += fmt::format("%{:02X}", c);
    }
    return url;
}

bool OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warn(kTag, "cannot open {}: {}", url, SDL_GetError());
    return false;
}

bool CopyToClipboard(const std::string& text) {
    // SDL's clipboard belongs to its video subsystem, so that is checked before the clipboard is
    // touched.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Warn(kTag, "cannot put text on the clipboard: {}", SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetError() : "no video subsystem");
    return false;
}

}  // namespace runtime::device
