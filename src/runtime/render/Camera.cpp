/*
 * Derives a camera's view and projection from its transform, lens settings and target size, and
 * converts points between world and screen. The pixel rect feeds the aspect ratio, which feeds the
 * field of view and projection, so a resized target takes effect at the next call with nothing
 * cached. Both screen conversions build on the same two matrices, and ScreenToWorldPoint goes
 * through ScreenPointToRay.
 */
#include "runtime/render/Camera.h"

#include "runtime/render/RenderRegistry.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace runtime::render {

Camera* Camera::Main() {
    Camera* best = nullptr;
    // Cameras with a target texture are passed over. On equal Depth the one met first in the
    // registry wins, because the comparison is strict.
    for (Camera* c : RenderRegistry<Camera>::All())
        if (!c->TargetTexture && (!best || c->Depth < best->Depth)) best = c;
    return best;
}

Camera* Camera::Current() { return s_current; }

void Camera::OnEnable() { RenderRegistry<Camera>::Add(this); }
void Camera::OnDisable() { RenderRegistry<Camera>::Remove(this); }

void Camera::Render() {
    if (Renderer* renderer = Renderer::Instance()) renderer->RenderCamera(*this);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    // World +z is forward and +x is right on screen: camera space is the camera's local space
    // with z negated, since GL looks down -z. The mirror turns front faces clockwise on screen.
    const Transform& t = GetTransform();
    // Built from position and rotation alone, so scaling the object does not distort the view.
    const Matrix4 pose = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const {
    // An override is returned as it is; field of view, aspect and clip planes then have no effect.
    if (_projectionOverride) return *_projectionOverride;
    return glm::perspective(EffectiveFieldOfView() * Deg2Rad, Aspect(), NearClipPlane, FarClipPlane);
}

float Camera::EffectiveFieldOfView() const {
    const float aspect = Aspect();
    if (MinAspect <= 0 || aspect >= MinAspect) return FieldOfView;
    // Half the view's width at distance 1, held fixed while the aspect shrinks. With FieldOfView
    // 60, MinAspect 1.5 and an aspect of 0.75 it is 0.577 × 1.5 = 0.866, and 2·atan(0.866 / 0.75)
    // gives about 98 degrees.
    const float halfWidth = std::tan(FieldOfView * Deg2Rad * 0.5f) * MinAspect;
    return 2 * std::atan(halfWidth / aspect) * Rad2Deg;
}

Rect Camera::PixelRect() const {
    const float w = float(TargetTexture ? TargetTexture->Width() : Screen::Width());
    const float h = float(TargetTexture ? TargetTexture->Height() : Screen::Height());
    return {ViewportRect.X * w, ViewportRect.Y * h, ViewportRect.Width * w, ViewportRect.Height * h};
}

int Camera::PixelWidth() const { return int(PixelRect().Width + 0.5f); }
int Camera::PixelHeight() const { return int(PixelRect().Height + 0.5f); }

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // A target of zero height gets aspect 1 instead of a division by zero.
    return r.Height > 0 ? r.Width / r.Height : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector4 clip = ProjectionMatrix() * WorldToCameraMatrix() * Vector4(world, 1);
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Rect r = PixelRect();
    // Depth is metres along the forward axis, not the nonlinear NDC z, so the result can be passed
    // back to ScreenToWorldPoint.
    const float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    return {r.X + (ndc.x * 0.5f + 0.5f) * r.Width, r.Y + (ndc.y * 0.5f + 0.5f) * r.Height, depth};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Rect r = PixelRect();
    const Vector2 ndc((screen.x - r.X) / r.Width * 2 - 1, (screen.y - r.Y) / r.Height * 2 - 1);
    const Matrix4 inverse = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    // Unprojects the pixel at NDC z −1 and 1, the near and far planes. The ray therefore starts on
    // the near plane, not at the camera.
    const Vector4 nearPoint = inverse * Vector4(ndc, -1, 1);
    const Vector4 farPoint = inverse * Vector4(ndc, 1, 1);
    const Vector3 a = Vector3(nearPoint) / nearPoint.w, b = Vector3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    const Vector3 position = GetTransform().Position();
    // The cosine between ray and forward axis turns depth into length along the ray: depth 10 with
    // a cosine of 0.8 needs 12.5 m.
    const float along = glm::dot(ray.Direction, GetTransform().Forward());
    return position + ray.Direction * (screen.z / along);
}

}  // namespace runtime::render
