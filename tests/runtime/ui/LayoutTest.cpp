/*
 * Places rects on canvases of known size and compares them with results worked out by hand.
 * Anchors, pivot, position and size delta go in, and CanvasRect gives back a rect in canvas units,
 * measured from the bottom left on a screen canvas. Without a scaler one canvas unit is one pixel;
 * the scaling tests add a CanvasScaler and check the factor between the two. The last test uses a
 * world-space canvas, where points come from rays instead of screen pixels.
 */
#include "fixtures/UiScene.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/CanvasScaler.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

void ExpectRect(const UIRect& r, UIRect want) {
    EXPECT_NEAR(r.X, want.X, 1e-3f);
    EXPECT_NEAR(r.Y, want.Y, 1e-3f);
    EXPECT_NEAR(r.Width, want.Width, 1e-3f);
    EXPECT_NEAR(r.Height, want.Height, 1e-3f);
}

// A layout and the rect it should give. In top_right_hd the anchor is at (1920, 1080), the pivot
// lands 20 in from it at (1900, 1060), and a 300 × 60 box hanging from its own top-right corner
// starts at (1600, 1000).
struct LayoutCase {
    const char* name;
    int screenW, screenH;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UIRect expected;
};

class AnchoredLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AnchoredLayout, PlacesTheRectInsideTheScreen) {
    const LayoutCase& c = GetParam();
    fixtures::UiScene ui(c.screenW, c.screenH);
    Object& o = Object::Create("e", &ui.Root().GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.AnchorMin = c.anchorMin;
    rt.AnchorMax = c.anchorMax;
    rt.Pivot = c.pivot;
    rt.AnchoredPosition = c.anchoredPosition;
    // SizeDelta is added to the span of the anchors: for the bottom bar 1920 - 20 = 1900, while
    // with both anchors on one point it is the size itself.
    rt.SizeDelta = c.sizeDelta;
    ExpectRect(rt.CanvasRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AnchoredLayout,
    ::testing::Values(
        // A centred 200 × 100 box stays centred whatever the screen.
        LayoutCase{"centre_hd", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        LayoutCase{"centre_phone", 2400, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1100, 490, 200, 100}},
        // Pinned to the top-right corner with a 20-unit margin.
        LayoutCase{"top_right_hd", 1920, 1080, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 60}, {1600, 1000, 300, 60}},
        LayoutCase{"top_right_small", 800, 600, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 60}, {480, 520, 300, 60}},
        // Stretched across the bottom with 10-unit insets: the width follows the screen.
        LayoutCase{"bottom_bar_hd", 1920, 1080, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 80}, {10, 10, 1900, 80}},
        LayoutCase{"bottom_bar_wide", 2560, 1080, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 80}, {10, 10, 2540, 80}},
        // Full stretch: exactly the screen.
        LayoutCase{"full", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnchoredLayout, ChildrenFollowTheirParentRect) {
    fixtures::UiScene ui(1000, 500);
    // The anchors give x 500 to 1000 and y 0 to 500; the offsets pull the sides in by 10, leaving
    // 480 × 480 at (510, 10). The child then takes half of that width, not of the screen's.
    Object& panel = ui.Element("panel", nullptr, {0.5f, 0}, {1, 1}, {10, 10}, {-10, -10});
    Object& half = ui.Element("half", &panel, {0, 0}, {0.5f, 1});
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), {510, 10, 480, 480});
    ExpectRect(half.GetComponent<RectTransform>()->CanvasRect(), {510, 10, 240, 480});
}

TEST(AnchoredLayout, OffsetsRoundTripThroughPivotAndSize) {
    RectTransform rt;
    rt.Pivot = {0.25f, 0.75f};
    // The size is 70 + 30 = 100 by 45 - 5 = 40 whatever the pivot. The pivot is off centre so that
    // the round trip has to allow for it on both axes.
    rt.SetOffsets({-30, 5}, {70, 45});
    EXPECT_EQ(rt.SizeDelta, Vector2(100, 40));
    EXPECT_EQ(rt.OffsetMin(), Vector2(-30, 5));
    EXPECT_EQ(rt.OffsetMax(), Vector2(70, 45));
}

// A match of 0 takes the width ratio and 1 the height ratio: 960 × 1080 against 1920 × 1080 gives
// 0.5 or 1. The mode comes last with a default, so the rows that test matching can leave it out.
struct ScalerCase {
    int screenW, screenH;
    float match;
    float expectedScale;
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
};

class ScreenScaling : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScreenScaling, KeepsTheReferenceLayoutOnScreen) {
    const ScalerCase& c = GetParam();
    fixtures::UiScene ui(c.screenW, c.screenH);
    auto& scaler = ui.Root().GetObject().AddComponent<CanvasScaler>();
    scaler.ReferenceResolution = {1920, 1080};
    scaler.MatchWidthOrHeight = c.match;
    scaler.Mode = c.mode;
    EXPECT_NEAR(ui.Root().ScaleFactor(), c.expectedScale, 1e-4f);
    // The canvas always spans the whole screen in its own units.
    const UIRect root = ui.Root().RootRect();
    EXPECT_NEAR(root.Width * c.expectedScale, float(c.screenW), 1e-2f);
    EXPECT_NEAR(root.Height * c.expectedScale, float(c.screenH), 1e-2f);
    // A screen point maps to the canvas point under it.
    EXPECT_NEAR(ui.Root().ScreenToCanvasPoint({float(c.screenW), 0})->x, root.Width, 1e-2f);
}

// Expand takes the smaller ratio: 800 / 1920 is below 600 / 1080, and on 2560 × 1080 the height
// ratio of 1 is used although a match of 0 would give 1.33.
INSTANTIATE_TEST_SUITE_P(Resolutions, ScreenScaling,
                         ::testing::Values(ScalerCase{1920, 1080, 0.5f, 1}, ScalerCase{3840, 2160, 0.5f, 2},
                                           ScalerCase{960, 1080, 0, 0.5f}, ScalerCase{960, 1080, 1, 1},
                                           // Halfway between 0.5 and 1 in log space: sqrt(0.5).
                                           ScalerCase{960, 1080, 0.5f, 0.70710678f},
                                           // Expand: the reference fits whole, on 4:3 and on ultra-wide.
                                           ScalerCase{800, 600, 0, 800.0f / 1920, ScreenMatchMode::Expand},
                                           ScalerCase{2560, 1080, 0, 1, ScreenMatchMode::Expand}));

TEST(WorldCanvas, RaysMeetTheCanvasPlaneInCanvasUnits) {
    fixtures::UiScene ui;
    Object& screen = Object::Create("world");
    auto& rect = screen.AddComponent<RectTransform>();
    rect.SizeDelta = {800, 600};
    auto& canvas = screen.AddComponent<Canvas>();
    canvas.Mode = RenderMode::WorldSpace;
    screen.GetTransform().SetPosition({0, 2, 10});
    screen.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});

    ExpectRect(canvas.RootRect(), {-400, -300, 800, 600});
    // The ray meets the plane z = 10 at (1, 3, 10), 1 to the right of and 1 above the canvas
    // centre at (0, 2, 10). At a scale of 0.01 that is 1 / 0.01 = 100 units on both axes.
    const auto hit = canvas.RayToCanvasPoint({1, 3, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, 100, 1e-3f);
    EXPECT_NEAR(hit->y, 100, 1e-3f);
    EXPECT_FALSE(canvas.RayToCanvasPoint({0, 0, 0}, {0, 0, -1}));  // behind the ray
    EXPECT_FALSE(canvas.RayToCanvasPoint({0, 0, 0}, {1, 0, 0}));   // parallel
}

}  // namespace
