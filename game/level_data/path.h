// Movement paths: an ordered list of points joined by straight or cubic Bezier segments, open or
// closed, that animated objects follow. Segment i runs from point i - 1 to point i; the closing segment
// from the last point back to the first is named by index 0 and by index n (n points). A position on a
// path is a segment index and a curve parameter 0..1 on it; (1, 0) is the start of the path.
//
//   tarn::CPath path;
//   path.AddPoint({0, 0});
//   path.AddPoint({100, 0})->SetLine(true);
//   path.UpdateLength();
//   Vector<float> middle = path.GetPoint(path.GetPositionAtDistance(50));
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CXmlElement;
}

namespace tarn {

using brio::misc::Vector;

struct PathPosition {
    PathPosition() = default;
    PathPosition(std::int32_t point, float coefficient) : point(point), coefficient(coefficient) {}
    bool operator==(const PathPosition& o) const { return point == o.point && coefficient == o.coefficient; }
    bool operator!=(const PathPosition& o) const { return !(*this == o); }

    /// Index of the point the segment ends at; 0 and n name the closing segment.
    std::int32_t point = 1;
    /// Curve parameter on that segment, 0 (its start) to 1 (its end).
    float coefficient = 0.0f;
};

class CPath {
public:
    /// A handle: a control point that moves alone.
    class CPoint {
    public:
        CPoint() = default;
        explicit CPoint(const Vector<float>& pos) : m_Pos(pos) {}
        CPoint(const CPoint&) = default;
        CPoint& operator=(const CPoint&) = default;
        virtual ~CPoint() = default;

        const Vector<float>& GetPos() const { return m_Pos; }
        virtual void SetPos(const Vector<float>& pos) { m_Pos = pos; }

    protected:
        Vector<float> m_Pos;
    };

    /// A point of the path with the handles of its two segments; moving it moves both handles.
    class CPathPoint : public CPoint {
    public:
        CPathPoint() = default;
        explicit CPathPoint(const Vector<float>& pos) : CPoint(pos), m_First(pos), m_Second(pos) {}

        void SetPos(const Vector<float>& pos) override;
        /// Shapes the segment that arrives here.
        CPoint& GetFirst() { return m_First; }
        const CPoint& GetFirst() const { return m_First; }
        /// Shapes the segment that leaves here.
        CPoint& GetSecond() { return m_Second; }
        const CPoint& GetSecond() const { return m_Second; }
        /// True: the arriving segment is straight. Call UpdateLength afterwards.
        bool IsLine() const { return m_Line; }
        void SetLine(bool line) { m_Line = line; }
        /// Length of the arriving segment (the first point's: the closing segment), as last computed.
        float GetLength() const { return m_Length; }

    private:
        friend class CPath;
        CPoint m_First;
        CPoint m_Second;
        bool m_Line = false;
        float m_Length = 0.0f;
    };

    /// Distance of each handle from its point along the chord, for new points.
    static constexpr float HandleDistance = 40.0f;

    /// No points, not closed, an empty name and a new id from the program-wide counter.
    CPath();
    /// Copies everything, the id included.
    CPath(const CPath& other);
    CPath& operator=(const CPath& other);
    ~CPath();

    /// Raises the program-wide id counter and returns its new value (at its largest it stays there).
    static std::int32_t TakeNewId();
    /// Raises the counter to at least id.
    static void RaiseIdCounter(std::int32_t id);
    static std::int32_t GetIdCounter();

    std::int32_t GetId() const { return m_Id; }
    /// A copy that is to be a path of its own takes a new id (TakeNewId).
    void SetId(std::int32_t id) { m_Id = id; }
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    /// "Path " and the id.
    void SetDefaultName();
    bool IsClosed() const { return m_Closed; }
    void SetClosed(bool closed) { m_Closed = closed; }
    bool IsEvenDistribution() const { return m_EvenDistribution; }
    void SetEvenDistribution(bool even) { m_EvenDistribution = even; }
    /// Sum of all segment lengths, the closing segment included also for an open path.
    float GetLength() const { return m_Length; }

    int GetPointCount() const { return static_cast<int>(m_Points.size()); }
    /// Null outside 0 .. count - 1.
    CPathPoint* GetPathPoint(int index) const;
    /// -1 when the point is not one of this path's.
    int IndexOf(const CPoint* point) const;

    /// Appends a point with a curved arriving segment; its handles and the facing handles of its
    /// neighbours (the previous point and the first point) lie HandleDistance along the chords.
    CPathPoint* AddPoint(const Vector<float>& pos);
    /// Inserts a curved point before `before`, at `fraction` of the length of its arriving segment;
    /// null for an empty path or a point of another path.
    CPathPoint* InsertPoint(const CPathPoint* before, float fraction);
    /// The point that followed the removed one, the new last point when it was the last, or null when
    /// the path became empty or the point is not in it.
    CPathPoint* RemovePoint(const CPathPoint* point);
    /// The point that owns the handle, or null.
    CPathPoint* FindPointByControl(const CPoint* handle) const;

    void UpdateLength();
    /// Recomputes the segment arriving at point index (0 or n: the closing one) and the total.
    void UpdateSegmentLength(int index);

    /// (0, 0) on a path without points.
    Vector<float> GetPoint(const PathPosition& position) const;
    /// The position k of the way along the path from `from` to `to`; the shorter way round on a
    /// closed path.
    PathPosition Interpolate(const PathPosition& from, const PathPosition& to, float k) const;
    PathPosition FindNearestPosition(const Vector<float>& point) const;
    /// Measured along the course from the start. Negative counts back from the end; a closed path
    /// wraps, an open path stops at its ends (never on its closing segment).
    PathPosition GetPositionAtDistance(float distance) const;
    /// Distance along the course from a to b (negative when b comes first).
    float GetDistance(const PathPosition& a, const PathPosition& b) const;

    /// Reads a "path" element: id, name, lock, even_distribution and every child element as a point.
    void Load(const brio::core::CSettingsGroup& group);
    /// Writes a "path" element with its points as a child of parent.
    void Write(brio::misc::CXmlElement& parent) const;

private:
    /// Pieces of the polyline that measures a curved segment.
    static constexpr int LengthSamples = 64;

    /// 1 .. n; index 0 and everything outside 1 .. n - 1 name the closing segment n.
    int SegmentIndex(int index) const;
    const CPathPoint& SegmentStart(int segment) const;
    const CPathPoint& SegmentEnd(int segment) const;
    Vector<float> SegmentPoint(int segment, float t) const;
    /// Lengths of the polyline pieces between the segment's samples.
    std::array<float, LengthSamples> PieceLengths(int segment) const;
    float ComputeSegmentLength(int segment) const;
    /// Length from the segment's start to parameter t, along the samples the length is made of.
    float PartialLength(int segment, float t) const;
    /// The parameter at which the partial length reaches distance.
    float ParameterAtLength(int segment, float distance) const;
    float DistanceFromStart(const PathPosition& position) const;
    void SetChordHandles(CPathPoint& from, CPathPoint& to);
    void CopyFrom(const CPath& other);

    std::vector<std::unique_ptr<CPathPoint>> m_Points;
    std::int32_t m_Id;
    std::wstring m_Name;
    bool m_Closed = false;
    bool m_EvenDistribution = false;
    float m_Length = 0.0f;
};

}  // namespace tarn
