// Rays and planes shared by the camera, the physics and the steering.
#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace eng {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    float distance = 0.0f;              // signed distance of the origin from the plane

    static Plane through(const glm::vec3& normal, const glm::vec3& point) {
        glm::vec3 n = glm::normalize(normal);
        return {n, -glm::dot(n, point)};
    }
    // Distance along the ray to the plane; false when the ray runs parallel to it or the plane lies
    // behind the ray's origin (then `enter` is 0 or negative).
    bool raycast(const Ray& ray, float& enter) const {
        float along = glm::dot(ray.direction, normal);
        float from = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = from / along;
        return enter > 0.0f;
    }
};

}  // namespace eng
