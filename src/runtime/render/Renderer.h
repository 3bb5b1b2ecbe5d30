#pragma once
// Draws the frame: every enabled camera in Depth order (shadow map, backdrop, opaque meshes,
// billboards, post-render hook, image effect), then the overlay. Owned by a windowed
// application, or by a test with a window; needs the window's GL context to be current.
#include <filesystem>
#include <memory>

namespace runtime::device {
class FrameSink;
}

namespace runtime::render {

class Camera;
class Window;

class Renderer {
public:
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The live renderer, or nullptr (headless).
    static Renderer* Instance();
    /// Frame step 7: draws all cameras and the overlay into the window's back buffer.
    void RenderFrame();
    /// Draws one camera now (Camera::Render).
    void RenderCamera(Camera& camera);
    /// Writes the back buffer (the frame just drawn) as a PNG; throws std::runtime_error.
    void SaveScreenshot(const std::filesystem::path& file);
    /// Where each drawn frame goes while the sink wants frames (read back without waiting, so a
    /// frame arrives a frame or two late); nullptr for none. The sink must outlive the setting.
    void SetFrameSink(device::FrameSink* sink);
    /// Hands the frames still being read back to the sink, waiting for the GPU (the end of an
    /// offline render, where the last frames must not be lost).
    void FlushFrames();
    /// Draw calls issued in the last RenderFrame.
    int DrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    static Renderer* s_instance;
};

}  // namespace runtime::render
