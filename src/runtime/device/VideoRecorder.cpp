/*
 * Turns calls from the main thread into a queue of Open, Frame, Sound and Close jobs that one
 * worker thread carries out in order. SubmitFrame and SubmitAudio place their data on the clip's
 * timeline, copy it and queue it; Run takes each job and Handle encodes it. `_mutex` guards the
 * queue, its counters, the spare buffers and the outcomes, while the Encoding belongs to the
 * worker alone. Results go back through Report and wait for Poll.
 */
#include "runtime/device/VideoRecorder.h"

#include "runtime/core/Log.h"
#include "runtime/device/Mp4VideoWriter.h"
#include "runtime/storage/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace runtime::device {

namespace {
constexpr std::string_view kTag = "recorder";
}  // namespace

// The worker's side of one recording. Sound waits here until the picture has reached it, so the
// track never runs past the last frame.
struct VideoRecorder::Encoding {
    std::optional<storage::AtomicFile> output;  // becomes `file` only when the clip is complete
    std::optional<Mp4VideoWriter> writer;
    std::filesystem::path file;
    VideoFormat format;
    // -1 means no frame yet, which puts PictureEnd at 0 and so holds back all sound.
    long lastSlot = -1;
    std::vector<float> heldSound;  ///< interleaved, not yet written
    long heldFrom = 0;             ///< sample frame of heldSound's first; all before it is written

    std::size_t Channels() const { return static_cast<std::size_t>(format.AudioChannels); }
    long HeldEnd() const { return heldFrom + static_cast<long>(heldSound.size() / Channels()); }
    /// The sample frame at which the last frame so far ends.
    long PictureEnd() const {
        // Computed from the clip's start each time, so rounding does not build up: at 48000 Hz and
        // 30 fps, lastSlot 29 gives 30 * 48000 / 30 = 48000. The product is a long long because
        // long has only 32 bits on some platforms.
        return static_cast<long>((lastSlot + 1) * static_cast<long long>(format.AudioSampleRate) / format.FramesPerSecond);
    }
    /// Lays `frames` sample frames from sample frame `first` on: silence fills a gap before them,
    /// and what overlaps sound already laid down is cut.
    void Hold(const float* sound, int frames, long first) {
        // With HeldEnd() at 1000, sound from 1100 first gets 100 silent sample frames, while 300
        // sample frames from 900 lose their first 100. A negative `first` lies before the clip and
        // is cut the same way.
        if (first > HeldEnd()) heldSound.resize(heldSound.size() + static_cast<std::size_t>(first - HeldEnd()) * Channels(), 0.0f);
        const long skip = std::min<long>(frames, std::max(0L, HeldEnd() - first));
        heldSound.insert(heldSound.end(), sound + skip * Channels(), sound + frames * Channels());
    }
    /// Writes the held sound up to sample frame `until`.
    void WriteHeld(long until) {
        // With heldFrom 1600, sound held up to 5000 and `until` 3200, this writes 1600 sample
        // frames and keeps 1800.
        const long count = std::min(HeldEnd(), until) - heldFrom;
        if (count <= 0) return;
        writer->WriteAudio(heldSound.data(), static_cast<int>(count));
        heldSound.erase(heldSound.begin(), heldSound.begin() + count * static_cast<long>(Channels()));
        heldFrom += count;
    }
};

// `_worker` is the last member declared in the class, so the thread starts only after everything
// Run uses has been built.
VideoRecorder::VideoRecorder(VideoFormat format, int queuedFrames, Pacing pacing)
    : _nextFormat(format),
      _format(std::move(format)),
      _queuedFramesLimit(queuedFrames),
      _pacing(pacing),
      _timeline(_format.FramesPerSecond),
      _worker([this] { Run(); }) {}

// Jobs still queued are not handled, so a stopped clip whose Close has not run is lost too;
// WaitUntilIdle beforehand keeps it.
VideoRecorder::~VideoRecorder() {
    {
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    _room.notify_all();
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
    // Rounds down to even: 405 becomes 404, and the writer crops the extra pixel.
    _format.Width = width / 2 * 2;
    _format.Height = height / 2 * 2;
    _earlySound.clear();
    _timeline = FrameTimeline(_format.FramesPerSecond);
    _recording = true;
    // The job carries its own copy of the format, because the worker may still be encoding the
    // previous clip when Start changes `_format`.
    Push({.kind = Job::Kind::Open, .file = file, .format = _format});
}

void VideoRecorder::Stop() {
    if (!_recording) return;
    _recording = false;
    Push({.kind = Job::Kind::Close});
}

// Needs `lock` held; the wait releases it so that the worker can take jobs. Quitting also ends the
// wait, and the result is then false even with a full queue.
bool VideoRecorder::NoRoom(std::unique_lock<std::mutex>& lock, const std::function<bool()>& full) {
    if (_pacing == Pacing::Live) return full();
    _room.wait(lock, [&] { return _quit || !full(); });
    return false;
}

void VideoRecorder::SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) {
    if (!_recording || !rgba || width <= 0 || height <= 0) return;
    // The slot is taken before the room check, so a dropped frame leaves a gap in the slot
    // numbers, which Handle fills when the next frame arrives.
    const std::optional<long> slot = _timeline.Place(timestamp);
    if (!slot) return;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<std::uint8_t> pixels;
    {
        std::unique_lock lock(_mutex);
        if (NoRoom(lock, [this] { return _queuedFrames >= _queuedFramesLimit; })) {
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
    // The clip's start is known now: the sound that waited for it can be laid down.
    for (EarlySound& early : std::exchange(_earlySound, {})) PlaceSound(std::move(early.sound), early.frames, early.timestamp);
}

// Sound cannot be placed until a frame has fixed the timeline's origin, so it is set aside. When a
// piece at 5.0 s arrives, one from 2.9 s is discarded and one from 3.0 s stays.
void VideoRecorder::SubmitAudio(const float* interleaved, int frames, double timestamp) {
    if (!_recording || !interleaved || frames <= 0 || _format.AudioSampleRate <= 0 || !std::isfinite(timestamp)) return;
    std::vector<float> sound(interleaved, interleaved + static_cast<std::size_t>(frames) * _format.AudioChannels);
    if (_timeline.Origin()) {
        PlaceSound(std::move(sound), frames, timestamp);
        return;
    }
    // Before the first frame only the latest stretch can still matter.
    _earlySound.push_back({std::move(sound), frames, timestamp});
    while (_earlySound.size() > 1 && timestamp - _earlySound.front().timestamp > MaxQueuedSound) _earlySound.erase(_earlySound.begin());
}

void VideoRecorder::PlaceSound(std::vector<float> sound, int frames, double timestamp) {
    // Needs the origin to be set. With origin 10.0 s and 48000 Hz, a timestamp of 10.5 s becomes
    // sample frame 24000.
    const long first = std::lround((timestamp - *_timeline.Origin()) * _format.AudioSampleRate);
    {
        std::unique_lock lock(_mutex);
        const long limit = static_cast<long>(MaxQueuedSound * _format.AudioSampleRate);
        // The backlog is tested before this piece is added, so it can pass the limit (96000 sample
        // frames at 48000 Hz) by one piece.
        if (NoRoom(lock, [&] { return _queuedSoundFrames > limit; })) return;  // the gap it leaves is silence
        _queuedSoundFrames += frames;
    }
    Push({.kind = Job::Kind::Sound, .slot = first, .sound = std::move(sound), .soundFrames = frames});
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
        // Swapped out so that handlers run without the mutex: one that calls Start or Stop locks
        // it again in Push and would deadlock.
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
    // `_busy` covers the job that has left the queue but is still being encoded.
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
        _room.notify_all();
        _busy = true;
        lock.unlock();
        Handle(job, encoding);
        lock.lock();
        _busy = false;
        // Handle only reads the pixels, so the buffer can be reused even after a failed recording;
        // the cap keeps the pool within the queue limit.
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

// An exception ends in Fail, which empties `writer`. The failed clip's remaining jobs see that and
// return, so it reports a single outcome.
void VideoRecorder::Handle(Job& job, Encoding& encoding) {
    try {
        switch (job.kind) {
        case Job::Kind::Open: {
            // The clip before this one may have been completed after Start removed the file.
            std::error_code ec;
            std::filesystem::remove(job.file, ec);
            encoding.file = job.file;
            encoding.format = job.format;
            encoding.lastSlot = -1;
            encoding.heldSound.clear();
            encoding.heldFrom = 0;
            encoding.writer.reset();
            encoding.output.emplace(job.file.parent_path());
            encoding.writer.emplace(encoding.output->Descriptor(), job.file.string(), job.format);
            Log::Info(kTag, "recording {}x{} to {}", job.format.Width, job.format.Height, job.file.string());
            break;
        }
        case Job::Kind::Frame:
            if (!encoding.writer) return;  // the recording already failed
            // With lastSlot 4 and a frame for slot 7, slots 5 and 6 repeat the image of slot 4
            // before 7 is written.
            for (long slot = encoding.lastSlot + 1; slot < job.slot; ++slot) encoding.writer->Repeat(slot);
            encoding.writer->Write(job.pixels.data(), job.width, job.height, job.slot);
            encoding.lastSlot = job.slot;
            encoding.WriteHeld(encoding.PictureEnd());
            break;
        case Job::Kind::Sound:
            if (!encoding.writer || encoding.format.AudioSampleRate <= 0) return;
            encoding.Hold(job.sound.data(), job.soundFrames, job.slot);
            encoding.WriteHeld(encoding.PictureEnd());
            break;
        case Job::Kind::Close:
            if (!encoding.writer) return;
            if (encoding.format.AudioSampleRate > 0) {
                // Silence up to the last frame where the sound stopped early; the rest is cut.
                encoding.Hold(nullptr, 0, encoding.PictureEnd());
                encoding.WriteHeld(encoding.PictureEnd());
            }
            // The order matters: Finish completes the contents, the writer goes before the output
            // whose descriptor it uses, and only then does the file take its final name. A throw
            // on the way leads to Fail instead of the success report.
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
