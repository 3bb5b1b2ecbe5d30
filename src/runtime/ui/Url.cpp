/*
 * Lets only http and https addresses through to SDL; a refusal and a failure in SDL are both
 * logged and returned as false.
 */
#include "runtime/ui/Url.h"

#include "runtime/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace runtime::ui {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative char values, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    const bool controlFree = std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; });
    return controlFree && (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"));
}

bool OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warn("ui", "not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    // A string_view need not end in a zero byte, which SDL's C interface needs.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warn("ui", "could not open {}: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace runtime::ui
