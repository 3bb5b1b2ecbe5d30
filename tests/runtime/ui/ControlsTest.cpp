/*
 * Drives a slider and a toggle with simulated mouse input and records the changes they report.
 * Pointer positions are in screen pixels while the controls are laid out in canvas units, so the
 * slider tests also pass through the canvas scaler. Setters are tested beside the pointer, because
 * both report through the same event and should do so only when the value really changes.
 */
#include "fixtures/UiScene.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

class SliderDrag : public ::testing::Test {
protected:
    SliderDrag() {
        // Reference layout at half the screen's size: the scaler doubles everything, so the
        // slider's 400 canvas units span 800 px from x = 200 px.
        auto& scaler = ui.Root().GetObject().AddComponent<CanvasScaler>();
        scaler.ReferenceResolution = {960, 540};
        // Centred at x = 300 and 400 wide, the slider spans 100 to 500 canvas units, which the
        // doubling turns into 200 to 1000 px. Its middle height of 270 becomes 540 px, the y used
        // by the tests.
        Object& o = ui.Box("slider", nullptr, {300, 270}, {400, 40});
        // Gives the pointer a graphic to hit, since raycasts look for graphics.
        o.AddComponent<Image>();
        slider = &o.AddComponent<Slider>();
        Object& fill = ui.Element("fill", &o, {0, 0}, {1, 1});
        fill.AddComponent<Image>();
        slider->FillRect = fill.GetComponent<RectTransform>();
        slider->OnValueChanged.Add([this](float v) { reported.push_back(v); });
    }
    fixtures::UiScene ui;
    Slider* slider;
    std::vector<float> reported;
};

TEST_F(SliderDrag, PressAndDragSetTheValueAcrossTheRect) {
    slider->SetRange(0, 10);
    // (400 - 200) / 800 is 0.25 of the width, and a quarter of the range 0 to 10 is 2.5.
    ui.Mouse({400, 540}, true);  // a quarter across
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    ui.Mouse({800, 540}, true);  // drag to three quarters
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    ui.Mouse({800, 540}, false);
    EXPECT_EQ(reported, (std::vector<float>{2.5f, 7.5f}));
    // The fill shows the value as a fraction of the range through its right anchor: 7.5 of 10 is
    // 0.75. Releasing the button has added no report.
    EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax.x, 0.75f);
}

TEST_F(SliderDrag, DraggingPastTheEndsClampsToTheRange) {
    slider->SetRange(-1, 1);
    ui.Mouse({600, 540}, true);
    // The right end is at 1000 px, so the pointer has left the slider. The drag that began on it
    // goes on and the value stops at the range's end.
    ui.Mouse({1900, 540}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    ui.Mouse({0, 540}, true);
    EXPECT_FLOAT_EQ(slider->Value(), -1);
    ui.Mouse({0, 540}, false);
}

TEST_F(SliderDrag, WholeNumbersRoundAndReportOnlyChanges) {
    slider->SetRange(0, 4);
    slider->SetWholeNumbers(true);
    // 30% of 800 px from the left edge at 200 is 440 px. The fraction times the range of 4 gives
    // the value before rounding.
    ui.Mouse({200 + 800 * 0.30f, 540}, true);  // 1.2 → 1
    ui.Mouse({200 + 800 * 0.35f, 540}, true);  // 1.4 → 1: no new report
    ui.Mouse({200 + 800 * 0.40f, 540}, true);  // 1.6 → 2
    ui.Mouse({200 + 800 * 0.40f, 540}, false);
    EXPECT_EQ(reported, (std::vector<float>{1, 2}));
}

TEST_F(SliderDrag, ANarrowerRangeClampsTheStoredValue) {
    slider->SetRange(0, 100);
    slider->SetValue(80);
    // Narrowing the range pulls the stored 80 down to 50 and reports it like any other change.
    // SetValueWithoutNotify below changes the value but adds no report.
    slider->SetRange(0, 50);
    EXPECT_FLOAT_EQ(slider->Value(), 50);
    EXPECT_EQ(reported, (std::vector<float>{80, 50}));
    slider->SetValueWithoutNotify(10);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(SliderDrag, ANonInteractableSliderIgnoresThePointer) {
    // Press, drag and release are all sent, so none of the three may change the value or report.
    slider->Interactable = false;
    ui.Mouse({800, 540}, true);
    ui.Mouse({900, 540}, true);
    ui.Mouse({900, 540}, false);
    EXPECT_TRUE(reported.empty());
}

TEST(ToggleEvents, ClicksFlipAndReportWhileSettersReportOnlyChanges) {
    fixtures::UiScene ui;
    Object& o = ui.Box("toggle", nullptr, {100, 100}, {50, 50});
    o.AddComponent<Image>();
    auto& toggle = o.AddComponent<Toggle>();
    Object& check = ui.Element("check", &o, {0, 0}, {1, 1});
    toggle.Checkmark = &check.AddComponent<Image>();
    // Fixes the starting state before the listener is added, so the first click is known to turn
    // the toggle on.
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> reported;
    toggle.OnValueChanged.Add([&](bool on) { reported.push_back(on); });

    ui.Click({100, 100});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.Checkmark->Enabled());
    toggle.SetIsOn(true);  // unchanged: silent
    ui.Click({100, 100});
    EXPECT_FALSE(toggle.Checkmark->Enabled());
    // Pointer clicks are now ignored, so three clicks and one unchanged setter leave two reports:
    // on, then off.
    toggle.Interactable = false;
    ui.Click({100, 100});
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

}  // namespace
