#pragma once
// Records submitted frames into an MP4 clip at a fixed frame rate. Encoding runs on a worker
// thread behind a bounded queue. Played live, submitting never waits for the encoder: when the
// queue is full the frame is dropped and counted, and the encoder fills the gap with the
// previous image. Rendered offline, submitting waits instead and nothing is dropped.
// The clip is written beside its final name and moved there only when complete, so a file at
// that path is always a whole clip. Outcomes are raised from Poll(), on the caller's thread.
// With a sound sample rate in the format, submitted sound becomes an AAC track. Sound carries
// the timestamps of the frames' clock and is laid against the picture by them: what came before
// the first frame is cut, gaps become silence, and the track ends with the last frame. Call
// everything but the destructor's join from one thread (the game's main thread).
#include "runtime/core/Event.h"
#include "runtime/device/FrameSink.h"
#include "runtime/device/FrameTimeline.h"
#include "runtime/device/VideoFormat.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace runtime::device {

class VideoRecorder final : public FrameSink {
public:
    enum class Pacing {
        Live,     ///< frames come in real time; drop what the encoder cannot keep up with
        Offline,  ///< frames come as fast as they are made; wait for the encoder, drop nothing
    };

    /// `format` gives rate, bit rate and encoder; its size is replaced by Start's.
    explicit VideoRecorder(VideoFormat format = {}, int queuedFrames = 6, Pacing pacing = Pacing::Live);
    /// Abandons an unfinished recording (its partial file is removed) and joins the worker.
    ~VideoRecorder() override;

    void SetFormat(const VideoFormat& format);  ///< for the next Start
    /// Begins a clip of `width` x `height` pixels (rounded down to even) at `file`; an old file
    /// there is removed at once.
    void Start(const std::filesystem::path& file, int width, int height);
    /// Ends the clip; OnFinished or OnFailed follows from Poll().
    void Stop();
    bool Recording() const { return _recording; }

    bool WantsFrames() const override { return _recording; }
    bool WantsEveryFrame() const override { return _pacing == Pacing::Offline; }
    void SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) override;

    /// Sound for the clip: `frames` sample frames of interleaved floats in [-1, 1], AudioChannels
    /// per frame, the first heard at `timestamp` s on the clock of the frames' timestamps.
    /// Ignored outside a recording or without a sound track. Played live, sound that finds the
    /// encoder more than MaxQueuedSound behind is dropped (silence takes its place).
    void SubmitAudio(const float* interleaved, int frames, double timestamp);
    static constexpr double MaxQueuedSound = 2.0;  ///< s

    /// Raises the outcomes of recordings that have ended since the last call.
    void Poll();
    /// Blocks until the worker has handled everything submitted so far.
    void WaitUntilIdle();
    /// Frames dropped because the encoder fell behind, since construction.
    long DroppedFrames() const { return _dropped; }
    /// Size of the current (or last) clip, pixels.
    int Width() const { return _format.Width; }
    int Height() const { return _format.Height; }

    Event<const std::filesystem::path&> OnFinished;  ///< the complete clip's path
    Event<const std::string&> OnFailed;              ///< why the clip was lost

private:
    struct Job {
        enum class Kind { Open, Frame, Sound, Close } kind = Kind::Frame;
        std::filesystem::path file{};
        VideoFormat format{};
        std::vector<std::uint8_t> pixels{};
        int width = 0, height = 0;  ///< pixels
        long slot = 0;              ///< a frame's output slot, or sound's first sample frame in the clip
        std::vector<float> sound{};
        int soundFrames = 0;
    };
    /// Sound that came before the first frame, when the clip's start was not yet known.
    struct EarlySound {
        std::vector<float> sound;
        int frames;
        double timestamp;  ///< s
    };
    struct Outcome {
        bool ok;
        std::filesystem::path file;
        std::string message;
    };
    struct Encoding;

    void Run();
    void Handle(Job& job, Encoding& encoding);
    void Fail(Encoding& encoding, const std::string& message);
    void Report(Outcome outcome);
    void Push(Job job);
    void PlaceSound(std::vector<float> sound, int frames, double timestamp);
    /// Offline: waits while `full` holds. Live: true when it holds (the caller drops).
    bool NoRoom(std::unique_lock<std::mutex>& lock, const std::function<bool()>& full);

    VideoFormat _nextFormat;
    VideoFormat _format;  ///< of the current clip
    const int _queuedFramesLimit;
    const Pacing _pacing;
    FrameTimeline _timeline;
    bool _recording = false;
    std::atomic<long> _dropped{0};
    std::vector<EarlySound> _earlySound;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::condition_variable _room;  ///< a queued job was taken
    std::deque<Job> _jobs;
    int _queuedFrames = 0;
    long _queuedSoundFrames = 0;
    bool _busy = false;
    bool _quit = false;
    std::vector<std::vector<std::uint8_t>> _spareBuffers;
    std::vector<Outcome> _outcomes;
    std::thread _worker;
};

}  // namespace runtime::device
