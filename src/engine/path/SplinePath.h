// SplinePath: a smooth curve through control points, walked by distance along it.
//
// Catmull-Rom through every point (centripetal by default: no cusps or loops where points bunch
// up). An arc-length table turns a distance into a curve parameter, so equal distances are equal
// lengths of curve and a follower at constant speed moves evenly. Pure maths; depends on glm.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class CurveKind { Centripetal, Uniform };

class SplinePath {
public:
    SplinePath() = default;
    // Consecutive repeated points are dropped. Fewer than two distinct points make an empty path
    // of length 0 that stays on its one point (or the origin).
    explicit SplinePath(std::vector<glm::vec3> points, CurveKind kind = CurveKind::Centripetal);

    const std::vector<glm::vec3>& points() const { return points_; }
    bool empty() const { return points_.size() < 2; }
    float length() const { return length_; }

    // Distances are clamped to 0..length().
    glm::vec3 pointAt(float distance) const;
    // Unit direction of travel; +z for an empty path.
    glm::vec3 tangentAt(float distance) const;
    // The distance along the path of the curve point nearest to `point`.
    float closestDistance(const glm::vec3& point) const;

private:
    struct Sample {
        float distance;  // arc length from the start
        double s;        // curve parameter: segment index plus the fraction within it
        glm::dvec3 point;  // the curve there, for the nearest-point search
    };

    double parameterAt(float distance) const;
    glm::dvec3 evaluate(double s) const;

    std::vector<glm::vec3> points_;
    std::vector<double> knots_;  // one per point, plus the two phantom end points
    std::vector<Sample> table_;
    float length_ = 0.0f;
};

}  // namespace eng
