// Camera: view and projection matrices and the screen mappings.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace eng {

glm::ivec2 Camera::pixelSize() const {
    const Renderer* renderer = renderer_.get(engine());
    return renderer ? renderer->renderSize() : pixelSize_;
}

float Camera::aspect() const {
    glm::vec2 size(pixelSize());
    return size.x / size.y;
}

glm::mat4 Camera::viewMatrix() const {
    // Rigid inverse of the camera's placement: scale on a camera object does not squash the view.
    const Transform& t = transform();
    glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    return glm::translate(rotation, -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    // Left-handed: the camera looks along +z, matching the objects' forward.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    glm::vec2 size(pixelSize());
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    glm::vec2 size(pixelSize());
    glm::vec2 ndc = screen / size * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    const Transform& t = transform();
    glm::vec3 dir = glm::normalize(t.rotation() * local);
    // From the near plane, as cameras usually report it.
    glm::vec3 origin = t.position() + dir * (nearClip / glm::dot(dir, t.forward()));
    return {origin, dir};
}

Camera* Camera::main(const Scene& scene) {
    // The tag first: a scan of tags is much cheaper than looking into every object's components.
    for (SceneObject* tagged : scene.findAllWithTag("MainCamera"))
        if (Camera* camera = tagged->getComponent<Camera>(); camera && camera->enabled()) return camera;
    Camera* first = nullptr;
    for (Camera* camera : scene.findComponents<Camera>()) {
        if (!camera->enabled()) continue;
        if (camera->object().compareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace eng
