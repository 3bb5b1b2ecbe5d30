/*
 * Turns UTF-8 text with optional colour and link tags into a flat list of characters, each
 * carrying its tint and link index. Parse offers each bracketed piece to TagState, which keeps
 * stacks of open colours and links; whatever it refuses is decoded and added as ordinary text.
 */
#include "runtime/ui/RichText.h"

#include <charconv>

namespace runtime::ui {

namespace {

constexpr char32_t Replacement = 0xfffd;

// Decodes one character at `i` and moves past it.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
    if (extra < 0) return Replacement;
    // The shift leaves the lead byte's payload bits: 0x1f, 0x0f or 0x07 for one, two or three
    // extra bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded next as a character of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return Replacement;
        code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return code;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Applies the tag `body` (without the angle brackets); false when it is not a tag we know.
class TagState {
public:
    explicit TagState(RichText& out) : _out(out) {}

    bool Apply(std::string_view body) {
        // A closing tag with nothing open returns false and is therefore shown as text.
        if (body == "/color") return Pop(_colors);
        if (body == "/link") return Pop(_links);
        if (body.starts_with("color=")) {
            const auto c = ParseHexColor(Unquote(body.substr(6)));
            if (c) _colors.push_back(*c);
            return c.has_value();
        }
        if (body.starts_with("link=")) {
            _out.Links.push_back({std::string(Unquote(body.substr(5))), {}});
            // Holds an index, not a pointer, because Links may reallocate as more links are added.
            _links.push_back(int(_out.Links.size()) - 1);
            return true;
        }
        return false;
    }

    void Add(char32_t code) {
        RichChar rc{code, std::nullopt, -1};
        // The innermost open tag wins; closing it brings the enclosing colour back.
        if (!_colors.empty()) rc.Tint = _colors.back();
        if (!_links.empty()) {
            rc.Link = _links.back();
            AppendUtf8(_out.Links[rc.Link].Text, code);
        }
        _out.Chars.push_back(rc);
    }

private:
    template <class T> static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }
    RichText& _out;
    std::vector<Color> _colors;
    std::vector<int> _links;
};

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    float channel[4] = {1, 1, 1, 1};
    // Runs three times for #RRGGBB and four for #RRGGBBAA, so alpha stays 1 when it is not given.
    // "#ff8000" yields 1, about 0.502, 0 and 1.
    for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        unsigned value = 0;
        const char* first = text.data() + 1 + k * 2;
        const auto [end, err] = std::from_chars(first, first + 2, value, 16);
        // The end check rejects pairs such as "1g", where from_chars succeeds after a single
        // digit.
        if (err != std::errc{} || end != first + 2) return std::nullopt;
        channel[k] = value / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

RichText RichText::Parse(std::string_view utf8, bool tags) {
    RichText out;
    TagState state(out);
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (tags && utf8[i] == '<') {
            const std::size_t close = utf8.find('>', i);
            // An unclosed or refused tag falls through, so its '<' is added as text and parsing
            // resumes at the next character.
            if (close != std::string_view::npos && state.Apply(utf8.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        state.Add(NextCodepoint(utf8, i));
    }
    return out;
}

}  // namespace runtime::ui
