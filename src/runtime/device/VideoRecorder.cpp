#include "runtime/device/VideoRecorder.h"

#include "runtime/core/Log.h"
#include "runtime/device/Mp4VideoWriter.h"
#include "runtime/storage/AtomicFile.h"

#include <cstring>
#include <utility>
#include <optional>

namespace runtime::device {

namespace {
constexpr std::string_view kTag = "recorder";
}  // namespace

// The worker's side of one recording.
struct VideoRecorder::Encoding {
    std::optional<storage::AtomicFile> output;  // becomes `file` only when the clip is complete
    std::optional<Mp4VideoWriter> writer;
    std::filesystem::path file;
    long lastSlot = -1;
};

VideoRecorder::VideoRecorder(VideoFormat format, int queuedFrames)
    : _nextFormat(format),
      _format(std::move(format)),
      _queuedFramesLimit(queuedFrames),
      _timeline(_format.FramesPerSecond),
      _worker([this] { Run(); }) {}

VideoRecorder::~VideoRecorder() {
    {
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    _worker.join();
}

void VideoRecorder::SetFormat(const VideoFormat& format) { _nextFormat = format; }

void VideoRecorder::Start(const std::filesystem::path& file, int width, int height) {
    if (_recording) {
        Report({false, file, "a recording is already running"});
        return;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    _format = _nextFormat;
    _format.Width = width / 2 * 2;
    _format.Height = height / 2 * 2;
    _droppedSoundFrames = 0;
    _timeline = FrameTimeline(_format.FramesPerSecond);
    _recording = true;
    Push({.kind = Job::Kind::Open, .file = file, .format = _format});
}

void VideoRecorder::Stop() {
    if (!_recording) return;
    _recording = false;
    Push({.kind = Job::Kind::Close});
}

void VideoRecorder::SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) {
    if (!_recording || !rgba || width <= 0 || height <= 0) return;
    const std::optional<long> slot = _timeline.Place(timestamp);
    if (!slot) return;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<std::uint8_t> pixels;
    {
        std::lock_guard lock(_mutex);
        if (_queuedFrames >= _queuedFramesLimit) {
            ++_dropped;
            return;
        }
        ++_queuedFrames;
        if (!_spareBuffers.empty()) {
            pixels = std::move(_spareBuffers.back());
            _spareBuffers.pop_back();
        }
    }
    pixels.resize(bytes);
    std::memcpy(pixels.data(), rgba, bytes);
    Push({.kind = Job::Kind::Frame, .pixels = std::move(pixels), .width = width, .height = height, .slot = *slot});
}

void VideoRecorder::SubmitAudio(const float* interleaved, int frames) {
    if (!_recording || !interleaved || frames <= 0 || _format.AudioSampleRate <= 0) return;
    {
        std::lock_guard lock(_mutex);
        if (_queuedSoundFrames > static_cast<long>(MaxQueuedSound * _format.AudioSampleRate)) {
            _droppedSoundFrames += frames;
            return;
        }
        _queuedSoundFrames += frames;
    }
    const std::size_t values = static_cast<std::size_t>(frames) * _format.AudioChannels;
    Job job{.kind = Job::Kind::Sound, .sound = std::vector<float>(interleaved, interleaved + values), .soundFrames = frames,
            .silenceBefore = std::exchange(_droppedSoundFrames, 0)};
    Push(std::move(job));
}

void VideoRecorder::Push(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void VideoRecorder::Report(Outcome outcome) {
    std::lock_guard lock(_mutex);
    _outcomes.push_back(std::move(outcome));
}

void VideoRecorder::Poll() {
    std::vector<Outcome> ready;
    {
        std::lock_guard lock(_mutex);
        ready.swap(_outcomes);
    }
    for (const Outcome& o : ready) {
        if (o.ok)
            OnFinished.RaiseGuarded(kTag, o.file);
        else
            OnFailed.RaiseGuarded(kTag, o.message);
    }
}

void VideoRecorder::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void VideoRecorder::Run() {
    Encoding encoding;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _quit || !_jobs.empty(); });
        if (_quit) break;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        if (job.kind == Job::Kind::Frame) --_queuedFrames;
        if (job.kind == Job::Kind::Sound) _queuedSoundFrames -= job.soundFrames;
        _busy = true;
        lock.unlock();
        Handle(job, encoding);
        lock.lock();
        _busy = false;
        if (job.kind == Job::Kind::Frame && static_cast<int>(_spareBuffers.size()) < _queuedFramesLimit)
            _spareBuffers.push_back(std::move(job.pixels));
        if (_jobs.empty()) _idle.notify_all();
    }
    lock.unlock();
    if (encoding.writer) {
        Log::Warn(kTag, "abandoning the unfinished recording {}", encoding.file.string());
        encoding.writer.reset();
        encoding.output.reset();
    }
}

void VideoRecorder::Handle(Job& job, Encoding& encoding) {
    try {
        switch (job.kind) {
        case Job::Kind::Open: {
            // The clip before this one may have been completed after Start removed the file.
            std::error_code ec;
            std::filesystem::remove(job.file, ec);
            encoding.file = job.file;
            encoding.lastSlot = -1;
            encoding.writer.reset();
            encoding.output.emplace(job.file.parent_path());
            encoding.writer.emplace(encoding.output->Descriptor(), job.file.string(), job.format);
            Log::Info(kTag, "recording {}x{} to {}", job.format.Width, job.format.Height, job.file.string());
            break;
        }
        case Job::Kind::Frame:
            if (!encoding.writer) return;  // the recording already failed
            for (long slot = encoding.lastSlot + 1; slot < job.slot; ++slot) encoding.writer->Repeat(slot);
            encoding.writer->Write(job.pixels.data(), job.width, job.height, job.slot);
            encoding.lastSlot = job.slot;
            break;
        case Job::Kind::Sound:
            if (!encoding.writer) return;
            encoding.writer->WriteSilence(job.silenceBefore);
            encoding.writer->WriteAudio(job.sound.data(), job.soundFrames);
            break;
        case Job::Kind::Close:
            if (!encoding.writer) return;
            encoding.writer->Finish();
            encoding.writer.reset();
            encoding.output->CommitAs(encoding.file);
            encoding.output.reset();
            Log::Info(kTag, "recorded {} frames to {}", encoding.lastSlot + 1, encoding.file.string());
            Report({true, encoding.file, {}});
            break;
        }
    } catch (const std::exception& e) {
        Fail(encoding, e.what());
    }
}

void VideoRecorder::Fail(Encoding& encoding, const std::string& message) {
    Log::Error(kTag, "recording {} failed: {}; the clip is discarded", encoding.file.string(), message);
    encoding.writer.reset();
    encoding.output.reset();
    Report({false, encoding.file, message});
}

}  // namespace runtime::device
