// SplinePath: Catmull-Rom evaluation (Barry-Goldman form) and the arc-length table.
#include "engine/path/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Samples per unit of chord length; fine enough that the polyline length is within 0.01% of the
// curve's on the radii a level uses.
constexpr double kSamplesPerUnit = 10.0;
// Short segments still get enough samples to show their bend: a chord of 0.5 asks for 5 and gets
// 16.
constexpr int kMinSamples = 16;
// Bounds the table's size; chords longer than 204.8 are sampled more coarsely than
// kSamplesPerUnit.
constexpr int kMaxSamples = 2048;

}  // namespace

SplinePath::SplinePath(std::vector<glm::vec3> points, CurveKind kind) {
    // Neighbours that nearly coincide are merged, since with centripetal spacing a zero knot gap
    // would make evaluate() divide by zero.
    for (const glm::vec3& p : points)
        if (points_.empty() || glm::distance(points_.back(), p) > 1e-5f) points_.push_back(p);
    if (points_.size() < 2) return;

    // Knots for the phantom point before the first and after the last one, mirrored so the ends
    // leave their point heading straight at the neighbour.
    const double alpha = kind == CurveKind::Centripetal ? 0.5 : 0.0;
    const std::size_t n = points_.size();
    // Knot spacing is the distance to the power alpha: a chord of 4 gives a gap of 2 when
    // centripetal, and 1 when alpha is 0.
    auto gap = [alpha](const glm::vec3& a, const glm::vec3& b) {
        return std::pow(static_cast<double>(glm::distance(a, b)), alpha);
    };
    // One knot for each point plus the two phantoms. Centripetal points at x = 0, 4, 13 have gaps
    // 2 and 3, giving knots 0, 2, 4, 7, 10.
    knots_.resize(n + 2);
    knots_[0] = 0.0;
    knots_[1] = gap(points_[0], points_[1]);  // phantom -> p0 mirrors p0 -> p1
    for (std::size_t i = 1; i < n; ++i) knots_[i + 1] = knots_[i] + gap(points_[i - 1], points_[i]);
    knots_[n + 1] = knots_[n] + gap(points_[n - 2], points_[n - 1]);

    double total = 0.0;
    glm::dvec3 previous = evaluate(0.0);
    // The entry at distance 0 gives every later lookup a lower neighbour.
    table_.push_back({0.0f, 0.0, previous});
    for (std::size_t seg = 0; seg + 1 < n; ++seg) {
        double chord = glm::distance(points_[seg], points_[seg + 1]);
        int count = std::clamp(static_cast<int>(std::ceil(chord * kSamplesPerUnit)), kMinSamples, kMaxSamples);
        // Starts at 1 because the segment's first point is already in the table as the end of the
        // one before.
        for (int k = 1; k <= count; ++k) {
            double s = static_cast<double>(seg) + static_cast<double>(k) / count;
            glm::dvec3 p = evaluate(s);
            total += glm::distance(previous, p);
            previous = p;
            table_.push_back({static_cast<float>(total), s, p});
        }
    }
    length_ = static_cast<float>(total);
}

// The whole part of s picks the segment and the rest is the position within it, so 1.25 is a
// quarter into the second. Needs at least two points, or segments - 1 wraps around. The end
// belongs to the last segment: with three points, s = 2 gives seg 1 and u = 1.
glm::dvec3 SplinePath::evaluate(double s) const {
    const std::size_t n = points_.size();
    const std::size_t segments = n - 1;
    std::size_t seg = std::min(static_cast<std::size_t>(std::max(s, 0.0)), segments - 1);
    double u = std::clamp(s - static_cast<double>(seg), 0.0, 1.0);

    auto point = [&](std::ptrdiff_t i) -> glm::dvec3 {
        // Mirrors the neighbour through the end point: p0 = 0 and p1 = 4 give -4, the same gap
        // that the outer knots assume.
        if (i < 0) return 2.0 * glm::dvec3(points_[0]) - glm::dvec3(points_[1]);
        if (i >= static_cast<std::ptrdiff_t>(n)) return 2.0 * glm::dvec3(points_[n - 1]) - glm::dvec3(points_[n - 2]);
        return glm::dvec3(points_[static_cast<std::size_t>(i)]);
    };
    auto i = static_cast<std::ptrdiff_t>(seg);
    glm::dvec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
    // knots_[k] belongs to point k - 1 (knots_[0] is the phantom before the first point).
    double t0 = knots_[seg], t1 = knots_[seg + 1], t2 = knots_[seg + 2], t3 = knots_[seg + 3];
    double t = t1 + u * (t2 - t1);

    auto lerp = [](const glm::dvec3& a, const glm::dvec3& b, double ta, double tb, double at) {
        return (tb - at) / (tb - ta) * a + (at - ta) / (tb - ta) * b;
    };
    // Three blends, then two, then one. The first and third extrapolate, as t lies between t1 and
    // t2; the result is exactly p1 at t1 and p2 at t2, which is what joins the segments.
    glm::dvec3 a1 = lerp(p0, p1, t0, t1, t);
    glm::dvec3 a2 = lerp(p1, p2, t1, t2, t);
    glm::dvec3 a3 = lerp(p2, p3, t2, t3, t);
    glm::dvec3 b1 = lerp(a1, a2, t0, t2, t);
    glm::dvec3 b2 = lerp(a2, a3, t1, t3, t);
    return lerp(b1, b2, t1, t2, t);
}

// Converts arc length to curve parameter by interpolating the table. Between samples at distance
// 1.0 (s 0.10) and 1.2 (s 0.12), 1.05 is a quarter of the way and gives s 0.105. The two early
// returns keep the search result strictly inside the table, so both neighbours exist.
double SplinePath::parameterAt(float distance) const {
    if (distance <= 0.0f) return 0.0;
    if (distance >= length_) return table_.back().s;
    auto it = std::upper_bound(table_.begin(), table_.end(), distance,
                               [](float d, const Sample& sample) { return d < sample.distance; });
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    double span = hi.distance - lo.distance;
    double f = span > 0.0 ? (distance - lo.distance) / span : 0.0;
    return lo.s + f * (hi.s - lo.s);
}

glm::vec3 SplinePath::pointAt(float distance) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (empty()) return points_.front();
    return glm::vec3(evaluate(parameterAt(distance)));
}

glm::vec3 SplinePath::tangentAt(float distance) const {
    if (empty()) return {0.0f, 0.0f, 1.0f};
    // A central difference in the curve parameter, one-sided at the ends.
    constexpr double h = 1e-4;
    double s = parameterAt(distance);
    double end = table_.back().s;
    double a = std::max(0.0, s - h), b = std::min(end, s + h);
    glm::dvec3 d = evaluate(b) - evaluate(a);
    double len = glm::length(d);
    // A vanishing difference cannot be normalized; the first chord's direction stands in.
    if (len < 1e-12) return glm::normalize(points_[1] - points_[0]);
    return glm::vec3(d / len);
}

float SplinePath::closestDistance(const glm::vec3& point) const {
    if (empty()) return 0.0f;
    const glm::dvec3 target(point);
    std::size_t best = 0;
    double bestSq = std::numeric_limits<double>::max();
    // A coarse scan of all samples comes first because the curve may pass near the point more than
    // once. On a tie the strict comparison keeps the earlier one.
    for (std::size_t k = 0; k < table_.size(); ++k) {
        glm::dvec3 d = table_[k].point - target;
        double sq = glm::dot(d, d);
        if (sq < bestSq) {
            bestSq = sq;
            best = k;
        }
    }
    // Refine between the neighbouring samples; the distance is unimodal over so short a stretch.
    double lo = table_[best > 0 ? best - 1 : 0].distance;
    double hi = table_[std::min(best + 1, table_.size() - 1)].distance;
    auto cost = [&](double d) {
        glm::dvec3 diff = glm::dvec3(pointAt(static_cast<float>(d))) - target;
        return glm::dot(diff, diff);
    };
    // Ternary search: each round drops the third beside the worse probe, and 40 rounds shrink the
    // bracket to about a ten-millionth of its width.
    for (int i = 0; i < 40; ++i) {
        double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (cost(m1) < cost(m2))
            hi = m2;
        else
            lo = m1;
    }
    return static_cast<float>((lo + hi) / 2.0);
}

}  // namespace eng
