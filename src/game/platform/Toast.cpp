/*
 * Builds a hidden canvas once and then drives the whole message through one number, its age. Awake
 * creates the pill and label that Show writes to, and Start subscribes Show to the activity's
 * requests. Show resizes the pill to the text and sets the age to zero; Update advances the age
 * and derives the opacity from it. The age starts at its end value, so nothing is drawn or updated
 * until the first message.
 */
#include "game/platform/Toast.h"

#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <algorithm>

namespace {

using namespace runtime::ui;

constexpr float kFontSize = 30;       // canvas units
constexpr float kPadding = 36;        // canvas units either side of the text
constexpr float kHeight = 76;         // canvas units
constexpr float kAboveBottom = 150;   // canvas units from the bottom edge
constexpr int kOnTop = 1000;          // above every game canvas

constexpr float kWidestLine = 10000;   // canvas units: room to measure one line

// Measures the laid-out glyphs from the leftmost cell edge to the rightmost. The label is centred,
// so its glyphs sit around the middle of the wide line: cells from 4800 to 5200 give 400. Text
// without glyphs gives 0.
float TextWidth(const Text& text) {
    const auto glyphs = text.Layout({0, 0, kWidestLine, kHeight});
    if (glyphs.empty()) return 0;
    float left = kWidestLine, right = 0;
    for (const PlacedGlyph& g : glyphs) {
        left = std::min(left, g.Cell.X);
        right = std::max(right, g.Cell.X + g.Cell.Width);
    }
    return right - left;
}

}  // namespace

void Toast::Awake() {
    runtime::Object& root = runtime::Object::Create("ToastCanvas", &GetTransform());
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SortingOrder = kOnTop;
    root.AddComponent<CanvasScaler>().ReferenceResolution = {1920, 1080};
    auto& group = root.AddComponent<CanvasGroup>();
    group.Alpha = 0;
    // The canvas stays above the game even at zero opacity, so it must not take touches meant for
    // what lies below.
    group.BlocksRaycasts = false;
    group.Interactable = false;
    _group = &group;

    runtime::Object& pill = runtime::Object::Create("Toast", &root.GetTransform());
    auto& pillRect = pill.AddComponent<RectTransform>();
    // The 400-unit width is only a placeholder; Show replaces it before the pill becomes visible.
    pillRect.Place({0.5f, 0}, {0.5f, 0}, {-200, kAboveBottom}, {200, kAboveBottom + kHeight});
    auto& shape = pill.AddComponent<Image>();
    shape.SetColor({0.12f, 0.12f, 0.14f, 0.92f});
    shape.SetCornerRadius(kHeight / 2);
    shape.RaycastTarget = false;
    _pill = &pillRect;

    runtime::Object& label = runtime::Object::Create("Message", &pill.GetTransform());
    // Stretched over the whole pill, so the text stays centred when Show changes the width.
    label.AddComponent<RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(kFontSize);
    text.SetColor({0.96f, 0.96f, 0.97f, 1});
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetWrap(false);
    text.SetRichTextEnabled(false);
    text.RaycastTarget = false;
    _text = &text;
}

void Toast::Start() {
    if (auto* activity = runtime::device::DeviceActivity::Current())
        _requests = activity->OnToastRequested.Add([this](const std::string& message) { Show(message); });
}

void Toast::OnDestroy() {
    // The handler captures this toast, so it must not stay subscribed after the toast is gone. The
    // activity may already have gone first.
    if (auto* activity = runtime::device::DeviceActivity::Current()) activity->OnToastRequested.Remove(_requests);
}

void Toast::Show(const std::string& message) {
    _text->SetText(message);
    // A text 400 units wide gives 200 + 36 = 236, a pill 472 units wide.
    const float halfWidth = TextWidth(*_text) / 2 + kPadding;
    _pill->Place({0.5f, 0}, {0.5f, 0}, {-halfWidth, kAboveBottom}, {halfWidth, kAboveBottom + kHeight});
    _age = 0;
    _group->Alpha = 1;
}

const std::string& Toast::Message() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return Opacity() > 0 ? _text->GetText() : none;
}

float Toast::Opacity() const { return _group ? _group->Alpha : 0; }

void Toast::Update() {
    // Tested before the age advances, so the frame that passes 2.3 s still runs and writes opacity
    // 0.
    if (_age >= ShowTime + FadeTime) return;
    _age += runtime::Time::UnscaledDeltaTime();
    // Until 2 s the expression is 1 or more and is clamped to 1; at 2.15 s it is 1 - 0.15 / 0.3 =
    // 0.5.
    _group->Alpha = std::clamp(1 - (_age - ShowTime) / FadeTime, 0.0f, 1.0f);
}
