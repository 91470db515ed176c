// FoundSystem: Engine::find for code that asks every frame. What it found stays good until the
// engine is given another system or service, so it looks again only then.
#pragma once

#include "engine/core/Engine.h"

namespace eng {

template <class T>
class FoundSystem {
public:
    T* get(const Engine& engine) const {
        if (seen_ != engine.servicesVersion()) {
            seen_ = engine.servicesVersion();
            found_ = engine.find<T>();
        }
        return found_;
    }

private:
    mutable T* found_ = nullptr;
    mutable unsigned seen_ = ~0u;
};

}  // namespace eng
