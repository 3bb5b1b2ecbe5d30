#pragma once
// The ear of the game: one global volume over every sound, kept by the open audio device.
namespace runtime::audio {

class AudioListener {
public:
    /// Global volume, 0..1 (1 when a device opens).
    static float Volume();
    /// Clamped to [0, 1]; applies at once to everything playing.
    static void SetVolume(float volume);
};

}  // namespace runtime::audio
