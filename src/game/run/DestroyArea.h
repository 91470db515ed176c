// DestroyArea: a moving breaker that smashes the wall pieces it meets.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace eng {
class ObjectTemplate;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class DestroyArea : public eng::Component {
public:
    std::shared_ptr<eng::ObjectTemplate> DestroyParticle;

    static void declareFields(eng::FieldTable<DestroyArea>& f);

    void onCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace game
