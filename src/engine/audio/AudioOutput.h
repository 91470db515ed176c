// AudioOutput: where sounds go. Voices are started, changed, stopped and asked about by id.
//
// Two kinds: OpenAL Soft on a real (or null-driver) device, and a silent one for headless runs or a
// machine without sound, which keeps the same book of voices and times them by the clip's length,
// so code that asks whether a sound still plays gets the same answers with or without a device.
// No OpenAL type leaves the implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioClip;

using VoiceId = std::uint32_t;  // 0 is no voice

struct VoiceSettings {
    float pitch = 1.0f;   // playback rate; at or below 0 is taken as the smallest rate allowed
    float volume = 1.0f;  // 0..1
    bool loop = false;
};

struct AudioOutputOptions {
    bool silent = false;     // open no device at all (headless)
    std::string deviceName;  // empty: the default device
};

class AudioOutput {
public:
    // A device when one opens, else a silent output whose failure() tells why.
    static std::shared_ptr<AudioOutput> open(const AudioOutputOptions& options);

    virtual ~AudioOutput() = default;

    // True when sound reaches a device.
    virtual bool audible() const = 0;
    // Empty when audible; otherwise why not ("headless", "alcOpenDevice failed", ...).
    const std::string& failure() const { return failure_; }

    // 0 when the voice could not be made (no clip, or the device is out of voices).
    virtual VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void change(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void stopAll() = 0;
    virtual bool playing(VoiceId voice) const = 0;
    virtual std::size_t voiceCount() const = 0;

    // Silences everything without stopping it (sounds run on, unheard).
    virtual void setMuted(bool muted) = 0;
    bool muted() const { return muted_; }

    // Once a frame with the application clock: frees finished voices and unused clip data.
    virtual void advance(double now) = 0;

protected:
    std::string failure_;
    bool muted_ = false;
};

// The output for when no device is wanted or none opens.
std::shared_ptr<AudioOutput> makeSilentOutput(std::string why);

}  // namespace eng
