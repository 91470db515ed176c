// TrailRenderer: a ribbon through the positions its object has passed in the last `time` seconds.
//
// While emitting, a point is kept each time the object has moved minVertexDistance; points older
// than `time` drop off, so after emitting stops the ribbon shrinks away within `time`. The ribbon
// is drawn facing the camera, startWidth at the object narrowing to endWidth at the tail.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Material.h"

namespace eng {

template <class C>
class FieldTable;

class TrailRenderer : public Component {
public:
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<TrailRenderer>& f);

    struct Point {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };

    bool emitting = true;
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.05f;
    glm::vec4 color{1.0f};               // times the material colour
    std::shared_ptr<Material> material;  // null: unlit white

    // Points oldest first, plus the object's current position while emitting.
    std::vector<Point> ribbon() const;
    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    // Width at a point of this age, in seconds.
    float widthAt(double age) const;

    void onEnable() override {
        clear();
        RenderRegistry::joined(*this);
    }
    void onDisable() override { RenderRegistry::left(*this); }
    void update() override;

private:
    std::deque<Point> points_;
};

}  // namespace eng
