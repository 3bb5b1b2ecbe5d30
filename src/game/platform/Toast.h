#pragma once
// The short message the activity asks for: a dark pill near the bottom of the screen, shown for
// a couple of seconds of real time (pauses do not hold it), then faded out. A new message
// replaces the one on screen. Builds its own screen canvas below its object.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <string>

namespace runtime::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace runtime::ui

class Toast final : public runtime::Component {
public:
    static constexpr float ShowTime = 2.0f;  ///< s of real time at full opacity
    static constexpr float FadeTime = 0.3f;  ///< s of real time

    void Show(const std::string& message);
    /// The message on screen, empty when none is.
    const std::string& Message() const;
    /// Current opacity, 0..1.
    float Opacity() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    runtime::Ref<runtime::ui::CanvasGroup> _group;
    runtime::Ref<runtime::ui::RectTransform> _pill;
    runtime::Ref<runtime::ui::Text> _text;
    float _age = ShowTime + FadeTime;  ///< s since the message appeared
    runtime::EventHandle _requests = 0;
};
