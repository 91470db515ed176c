// Component: the small base of every behaviour.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }

// The flag changes before the engine is told, because componentActivityChanged compares the new
// state with the last one notified. A component not yet attached, or on a destroyed object, just
// keeps the flag for later.
void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (object_ && !object_->destroyed()) engine().componentActivityChanged(*this);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    return engine().startSequence(*this, std::move(sequence));
}

void Component::stopSequence(const SequenceHandle& handle) { engine().stopSequence(handle); }
void Component::stopAllSequences() { engine().stopSequences(*this); }

}  // namespace eng
