/*
 * Settles the regular and bold interface font paths once and hands out the same result afterwards.
 * LookUp starts from fixed DejaVu paths and replaces each one for which Match gets a TrueType
 * answer, so one face may come from fontconfig and the other from the fallback folder.
 */
#include "runtime/ui/FontFiles.h"

#include "runtime/core/Log.h"

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <utility>

namespace runtime::ui {

namespace {

const std::filesystem::path FallbackFolder = "/usr/share/fonts/truetype/dejavu";

// The glyph baker reads TrueType outlines only, so any other format counts as no answer.
std::optional<std::filesystem::path> Match(FcConfig* config, const char* pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!wanted) return std::nullopt;
    // Both substitutions must come before FcFontMatch: they apply the configuration's rules and
    // fill in the properties the pattern leaves unset.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, wanted, &result);
    std::optional<std::filesystem::path> file;
    FcChar8* path = nullptr;
    FcChar8* format = nullptr;
    // Both strings belong to the found pattern, so the path is copied into file before the pattern
    // is destroyed.
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(found, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(format)) == "TrueType")
        file = reinterpret_cast<const char*>(path);
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(wanted);
    return file;
}

FontFiles LookUp() {
    FontFiles files{FallbackFolder / "DejaVuSans.ttf", FallbackFolder / "DejaVuSans-Bold.ttf"};
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::Warn("ui", "fontconfig is not available; using {}", files.Regular.string());
        return files;
    }
    for (auto [pattern, file] : {std::pair{"DejaVu Sans", &files.Regular}, std::pair{"DejaVu Sans:bold", &files.Bold}}) {
        if (auto found = Match(config, pattern)) *file = *found;
        else Log::Warn("ui", "fontconfig has no TrueType font for \"{}\"; trying {}", pattern, file->string());
    }
    FcConfigDestroy(config);
    return files;
}

}  // namespace

const FontFiles& InterfaceFontFiles() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const FontFiles files = LookUp();
    return files;
}

}  // namespace runtime::ui
