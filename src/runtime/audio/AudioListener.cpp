/*
 * Forwards the global volume to the current audio device, and throws std::logic_error when none is
 * open.
 */
#include "runtime/audio/AudioListener.h"

#include "runtime/audio/AudioDevice.h"

namespace runtime::audio {

float AudioListener::Volume() { return AudioDevice::Instance().ListenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioDevice::Instance().SetListenerVolume(volume); }

}  // namespace runtime::audio
