#pragma once
// Frame time, time scale and the fixed step. The application advances it once per frame.
namespace runtime {

class Time {
public:
    /// Scaled time of this frame, s (0 while the time scale is 0).
    static float DeltaTime();
    /// Real time of this frame, s (capped at 1/3 s).
    static float UnscaledDeltaTime();
    static float TimeScale();
    /// Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    /// How many times the time scale has been set: whoever stopped the game can tell whether
    /// anyone has set it since, and so whether the stop is still its own to lift.
    static long TimeScaleWrites();
    /// Length of one physics step, s.
    static float FixedDeltaTime() { return 0.01f; }
    /// Scaled time since start, s.
    static double GameTime();
    /// Real time since start, s (in headless runs, the sum of the given frame times).
    static double RealtimeSinceStartup();
    static long FrameCount();
    /// The platform's frame-rate target (frames per second; -1 for none).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Starts a new frame of `realDt` seconds (application only).
    static void BeginFrame(float realDt);
    /// Back to program start (a new application).
    static void Reset();
    /// Scaled time accumulated for fixed-rate callbacks; the application consumes it.
    static bool TakeFixedStep();

    static constexpr float MaxFrameTime = 1.0f / 3.0f;
};

}  // namespace runtime
