/*
 * Checks the order in which canvases are drawn and which of them a pointer hits. World canvases
 * come before screen canvases, then the sorting order decides, and ties follow the place in the
 * scene. The order is kept between calls, so the tests change fields, enabling and scenes and ask
 * again each time. The last test puts many images on one object to see that drawing and hitting
 * both reach them.
 */
#include "fixtures/UiScene.h"
#include "runtime/ui/Image.h"

#include <gtest/gtest.h>

#include <array>

using namespace runtime;
using namespace runtime::ui;

namespace {

// A full-screen screen canvas with one image, sorted at `order`.
Canvas& OverlayCanvas(const std::string& name, int order) {
    Object& o = Object::Create(name);
    o.AddComponent<RectTransform>();
    auto& canvas = o.AddComponent<Canvas>();
    canvas.SortingOrder = order;
    Object& fill = Object::Create(name + " fill", &o.GetTransform());
    // Anchors from {0, 0} to {1, 1} with no offsets stretch the fill over the whole canvas, so any
    // point on the screen hits it.
    fill.AddComponent<RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill.AddComponent<Image>();
    return canvas;
}

TEST(CanvasOrder, SortingOrderFirstThenSceneOrderWhateverTheOrderOfEnabling) {
    fixtures::UiScene ui;
    Canvas& root = ui.Root();
    Canvas& later = OverlayCanvas("later", 0);
    Canvas& top = OverlayCanvas("top", 5);
    Canvas& back = OverlayCanvas("back", -1);
    // The sorting orders are -1, 0, 0 and 5. Root and later tie at 0, and root is the older of the
    // two.
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&back, &root, &later, &top}));

    // Re-enabled canvases join the live list last; ties still follow the scene.
    root.SetEnabled(false);
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&back, &later, &top}));
    root.SetEnabled(true);
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&back, &root, &later, &top}));

    // The top canvas fills the screen with the highest order and would take the hit, so it is
    // switched off. Root gets an image of its own to be hit on.
    top.SetEnabled(false);
    ui.Element("root fill", nullptr, {0, 0}, {1, 1}).AddComponent<Image>();
    const auto hit = PointerRouter::Raycast({100, 100});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Canvas, &root) << "the first of equal canvases in the scene wins the tie";
}

TEST(CanvasOrder, TheKeptOrderFollowsANewSortingOrderAndAMovedTie) {
    fixtures::UiScene ui;
    Canvas& root = ui.Root();
    Canvas& later = OverlayCanvas("later", 0);
    Canvas& top = OverlayCanvas("top", 5);
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&root, &later, &top}));
    // The order is changed through a plain field with no setter, so the next call to InDrawOrder
    // has to notice the new value by itself.
    later.SortingOrder = 9;
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&root, &top, &later}));
    // A world canvas goes ahead of the screen canvases even though its sorting order of 5 is
    // higher than root's 0.
    top.Mode = RenderMode::WorldSpace;
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&top, &root, &later}));

    // A tie follows the scenes: kept across loads, root joins the persistent scene, seen after
    // the active one.
    later.SortingOrder = 0;
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&top, &root, &later}));
    // Moves root to the persistent scene without touching its sorting order. Just the tie between
    // root and later turns round.
    Object::DontDestroyOnLoad(root.GetObject());
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&top, &later, &root}));
}

TEST(CanvasOrder, EveryGraphicOnABusyObjectIsSeenByDrawingAndHitting) {
    fixtures::UiScene ui;
    Object& busy = ui.Box("busy", nullptr, {500, 500}, {200, 200});
    std::array<Image*, 7> images{};  // more than a walk keeps inline
    for (Image*& image : images) image = &busy.AddComponent<Image>();
    // Seven equal images share the quads evenly, so the division gives the count for one. The
    // check below it rules out zero, with which the final comparison would hold trivially.
    const std::size_t quadsPerImage = ui.Root().BuildQuads().size() / images.size();
    ASSERT_GT(quadsPerImage, 0u);

    EXPECT_EQ(PointerRouter::Raycast({500, 500})->Target, images.back()) << "the last graphic is on top";
    images.back()->SetEnabled(false);
    // Turning off RaycastTarget hides an image from the pointer but not from drawing, while
    // disabling removes it from both. The hit therefore falls from image 6 past 5 to 4, yet six of
    // the seven images still give quads.
    images[5]->RaycastTarget = false;
    EXPECT_EQ(PointerRouter::Raycast({500, 500})->Target, images[4]);
    EXPECT_EQ(ui.Root().BuildQuads().size(), quadsPerImage * (images.size() - 1));
}

}  // namespace
