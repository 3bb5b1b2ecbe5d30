/*
 * Runs the key page around one piece of state: `_waiting` is empty while idle and names a side and
 * action while a key is awaited. Rebind fills it and asks the event system's focus for the next
 * key; Answer empties it, judges the key and passes an accepted set to Store, which saves and then
 * raises OnChanged. Show draws the captions from `_waiting` and `_bindings`, so it has to run
 * after a change to either.
 */
#include "game/settings/KeyRebinder.h"

#include "runtime/core/Object.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Text.h"

#include <fmt/format.h>

namespace Assets::Scripts {

using runtime::input::KeyCode;

namespace {

constexpr const char* Hint = "Choose a key to change it.";

}  // namespace

void KeyRebinder::Start() {
    for (int s = 0; s < KeyBindings::SideCount; ++s)
        for (int a = 0; a < KeyBindings::ActionCount; ++a)
            if (auto& button = Buttons[std::size_t(s)][std::size_t(a)])
                button->OnClick.Add([this, s, a] { Rebind(KeyBindings::Side(s), KeyBindings::Action(a)); });
    if (DefaultsButton) DefaultsButton->OnClick.Add([this] { Store({}, "Every key is back to its default."); });
}

void KeyRebinder::OnEnable() {
    _bindings = KeyBindings::Read();
    _waiting.reset();
    Show();
    Say(Hint);
}

void KeyRebinder::OnDisable() {
    // A page closed while it waits gives up the key it waited for.
    if (auto* events = runtime::ui::EventSystem::Current(); events && _waiting) events->Focus().CaptureKey(nullptr);
    _waiting.reset();
}

// Without an event system this returns before `_waiting` is set, so the page cannot be left
// waiting for a key that nobody will deliver.
void KeyRebinder::Rebind(KeyBindings::Side side, KeyBindings::Action action) {
    auto* events = runtime::ui::EventSystem::Current();
    if (!events) return;
    _waiting = std::pair{side, action};
    Show();
    Say(fmt::format("Press a key for {}. Escape keeps {}.", KeyBindings::Describe(side, action),
                    KeyBindings::DisplayName(_bindings.Get(side, action))));
    // The key may arrive after the component is gone, so the callback holds a Ref and tests it
    // instead of using a bare `this`.
    events->Focus().CaptureKey([self = runtime::Ref<KeyRebinder>(this)](std::optional<KeyCode> key) {
        if (self) self->Answer(key);
    });
}

void KeyRebinder::Answer(std::optional<KeyCode> key) {
    // Drops a key that comes when nothing is waiting, for instance after OnDisable has cleared the
    // wait.
    if (!_waiting) return;
    // Copied out by value, because the reset on the next line destroys the stored pair.
    const auto [side, action] = *_waiting;
    _waiting.reset();
    Show();
    const std::string what = KeyBindings::Describe(side, action);
    const std::string old = KeyBindings::DisplayName(_bindings.Get(side, action));
    if (!key || *key == _bindings.Get(side, action)) return Say(fmt::format("{} stays {}.", what, old));
    if (!KeyBindings::Bindable(*key)) return Say(fmt::format("That key cannot be used; {} stays {}.", what, old));
    // Keeps the six keys different. With the defaults, giving A to Red's forward finds Red's back
    // as holder, and forward stays D.
    if (const auto holder = _bindings.HolderOf(*key, side, action))
        return Say(fmt::format("{} is {} already; {} stays {}.", KeyBindings::DisplayName(*key),
                               KeyBindings::Describe(holder->first, holder->second), what, old));
    KeyBindings changed = _bindings;
    changed.Keys[side][action] = *key;
    Store(changed, fmt::format("{} is now {}.", what, KeyBindings::DisplayName(*key)));
}

void KeyRebinder::Store(const KeyBindings& bindings, const std::string& status) {
    _bindings = bindings;
    _bindings.Save();
    Show();
    Say(status);
    OnChanged.RaiseGuarded("settings", _bindings);
}

void KeyRebinder::Show() {
    for (int s = 0; s < KeyBindings::SideCount; ++s)
        for (int a = 0; a < KeyBindings::ActionCount; ++a) {
            const auto& button = Buttons[std::size_t(s)][std::size_t(a)];
            auto* caption = button ? button->GetObject().GetComponentInChildren<runtime::ui::Text>(true) : nullptr;
            if (!caption) continue;
            // An empty optional equals no pair, so while idle every caption shows its key.
            const bool waiting = _waiting == std::pair{KeyBindings::Side(s), KeyBindings::Action(a)};
            caption->SetText(waiting ? "\u2026" : KeyBindings::DisplayName(_bindings.Get(KeyBindings::Side(s), KeyBindings::Action(a))));
        }
}

void KeyRebinder::Say(const std::string& status) {
    if (Status) Status->SetText(status);
}

}  // namespace Assets::Scripts
