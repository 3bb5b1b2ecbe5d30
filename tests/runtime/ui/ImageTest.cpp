/*
 * Checks the quads that images and their canvas produce: how a quad is cut to a rect, how rounded
 * corners and a partial fill divide the image's area, and how alpha, masks and caching affect
 * BuildQuads. The shape tests call Image::Geometry directly with the image's canvas rect, while
 * the canvas tests go through the scene's root. Two small helpers reduce a list of quads to a
 * total area and a right edge, so those checks do not depend on how the shape is split.
 */
#include "fixtures/UiScene.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Mask.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

// Overlap counts twice here, so doubled pieces push the total above the rect's area and gaps pull
// it below.
float Covered(const std::vector<UIQuad>& quads) {
    float area = 0;
    for (const UIQuad& q : quads) area += q.Area.Width * q.Area.Height;
    return area;
}

// Gives -1e9 for an empty list, so callers first make sure that something is drawn.
float MaxX(const std::vector<UIQuad>& quads) {
    float x = -1e9f;
    for (const UIQuad& q : quads) x = std::max(x, q.Area.X + q.Area.Width);
    return x;
}

TEST(QuadClipping, CutsTheAreaAndMovesTheTextureCoordinates) {
    UIQuad q{{0, 0, 100, 50}, {0, 0, 1, 1}, {}, QuadFill::Glyph, nullptr};
    // The overlap is x 25 to 100 and y 0 to 20, so 25/100 is cut off on the left and 20/50 of the
    // height is left.
    ASSERT_TRUE(ClipQuad(q, {25, -10, 100, 30}));
    EXPECT_EQ(q.Area, (UIRect{25, 0, 75, 20}));
    EXPECT_FLOAT_EQ(q.UV.X, 0.25f);
    EXPECT_FLOAT_EQ(q.UV.Width, 0.75f);
    EXPECT_FLOAT_EQ(q.UV.Height, 0.4f);
    EXPECT_FALSE(ClipQuad(q, {500, 500, 10, 10}));
}

TEST(ImageShape, RoundedCornersCoverTheRectWithoutOverlap) {
    fixtures::UiScene ui;
    Object& o = ui.Box("img", nullptr, {500, 500}, {300, 100});
    auto& image = o.AddComponent<Image>();
    const UIRect area = o.GetComponent<RectTransform>()->CanvasRect();
    image.SetCornerRadius(20);
    const auto& rounded = image.Geometry(area);
    EXPECT_EQ(rounded.size(), 7u);  // four corners, two strips, one band
    EXPECT_NEAR(Covered(rounded), 300 * 100, 1e-2f);
    EXPECT_EQ(rounded[0].Area.Width, 20);
    EXPECT_EQ(rounded[0].Fill, QuadFill::Corner);
    // A larger multiplier draws smaller corners; a radius beyond half the height is capped.
    image.SetPixelsPerUnitMultiplier(4);
    image.SetVerticesDirty();
    // The radius is divided by the multiplier: 20 / 4 = 5.
    EXPECT_EQ(image.Geometry(area)[0].Area.Width, 5);
    image.SetPixelsPerUnitMultiplier(1);
    image.SetCornerRadius(500);
    EXPECT_EQ(image.Geometry(area)[0].Area.Width, 50);
}

TEST(ImageShape, HorizontalFillShowsItsShareFromTheOrigin) {
    fixtures::UiScene ui;
    Object& o = ui.Box("bar", nullptr, {500, 500}, {400, 40});
    auto& bar = o.AddComponent<Image>();
    bar.Type = ImageType::Filled;
    bar.SetCornerRadius(10);
    const UIRect area = o.GetComponent<RectTransform>()->CanvasRect();
    // covered is the expected width out of 400: 0.25 gives 100, and amounts outside 0 to 1 are
    // clamped, so 1.5 gives 400 and -1 gives 0.
    struct Case { float amount; FillOrigin origin; float covered; };
    for (const Case c : {Case{0.25f, FillOrigin::Left, 100}, Case{1.5f, FillOrigin::Left, 400}, Case{-1, FillOrigin::Left, 0},
                         Case{0.5f, FillOrigin::Right, 200}}) {
        bar.Origin = c.origin;
        bar.SetFillAmount(c.amount);
        const auto& quads = bar.Geometry(area);
        EXPECT_NEAR(Covered(quads), c.covered * 40, 1e-2f) << c.amount;
        if (c.origin == FillOrigin::Right && !quads.empty()) {
            EXPECT_NEAR(MaxX(quads), area.X + area.Width, 1e-3f);
        }
        if (c.origin == FillOrigin::Left && c.covered > 0) {
            EXPECT_NEAR(MaxX(quads), area.X + c.covered, 1e-3f);
        }
    }
}

TEST(CanvasDrawing, GroupsFadeAndMasksClipTheDrawnQuads) {
    fixtures::UiScene ui;
    Object& panel = ui.Box("panel", nullptr, {500, 500}, {200, 200});
    panel.AddComponent<Image>().SetColor({1, 1, 1, 0.8f});
    panel.AddComponent<Mask>();
    auto& group = panel.AddComponent<CanvasGroup>();
    group.Alpha = 0.5f;
    // The centre is measured from the panel's corner at (400, 400), so this box spans x 0 to 1000
    // and y 475 to 525 before the mask cuts it.
    Object& wide = ui.Box("wide", &panel, {100, 100}, {1000, 50});
    wide.AddComponent<Image>();

    auto quads = ui.Root().BuildQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The group's 0.5 multiplies the alpha of both images: 0.8 × 0.5 for the panel and 1 × 0.5 for
    // its child.
    EXPECT_FLOAT_EQ(quads[0].Color.a, 0.4f);  // parent first
    EXPECT_FLOAT_EQ(quads[1].Color.a, 0.5f);
    EXPECT_EQ(quads[1].Area, (UIRect{400, 475, 200, 50}));  // cut to the mask

    panel.GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(ui.Root().BuildQuads()[1].Area.Width, 1000);
    group.Alpha = 0;
    EXPECT_TRUE(ui.Root().BuildQuads().empty());
}

TEST(CanvasDrawing, AStillGraphicIsNotRebuilt) {
    fixtures::UiScene ui;
    Object& o = ui.Box("img", nullptr, {500, 500}, {100, 100});
    auto& image = o.AddComponent<Image>();
    ui.Root().BuildQuads();
    ui.Root().BuildQuads();
    EXPECT_EQ(image.RebuildCount(), 1);
    image.SetColor({0, 0, 0, 1});
    ui.Root().BuildQuads();
    // The position is a plain field written without a setter, so the canvas has to notice the move
    // itself when it builds. First build, colour and move make 3.
    o.GetComponent<RectTransform>()->AnchoredPosition.x += 5;
    ui.Root().BuildQuads();
    EXPECT_EQ(image.RebuildCount(), 3);
}

}  // namespace
