#pragma once
// Feeds the game's own sound mix into a recording for as long as it lives: the audio device's
// mix, converted to the recorder's floats with the mix's own timestamps, so the sound keeps to
// the frames shown at the same moments.
#include "runtime/audio/AudioDevice.h"
#include "runtime/device/VideoFormat.h"

#include <vector>

namespace runtime::device {

class VideoRecorder;

class MixCapture {
public:
    /// Taps `device`'s mix into `recorder`, which must outlive this; the recorder's format must
    /// carry SoundFormat's track.
    MixCapture(audio::AudioDevice& device, VideoRecorder& recorder);
    /// Hands over what is left to mix up to now, then stops the tap.
    ~MixCapture();
    MixCapture(const MixCapture&) = delete;
    MixCapture& operator=(const MixCapture&) = delete;

    /// Mixes up to the present, so sound reaches the recorder even when no voice changes.
    void Pump() { _device.Mix(); }

    /// `format` with the sound track the mix gives: mono at the mix's rate.
    static VideoFormat SoundFormat(VideoFormat format);

private:
    audio::AudioDevice& _device;
    std::vector<float> _samples;
};

}  // namespace runtime::device
