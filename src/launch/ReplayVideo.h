#pragma once
// A saved round turned into a video file: the replay played in the match scene at fixed steps
// of one video frame, seen by the game camera with the replay screen's controls hidden, blood and
// the fluid layer drawn as in play, and the round's sound mixed from the same replayed events.
// Every frame is encoded (nothing is dropped), so two renders of a replay are the same video.
#include "game/replay/Replay.h"

#include <filesystem>
#include <functional>

namespace runtime {
class Application;
}

namespace Scenes {

struct ReplayVideoOptions {
    std::filesystem::path File;  ///< the MP4 written; replaced only by a complete video
    int FramesPerSecond = 30;
    /// Told after each frame: frames done, frames in all.
    std::function<void(long done, long total)> Progress = {};
};

struct ReplayVideoReport {
    long Frames = 0;
    int Width = 0, Height = 0;  ///< px
    bool Sound = false;         ///< false where the audio device gave no mix
};

/// Renders `replay` with the live application, which should be an offline one (its window's
/// size is the video's, rounded down to even). Throws ReplayFileError when the replay is empty or
/// the match refuses it, std::runtime_error when the video cannot be made or the application is asked to
/// quit; no file is left at `options.File` then.
ReplayVideoReport RenderReplayVideo(runtime::Application& app, Assets::Scripts::Replay replay,
                                    const ReplayVideoOptions& options);

}  // namespace Scenes
