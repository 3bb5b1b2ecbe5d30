/*
 * Checks text from markup to quads: tagged strings are parsed into characters carrying a tint and
 * a link index, laid out as cells inside a rect, then turned into coloured quads. The parse tests
 * need no scene, while the layout tests put a Text on a box in a UiScene and hand its own canvas
 * rect back to it. The last test reads the default font's atlas directly. Expected counts come
 * from the literal strings, so a changed string needs its indices and sizes recounted.
 */
#include "fixtures/UiScene.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/RichText.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

// Drops tints and links, leaving the code points to compare with a U"" literal.
std::u32string Plain(const RichText& t) {
    std::u32string s;
    for (const RichChar& c : t.Chars) s += c.Code;
    return s;
}

TEST(RichTextParse, ColourTagsTintTheirSpanAndNest) {
    const RichText t = RichText::Parse("a<color=#ff0000>b<color=#00ff0080>c</color>d</color>e");
    EXPECT_EQ(Plain(t), U"abcde");
    EXPECT_FALSE(t.Chars[0].Tint);
    ASSERT_TRUE(t.Chars[1].Tint);
    EXPECT_EQ(t.Chars[1].Tint->r, 1);
    EXPECT_EQ(t.Chars[1].Tint->g, 0);
    ASSERT_TRUE(t.Chars[2].Tint);
    EXPECT_EQ(t.Chars[2].Tint->g, 1);
    // The two extra digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(t.Chars[2].Tint->a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(t.Chars[3].Tint->r, 1);  // back to the outer colour
    EXPECT_FALSE(t.Chars[4].Tint);
}

TEST(RichTextParse, LinkTagsCollectTheirIdAndText) {
    const RichText t = RichText::Parse("Read <link=\"https://example.org/privacy\">our <color=#3399ff>policy</color></link> or <link=faq>FAQ</link>.");
    ASSERT_EQ(t.Links.size(), 2u);
    EXPECT_EQ(t.Links[0].Id, "https://example.org/privacy");
    // A colour tag nested in the link adds nothing to the link's text.
    EXPECT_EQ(t.Links[0].Text, "our policy");
    EXPECT_EQ(t.Links[1].Id, "faq");
    EXPECT_EQ(t.Links[1].Text, "FAQ");
    EXPECT_EQ(t.Chars[0].Link, -1);
    // "Read " fills indices 0 to 4, so 5 is the "o" of "our", the first character of link 0; -1
    // above means no link.
    EXPECT_EQ(t.Chars[5].Link, 0);
}

TEST(RichTextParse, MalformedTagsStayAsWritten) {
    // In turn: a colour that isn't hex, five digits, bare angle brackets, a closing tag with no
    // opener, an unknown tag, and a tag that never ends.
    for (const char* text : {"<color=red>x", "<color=#12345>x", "a < b > c", "</color>x", "<b>x</b>", "<color=#ff0000"}) {
        const RichText t = RichText::Parse(text);
        std::string back;
        // The narrowing cast loses nothing because these inputs are all ASCII.
        for (const RichChar& c : t.Chars) back += char(c.Code);
        EXPECT_EQ(back, text);
        EXPECT_TRUE(t.Links.empty());
    }
}

TEST(RichTextParse, DecodesUtf8AndCanLeaveTagsAlone) {
    EXPECT_EQ(Plain(RichText::Parse("×2 – “ok” é")), U"×2 – “ok” é");
    // 0xff can't occur in UTF-8, so it becomes one replacement character and the "!" after it
    // survives.
    EXPECT_EQ(Plain(RichText::Parse("\xff!")), U"\uFFFD!");
    EXPECT_EQ(Plain(RichText::Parse("<color=#ffffff>x</color>", false)), U"<color=#ffffff>x</color>");
}

class TextLayout : public ::testing::Test {
protected:
    // Each call adds a new object centred on (500, 500); it stays in the scene unless the test
    // destroys it.
    Text& MakeText(const std::string& content, Vector2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
        Object& o = ui.Box("text", nullptr, {500, 500}, size);
        auto& text = o.AddComponent<Text>();
        text.SetFontSize(48);
        text.SetAlignment(alignment);
        text.SetText(content);
        return text;
    }
    UIRect Area(const Text& t) { return t.GetComponent<RectTransform>()->CanvasRect(); }
    fixtures::UiScene ui;
};

TEST_F(TextLayout, WrapsAtSpacesWithinTheWidth) {
    Text& t = MakeText("aaa bbb ccc", {150, 400});  // one word a line
    const auto placed = t.Layout(Area(t));
    // 11 characters less the two spaces where the lines break.
    ASSERT_EQ(placed.size(), 9u);  // the spaces at the breaks are dropped
    std::vector<float> rows;
    for (const auto& p : placed) {
        EXPECT_LE(p.Cell.X + p.Cell.Width, Area(t).X + Area(t).Width + 1e-3f);
        // Cells of one line share the same Y exactly, so a changed Y starts a new row.
        if (rows.empty() || rows.back() != p.Cell.Y) rows.push_back(p.Cell.Y);
    }
    EXPECT_EQ(rows.size(), 3u);
    // Read backwards the rows must ascend: y points up, so each later line has a smaller Y.
    EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend()));  // lines go down
    t.SetWrap(false);
    const auto oneLine = t.Layout(Area(t));
    // Without wrapping no space falls at a break, so all 11 characters are placed.
    EXPECT_EQ(oneLine.size(), 11u);
    EXPECT_EQ(oneLine.front().Cell.Y, oneLine.back().Cell.Y);
}

// A line too wide for its rect ends in "…" inside the rect, whatever the alignment; one that fits
// is left whole.
TEST_F(TextLayout, EllipsisCutsATooWideLineInsideTheRect) {
    for (TextAnchor a : {TextAnchor::MiddleLeft, TextAnchor::MiddleRight}) {
        Text& t = MakeText("a-host-name-far-too-long-for-its-row", {300, 60}, a);
        t.SetWrap(false);
        t.SetEllipsis(true);
        const UIRect area = Area(t);
        const auto placed = t.Layout(area);
        ASSERT_GT(placed.size(), 2u);
        // The full name has 36 characters. At most 35 cells with the ellipsis among them means at
        // least two characters were cut.
        EXPECT_LT(placed.size(), 36u);
        EXPECT_EQ(placed.back().Code, U'\u2026');
        EXPECT_GE(placed.front().Cell.X, area.X - 1e-3f);
        EXPECT_LE(placed.back().Cell.X + placed.back().Cell.Width, area.X + area.Width + 1e-3f);
        // What remains is the start of the name, so the cut comes at the end even when the line is
        // aligned right.
        for (std::size_t i = 0; i + 1 < placed.size(); ++i) EXPECT_EQ(placed[i].Code, U"a-host-name-far-too-long-for-its-row"[i]);
        // Ellipsis is still on here, so this shows it leaves a fitting line alone.
        t.SetText("short");
        EXPECT_EQ(t.Layout(area).size(), 5u);
        EXPECT_EQ(t.Layout(area).back().Code, U't');
    }
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInsideTheRect) {
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        Text& t = MakeText("Hi", {400, 300}, a);
        const UIRect area = Area(t);
        const auto placed = t.Layout(area);
        // "Hi" is a single line, so its first and last cells give the edges of the whole block.
        const float left = placed.front().Cell.X, right = placed.back().Cell.X + placed.back().Cell.Width;
        // A cell's Y is its bottom edge, hence the top is Y plus Height.
        const float bottom = placed.front().Cell.Y, top = bottom + placed.front().Cell.Height;
        switch (a) {
        case TextAnchor::UpperLeft:
            EXPECT_NEAR(left, area.X, 1e-3f);
            EXPECT_NEAR(top, area.Y + area.Height, 1e-3f);
            break;
        case TextAnchor::MiddleCenter:
            EXPECT_NEAR((left + right) / 2, area.Center().x, 1e-3f);
            EXPECT_NEAR((bottom + top) / 2, area.Center().y, 1e-3f);
            break;
        default:
            EXPECT_NEAR(right, area.X + area.Width, 1e-3f);
            EXPECT_NEAR(bottom, area.Y, 1e-3f);
        }
        Object::Destroy(&t.GetObject());
    }
}

TEST_F(TextLayout, FontSizeScalesTheGlyphs) {
    Text& t = MakeText("M", {400, 300});
    const float at48 = t.Layout(Area(t)).front().Ink.Height;
    t.SetFontSize(24);
    EXPECT_NEAR(t.Layout(Area(t)).front().Ink.Height, at48 / 2, 0.01f);
    // Rules out an empty glyph, since a height of 0 would also pass the halving check above.
    EXPECT_GT(at48, 20);
}

TEST_F(TextLayout, FindsTheLinkUnderAPoint) {
    Text& t = MakeText("go <link=\"https://a.example\">here</link> or <link=\"https://b.example\">there</link>", {1000, 100});
    // Cells are indexed by visible character, with the tags taking no index; 13 is the first "e"
    // of "there".
    const auto placed = t.Layout(Area(t));
    // Characters: "go " (0-2), "here" (3-6), " or " (7-10), "there" (11-15).
    const Vector2 onHere = placed[4].Cell.Center(), onThere = placed[13].Cell.Center(), onGo = placed[0].Cell.Center();
    EXPECT_EQ(t.FindLinkAt(onHere), 0);
    EXPECT_EQ(t.FindLinkAt(onThere), 1);
    EXPECT_EQ(t.FindLinkAt(onGo), -1);
    // Same x but 200 units higher, which is outside the 100-unit-tall rect.
    EXPECT_EQ(t.FindLinkAt({onHere.x, onHere.y + 200}), -1);
    EXPECT_EQ(t.FindIntersectingLink(onThere, nullptr), 1);  // no scaler: screen px = canvas units
}

TEST_F(TextLayout, RichColoursReachTheQuads) {
    Text& t = MakeText("a<color=#00ff00>b</color>", {400, 100});
    t.SetColor({1, 0, 0, 0.5f});
    const auto& quads = t.Geometry(Area(t));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Color.r, 1);
    EXPECT_EQ(quads[1].Color.g, 1);
    EXPECT_EQ(quads[1].Color.r, 0);
    // The tag gives no alpha, so the text's own 0.5 still applies while the tag's green replaces
    // its red.
    EXPECT_EQ(quads[1].Color.a, 0.5f);
    EXPECT_EQ(quads[1].Fill, QuadFill::Glyph);
}

TEST(FontAtlas, BakesVisibleGlyphs) {
    const Font& font = Font::Default();
    const GlyphMetrics& m = font.Glyph(U'M');
    EXPECT_GT(m.Advance, 20);
    EXPECT_GT(font.Ascent(), 0);
    EXPECT_LT(font.Descent(), 0);
    // Ink in the atlas where the glyph's texture rectangle says.
    const auto& pixels = font.AtlasPixels();
    // UVs are fractions of the atlas, scaled here to pixels: one column through the middle of the
    // M, from row y0 up to but not including y1.
    const int x = int(m.UV.Center().x * font.AtlasWidth()), y0 = int(m.UV.Y * font.AtlasHeight()),
              y1 = int((m.UV.Y + m.UV.Height) * font.AtlasHeight());
    int inked = 0;
    for (int y = y0; y < y1; ++y) inked += pixels[std::size_t(y) * font.AtlasWidth() + x] > 128;
    EXPECT_GT(inked, 0);
    // Comparing addresses shows that both lookups return the very same metrics entry, not just
    // equal values.
    EXPECT_EQ(&font.Glyph(U'\u4e2d'), &font.Glyph(U'?'));  // not baked
}

}  // namespace
