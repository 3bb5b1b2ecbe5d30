// Frame cost of the blood's liquid layer in a 1280x720 window (run under xvfb-run: llvmpipe):
// a lit mat under 1500 blood drops, drawn by the main camera alone (the baseline), through the
// effect renderer with the layer off (copy through the mip-mapped frame), and with it on
// (fluid camera, density, composite). Each reports its frame time as a ratio to the baseline
// measured earlier in the same run.
#include "game/effects/EffectRenderer.h"
#include "game/match/model/GameLayers.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/render/BillboardRenderer.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "scenes/EffectsBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

using namespace runtime;
using namespace runtime::render;

enum Mode { PlainCamera = 0, FluidOff = 1, FluidOn = 2 };

double baselineMs = 0;  // frame time of the plain camera, set by the first benchmark

void BuildScene(Mode mode) {
    Object& eye = Object::Create("Main Camera");
    eye.GetTransform().SetPosition({0, 2.6f, 6});
    eye.GetTransform().SetRotation(LookRotation(Vector3(0, 0.3f, 0) - Vector3(0, 2.6f, 6)));
    eye.AddComponent<Camera>().FieldOfView = 50;
    if (mode != PlainCamera) Scenes::AddEffectRenderer(SceneManager::ActiveScene(), eye, mode == FluidOn);
    Object::Create("Light").AddComponent<Light>().GetTransform().SetRotation(Euler({55, 30, 0}));
    Object& mat = Object::Create("Mat");
    mat.GetTransform().SetPosition({0, -0.05f, 0});
    mat.AddComponent<MeshRenderer>(Mesh::Box({8, 0.1f, 8}), Material::Lit({0.8f, 0.8f, 0.85f, 1}));

    Object& blood = Object::Create("Blood");
    blood.SetLayer(Assets::Scripts::GameLayers::Blood);
    std::mt19937 random(7);
    std::normal_distribution<float> spread(0, 0.5f);
    std::vector<Vector3> positions;
    for (int i = 0; i < 1500; ++i) positions.push_back({spread(random), std::abs(spread(random)) * 0.6f, spread(random)});
    const std::vector<float> sizes(positions.size(), 0.06f);
    const std::vector<Color> colors(positions.size(), Color{0.7f, 0.02f, 0.02f, 1});
    blood.AddComponent<BillboardRenderer>().SetParticles(positions, sizes, colors);
}

void BM_BloodFrame(benchmark::State& state) {
    const Mode mode = Mode(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("ringside-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WindowOptions window;
    window.VSync = false;
    window.Samples = 0;
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(ApplicationOptions{.Headless = false, .DataDirectory = folder}, window);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    BuildScene(mode);
    app->RunFrames(10, 1.0f / 60);  // shaders compiled, textures made
    Time::SetTargetFrameRate(-1);
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        app->Frame(1.0f / 60);
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(frames ? frames : 1);
    if (mode == PlainCamera) baselineMs = ms;
    if (baselineMs > 0) state.counters["x_baseline"] = ms / baselineMs;
    state.counters["extra_ms"] = ms - baselineMs;
    app.reset();
    std::filesystem::remove_all(folder);
}

// Argument: 0 plain camera (baseline, first), 1 effect renderer with the layer off, 2 on.
BENCHMARK(BM_BloodFrame)->Arg(PlainCamera)->Arg(FluidOff)->Arg(FluidOn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
