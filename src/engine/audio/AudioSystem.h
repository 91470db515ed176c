// AudioSystem: the engine's sound service. Owns the output (an OpenAL device, or silence) and
// keeps its book of voices current once a frame.
//
// - Construct it after the log has its sinks: without a device it writes one line,
//   "audio: no audio device (WHY); sound is off", and every play still reaches the trace.
// - Mute (the ads use it) silences the output but changes nothing else: sounds keep starting,
//   keep their lengths and are still traced, since the trace records what the game asked for.
#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/core/System.h"

namespace eng {

struct AudioOptions {
    bool headless = false;   // no device at all
    std::string deviceName;  // empty: the default device
};

class AudioSystem : public System {
public:
    explicit AudioSystem(Engine& engine, AudioOptions options = {});
    ~AudioSystem() override;

    bool audible() const { return output_->audible(); }
    void setMuted(bool muted) { output_->setMuted(muted); }
    bool muted() const { return output_->muted(); }

    AudioOutput& output() { return *output_; }
    // Sources hold this weakly, so one that outlives the system plays nothing instead of dangling.
    std::weak_ptr<AudioOutput> outputHandle() const { return output_; }

    void beginFrame(Engine& engine) override;
    void lateFrame(Engine& engine) override;
    void quitting(Engine& engine) override;

private:
    std::shared_ptr<AudioOutput> output_;
};

}  // namespace eng
