/*
 * Translates between key codes and their names through one table indexed by code. The table is
 * built on the first lookup and only read afterwards; codes that nothing fills keep an empty view,
 * which KeyName turns into "None". KeyFromName searches the same table the other way, so a name
 * entered once serves both directions.
 */
#include "runtime/input/KeyCode.h"

#include <array>

namespace runtime::input {

namespace {

using NameTable = std::array<std::string_view, KeyCodeCount>;

// The table stores just a view, so the text behind `name` must outlive it; the callers here pass
// string literals or slices of one. The index is not checked, so the key must lie in [0,
// KeyCodeCount).
void Name(NameTable& table, KeyCode key, std::string_view name) { table[static_cast<std::size_t>(key)] = name; }

const NameTable& Names() {
    static const NameTable table = [] {
        NameTable t{};
        static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // The letters have consecutive codes: i = 2 gives code 6, KeyCode::C, and the
        // one-character slice "C".
        for (int i = 0; i < 26; ++i) Name(t, KeyCode(int(KeyCode::A) + i), letters.substr(std::size_t(i), 1));
        // Zero comes last because the codes run that way, from Alpha1 = 30 to Alpha0 = 39; the
        // order here must follow the enum.
        static constexpr std::array<std::string_view, 10> digits{"Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5",
                                                                 "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Alpha0"};
        for (int i = 0; i < 10; ++i) Name(t, KeyCode(int(KeyCode::Alpha1) + i), digits[std::size_t(i)]);
        static constexpr std::array<std::string_view, 12> functions{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                                    "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i) Name(t, KeyCode(int(KeyCode::F1) + i), functions[std::size_t(i)]);
        // Zero is last here too: Keypad1 is 89 and Keypad0 is 98.
        static constexpr std::array<std::string_view, 10> keypad{"Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5",
                                                                 "Keypad6", "Keypad7", "Keypad8", "Keypad9", "Keypad0"};
        for (int i = 0; i < 10; ++i) Name(t, KeyCode(int(KeyCode::Keypad1) + i), keypad[std::size_t(i)]);
        const std::pair<KeyCode, std::string_view> others[] = {
            {KeyCode::Minus, "Minus"}, {KeyCode::Equals, "Equals"}, {KeyCode::LeftBracket, "LeftBracket"},
            {KeyCode::RightBracket, "RightBracket"}, {KeyCode::Backslash, "Backslash"}, {KeyCode::Semicolon, "Semicolon"},
            {KeyCode::Quote, "Quote"}, {KeyCode::BackQuote, "BackQuote"}, {KeyCode::Comma, "Comma"},
            {KeyCode::Period, "Period"}, {KeyCode::Slash, "Slash"}, {KeyCode::Insert, "Insert"}, {KeyCode::Home, "Home"},
            {KeyCode::PageUp, "PageUp"}, {KeyCode::Delete, "Delete"}, {KeyCode::End, "End"}, {KeyCode::PageDown, "PageDown"},
            {KeyCode::KeypadDivide, "KeypadDivide"}, {KeyCode::KeypadMultiply, "KeypadMultiply"},
            {KeyCode::KeypadMinus, "KeypadMinus"}, {KeyCode::KeypadPlus, "KeypadPlus"}, {KeyCode::KeypadEnter, "KeypadEnter"},
            {KeyCode::KeypadPeriod, "KeypadPeriod"}};
        for (const auto& [key, name] : others) Name(t, key, name);
        Name(t, KeyCode::Return, "Return");
        Name(t, KeyCode::Escape, "Escape");
        Name(t, KeyCode::Backspace, "Backspace");
        Name(t, KeyCode::Tab, "Tab");
        Name(t, KeyCode::Space, "Space");
        Name(t, KeyCode::RightArrow, "RightArrow");
        Name(t, KeyCode::LeftArrow, "LeftArrow");
        Name(t, KeyCode::DownArrow, "DownArrow");
        Name(t, KeyCode::UpArrow, "UpArrow");
        Name(t, KeyCode::LeftControl, "LeftControl");
        Name(t, KeyCode::LeftShift, "LeftShift");
        Name(t, KeyCode::LeftAlt, "LeftAlt");
        Name(t, KeyCode::RightControl, "RightControl");
        Name(t, KeyCode::RightShift, "RightShift");
        Name(t, KeyCode::RightAlt, "RightAlt");
        return t;
    }();
    return table;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const int code = static_cast<int>(key);
    // The range is tested before the code is used as an index. Code 600 stops at the bound, while
    // code 1 is in range but has an empty entry; both give "None".
    if (code <= 0 || code >= KeyCodeCount || Names()[std::size_t(code)].empty()) return "None";
    return Names()[std::size_t(code)];
}

KeyCode KeyFromName(std::string_view name) {
    // An exact, case-sensitive scan: "Space" stops at code 44, while "space" runs through the
    // whole table and gives None.
    for (int code = 1; code < KeyCodeCount; ++code)
        if (Names()[std::size_t(code)] == name) return static_cast<KeyCode>(code);
    return KeyCode::None;
}

}  // namespace runtime::input
