/*
 * Keeps a clock for each voice instead of mixing anything. A voice stores a position in its clip
 * and the real time at which it held that position, and Position extrapolates from that pair by
 * the pitch whenever it is asked, so no per-frame update is needed. Start and Apply write the
 * pair; IsPlaying and PlaybackTime read it.
 */
#include "runtime/audio/SilentBackend.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Time.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace runtime::audio {

namespace {

class SilentBackend final : public AudioBackend {
public:
    std::string Name() const override { return "Silent"; }

    void Preload(const std::shared_ptr<const AudioClip>& clip) override { _loaded.insert(clip->Id()); }
    bool IsLoaded(const AudioClip& clip) const override { return _loaded.contains(clip.Id()); }

    void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, VoiceSettings settings) override {
        // A voice that runs out stays in the map, reported as not playing, until this sweep or
        // Stop erases it; without the sweep the map would grow with every one-shot sound.
        std::erase_if(_voices, [&](const auto& entry) { return !Playing(entry.second); });
        _loaded.insert(clip->Id());
        _voices[id] = Voice{std::move(clip), settings, 0.0, Now()};
    }

    void Apply(VoiceId id, VoiceSettings settings) override {
        auto it = _voices.find(id);
        if (it == _voices.end()) return;
        // Re-anchor so a pitch change only affects the time still to come.
        it->second.startPosition = Position(it->second);
        // Must come after the position is taken, which still needs the old start time and pitch. A
        // voice at pitch 2 that began 3 s ago is anchored at 6 s, and the new pitch counts from
        // there.
        it->second.startedAt = Now();
        it->second.settings = settings;
    }

    void Stop(VoiceId id) override { _voices.erase(id); }

    bool IsPlaying(VoiceId id) override {
        auto it = _voices.find(id);
        return it != _voices.end() && Playing(it->second);
    }

    float PlaybackTime(VoiceId id) override {
        auto it = _voices.find(id);
        if (it == _voices.end() || !Playing(it->second)) return 0;
        const double length = it->second.clip->Length();
        const double position = Position(it->second);
        // A looping position grows without bound, so it is folded into the clip: 7.5 s into a 2 s
        // loop reads 1.5. The length test keeps an empty clip from yielding NaN.
        return float(it->second.settings.Loop && length > 0 ? std::fmod(position, length) : position);
    }

    void SetListenerGain(float) override {}

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double startPosition;  // s into the clip at startedAt
        double startedAt;      // real time, s
    };

    static double Now() { return Time::RealtimeSinceStartup(); }
    static double Position(const Voice& v) { return v.startPosition + (Now() - v.startedAt) * v.settings.Pitch; }
    static bool Playing(const Voice& v) { return v.settings.Loop || Position(v) < v.clip->Length(); }

    std::unordered_map<VoiceId, Voice> _voices;
    std::unordered_set<std::uint64_t> _loaded;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace runtime::audio
