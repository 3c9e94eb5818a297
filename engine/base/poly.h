// Polygon of N float corners, used as Poly<4>: a quadrilateral with corners 0..3 in order (for a
// rectangle: top-left, top-right, bottom-right, bottom-left). The point test and the intersection
// test exist for Poly<4> only; either winding order works.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::misc {

template <unsigned int N>
class Poly {
public:
    /// All corners (0, 0).
    Poly() = default;

    /// Corner i; valid indices are 0 to N - 1.
    Vector<float>& Point(unsigned int i) {
        assert(i < N);
        return m_Points[i];
    }
    const Vector<float>& Point(unsigned int i) const {
        assert(i < N);
        return m_Points[i];
    }

    /// Scales every corner about the origin (0, 0), not about the polygon's centre.
    void Scale(float sx, float sy) {
        for (auto& p : m_Points) {
            p.x *= sx;
            p.y *= sy;
        }
    }

    /// Poly<4> only: true when the point lies strictly inside; a point on an edge is outside.
    bool IsContains(float px, float py) const;
    bool IsContains(const Vector<int>& p) const;
    /// Poly<4> only: containment either way, or two edges crossing strictly between their ends;
    /// polygons that meet only at corners or along an edge line do not intersect.
    bool IsIntersects(const Poly& o) const;

    Rect<float> GetBoundingRect() const {
        float minX = m_Points[0].x, maxX = m_Points[0].x, minY = m_Points[0].y, maxY = m_Points[0].y;
        for (const auto& p : m_Points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return Rect<float>(minX, minY, maxX - minX, maxY - minY);
    }

    Poly operator+(const Vector<float>& v) const {
        Poly r = *this;
        for (auto& p : r.m_Points) p = p + v;
        return r;
    }
    Poly operator+(const Vector<int>& v) const { return *this + Vector<float>(v); }
    Poly operator*(float s) const {
        Poly r = *this;
        for (auto& p : r.m_Points) p = p * s;
        return r;
    }
    /// Transforms every corner in place.
    Poly& Transform(const Matrix<float>& m) {
        for (auto& p : m_Points) p = p.Transform(m);
        return *this;
    }
    /// Equal when every coordinate differs by at most 0.001.
    bool operator==(const Poly& o) const {
        for (unsigned int i = 0; i < N; ++i) {
            if (!(std::fabs(m_Points[i].x - o.m_Points[i].x) <= 0.001f)) return false;
            if (!(std::fabs(m_Points[i].y - o.m_Points[i].y) <= 0.001f)) return false;
        }
        return true;
    }
    bool operator!=(const Poly& o) const { return !(*this == o); }

private:
    Vector<float> m_Points[N];
};

template <>
bool Poly<4>::IsContains(float px, float py) const;
template <>
bool Poly<4>::IsContains(const Vector<int>& p) const;
template <>
bool Poly<4>::IsIntersects(const Poly<4>& o) const;

}  // namespace brio::misc
