// FeedbackSound: a short sound that marks an event where the game gave none (a balloon popping,
// a purchase, a payout collected). It follows the sound setting as every effect does ("Audio",
// absent: 1, must be 1) and plays as a one-shot on the given source, so it neither changes the
// source's clip nor cuts off what that source plays.
#pragma once

#include <memory>

namespace eng {
class AudioClip;
class AudioSource;
class Store;
}  // namespace eng

namespace game {

// Nothing when sound is off, or the source or the clip is missing.
void playFeedbackSound(const eng::Store* store, eng::AudioSource* source,
                       const std::shared_ptr<eng::AudioClip>& clip);

}  // namespace game
