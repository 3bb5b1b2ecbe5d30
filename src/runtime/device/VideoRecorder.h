#pragma once
// Records submitted frames into an MP4 clip at a fixed frame rate. Encoding runs on a worker
// thread behind a bounded queue, so submitting never waits for the encoder: when the queue is
// full the frame is dropped and counted, and the encoder fills the gap with the previous image.
// The clip is written beside its final name and moved there only when complete, so a file at
// that path is always a whole clip. Outcomes are raised from Poll(), on the caller's thread.
// With a sound sample rate in the format, submitted sound becomes an AAC track; it is taken as
// one continuous stream that starts with the clip. Call everything but the destructor's join
// from one thread (the game's main thread).
#include "runtime/core/Event.h"
#include "runtime/device/FrameSink.h"
#include "runtime/device/FrameTimeline.h"
#include "runtime/device/VideoFormat.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace runtime::device {

class VideoRecorder final : public FrameSink {
public:
    /// `format` gives rate, bit rate and encoder; its size is replaced by Start's.
    explicit VideoRecorder(VideoFormat format = {}, int queuedFrames = 6);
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
    void SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) override;

    /// Sound for the clip: `frames` sample frames of interleaved floats in [-1, 1], AudioChannels
    /// per frame. Ignored outside a recording or without a sound track. When the encoder is more
    /// than MaxQueuedSound behind, the sound is dropped and replaced by silence of the same length.
    void SubmitAudio(const float* interleaved, int frames);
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
        long slot = 0;
        std::vector<float> sound{};
        int soundFrames = 0;
        int silenceBefore = 0;  ///< sample frames of dropped sound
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

    VideoFormat _nextFormat;
    VideoFormat _format;  ///< of the current clip
    const int _queuedFramesLimit;
    FrameTimeline _timeline;
    bool _recording = false;
    std::atomic<long> _dropped{0};
    int _droppedSoundFrames = 0;  ///< since the last sound that got through

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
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
