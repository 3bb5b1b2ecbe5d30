/*
 * Taps the audio device's mix, turning 16-bit samples into floats for the recorder until
 * destruction.
 */
#include "runtime/device/MixCapture.h"

#include "runtime/device/VideoRecorder.h"

namespace runtime::device {

MixCapture::MixCapture(audio::AudioDevice& device, VideoRecorder& recorder) : _device(device) {
    _device.SetMixTap([this, &recorder](std::span<const std::int16_t> mix, double time) {
        _samples.resize(mix.size());
        // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
        for (std::size_t i = 0; i < mix.size(); ++i) _samples[i] = static_cast<float>(mix[i]) / 32768.0f;
        // The sample count equals the frame count because SoundFormat sets one channel.
        recorder.SubmitAudio(_samples.data(), static_cast<int>(mix.size()), time);
    });
}

MixCapture::~MixCapture() {
    _device.Mix();
    _device.SetMixTap({});
}

VideoFormat MixCapture::SoundFormat(VideoFormat format) {
    format.AudioSampleRate = audio::MixFrequency;
    format.AudioChannels = 1;
    format.AudioBitRate = 64'000;  // plenty for one channel at the mix's rate
    return format;
}

}  // namespace runtime::device
