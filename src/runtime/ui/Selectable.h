#pragma once
// Base of the controls: tracks hover, press and keyboard focus and tints its target graphic
// with the colour of its state. A control is interactable when its own switch and every canvas
// group above allow it; otherwise it shows the disabled colour and ignores the pointer and the
// keys. The focused control of a screen (see FocusScope) is lit like a hovered one and, while
// the keyboard or a controller is in use, drawn inside a focus ring.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerHandlers.h"
#include "runtime/ui/UIRect.h"

namespace runtime::ui {

class Graphic;

struct ColorBlock {
    Color Normal{1, 1, 1, 1};
    Color Highlighted{0.92f, 0.92f, 0.92f, 1};
    Color Pressed{0.75f, 0.75f, 0.75f, 1};
    Color Disabled{0.6f, 0.6f, 0.6f, 0.5f};
    Color FocusRing{1.0f, 0.82f, 0.3f, 1};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// A step of keyboard or controller navigation.
enum class MoveDirection { Left, Right, Up, Down };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool Interactable = true;
    ColorBlock Colors;
    /// The graphic tinted with the state's colour.
    Ref<Graphic> TargetGraphic;
    /// Width of the focus ring around the control, canvas units.
    static constexpr float FocusRingWidth = 7;

    /// Its own switch and the canvas groups above allow input.
    bool IsInteractable() const;
    /// Live, interactable and not faded out: keyboard focus may rest on it.
    bool IsFocusable() const;
    SelectionState CurrentState() const;
    bool Focused() const { return _focused; }
    /// Whether the focus ring is drawn around it now.
    bool ShowsFocusRing() const { return _focused && _ringShown; }
    /// The ring's outer radius around the control's rect `area` (canvas units).
    float FocusRingRadius(const UIRect& area) const;
    /// Set by the event system: this is the focused control, ring drawn or not.
    void SetFocus(bool focused, bool ringShown);

    /// Enter, Space or a controller's A on the focused control.
    virtual void OnSubmit() {}
    /// A direction key on the focused control; true when the control used it itself (a
    /// slider's value) rather than let the focus move.
    virtual bool OnMove(MoveDirection) { return false; }

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    /// Catches switches flipped without a pointer event (a group made non-interactable).
    void Update() override { ApplyState(); }
    void ApplyState();

private:
    bool _hovered = false;
    bool _pressed = false;
    bool _focused = false;
    bool _ringShown = false;
};

}  // namespace runtime::ui
