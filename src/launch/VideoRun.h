#pragma once
// A saved replay rendered into a video file, off-screen and as fast as the machine draws;
// progress and the final report go to standard output as JSON lines.
#include "runtime/app/CommandLine.h"

namespace Launch {

/// Returns the process's exit code; a replay that cannot be read or shown throws, before any
/// file is made.
int RunVideoRender(const runtime::CommandLine& cli);

}  // namespace Launch
