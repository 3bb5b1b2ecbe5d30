#pragma once
// Base of the controls: tracks hover and press and tints its target graphic with the colour
// of its state. A control is interactable when its own switch and every canvas group above
// allow it; otherwise it shows the disabled colour and ignores the pointer.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerHandlers.h"

namespace runtime::ui {

class Graphic;

struct ColorBlock {
    Color Normal{1, 1, 1, 1};
    Color Highlighted{0.92f, 0.92f, 0.92f, 1};
    Color Pressed{0.75f, 0.75f, 0.75f, 1};
    Color Disabled{0.6f, 0.6f, 0.6f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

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

    /// Its own switch and the canvas groups above allow input.
    bool IsInteractable() const;
    SelectionState CurrentState() const;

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
};

}  // namespace runtime::ui
