#pragma once
// The player's settings beyond the six of the Settings record: sound-effect volume, display and
// key bindings. Each lives under its own key of the settings store, so the Settings record and
// its format stay as they are, and each is range-checked whenever it is read: a value missing
// (an older store) or unusable reads as its default.
#include "runtime/input/KeyCode.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace Assets::Scripts {

/// "EffectsVolume" (float, 0..1, default 1): the multiplier of every sound effect.
struct SoundPreferences {
    static constexpr const char* EffectsVolumeKey = "EffectsVolume";
    static float EffectsVolume();
    static void SetEffectsVolume(float volume);
};

/// "DisplayMode" (int: 0 window, 1 fullscreen), "WindowWidth" and "WindowHeight" (ints, screen
/// units: the windowed size), "VSync" (int 0 or 1).
struct DisplayPreferences {
    struct Size {
        int Width, Height;
        bool operator==(const Size&) const = default;
    };
    static constexpr Size MinSize{640, 480};
    static constexpr Size MaxSize{16384, 16384};

    bool Fullscreen = false;
    Size Window{1280, 720};
    bool VSync = true;

    bool operator==(const DisplayPreferences&) const = default;
    static DisplayPreferences Read();
    void Save() const;
    /// The windowed sizes the settings panel offers, smallest first.
    static std::span<const Size> OfferedSizes();
    /// The offered size nearest to `size` (by area), as an index into OfferedSizes().
    static int NearestOffered(Size size);
};

/// "KeyRedForward", "KeyRedBack", "KeyRedAttack", "KeyBlueForward", … (strings: key names as
/// runtime::input::KeyName gives them). Six different keys, none of them reserved; a store
/// whose keys clash or cannot be bound reads as the default set.
struct KeyBindings {
    using KeyCode = runtime::input::KeyCode;
    enum Action { Forward, Back, Attack, ActionCount };
    enum Side { Red, Blue, SideCount };
    /// [side][action]
    std::array<std::array<KeyCode, ActionCount>, SideCount> Keys{{
        {KeyCode::D, KeyCode::A, KeyCode::S},
        {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow},
    }};

    bool operator==(const KeyBindings&) const = default;
    static KeyBindings Read();
    void Save() const;
    KeyCode Get(Side side, Action action) const { return Keys[side][action]; }

    /// Whether a fighter may be given `key`: a named key, and not the back key or the
    /// fullscreen key.
    static bool Bindable(KeyCode key);
    /// Who holds `key` already, other than (side, action): the side and action, or none.
    std::optional<std::pair<Side, Action>> HolderOf(KeyCode key, Side side, Action action) const;
    /// "Red", "Blue"; "forward", "back", "attack".
    static const char* SideName(Side side);
    static const char* ActionName(Action action);
    /// How a key reads on screen: "D", "Left arrow", "Space", "Keypad 4".
    static std::string DisplayName(KeyCode key);
    /// Who and what, as the rebind screen says it: "Blue's attack".
    static std::string Describe(Side side, Action action);
};

}  // namespace Assets::Scripts
