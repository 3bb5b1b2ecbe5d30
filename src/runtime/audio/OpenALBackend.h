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
/// MixFrequency. While no tap listens, only the voices that can end are mixed (to find where they
/// end); looping voices are moved on to where mixing would have left them.
std::unique_ptr<AudioBackend> OpenOpenALLoopback();

}  // namespace runtime::audio
