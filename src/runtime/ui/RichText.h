#pragma once
// Markup of interface texts: <color=#rrggbb> (or #rrggbbaa) ... </color> colours a span,
// <link="id"> ... </link> marks a clickable span. Tags nest; a tag that does not parse stays
// in the text as written.
#include "runtime/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::ui {

struct TextLink {
    std::string Id;    ///< the value of the link tag
    std::string Text;  ///< the plain text inside it (UTF-8)
};

struct RichChar {
    char32_t Code;
    std::optional<Color> Tint;  ///< set inside a colour tag
    int Link = -1;              ///< index into RichText::Links, -1 outside links
};

struct RichText {
    std::vector<RichChar> Chars;
    std::vector<TextLink> Links;

    /// Decodes UTF-8 (invalid bytes become U+FFFD); with `tags` false, markup stays plain text.
    static RichText Parse(std::string_view utf8, bool tags = true);
};

/// A "#rrggbb" or "#rrggbbaa" colour; none when it is not one.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace runtime::ui
