// AudioSource: a component that plays clips, on its own voice or as overlapping one-shots.
//
// - play() starts `clip` with the current pitch, volume and loop; a play while the source still
//   sounds cuts the old sound off. The settings are read at play(): change them, then play.
// - playOneShot(clip) starts a further voice on top of whatever plays; it uses the source's
//   pitch and volume (times volumeScale) and never loops.
// - Every start is traced: {"ev":"sound","clip":NAME,"pitch":P,"oneshot":B}, device or not.
// - stop(), disabling the source or removing it ends all of its voices.
// - Without an AudioSystem in the engine, plays are traced and nothing sounds.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace eng {

template <class T>
class FieldTable;
class AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;  // editor field "clip"
    float pitch = 1.0f;                     // editor field "pitch"
    float volume = 1.0f;                    // editor field "volume": 0..1
    bool loop = false;                      // editor field "loop"
    bool playOnAwake = false;               // editor field "playOnAwake": play each time it is enabled

    static void declareFields(FieldTable<AudioSource>& fields);

    void play();
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    void stop();
    // Anything of this source still sounding: its own voice or a one-shot.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    std::shared_ptr<AudioOutput> output();
    void trace(const AudioClip& played, bool oneShot);

    std::weak_ptr<AudioOutput> output_;
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace eng
