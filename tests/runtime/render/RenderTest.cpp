// Draws small known scenes into a render texture through a real window's GL context and reads
// the pixels back. Skips when there is no display to open a window on.
#include "fixtures/HeadlessApp.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/render/BillboardRenderer.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/ReflectionProbe.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Texture2D.h"
#include "runtime/render/WindowedApp.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace runtime;
using namespace runtime::render;

namespace {

// The target is square, so the aspect is 1 and a world offset covers as many pixels across as it
// does up.
constexpr int kSize = 128;
const Color kBackground{0, 0, 0, 1};

// Gives each test a window, a camera at the origin looking along +z, a light, and a small target
// to draw into. A test adds its objects, calls Frame, and then samples the target through PixelAt
// or ReadPixel. Changes to the scene show up in the pixels after the next Frame.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        OPEN_WINDOW_OR_SKIP(_app, 320, 240);
        Object& eye = Object::Create("Camera");
        camera = &eye.AddComponent<Camera>();
        camera->ClearFlags = CameraClearFlags::SolidColor;
        camera->BackgroundColor = kBackground;
        camera->FieldOfView = 40;
        camera->TargetTexture = target;
        // The light points down and mostly toward +z, so the box faces turned to the camera are
        // lit.
        Object::Create("Light").AddComponent<Light>().GetTransform().SetRotation(Euler({50, 20, 0}));
    }

    void TearDown() override { _app.reset(); }

    // Returns the renderer so that a test can tint the box or reach its object, for example to set
    // the layer.
    MeshRenderer& AddBox(Vector3 position, Color color, Vector3 size = {1, 1, 1}) {
        Object& box = Object::Create("Box");
        box.GetTransform().SetPosition(position);
        return box.AddComponent<MeshRenderer>(Mesh::Box(size), Material::Lit(color));
    }

    void Frame() { _app->Frames(1); }

    // Projects with the camera's current pose, so moving the camera after Frame would make this
    // sample the wrong spot of the picture already drawn.
    Color PixelAt(Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return target->ReadPixel(int(p.x), int(p.y));
    }

    // 0.02 is about 5 of 255 levels, which is below what the faintest lit surface in these tests
    // should give.
    static bool IsBackground(Color c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(RenderTextureDescriptor{kSize, kSize, 24, false, false});
    Camera* camera = nullptr;

private:
    std::unique_ptr<fixtures::WindowedApp> _app;
};

TEST_F(RenderScene, LitBoxIsDrawnWhereTheCameraProjectsIt) {
    // With a 40 degree view, half the picture spans 8 × tan(20°) = 2.91 m at this depth. The
    // centre therefore lands near pixel 64 + 64 × 1.2 / 2.91 = 90 across and 77 up.
    const Vector3 centre(1.2f, 0.6f, 8);
    AddBox(centre, {0.9f, 0.1f, 0.1f, 1});
    Frame();
    const Vector3 screen = camera->WorldToScreenPoint(centre);
    EXPECT_GT(screen.x, kSize / 2) << "+x is to the right of the picture";
    EXPECT_GT(screen.y, kSize / 2) << "+y is up";
    const Color c = PixelAt(centre);
    EXPECT_GT(c.r, 0.3f);
    EXPECT_LT(c.g, c.r * 0.5f);
    EXPECT_TRUE(IsBackground(PixelAt({-1.2f, -0.6f, 8}))) << "the mirrored spot is empty";
    EXPECT_TRUE(IsBackground(target->ReadPixel(0, 0)));
}

TEST_F(RenderScene, TintColoursOnlyItsRenderer) {
    MeshRenderer& tinted = AddBox({-1, 0, 8}, {1, 1, 1, 1});
    AddBox({1, 0, 8}, {1, 1, 1, 1});
    // Both boxes start from the same white, so a tint that leaked into the other renderer would
    // turn the second box green too.
    tinted.Tint = {0.1f, 1, 0.1f, 1};
    Frame();
    const Color green = PixelAt({-1, 0, 8}), white = PixelAt({1, 0, 8});
    EXPECT_GT(green.g, green.r + 0.3f);
    EXPECT_GT(green.g, green.b + 0.3f);
    EXPECT_NEAR(white.r, white.g, 0.05f);
}

TEST_F(RenderScene, CullingMaskHidesOtherLayers) {
    MeshRenderer& box = AddBox({0, 0, 8}, {1, 1, 1, 1});
    box.GetObject().SetLayer(5);
    // Each layer is one bit of the mask. This one lets through all layers but 5, and the mask
    // further down lets through layer 5 alone, so the same box goes from hidden to drawn.
    camera->CullingMask = ~(1u << 5);
    Frame();
    EXPECT_TRUE(IsBackground(PixelAt({0, 0, 8})));
    camera->CullingMask = 1u << 5;
    Frame();
    EXPECT_FALSE(IsBackground(PixelAt({0, 0, 8})));
}

TEST_F(RenderScene, PostRenderLineIsDrawnOverEverything) {
    AddBox({0, 0, 6}, {0.9f, 0.1f, 0.1f, 1});
    // The line runs behind the box: only a depth test that always passes shows it.
    Material lines("Hidden/Internal-Colored");
    lines.SetInt("_SrcBlend", 4);
    lines.SetInt("_DstBlend", 0);
    lines.SetInt("_Cull", 0);
    lines.SetInt("_ZWrite", 0);
    lines.SetInt("_ZTest", 8);
    const Line line{{-3, 0, 10}, {3, 0, 10}, {0, 0, 1, 1}, Matrix4(1.0f)};
    int hooks = 0;
    // The handler captures locals by reference, which holds because the frame that calls it is
    // drawn inside this test. The count proves that the checks inside it ran at all.
    camera->OnPostRender.Add([&](Camera& c) {
        EXPECT_EQ(Camera::Current(), &c);
        ++hooks;
        Graphics::DrawLines(std::span(&line, 1), lines);
    });
    Frame();
    ASSERT_EQ(hooks, 1);
    const Vector3 screen = camera->WorldToScreenPoint({0, 0, 10});
    bool lineOverBox = false;
    // The line projects to the middle of the picture, y = 64, right on the border between two
    // pixel rows. Rounding may put it in either, so the rows on both sides are searched too.
    for (int dy = -1; dy <= 1; ++dy) {
        const Color c = target->ReadPixel(int(screen.x), int(screen.y) + dy);
        lineOverBox |= c.b > 0.8f && c.r < 0.3f;  // blue × (1 − red box) ≈ blue
    }
    EXPECT_TRUE(lineOverBox);
    EXPECT_GT(PixelAt({0, 0.3f, 6}).r, 0.3f) << "the box is still there away from the line";
}

TEST_F(RenderScene, ImageEffectGetsTheCameraImageAndFillsTheDestination) {
    AddBox({0, 0, 8}, {0.1f, 0.1f, 0.9f, 1});
    int calls = 0;
    camera->OnRenderImage = [&](RenderTexture& source, RenderTexture* destination) {
        ++calls;
        EXPECT_EQ(source.Width(), kSize);
        EXPECT_EQ(destination, target.get());
        // With a handler set, the camera's image arrives in source and it is the handler's job to
        // fill the destination. The box seen below reached the target through this copy.
        Graphics::Blit(&source, destination);
    };
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_GT(PixelAt({0, 0, 8}).b, 0.3f);
    EXPECT_TRUE(IsBackground(target->ReadPixel(2, 2)));
}

TEST_F(RenderScene, BoxShadowsTheFloorUnderIt) {
    // The floor is 0.2 m thick and centred at y = -1, so its top, where the shadow is sampled,
    // lies at y = -0.9.
    AddBox({0, -1, 8}, {0.8f, 0.8f, 0.8f, 1}, {12, 0.2f, 12});
    AddBox({0, 0.5f, 8}, {0.8f, 0.8f, 0.8f, 1}, {0.6f, 0.6f, 0.6f});
    Light* light = Light::Main();
    ASSERT_NE(light, nullptr);
    light->GetTransform().SetRotation(Euler({45, 90, 0}));  // down and toward +x
    camera->GetTransform().SetPosition({0, 3, 0});
    // Raises the camera and aims it at the floor point under the box, so that both sampled spots
    // are in view from above.
    camera->GetTransform().SetRotation(LookRotation(Vector3(0, -0.9f, 8) - Vector3(0, 3, 0)));
    Frame();
    // The box's lowest point is 1.1 m above the floor, its centre 1.4 m: the shadow lies 1.1..2 m toward +x.
    const Color shadowed = PixelAt({1.5f, -0.9f, 8});
    // This spot mirrors the shadowed one across the camera's own plane, x = 0. The two are
    // compared as a ratio, so the check doesn't hang on how bright the scene is overall.
    const Color lit = PixelAt({-1.5f, -0.9f, 8});
    EXPECT_LT(shadowed.r, lit.r * 0.75f) << shadowed.r << " vs " << lit.r;
}

TEST_F(RenderScene, BillboardsAreDrawnFacingTheCamera) {
    auto& drops = Object::Create("Drops").AddComponent<BillboardRenderer>();
    const Vector3 positions[] = {{0, 0, 5}};
    const float sizes[] = {0.8f};
    const Color colors[] = {{0, 1, 0, 1}};
    drops.SetParticles(positions, sizes, colors);
    Frame();
    EXPECT_GT(PixelAt({0, 0, 5}).g, 0.4f);
    // With a size of 0.8 the drop reaches 0.4 m from its centre along each axis, so this point
    // lies beyond its corner.
    EXPECT_TRUE(IsBackground(PixelAt({0.6f, 0.6f, 5})));
    // The three lists describe the same drops entry by entry, so a list of another length is
    // refused.
    EXPECT_THROW(drops.SetParticles(positions, {}, colors), std::invalid_argument);
}

TEST_F(RenderScene, ReflectionProbeRendersOnlyOnRequest) {
    AddBox({0, 0, 8}, {1, 1, 1, 1});
    auto& probe = Object::Create("Probe").AddComponent<ReflectionProbe>();
    Frame();
    EXPECT_EQ(probe.RenderCount(), 0);
    // A request is only noted here and carried out while a frame is drawn. The second frame shows
    // that one request gives one render and doesn't repeat.
    probe.RenderProbe();
    Frame();
    Frame();
    EXPECT_EQ(probe.RenderCount(), 1);
    EXPECT_FALSE(probe.Pending());
}

TEST_F(RenderScene, ScreenshotWritesAPng) {
    AddBox({0, 0, 8}, {1, 1, 1, 1});
    // The process id keeps test runs that go on side by side from writing the same file.
    const auto file = std::filesystem::temp_directory_path() / ("ringside-shot-" + std::to_string(getpid()) + ".png");
    Application::Instance().RequestScreenshot(file);
    Frame();
    std::ifstream in(file, std::ios::binary);
    // Zeroed first, so that a missing file fails the comparison below instead of reading leftover
    // memory. A PNG file begins with one marker byte followed by the letters PNG, hence the offset
    // of 1.
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(file);
}

TEST_F(RenderScene, CamerasDrawInDepthOrder) {
    // The later camera clears nothing, so its box lands on top of the first camera's picture.
    AddBox({0, 0, 8}, {0.9f, 0.1f, 0.1f, 1}).GetObject().SetLayer(1);
    AddBox({0, 0, 8}, {0.1f, 0.1f, 0.9f, 1}, {0.5f, 0.5f, 0.5f}).GetObject().SetLayer(2);
    Camera& overlay = Object::Create("Overlay").AddComponent<Camera>();
    overlay.TargetTexture = target;
    overlay.FieldOfView = camera->FieldOfView;
    // Clears depth but keeps colour. Without the depth clear, the nearer face of the large red box
    // would hide the small blue one.
    overlay.ClearFlags = CameraClearFlags::Depth;
    overlay.CullingMask = 1u << 2;
    camera->CullingMask = 1u << 1;
    // With the lower depth the overlay draws first, and the main camera's solid colour clear then
    // wipes its box out.
    overlay.Depth = -1;
    camera->Depth = 0;
    Frame();
    EXPECT_GT(PixelAt({0, 0, 8}).r, 0.3f) << "the main camera drew last, over the overlay";
    overlay.Depth = 1;
    Frame();
    EXPECT_GT(PixelAt({0, 0, 8}).b, 0.3f) << "now the overlay draws last";
    // The red box reaches 0.5 m from its centre and the blue one 0.25 m, so this point falls on
    // red alone.
    EXPECT_GT(PixelAt({0.4f, 0.4f, 8}).r, 0.3f) << "and leaves the first picture around its box";
}

TEST_F(RenderScene, InterfaceTrianglesSampleAnAlphaTexture) {
    // A 2×1 glyph-like texture: left texel opaque, right texel clear, stretched over a quad.
    auto glyph = std::make_shared<Texture2D>(2, 1, TextureFormat::Alpha8);
    const std::uint8_t alpha[] = {255, 0};
    glyph->SetPixels(alpha);
    // Point sampling keeps the edge between the texels sharp. The samples at x = -0.5 and 0.5 have
    // u = 0.25 and 0.75, the middle of the opaque and of the clear texel.
    glyph->Filter = FilterMode::Point;
    Material ui("UI");
    ui.State = RenderState::Overlay();
    ui.SetTexture("_MainTex", glyph);
    const Color yellow{1, 1, 0, 1};
    const UIVertex quad[] = {{{-1, -1, 5}, {0, 0}, yellow}, {{1, -1, 5}, {1, 0}, yellow},
                             {{1, 1, 5}, {1, 1}, yellow}, {{-1, 1, 5}, {0, 1}, yellow}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    // The handler refers to the vertices, indices and material by reference, so they have to live
    // until Frame has returned.
    camera->OnPostRender.Add([&](Camera&) { Graphics::DrawTriangles(quad, indices, ui); });
    Frame();
    const Color left = PixelAt({-0.5f, 0, 5}), right = PixelAt({0.5f, 0, 5});
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(left.g, 0.9f);
    EXPECT_LT(left.b, 0.1f);
    EXPECT_TRUE(IsBackground(right)) << "the clear texel blends to nothing";
}

TEST(RenderAssets, MissingShaderNamesTheFile) {
    try {
        Material material("NoSuchShader");
        // Reached only if the constructor doesn't throw. An exception of another type isn't caught
        // here and fails the test as well.
        FAIL() << "expected a ShaderError";
    } catch (const ShaderError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchShader.frag"), std::string::npos) << e.what();
    }
}

TEST(RenderHeadless, HeadlessApplicationDrawsNothingAndRefusesScreenshots) {
    fixtures::HeadlessApp app;
    // A camera is present on purpose: running frames with something to draw must work without a GL
    // context.
    Object::Create("Camera").AddComponent<Camera>();
    app.Frames(2);
    EXPECT_FALSE(Graphics::CanDraw());
    EXPECT_THROW(app.App().RequestScreenshot("x.png"), std::logic_error);
}

}  // namespace
