#include "game/physics/convex_cooker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/physics/memory_stream.h"

namespace tarn::physics {

using brio::misc::Vector;

namespace {

float Cross(const Vector<float>& o, const Vector<float>& a, const Vector<float>& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

bool CookConvexHull(const Vector<float>* points, int count, float minEdge, float minArea,
                    ICookingStream& out) {
    std::vector<Vector<float>> kept;
    for (int i = 0; i < count; ++i) {
        const Vector<float>& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        const bool close = std::any_of(kept.begin(), kept.end(), [&](const Vector<float>& k) {
            return (k - p).ModSqr() < minEdge * minEdge;
        });
        if (!close) kept.push_back(p);
    }
    if (kept.size() < 3) return false;

    // Monotone chain; collinear points are left out of the hull.
    std::sort(kept.begin(), kept.end(),
              [](const Vector<float>& a, const Vector<float>& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector<float>> hull(kept.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
        hull[k++] = kept[i];
    }
    for (std::size_t i = kept.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0) --k;
        hull[k++] = kept[i - 1];
    }
    hull.resize(k - 1);
    if (hull.size() < 3 || hull.size() > MaxHullPoints) return false;

    float area = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) area += Cross(hull[0], hull[i], hull[i + 1]) * 0.5f;
    if (!(area > minArea)) return false;

    out.StoreDword(static_cast<std::uint32_t>(hull.size()));
    for (const Vector<float>& p : hull) out.StoreFloat(p.x).StoreFloat(p.y);
    return true;
}

int ReadConvexHull(MemoryReadBuffer& in, Vector<float> (&points)[MaxHullPoints]) {
    const std::uint32_t count = in.ReadDword();
    if (count < 3 || count > MaxHullPoints) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        points[i].x = in.ReadFloat();
        points[i].y = in.ReadFloat();
    }
    if (in.IsFailed()) return 0;
    return static_cast<int>(count);
}

}  // namespace tarn::physics
