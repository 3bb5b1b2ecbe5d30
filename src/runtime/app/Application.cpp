#include "runtime/app/Application.h"

#include "runtime/core/Time.h"
#include "runtime/storage/DataDirectory.h"

#include <stdexcept>

namespace runtime {

Application* Application::s_instance = nullptr;

static std::filesystem::path ChooseDataDirectory(const ApplicationOptions& options) {
    return options.DataDirectory.empty() ? UserDataDirectory() : options.DataDirectory;
}

Application::Application(ApplicationOptions options)
    : _options(std::move(options)),
      _dataDirectory(ChooseDataDirectory(_options)),
      _audio(_options.Headless ? audio::AudioOutput::Rendered : audio::AudioOutput::Speakers),
      _store(_dataDirectory / "prefs.sqlite") {
    if (s_instance) throw std::logic_error("only one Application may exist at a time");
    Time::Reset();
    s_instance = this;
}

Application::~Application() {
    _scenes.DestroyEverything();
    _store.Save();
    s_instance = nullptr;
}

Application& Application::Instance() {
    if (!s_instance) throw std::logic_error("no Application exists");
    return *s_instance;
}

void Application::Frame(float realDt) {
    // 1. Time.
    Time::BeginFrame(realDt);
    // 2. Input: headless frames have none.
    // 3. Fixed-rate callbacks; physics is never stepped here.
    while (Time::TakeFixedStep()) {
        _scenes.FixedUpdateAll();
        _routines.Resume(RoutineRunner::Phase::Fixed);
    }
    // 4. Start, then per-frame callbacks (the Clock steps physics from its own).
    _scenes.RunPendingStarts();
    _scenes.UpdateAll();
    // 5. Routines.
    _routines.Resume(RoutineRunner::Phase::Frame);
    // 6. Late callbacks.
    _scenes.LateUpdateAll();
    // 7. Render: headless frames draw nothing.
    // 8. End-of-frame routines.
    _routines.Resume(RoutineRunner::Phase::EndOfFrame);
    // 9. Deferred destruction, then scene loads.
    _scenes.FlushDestroyed();
    _scenes.ProcessLoads();
    // 10. Frame-rate limiter: headless frames run flat out.
}

void Application::RunFrames(long count, float realDt) {
    for (long i = 0; i < count && !_quitRequested; ++i) Frame(realDt);
}

}  // namespace runtime
