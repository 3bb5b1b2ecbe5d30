#pragma once
// The engine: owns every runtime service and runs the frame, in one function, in this order:
//   1 time   2 input   3 fixed-rate callbacks   4 Start and Update   5 routines
//   6 late callbacks   7 render   8 end-of-frame routines   9 destruction and scene loads
//   10 frame-rate limiter
// Headless applications have no window and take their frame time from the caller, so whole
// matches run deterministically in tests.
#include "runtime/audio/AudioDevice.h"
#include "runtime/core/Object.h"
#include "runtime/core/RoutineRunner.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/World.h"
#include "runtime/storage/KeyValueStore.h"

#include <filesystem>

namespace runtime {

struct ApplicationOptions {
    bool Headless = true;
    /// Where the settings store lives; empty for the user's data directory.
    std::filesystem::path DataDirectory;
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Instance();

    /// Runs one frame of `realDt` seconds of real time.
    void Frame(float realDt);
    /// Runs `count` frames of `realDt` each, stopping early when a quit is requested.
    void RunFrames(long count, float realDt);

    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool Headless() const { return _options.Headless; }
    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }

private:
    ApplicationOptions _options;
    std::filesystem::path _dataDirectory;
    bool _quitRequested = false;
    // Declaration order is teardown order reversed: scenes go first, routines last.
    RoutineRunner _routines;
    physics::World _physics;
    audio::AudioDevice _audio;
    KeyValueStore _store;
    SceneManager _scenes;
    static Application* s_instance;
};

}  // namespace runtime
