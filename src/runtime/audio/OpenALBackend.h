#pragma once
// OpenAL Soft backends. Both return nullptr (after logging why) when OpenAL cannot open them.
#include "runtime/audio/AudioBackend.h"

#include <memory>

namespace runtime::audio {

/// The default output device: a sound card, or "No Output" under ALSOFT_DRIVERS=null. Its mixer
/// runs on its own thread in real time.
std::unique_ptr<AudioBackend> OpenOpenALOutput();

/// A loopback device (ALC_SOFT_loopback) mixed on demand up to the application's real time, so
/// headless runs advance playback with their frames, deterministically. It mixes mono at
/// MixFrequency, and not at all while nothing plays and no tap listens.
std::unique_ptr<AudioBackend> OpenOpenALLoopback();

}  // namespace runtime::audio
