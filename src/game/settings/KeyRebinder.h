#pragma once
// The key bindings page of the settings panel: one button per fighter and action showing its
// key. Choosing a button asks for a key; the key pressed next becomes that action's, unless
// another action holds it already or it cannot be bound, which the status line says, keeping
// the old key. Escape (or a controller's B) keeps the old key too. Saved at once; the fighters
// take the keys up when their next round starts.
#include "game/settings/Preferences.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <array>
#include <optional>

namespace runtime::ui {
class Button;
class Text;
}  // namespace runtime::ui

namespace Assets::Scripts {

class KeyRebinder : public runtime::Component {
public:
    /// [side][action]: each button's caption shows the key it stands for.
    std::array<std::array<runtime::Ref<runtime::ui::Button>, KeyBindings::ActionCount>, KeyBindings::SideCount> Buttons;
    runtime::Ref<runtime::ui::Text> Status;
    /// Puts every key back to its default.
    runtime::Ref<runtime::ui::Button> DefaultsButton;
    /// Raised with the new bindings after each change.
    runtime::Event<const KeyBindings&> OnChanged;

    /// Waits for the key of (side, action).
    void Rebind(KeyBindings::Side side, KeyBindings::Action action);
    /// Hands `key` (none: backed out) to the action waiting for one.
    void Answer(std::optional<runtime::input::KeyCode> key);
    const KeyBindings& Bindings() const { return _bindings; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void Store(const KeyBindings& bindings, const std::string& status);
    void Say(const std::string& status);

    KeyBindings _bindings;
    std::optional<std::pair<KeyBindings::Side, KeyBindings::Action>> _waiting;
};

}  // namespace Assets::Scripts
