#include "engine/base/poly.h"

#include "engine/base/geometry.h"

namespace brio::misc {
namespace {

// Which side of the edge s -> e the point lies on (the sign of the cross product).
float Side(const Vector<float>& s, const Vector<float>& e, float px, float py) {
    return (e.y - s.y) * (px - s.x) - (py - s.y) * (e.x - s.x);
}

}  // namespace

template <>
bool Poly<4>::IsContains(float px, float py) const {
    const Vector<float>* c = m_Points;
    const float reference = Side(c[2], c[3], px, py);
    if (reference * Side(c[3], c[0], px, py) < GeometryTolerance) return false;
    if (reference * Side(c[0], c[1], px, py) < GeometryTolerance) return false;
    if (reference * Side(c[1], c[2], px, py) < GeometryTolerance) return false;
    return true;
}

template <>
bool Poly<4>::IsContains(const Vector<int>& p) const {
    return IsContains(static_cast<float>(p.x), static_cast<float>(p.y));
}

template <>
bool Poly<4>::IsIntersects(const Poly<4>& o) const {
    auto containsAll = [](const Poly<4>& outer, const Poly<4>& inner) {
        for (const auto& p : inner.m_Points)
            if (!outer.IsContains(p.x, p.y)) return false;
        return true;
    };
    if (containsAll(*this, o) || containsAll(o, *this)) return true;
    for (unsigned int i = 0; i < 4; ++i) {
        for (unsigned int j = 0; j < 4; ++j) {
            Vector<float> crossing;
            if (GetSegmentsIntersect(m_Points[i], m_Points[(i + 1) % 4], o.m_Points[j],
                                     o.m_Points[(j + 1) % 4], crossing))
                return true;
        }
    }
    return false;
}

}  // namespace brio::misc
