// A smooth clip path: cubic Bezier segments between points, each point with two control points.
// Points are kept in local coordinates of the path's location (Location::GetAbsPos maps them out),
// so moving, reshaping or turning the location carries the whole curve. Each segment caches 15
// samples and their cumulative lengths; queries walk the cache, never the curve.
#pragma once

#include <list>

#include "engine/base/color.h"
#include "engine/base/location.h"
#include "engine/base/rect.h"
#include "engine/base/tracked_object.h"
#include "engine/base/vector.h"

namespace brio::graphics {
class CRenderer;
}

namespace brio::misc::anim {

/// The path, its points and its segments are tracked: handles to them learn when they are removed.
class CPath : public CTrackedObject {
public:
    struct Point : CTrackedObject {
        Point() = default;
        Point(const Vector<float>& leave, const Vector<float>& arrive, const Vector<float>& anchor)
            : p1(leave), p2(arrive), a(anchor) {}

        /// Index 0 gives p1, 1 gives p2; any other index a shared zero vector.
        const Vector<float>& ControlPoints(int index) const;

        Vector<float> p1;  ///< leaves the point towards the next one
        Vector<float> p2;  ///< arrives from the previous point
        Vector<float> a;   ///< anchor
    };

    static constexpr int SampleCount = 15;
    static constexpr float SampleStep = 0.0625f;

    struct Segment : CTrackedObject {
        /// Cumulative length at sample k: 0 for k = 0, the segment length for k = 16.
        float GetLength(int k) const;

        Point* from = nullptr;
        Point* to = nullptr;
        Vector<float> samples[SampleCount];  ///< local coordinates
        float lengths[SampleCount] = {};
        float length = 0.0f;
    };

    using PointList = std::list<Point>;
    using SegmentList = std::list<Segment>;

    /// Closed, no points, location (0, 0) with the unit square as its quadrilateral.
    CPath();
    /// An exact copy: same points, segments, samples, flag and location.
    CPath(const CPath& other);
    CPath(CPath&& other) noexcept = default;
    CPath& operator=(const CPath& other);
    CPath& operator=(CPath&& other) noexcept = default;
    ~CPath() = default;

    /// Appends a point given in local coordinates; null (and no change) when the anchor is outside
    /// [0, 1] on either axis.
    const Point* AddLocalPoint(const Point& point);
    /// Appends a point given in absolute coordinates, then normalises the path.
    const Point& AddAbsPoint(const Vector<float>& anchor, const Vector<float>& control1,
                             const Vector<float>& control2);
    /// Splits the segment at the coefficient; the first point (null without points) when no segment
    /// holds it.
    const Point* InsertPoint(float coef);
    /// value in local coordinates; a pointer that is no point of this path changes nothing.
    void SetPoint(const Point* point, const Point& value);
    /// Removes the point and joins its neighbours; a pointer that is no point of this path changes nothing.
    void DeletePoint(const Point* point);

    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }

    /// Absolute point at the coefficient (0 start, 1 end); (-1, -1) without segments.
    Vector<float> GetPosByCoef(float coef) const;
    /// Coefficient of the curve point nearest to p; offset = that point - p. 0 without segments
    /// (offset untouched).
    float GetCoefByPos(const Vector<float>& p, Vector<float>& offset) const;
    const Segment* GetSegmentByCoef(float coef) const;
    const Segment* GetSegmentByPos(const Vector<float>& p, Vector<float>& offset) const;
    /// The nearer anchor of the segment nearest to p; offset = p - that anchor.
    const Point* GetPointByPos(const Vector<float>& p, Vector<float>& offset) const;

    /// Absolute bounds of the anchors and samples; empty without points.
    Rect<float> GetBoundRect() const;
    void SetLocation(const Location& location) { m_Location = location; }
    const Location& GetLocation() const { return m_Location; }

    int EnumPoints() const { return static_cast<int>(m_Points.size()); }
    const Point* GetPoint(int index) const;
    int GetPointNum(const Point* point) const;
    const PointList& GetPoints() const { return m_Points; }
    int EnumSegments() const { return static_cast<int>(m_Segments.size()); }
    const Segment* GetSegment(int index) const;
    int GetSegmentNum(const Segment* segment) const;
    const SegmentList& GetSegments() const { return m_Segments; }
    float GetTotalLength() const { return m_TotalLength; }

    /// Each segment as 16 lines and a 4 x 4 square around every anchor, absolute.
    void Draw(graphics::CRenderer* renderer, const graphics::Color& color) const;

private:
    Vector<float> Abs(const Vector<float>& local) const { return m_Location.GetAbsPos(local); }
    Vector<float> Local(const Vector<float>& abs) const { return m_Location.GetPolyPos(abs); }
    void Sample(Segment& segment) const;
    Vector<float> BezierAbs(const Segment& segment, float t) const;
    void AppendSegments();
    void AppendSegment(Point* from, Point* to);
    void Normalize();
    void UpdateTotalLength();
    PointList::iterator FindPoint(const Point* point);
    void CopyFrom(const CPath& other);

    PointList m_Points;
    SegmentList m_Segments;
    bool m_Closed = true;
    float m_TotalLength = 0.0f;
    Location m_Location;
};

}  // namespace brio::misc::anim
