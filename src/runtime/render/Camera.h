#pragma once
// A view of the scene. Every enabled camera draws once per frame in Depth order (lowest first)
// into its TargetTexture or the screen; Render() draws one on demand. It looks along its
// object's +z with +x to the right of the picture. Screen points are px of
// the camera's target, origin bottom-left, y up; z is the distance in front of the camera, m.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace runtime::render {

class Material;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A rectangle: position and size (normalised 0..1 for viewports, px for pixel rects).
struct Rect {
    float X = 0, Y = 0, Width = 1, Height = 1;
};

struct Ray {
    Vector3 Origin;
    Vector3 Direction;  ///< unit
};

class Camera : public Component {
public:
    /// Vertical field of view, degrees.
    float FieldOfView = 60;
    /// On a view narrower than this (width ÷ height) the camera keeps the side-to-side view it
    /// has at this shape, widening its vertical view instead; 0: FieldOfView always.
    float MinAspect = 0;
    /// The vertical field of view drawn with now, degrees.
    float EffectiveFieldOfView() const;
    float NearClipPlane = 0.1f;  ///< m
    float FarClipPlane = 200;    ///< m
    CameraClearFlags ClearFlags = CameraClearFlags::Skybox;
    Color BackgroundColor{0.05f, 0.05f, 0.07f, 1};
    /// Part of the target drawn into, normalised.
    Rect ViewportRect;
    /// Layers drawn: bit n is layer n.
    std::uint32_t CullingMask = 0xffffffffu;
    /// Draw order among cameras; lower first.
    float Depth = 0;
    /// Where it draws; the screen when empty.
    std::shared_ptr<RenderTexture> TargetTexture;
    /// When set, every mesh this camera draws uses it in place of its own (e.g. depth only,
    /// so that what it hides is known to a later pass).
    std::shared_ptr<Material> MeshMaterial;
    /// When set, every billboard this camera draws uses it in place of its own (e.g. a pass
    /// that gathers particle density).
    std::shared_ptr<Material> BillboardMaterial;

    /// After this camera has drawn, with its target bound and its view current (lines,
    /// world-space UI).
    Event<Camera&> OnPostRender;
    /// Image post-processing: when set, the camera draws into `source` and this must fill
    /// `destination` (nullptr: the screen), e.g. with Graphics::Blit.
    std::function<void(RenderTexture& source, RenderTexture* destination)> OnRenderImage;

    /// The enabled camera drawing to the screen with the lowest Depth, or nullptr.
    static Camera* Main();
    /// The camera drawing right now, or nullptr.
    static Camera* Current();

    /// Draws now (even when disabled); headless (no renderer) it does nothing.
    void Render();

    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    /// Overrides the projection (until ResetProjectionMatrix).
    void SetProjectionMatrix(const Matrix4& projection) { _projectionOverride = projection; }
    void ResetProjectionMatrix() { _projectionOverride.reset(); }
    /// Width / height of the pixel rect.
    float Aspect() const;
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// `screen` z is the distance in front of the camera, m.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
private:
    friend class Renderer;
    static inline Camera* s_current = nullptr;
    std::optional<Matrix4> _projectionOverride;
};

}  // namespace runtime::render
