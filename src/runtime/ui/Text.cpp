/*
 * Breaks parsed text into lines, places each character in a rect, and serves both drawing and link
 * lookup from that one layout, so what is hit matches what is laid out. Setters mark the vertices
 * dirty; those that change the text or how its markup is read also parse it again. Layout keeps
 * nothing between calls, and each placed glyph carries its index into the parsed characters,
 * through which its tint and link are found.
 */
#include "runtime/ui/Text.h"

#include "runtime/ui/Canvas.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/RectTransform.h"

namespace runtime::ui {

namespace {

struct Line {
    std::size_t Begin, End;  // characters [Begin, End), trailing spaces excluded
    float Width;             // canvas units
};

constexpr char32_t EllipsisCode = U'\u2026';

// Both rely on the order of TextAnchor, row by row from the upper left: LowerCenter is 7, so
// column 1 and row 2.
int Column(TextAnchor a) { return int(a) % 3; }
int Row(TextAnchor a) { return int(a) / 3; }

class LineBreaker {
public:
    LineBreaker(const RichText& text, const Font& font, float scale, float maxWidth, bool wrap)
        : _text(text), _font(font), _scale(scale), _maxWidth(maxWidth), _wrap(wrap) {}

    std::vector<Line> Break() {
        std::size_t begin = 0;
        const std::size_t n = _text.Chars.size();
        // Up to and including n, so that empty text still gives one line and a closing newline
        // gives an empty last one.
        while (begin <= n) {
            std::size_t end = begin;
            // Past any index, meaning no space was met on this line yet.
            std::size_t lastSpace = n + 1;
            float width = 0;
            while (end < n && _text.Chars[end].Code != U'\n') {
                const char32_t c = _text.Chars[end].Code;
                const float advance = Advance(c);
                // A space never starts a break but hangs over the edge, and Emit trims it. The
                // first character is taken even when too wide, or the loop would never advance.
                if (_wrap && end > begin && c != U' ' && width + advance > _maxWidth) break;
                if (c == U' ') lastSpace = end;
                width += advance;
                ++end;
            }
            const bool brokeInside = end < n && _text.Chars[end].Code != U'\n';
            // With advances of 1 and a width of 4, "ab cd" stops at the d; the last space is at 2,
            // so "ab" is emitted and the next line begins at 3. With no space to go back to, the
            // word itself is split at `end`.
            if (brokeInside && lastSpace < end) {
                Emit(begin, lastSpace);
                begin = lastSpace + 1;
                continue;
            }
            Emit(begin, end);
            // A newline is skipped, but the character that did not fit opens the next line.
            begin = brokeInside ? end : end + 1;
        }
        // A member is not moved out on its own; this empties the breaker, so each one is good for
        // a single call.
        return std::move(_lines);
    }

private:
    float Advance(char32_t c) const { return _font.Glyph(c).Advance * _scale; }
    void Emit(std::size_t begin, std::size_t end) {
        while (end > begin && _text.Chars[end - 1].Code == U' ') --end;
        // Summed again, since the caller's width may count trimmed spaces and a word sent to the
        // next line.
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) width += Advance(_text.Chars[i].Code);
        _lines.push_back({begin, end, width});
    }
    const RichText& _text;
    const Font& _font;
    float _scale, _maxWidth;
    bool _wrap;
    std::vector<Line> _lines;
};

}  // namespace

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Reparse();
}

void Text::SetFontSize(float units) {
    _fontSize = units;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    SetVerticesDirty();
}

void Text::SetWrap(bool wrap) {
    _wrap = wrap;
    SetVerticesDirty();
}

void Text::SetEllipsis(bool ellipsis) {
    _ellipsis = ellipsis;
    SetVerticesDirty();
}

void Text::SetRichTextEnabled(bool enabled) {
    _richText = enabled;
    Reparse();
}

void Text::SetBold(bool bold) {
    _bold = bold;
    SetVerticesDirty();
}

const Font& Text::GetFont() const { return _bold ? Font::Bold() : Font::Default(); }

void Text::Reparse() {
    // Replaces the links too: indexes and references into Links() taken earlier no longer hold.
    _parsed = RichText::Parse(_text, _richText);
    SetVerticesDirty();
}

std::vector<PlacedGlyph> Text::Layout(const UIRect& area) const {
    const Font& font = GetFont();
    const float scale = _fontSize / Font::BakeSize;
    const std::vector<Line> lines = LineBreaker(_parsed, font, scale, area.Width, _wrap).Break();
    const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
    const float blockHeight = lineHeight * float(lines.size());
    // Y grows upwards, so this is the upper edge of the block and lines step down from it.
    const float top = Row(_alignment) == 0   ? area.Y + area.Height
                      : Row(_alignment) == 1 ? area.Center().y + blockHeight * 0.5f
                                             : area.Y + blockHeight;

    const auto advance = [&](char32_t c) { return font.Glyph(c).Advance * scale; };
    std::vector<PlacedGlyph> placed;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        std::size_t end = line.End;
        float width = line.Width;
        const bool cut = _ellipsis && line.Width > area.Width && line.End > line.Begin;
        if (cut) {
            // As many characters as leave room for the ellipsis, without a space before it.
            const float room = area.Width - advance(EllipsisCode);
            width = 0;
            // In a width of 10 with characters of 3 and an ellipsis of 2, room is 8: two
            // characters fit and the line ends up 8 wide. When room is negative, the ellipsis
            // stands alone.
            for (end = line.Begin; end < line.End && width + advance(_parsed.Chars[end].Code) <= room; ++end)
                width += advance(_parsed.Chars[end].Code);
            for (; end > line.Begin && _parsed.Chars[end - 1].Code == U' '; --end) width -= advance(U' ');
            width += advance(EllipsisCode);
        }
        const float baseline = top - font.Ascent() * scale - lineHeight * float(k);
        float pen = Column(_alignment) == 0   ? area.X
                    : Column(_alignment) == 1 ? area.Center().x - width * 0.5f
                                              : area.X + area.Width - width;
        const auto place = [&](char32_t code, std::size_t i) {
            const GlyphMetrics& g = font.Glyph(code);
            const UIRect ink{pen + g.Box.X * scale, baseline + g.Box.Y * scale, g.Box.Width * scale, g.Box.Height * scale};
            // Cells of neighbouring lines touch without overlapping: with a line height of 40 and
            // the top at 100, they span 60 to 100, then 20 to 60.
            const UIRect cell{pen, baseline + font.Ascent() * scale - lineHeight, g.Advance * scale, lineHeight};
            placed.push_back({ink, cell, i, code});
            pen += g.Advance * scale;
        };
        for (std::size_t i = line.Begin; i < end; ++i) place(_parsed.Chars[i].Code, i);
        // Takes the index of the first character cut off, and with it that character's tint and
        // link; the bound keeps it within the line.
        if (cut) place(EllipsisCode, std::min(end, line.End - 1));
    }
    return placed;
}

void Text::Populate(std::vector<UIQuad>& out, const UIRect& area, Color color) const {
    const Font& font = GetFont();
    for (const PlacedGlyph& p : Layout(area)) {
        if (p.Ink.Empty()) continue;
        const RichChar& rc = _parsed.Chars[p.Char];
        Color c = color;
        // The tag replaces the colour but multiplies the alpha, so coloured spans fade along with
        // the text.
        if (rc.Tint) c = {rc.Tint->r, rc.Tint->g, rc.Tint->b, color.a * rc.Tint->a};
        out.push_back({p.Ink, font.Glyph(p.Code).UV, c, QuadFill::Glyph, &font});
    }
}

int Text::FindLinkAt(Vector2 canvasPoint) const {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || _parsed.Links.empty()) return -1;
    // Tests cells rather than ink, so the gaps between a link's letters and words count as well.
    for (const PlacedGlyph& p : Layout(rect->CanvasRect()))
        if (_parsed.Chars[p.Char].Link >= 0 && p.Cell.Contains(canvasPoint)) return _parsed.Chars[p.Char].Link;
    return -1;
}

int Text::FindIntersectingLink(Vector2 screenPx, const render::Camera* camera) const {
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!canvas) return -1;
    const auto point = canvas->ScreenToCanvasPoint(screenPx, camera);
    return point ? FindLinkAt(*point) : -1;
}

}  // namespace runtime::ui
