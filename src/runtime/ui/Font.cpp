/*
 * Bakes fixed ranges of characters from a TrueType file into one coverage atlas when a font is
 * constructed, and afterwards only looks glyphs up. Metrics and texture coordinates are converted
 * from the library's downward y to an upward one, and the atlas rows are flipped to match, so the
 * two must change together.
 */
#include "runtime/ui/Font.h"

#include "runtime/ui/FontFiles.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace runtime::ui {

namespace {

// A run of Count characters starting at First: {0x20, 0x5f} ends at 0x7e.
struct CodepointRange {
    char32_t First;
    int Count;
};
// ASCII, Latin-1, and the dashes, quotes, bullet and ellipsis block.
constexpr CodepointRange Baked[] = {{0x20, 0x5f}, {0xa0, 0x60}, {0x2010, 0x18}};
constexpr int Oversample = 2;

std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read font " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Font::Font(const std::filesystem::path& ttfFile) {
    const std::vector<unsigned char> ttf = ReadAll(ttfFile);
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw std::runtime_error("not a TrueType font: " + ttfFile.string());
    const float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = ascent * scale;
    _descent = descent * scale;
    _lineGap = lineGap * scale;

    std::vector<std::uint8_t> topDown(std::size_t(_atlasWidth) * _atlasHeight);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the padding of 1 px keeps neighbouring glyphs apart when
    // the atlas is filtered.
    if (!stbtt_PackBegin(&pack, topDown.data(), _atlasWidth, _atlasHeight, 0, 1, nullptr))
        throw std::runtime_error("cannot start the glyph atlas");
    stbtt_PackSetOversampling(&pack, Oversample, Oversample);
    for (const CodepointRange& range : Baked) {
        std::vector<stbtt_packedchar> chars(range.Count);
        if (!stbtt_PackFontRange(&pack, ttf.data(), 0, BakeSize, int(range.First), range.Count, chars.data()))
            throw std::runtime_error("glyph atlas too small for " + ttfFile.string());
        Range baked{range.First, {}};
        for (int i = 0; i < range.Count; ++i) {
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(chars.data(), _atlasWidth, _atlasHeight, i, &x, &y, &q, 0);
            // Negating y swaps top and bottom, so y1 supplies the minimum: a glyph from -30 to 5
            // becomes -5 to 30. As x started at 0, it now holds the advance.
            baked.Glyphs.push_back({UIRect::FromMinMax({q.x0, -q.y1}, {q.x1, -q.y0}),
                                    UIRect::FromMinMax({q.s0, 1 - q.t1}, {q.s1, 1 - q.t0}), x});
        }
        _ranges.push_back(std::move(baked));
    }
    stbtt_PackEnd(&pack);

    _atlas.resize(topDown.size());
    // Row 0 goes to the last row, in step with the 1 - t above.
    for (int row = 0; row < _atlasHeight; ++row)
        std::copy_n(topDown.begin() + std::ptrdiff_t(row) * _atlasWidth, _atlasWidth,
                    _atlas.begin() + std::ptrdiff_t(_atlasHeight - 1 - row) * _atlasWidth);
}

const Font& Font::Default() {
    // Loaded on the first call; if that throws, the next call tries again.
    static const Font font(InterfaceFontFiles().Regular);
    return font;
}

const Font& Font::Bold() {
    static const Font font(InterfaceFontFiles().Bold);
    return font;
}

const GlyphMetrics& Font::Glyph(char32_t c) const {
    for (const Range& r : _ranges)
        if (c >= r.First && c < r.First + r.Glyphs.size()) return r.Glyphs[c - r.First];
    // Ends after one more call, because '?' (0x3f) lies in the first baked range.
    return Glyph(U'?');
}

}  // namespace runtime::ui
