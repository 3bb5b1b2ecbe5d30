/*
 * Turns the sound, display and key preferences into store entries and back, keeping no copy of its
 * own, so a read reflects what the store holds at that moment. Reading starts from the defaults
 * and replaces them only with usable values. Display entries fall back one by one, with width and
 * height treated as a pair, whereas the key bindings are accepted or dropped as a whole set.
 */
#include "game/settings/Preferences.h"

#include "runtime/storage/KeyValueStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Assets::Scripts {

using runtime::KeyValueStore;
using runtime::input::KeyCode;

namespace {

constexpr const char* DisplayModeKey = "DisplayMode";
constexpr const char* WindowWidthKey = "WindowWidth";
constexpr const char* WindowHeightKey = "WindowHeight";
constexpr const char* VSyncKey = "VSync";

// Ordered by growing area. The settings panel's slider positions are indexes into this table, so
// inserting or moving an entry changes what a position means.
constexpr DisplayPreferences::Size Offered[] = {{800, 600},   {1024, 768},  {1280, 720}, {1366, 768},
                                                {1600, 900},  {1920, 1080}, {2560, 1440}};

// An int the store holds under `key` if it lies in [min, max]; otherwise `fallback`.
int StoredInt(const char* key, int min, int max, int fallback) {
    // The fallback may itself lie outside the range, which lets a caller pick one that marks the
    // value as missing.
    const int value = KeyValueStore::Instance().GetInt(key, fallback);
    return value >= min && value <= max ? value : fallback;
}

// Both tables must follow the order of the enums, as they are indexed by them. Blue and Attack
// give "KeyBlueAttack"; changing a word here would leave bindings already stored under the old
// name unread.
std::string StoreKey(KeyBindings::Side side, KeyBindings::Action action) {
    const char* sides[] = {"Red", "Blue"};
    const char* actions[] = {"Forward", "Back", "Attack"};
    return fmt::format("Key{}{}", sides[side], actions[action]);
}

}  // namespace

float SoundPreferences::EffectsVolume() {
    const float volume = KeyValueStore::Instance().GetFloat(EffectsVolumeKey, 1);
    // Tested for finiteness first, since clamp would let a NaN through.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void SoundPreferences::SetEffectsVolume(float volume) {
    KeyValueStore::Instance().SetFloat(EffectsVolumeKey, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

DisplayPreferences DisplayPreferences::Read() {
    DisplayPreferences p;
    p.Fullscreen = StoredInt(DisplayModeKey, 0, 1, p.Fullscreen) == 1;
    // Zero lies below the minimum size, so it can only mean missing or out of range. A stored 1920
    // by 200 gives 1920 and 0, and the default window of 1280 by 720 stays.
    const Size size{StoredInt(WindowWidthKey, MinSize.Width, MaxSize.Width, 0),
                    StoredInt(WindowHeightKey, MinSize.Height, MaxSize.Height, 0)};
    if (size.Width != 0 && size.Height != 0) p.Window = size;  // half a size is no size
    p.VSync = StoredInt(VSyncKey, 0, 1, p.VSync) == 1;
    return p;
}

void DisplayPreferences::Save() const {
    auto& store = KeyValueStore::Instance();
    store.SetInt(DisplayModeKey, Fullscreen ? 1 : 0);
    store.SetInt(WindowWidthKey, Window.Width);
    store.SetInt(WindowHeightKey, Window.Height);
    store.SetInt(VSyncKey, VSync ? 1 : 0);
}

std::span<const DisplayPreferences::Size> DisplayPreferences::OfferedSizes() { return Offered; }

// Compares pixel counts, in double so that large sizes cannot overflow an int. For 1440 by 900
// (1,296,000) the closest is 1600 by 900, 144,000 away, so the result is 4. On a tie the smaller
// size wins, because only a strictly nearer one replaces it.
int DisplayPreferences::NearestOffered(Size size) {
    const auto area = [](Size s) { return double(s.Width) * double(s.Height); };
    int best = 0;
    for (int i = 1; i < int(std::size(Offered)); ++i)
        if (std::abs(area(Offered[i]) - area(size)) < std::abs(area(Offered[best]) - area(size))) best = i;
    return best;
}

// Bindings are stored by name, so a key without a real one could not be restored. Read applies
// this test as well as the key page, which keeps the two in agreement.
bool KeyBindings::Bindable(KeyCode key) {
    return runtime::input::KeyName(key) != "None" && key != KeyCode::Escape && key != KeyCode::F11;
}

std::optional<std::pair<KeyBindings::Side, KeyBindings::Action>> KeyBindings::HolderOf(KeyCode key, Side side,
                                                                                       Action action) const {
    for (int s = 0; s < SideCount; ++s)
        for (int a = 0; a < ActionCount; ++a)
            if (Keys[s][a] == key && (s != side || a != action)) return std::pair{Side(s), Action(a)};
    return std::nullopt;
}

KeyBindings KeyBindings::Read() {
    const auto& store = KeyValueStore::Instance();
    KeyBindings read;
    for (int s = 0; s < SideCount; ++s)
        for (int a = 0; a < ActionCount; ++a) {
            const std::string key = StoreKey(Side(s), Action(a));
            if (!store.HasKey(key)) continue;
            const KeyCode code = runtime::input::KeyFromName(store.GetString(key));
            // One unusable name discards the keys read so far too, while an absent entry merely
            // keeps its default.
            if (!Bindable(code)) return {};
            read.Keys[s][a] = code;
        }
    // Clashes are looked for only once all the keys are in. With Red's forward and back swapped,
    // both would be A halfway through the loop above, although the finished set is valid.
    for (int s = 0; s < SideCount; ++s)
        for (int a = 0; a < ActionCount; ++a)
            if (read.HolderOf(read.Keys[s][a], Side(s), Action(a))) return {};  // one key, two jobs
    return read;
}

void KeyBindings::Save() const {
    auto& store = KeyValueStore::Instance();
    for (int s = 0; s < SideCount; ++s)
        for (int a = 0; a < ActionCount; ++a)
            store.SetString(StoreKey(Side(s), Action(a)), std::string(runtime::input::KeyName(Keys[s][a])));
}

const char* KeyBindings::SideName(Side side) { return side == Red ? "Red" : "Blue"; }

const char* KeyBindings::ActionName(Action action) {
    switch (action) {
        case Forward: return "forward";
        case Back: return "back";
        default: return "attack";
    }
}

std::string KeyBindings::DisplayName(KeyCode key) {
    // "LeftArrow" reads "Left arrow", "Keypad4" "Keypad 4", "Alpha4" (the digit row) "4".
    const std::string_view name = runtime::input::KeyName(key);
    if (name.starts_with("Alpha")) return std::string(name.substr(5));
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // isupper and tolower are undefined for negative values, which a plain char can hold.
        const auto c = static_cast<unsigned char>(name[i]);
        const bool upper = std::isupper(c) != 0;
        // In "LeftArrow" the capital at index 4 starts a word and is lowered. The 4 of "Keypad4"
        // is no capital, so index 6, the length of "Keypad", forces the break.
        const bool newWord = i > 0 && (upper || (name.starts_with("Keypad") && i == 6));
        if (newWord) shown += ' ';
        shown += newWord && upper ? char(std::tolower(c)) : char(c);
    }
    return shown;
}

std::string KeyBindings::Describe(Side side, Action action) {
    return fmt::format("{}'s {}", SideName(side), ActionName(action));
}

}  // namespace Assets::Scripts
