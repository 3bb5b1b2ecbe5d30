#pragma once
// A run in a window: the game itself, or a scripted stretch of it that ends in a screenshot or a
// recorded clip.
#include "runtime/app/CommandLine.h"

namespace Launch {

/// Returns the process's exit code.
int RunWindowed(const runtime::CommandLine& cli);

}  // namespace Launch
