// AudioSource: voices on the engine's output, and the trace line for every start.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

// The weak handle is kept between calls and looked up through the engine again once it has
// expired. Null means there is no system to play on.
std::shared_ptr<AudioOutput> AudioSource::output() {
    if (auto out = output_.lock()) return out;
    if (auto* system = engine().find<AudioSystem>()) output_ = system->outputHandle();
    return output_.lock();
}

void AudioSource::trace(const AudioClip& played, bool oneShot) {
    if (!engine().trace().enabled()) return;
    // Six decimals keep the trace readable: 0.938462, not 0.9384615421295166.
    double rounded = std::round(static_cast<double>(pitch) * 1e6) / 1e6;
    engine().trace().event("sound", {{"clip", played.name()}, {"pitch", rounded}, {"oneshot", oneShot}});
}

void AudioSource::play() {
    if (!clip) return;
    // Traced before the output is asked for, so a start is recorded even when nothing can sound.
    trace(*clip, false);
    auto out = output();
    if (!out) return;
    out->stop(voice_);
    voice_ = out->start(clip, {pitch, volume, loop});
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    trace(*oneShot, true);
    auto out = output();
    if (!out) return;
    // Ids of finished one-shots are dropped at each new one, which keeps the list from growing
    // with every sound played.
    std::erase_if(oneShots_, [&](VoiceId v) { return !out->playing(v); });
    // An id of 0 means no voice was made, so it is not kept.
    if (VoiceId v = out->start(std::move(oneShot), {pitch, volume * volumeScale, false})) oneShots_.push_back(v);
}

void AudioSource::stop() {
    // Locks the kept handle instead of calling output(): voices exist only on an output already
    // found, so there is no need to look one up just to stop them.
    auto out = output_.lock();
    if (out) {
        out->stop(voice_);
        for (VoiceId v : oneShots_) out->stop(v);
    }
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    auto out = output_.lock();
    if (!out) return false;
    return out->playing(voice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return out->playing(v); });
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace eng
