#pragma once
// A run without a window or sound device: a scene stepped for some frames, a headless match, a
// replay played through, or one side of a local-network match; reports go to standard output.
#include "runtime/app/CommandLine.h"

namespace Launch {

/// Returns the process's exit code.
int RunHeadless(const runtime::CommandLine& cli);

}  // namespace Launch
