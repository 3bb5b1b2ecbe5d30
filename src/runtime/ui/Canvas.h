#pragma once
// The root of an interface: everything below it is laid out in canvas units and drawn as one
// list of quads, parents before children. A screen canvas covers the screen (scaled by a
// CanvasScaler on the same object, if any); a world canvas is a rectangle in the scene (its
// RectTransform's size, placed by its Transform) seen through a camera.
#include "runtime/core/Component.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/ComponentRoles.h"
#include "runtime/ui/UIQuad.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace runtime::render {
class Camera;
}

namespace runtime::ui {

class Graphic;
class Mask;
class RectTransform;
class Selectable;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

/// One object below a canvas as the canvas walks it in draw order.
struct CanvasElement {
    runtime::Object* Object;
    UIRect Area;          ///< its rect, canvas units
    UIRect Clip;          ///< what the masks above leave visible, canvas units
    GroupState Group;     ///< canvas groups above and on it
    const ui::Mask* Mask; ///< its enabled mask, or nullptr
    std::span<ui::Graphic* const> Graphics;  ///< its graphics, enabled or not, in component order
    const ui::Selectable* Control;  ///< its control, or nullptr
};

class Canvas : public Component {
public:
    RenderMode Mode = RenderMode::ScreenSpaceOverlay;
    /// Among canvases of the same mode, higher draws later (on top) and is hit first.
    int SortingOrder = 0;
    /// World canvases: the camera pointer rays come from; none means the main camera.
    Ref<render::Camera> WorldCamera;

    /// Screen px per canvas unit (screen canvases; 1 for world canvases).
    float ScaleFactor() const;
    /// The canvas's own rectangle, canvas units.
    UIRect RootRect() const;
    /// Canvas units to world (world canvases) or to screen px (screen canvases).
    Matrix4 CanvasToWorld() const;
    /// The canvas point under a screen point (px, bottom-left origin); none when the ray misses.
    std::optional<Vector2> ScreenToCanvasPoint(Vector2 screenPx) const;
    /// The same seen through `camera`; with no camera the point is taken as a screen overlay's.
    std::optional<Vector2> ScreenToCanvasPoint(Vector2 screenPx, const render::Camera* camera) const;
    /// Where a world ray meets the canvas plane, in canvas units; none when it does not.
    std::optional<Vector2> RayToCanvasPoint(Vector3 origin, Vector3 direction) const;
    /// The camera whose view the canvas is seen through; nullptr for screen canvases.
    render::Camera* EventCamera() const;

    /// Visits every active object below the canvas (itself first) in draw order.
    void Walk(const std::function<void(const CanvasElement&)>& visit) const;
    /// Every visible quad of the canvas, back to front, clipped and faded; the focused
    /// control's ring goes just behind that control.
    std::vector<UIQuad> BuildQuads() const;

    /// Live canvases back to front: world canvases, then screen canvases, each by SortingOrder.
    /// The list is kept between calls: valid until a canvas is enabled or disabled.
    static const std::vector<Canvas*>& InDrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Follows a change of the world camera.
    void LateUpdate() override;

private:
    void WalkFrom(Object& object, const UIRect& parentArea, const UIRect& clip, const GroupState& group,
                  const std::function<void(const CanvasElement&)>& visit) const;

    mutable ComponentRoles _roles;
};

}  // namespace runtime::ui
