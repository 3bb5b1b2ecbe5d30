#pragma once
// A TrueType face baked once into a glyph atlas (alpha only) at BakeSize px; text of any size
// scales those glyphs. Covers Latin-1 and common punctuation; other characters draw as '?'.
#include "runtime/ui/UIRect.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace runtime::ui {

/// One baked glyph, at BakeSize.
struct GlyphMetrics {
    UIRect Box;       ///< relative to the pen on the baseline, y up, px
    UIRect UV;        ///< in the atlas, v up
    float Advance;    ///< pen movement, px
};

class Font {
public:
    /// Bakes the face in `ttfFile`; throws std::runtime_error when it cannot be read.
    explicit Font(const std::filesystem::path& ttfFile);
    /// The interface faces (DejaVu Sans regular and bold, see FontFiles.h), baked on first use.
    static const Font& Default();
    static const Font& Bold();

    static constexpr float BakeSize = 48;  ///< px
    /// The glyph for `c`, or the one for '?' when it is not baked.
    const GlyphMetrics& Glyph(char32_t c) const;
    float Ascent() const { return _ascent; }    ///< above the baseline at BakeSize, px
    float Descent() const { return _descent; }  ///< below the baseline at BakeSize (negative), px
    float LineGap() const { return _lineGap; }  ///< px at BakeSize

    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    /// Alpha bytes, bottom row first.
    const std::vector<std::uint8_t>& AtlasPixels() const { return _atlas; }

private:
    struct Range {
        char32_t First;
        std::vector<GlyphMetrics> Glyphs;
    };
    std::vector<Range> _ranges;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    int _atlasWidth = 1024, _atlasHeight = 1024;
    std::vector<std::uint8_t> _atlas;
};

}  // namespace runtime::ui
