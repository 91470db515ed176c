// SilentOutput: the voice book without a device; a voice lasts its clip's length over its pitch.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace eng {

namespace {

// Keeps voices by time alone: each voice holds a clip and a start time, and its end is computed
// from the clip's length rather than heard. start() stamps a voice with the current time,
// playing() compares its end with that time, and advance() both sets the time and drops the voices
// that have run out. The clock moves only through advance(), so between calls no voice gets closer
// to its end.
constexpr float kMinPitch = 0.01f;

class SilentOutput final : public AudioOutput {
public:
    explicit SilentOutput(std::string why) { failure_ = std::move(why); }

    bool audible() const override { return false; }

    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override {
        if (!clip) return 0;
        // Ids count up from 1, which leaves 0 free as the answer for a start() without a clip.
        VoiceId id = nextId_++;
        voices_[id] = {std::move(clip), now_, settings};
        return id;
    }
    void change(VoiceId voice, const VoiceSettings& settings) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        // Re-time from here so a pitch change shortens or stretches what is left.
        double left = remaining(it->second);
        it->second.settings = settings;
        it->second.started = now_ - (length(it->second) - left);
    }
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void stopAll() override { voices_.clear(); }
    bool playing(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && remaining(it->second) > 0.0;
    }
    // A voice with a zero-length clip is counted until the next advance(), although playing()
    // already says false.
    std::size_t voiceCount() const override { return voices_.size(); }
    void setMuted(bool muted) override { muted_ = muted; }
    void advance(double now) override {
        now_ = now;
        std::erase_if(voices_, [this](const auto& entry) { return remaining(entry.second) <= 0.0; });
    }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double started;
        VoiceSettings settings;
    };
    static double length(const Voice& v) {
        // The floor keeps a zero or negative pitch from giving an endless or negative length: a 2
        // second clip at pitch 0 lasts about 200 seconds.
        return v.clip->duration() / std::max(v.settings.pitch, kMinPitch);
    }
    double remaining(const Voice& v) const {
        // Infinity never falls to 0, so advance() keeps a looping voice.
        if (v.settings.loop) return std::numeric_limits<double>::infinity();
        return v.started + length(v) - now_;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    double now_ = 0.0;
};

}  // namespace

std::shared_ptr<AudioOutput> makeSilentOutput(std::string why) {
    return std::make_shared<SilentOutput>(std::move(why));
}

}  // namespace eng
