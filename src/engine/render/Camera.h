// Camera: a perspective view from its object along the object's forward (+z), y up.
//
// Screen points follow the usual engine convention: pixels of the render size with the origin at
// the BOTTOM left, y up (the overlay and the pointer use top-left; flip with height - y).
// worldToScreenPoint's z is the distance in front of the camera along its forward, in world units.
// pixelSize() is the Renderer's render size when the engine has one, else the size set here.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FoundSystem.h"
#include "engine/core/Geometry.h"

namespace eng {

template <class C>
class FieldTable;

class Renderer;
class Scene;

class Camera : public Component {
public:
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<Camera>& f);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};

    glm::ivec2 pixelSize() const;
    void setPixelSize(glm::ivec2 size) { pixelSize_ = glm::max(size, glm::ivec2(1)); }
    float aspect() const;

    glm::mat4 viewMatrix() const;        // world to camera (x right, y up, z forward)
    glm::mat4 projectionMatrix() const;  // camera to GL clip space
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera through a screen point (bottom-left pixels).
    Ray screenPointToRay(const glm::vec2& screen) const;

    // The first active camera tagged "MainCamera", else the first active camera; null if none.
    static Camera* main(const Scene& scene);

private:
    glm::ivec2 pixelSize_{720, 1280};
    // The renderer whose size wins, looked up again when the engine gets another system.
    FoundSystem<Renderer> renderer_;
};

}  // namespace eng
