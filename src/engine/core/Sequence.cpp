// Sequence: coroutine ownership and the wait awaitables.
#include "engine/core/Sequence.h"

namespace eng {

// Owns a coroutine frame until release() hands it on, and destroys it otherwise. The wait
// functions only describe a wait. WaitAwaiter moves that description into the promise as the
// coroutine suspends, and the engine does the resuming.
Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

WaitAwaiter waitSeconds(float seconds) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Seconds;
    w.until = seconds;  // relative here; the engine makes it absolute when it takes the wait
    return {std::move(w)};
}

WaitAwaiter waitRealSeconds(float seconds) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::RealSeconds;
    w.until = seconds;
    return {std::move(w)};
}

WaitAwaiter nextFrame() {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Frame;
    return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Condition;
    w.condition = std::move(condition);
    return {std::move(w)};
}

WaitAwaiter waitFor(const SequenceHandle& handle) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Sequence;
    // Shares ownership of the whole state while pointing at its done flag, so the flag outlives
    // the handle. An empty handle leaves otherDone null.
    if (handle.state()) w.otherDone = std::shared_ptr<const bool>(handle.state(), &handle.state()->done);
    return {std::move(w)};
}

}  // namespace eng
