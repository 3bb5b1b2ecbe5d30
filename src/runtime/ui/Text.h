#pragma once
// A text drawn in its rect: font size in canvas units, nine-way alignment, word wrapping, an
// ellipsis for lines too wide for it, and rich-text colour and link tags (see RichText.h).
// Links can be looked up at a point.
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RichText.h"

#include <string>

namespace runtime::render {
class Camera;
}

namespace runtime::ui {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// One character placed by the layout.
struct PlacedGlyph {
    UIRect Ink;        ///< the glyph's drawn box, canvas units
    UIRect Cell;       ///< advance × line height: what a pointer must hit, canvas units
    std::size_t Char;  ///< index into the parsed characters (for an ellipsis: the first one it stands for)
    char32_t Code;     ///< what is drawn: that character, or U+2026 where a line was cut
};

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }  ///< canvas units
    void SetFontSize(float units);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    /// Whether lines break at the rect's width (at spaces, or inside a word longer than a line).
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    /// Whether a line wider than the rect is cut to what fits with "…" at its end, inside the
    /// rect (otherwise it runs past the rect's edge). Text from outside, such as a name, keeps
    /// to its place this way.
    bool Ellipsis() const { return _ellipsis; }
    void SetEllipsis(bool ellipsis);
    /// Whether markup tags are read (otherwise shown as written).
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool enabled);
    void SetBold(bool bold);
    const Font& GetFont() const;

    /// The links of the text, in order of appearance.
    const std::vector<TextLink>& Links() const { return _parsed.Links; }
    /// The link whose characters cover `canvasPoint`, or -1.
    int FindLinkAt(Vector2 canvasPoint) const;
    /// The link under a screen point (px, bottom-left) seen through `camera` (none: the
    /// point is a screen overlay's), or -1.
    int FindIntersectingLink(Vector2 screenPx, const render::Camera* camera) const;
    /// The characters placed in `area` (canvas units).
    std::vector<PlacedGlyph> Layout(const UIRect& area) const;

protected:
    void Populate(std::vector<UIQuad>& out, const UIRect& area, Color color) const override;

private:
    void Reparse();
    std::string _text;
    RichText _parsed;
    float _fontSize = 32;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _ellipsis = false;
    bool _richText = true;
    bool _bold = false;
};

}  // namespace runtime::ui
