/*
 * Checks numbers that widgets derive from the screen, the frame time and the pointer: a canvas
 * width, a frame rate text and the corner roundness of a button. Frame times are given by the
 * tests, so the results don't depend on the machine's speed. The button tests call the pointer
 * handlers directly and then step frames, since the easing advances once per frame.
 */
#include "game/frame/Clock.h"
#include "game/match/ButtonShaper.h"
#include "game/match/FPSCounter.h"
#include "game/match/WorldCanvasScaler.h"
#include "runtime/core/Time.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "fixtures/UiScene.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;
using Ragdolls::Engine::UI::ButtonShaper;

namespace {

TEST(WorldCanvasScaler, KeepsTheHeightAndFollowsTheAspectRatio) {
    fixtures::UiScene ui(1920, 1080);
    Object& o = Object::Create("menu screen");
    auto& rect = o.AddComponent<RectTransform>();
    auto& scaler = o.AddComponent<Ragdolls::Engine::UI::WorldCanvasScaler>();
    scaler.Rect = &rect;
    scaler.SetScale();
    // The width is the height times the screen's aspect ratio: 600 * 1920 / 1080 = 1066.67. The
    // 600 is the scaler's own default, as the test has not set YSize yet.
    EXPECT_NEAR(rect.SizeDelta.x, 1066.67f, 0.005f);
    EXPECT_EQ(rect.SizeDelta.y, 600);
    render::Screen::SetSize(1080, 2340);  // a phone held upright
    scaler.YSize = 1000;
    scaler.SetScale();
    // 1000 * 1080 / 2340 = 461.54; both the new screen size and the new height take effect at the
    // next SetScale.
    EXPECT_NEAR(rect.SizeDelta.x, 461.54f, 0.005f);
}

TEST(FPSCounter, ShowsTheRoundedRateOfTheLastRealFrame) {
    // The rate is rounded to the nearest whole number, not cut off: 59.6 goes up to 60 and 29.4
    // down to 29.
    EXPECT_EQ(Assets::Scripts::FPSCounter::Format(1 / 59.6f), "60 FPS");
    EXPECT_EQ(Assets::Scripts::FPSCounter::Format(1 / 29.4f), "29 FPS");
    EXPECT_EQ(Assets::Scripts::FPSCounter::Format(0.004f), "250 FPS");

    fixtures::UiScene ui;
    Object& o = ui.Box("fps", nullptr, {100, 100}, {200, 50});
    auto& counter = o.AddComponent<Assets::Scripts::FPSCounter>();
    counter.Text = &o.AddComponent<Text>();
    Time::BeginFrame(1 / 59.6f);
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    EXPECT_EQ(counter.Text->GetText(), "60 FPS");
    counter.SetEnabled(false);
    // Half a second would read as 2 FPS, so the old text staying shows that a disabled counter no
    // longer follows the clock.
    Time::BeginFrame(0.5f);
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    EXPECT_EQ(counter.Text->GetText(), "60 FPS");
}

class ButtonShaping : public ::testing::Test {
protected:
    ButtonShaping() {
        Object& o = ui.Box("button", nullptr, {500, 500}, {200, 100});
        shaper = &o.AddComponent<ButtonShaper>();
        // Two layers, so that a test can tell whether the shaper reaches more than its first
        // image.
        for (int i = 0; i < 2; ++i) {
            Object& layer = ui.Element("layer", &o, {0, 0}, {1, 1});
            auto& image = layer.AddComponent<Image>();
            image.SetCornerRadius(30);
            shaper->Images.emplace_back(&image);
        }
        shaper->SelectedRoundness = 3;
        shaper->NormalRoundness = 1;
        Frame();
    }
    void Frame() { app.Frames(1, 1 / 60.0f); }
    float Roundness(int i = 0) const { return shaper->Images[i]->PixelsPerUnitMultiplier(); }
    // Declared before app, which is bound to this scene's application during construction.
    fixtures::UiScene ui;
    fixtures::HeadlessApp& app = ui.App();
    ButtonShaper* shaper;
    const PointerEventData pointer{};
};

TEST_F(ButtonShaping, EasesASixtiethOfTheGapPerFrameThenSnapsToTheTarget) {
    shaper->OnPointerEnter(pointer);
    // Read before any frame has run: entering already takes the first step, from 1 to 1 + 2 / 60 =
    // 1.033.
    std::vector<float> values{Roundness()};
    // Each frame leaves 59/60 of the gap, so shrinking it from 2 to 0.1 takes about 178 steps. The
    // limit of 400 only ends the loop if the snap never comes.
    for (int i = 0; i < 400 && values.back() != 3; ++i) {
        Frame();
        values.push_back(Roundness());
    }
    ASSERT_EQ(values.back(), 3);
    EXPECT_NEAR(values[0], 1 + 2 / 60.0f, 1e-5f);
    // Stops short of the last difference, which is the snap to 3 and not an eased step.
    for (std::size_t k = 0; k + 2 < values.size(); ++k)
        EXPECT_NEAR(values[k + 1] - values[k], (3 - values[k]) / 60.0f, 1e-4f) << k;
    EXPECT_LE(3 - values[values.size() - 2], 0.1f);  // the last eased value was within 0.1
    EXPECT_GT(values.size(), 150u);
    EXPECT_EQ(Roundness(1), 3);
}

TEST_F(ButtonShaping, LeavingStopsTheEnterShapeBeforeStartingItsOwn) {
    shaper->OnPointerEnter(pointer);
    Frame();
    shaper->OnPointerExit(pointer);
    float highest = Roundness();
    for (int i = 0; i < 400; ++i) {
        Frame();
        highest = std::max(highest, Roundness());
    }
    EXPECT_EQ(Roundness(), 1);
    // Two steps toward 3 reach about 1.066, which stays under the bound. Two routines pulling
    // equally toward 1 and 3 would settle near 2.
    EXPECT_LT(highest, 1.1f);  // no routine kept pulling toward 3
}

TEST_F(ButtonShaping, AHiddenButtonStartsNoShape) {
    shaper->GetObject().SetActive(false);
    shaper->OnPointerEnter(pointer);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Roundness(), 1);
}

TEST_F(ButtonShaping, TheRoundnessSetsTheDrawnCornerSize) {
    Image& image = *shaper->Images[0];
    const UIRect area = image.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_EQ(image.Geometry(area)[0].Area.Width, 30);
    shaper->OnPointerEnter(pointer);
    for (int i = 0; i < 400; ++i) Frame();
    // The drawn corner is the radius divided by the roundness: 30 / 1 = 30 at rest, 30 / 3 = 10
    // when selected.
    EXPECT_EQ(image.Geometry(area)[0].Area.Width, 10);
}

}  // namespace
