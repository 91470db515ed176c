/*
 * Plays a one-shot once source and clip are known to exist and the sound entry is exactly 1; no
 * store counts as sound on.
 */
#include "game/foundation/FeedbackSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

void playFeedbackSound(const eng::Store* store, eng::AudioSource* source, const std::shared_ptr<eng::AudioClip>& clip) {
    if (!source || !clip) return;
    if ((store ? store->getInt(SaveKeys::Audio, 1) : 1) != 1) return;
    source->playOneShot(clip);
}

}  // namespace game
