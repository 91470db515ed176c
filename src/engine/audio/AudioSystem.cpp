// AudioSystem: opening the output, the one "sound is off" line, and the per-frame upkeep.
#include "engine/audio/AudioSystem.h"

#include "engine/core/Engine.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine, AudioOptions options)
    : output_(AudioOutput::open({options.headless, std::move(options.deviceName)})) {
    if (!output_->audible()) engine.log().write("audio: no audio device (" + output_->failure() + "); sound is off");
    output_->advance(engine.time().unscaledTime);
}

AudioSystem::~AudioSystem() = default;

// Both ends of the frame: sounds started this frame are timed from its start, and voices that
// ended during it are freed before the next.
void AudioSystem::beginFrame(Engine& engine) { output_->advance(engine.time().unscaledTime); }

void AudioSystem::lateFrame(Engine& engine) { output_->advance(engine.time().unscaledTime); }

void AudioSystem::quitting(Engine& /*engine*/) { output_->stopAll(); }

}  // namespace eng
