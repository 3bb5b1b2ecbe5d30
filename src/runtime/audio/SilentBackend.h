#pragma once
// The backend used when no OpenAL device opens at all: nothing is heard, but every voice keeps
// its position from the application's real time, so playing state and timing behave as with
// sound.
#include "runtime/audio/AudioBackend.h"

#include <memory>

namespace runtime::audio {

std::unique_ptr<AudioBackend> MakeSilentBackend();

}  // namespace runtime::audio
