// Component: a behaviour attached to a scene object. The small base every game component extends.
//
// The engine calls, in this order over an object's life:
//   awake()      when the object is created, or first activated if it starts inactive
//   onEnable()   each time the component becomes active (enabled and object active)
//   start()      once, before the first update()
//   fixedUpdate() each physics step; update() each frame. The base versions do nothing and tell
//                the engine to stop calling them, so a component without them costs no frame time
//                (an override that calls the base version is dropped the same way; so are the
//                contact hooks below)
//   onDisable()  each time it stops being active
//   onApplicationQuit() when the application quits through its normal path
//   onDestroy()  when its object is removed
// Contact hooks are called by the physics after each step, never during it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {

class SceneObject;
class Transform;
class Engine;
class Scene;
class Collider;
struct Collision;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    inline Engine& engine() const;  // with SceneObject, as isActiveAndEnabled
    inline Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    // Defined with SceneObject, which it reads: it runs in every per-frame loop.
    inline bool isActiveAndEnabled() const;
    // Whether onEnable was the last of onEnable / onDisable it was given: registries that
    // follow those hooks take in only such components.
    bool enableNotified() const { return wasActive_; }

    // Starts a timed sequence owned by this component: it runs at once up to its first wait, and
    // ends when the component or its object is destroyed or deactivated.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(const SequenceHandle& handle);
    void stopAllSequences();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { lack(kUpdateHook); }
    virtual void fixedUpdate() { lack(kFixedUpdateHook); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    virtual void onTriggerEnter(Collider& /*other*/) { lack(kTriggerEnterHook); }
    virtual void onTriggerStay(Collider& /*other*/) { lack(kTriggerStayHook); }
    virtual void onTriggerExit(Collider& /*other*/) { lack(kTriggerExitHook); }
    virtual void onCollisionEnter(const Collision& /*collision*/) { lack(kCollisionEnterHook); }

    // The per-frame and contact hooks. A hook whose base version has run once is known to do
    // nothing for this component, and callers may skip it from then on.
    enum Hook : std::uint8_t {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kTriggerEnterHook = 4,
        kTriggerStayHook = 8,
        kTriggerExitHook = 16,
        kCollisionEnterHook = 32,
    };
    bool lacks(Hook hook) const { return (lacking_ & hook) != 0; }

    // The engine's lists a component can be in (see ComponentList).
    enum ListSlot { kAllComponents, kUpdating, kFixedUpdating, kStartDue, kListSlots };

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentList;
    static constexpr std::uint32_t kNotListed = UINT32_MAX;
    SceneObject* object_ = nullptr;
    std::uint32_t listIndex_[kListSlots] = {kNotListed, kNotListed, kNotListed, kNotListed};
    void lack(Hook hook) { lacking_ = static_cast<std::uint8_t>(lacking_ | hook); }
    std::uint8_t lacking_ = 0;  // Hook bits
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool wasActive_ = false;  // whether onEnable was the last of onEnable/onDisable called
    // Creation order within the engine: the update lists are kept in it.
    std::uint64_t rank_ = 0;
    // ListSlot bits of the update lists it was taken out of while switched off; it goes back
    // into them, at its rank, when it is switched on again.
    std::uint8_t dormant_ = 0;
};

}  // namespace eng
