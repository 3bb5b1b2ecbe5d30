#pragma once
// Records a stretch of the running game into a file of the caller's choosing, through the
// platform bridge, for the command line and for tests.
#include <filesystem>

namespace runtime {
class Application;
}

/// Waits for the bridge to come up, records `frames` frames of 1/30 s each (one video frame
/// apiece) and copies the finished clip to `file`. Throws std::runtime_error when recording
/// cannot start or the clip is lost.
void RecordClipToFile(runtime::Application& app, const std::filesystem::path& file, long frames);
