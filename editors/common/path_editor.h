// The editable form of one movement path, shared by the level and background editors: the game's
// path with point markers, hit tests, insertion and removal that keep the objects following the path
// in place, opening and closing, a free transform of the whole path, and the path element of the
// editors' files. Objects on the path register their positions with Attach; the editor corrects them
// whenever a segment is split, merged or dropped, but never owns them.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/color.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/level_data/path.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CRenderer;
}
namespace brio::gui {
class CImageWidget;
}

namespace tarn {

class CPathEditor : public brio::misc::CRefCountedObj {
public:
    using MarkerPtr = boost::intrusive_ptr<brio::gui::CImageWidget>;

    /// Colour keys of the colour table.
    static constexpr int ColorNormal = 0;
    static constexpr int ColorHighlighted = 1;
    /// Samples of a segment's curve when drawn or measured for the bounding rectangle.
    static constexpr int CurveSamples = 128;

    /// A new empty path with the next id; not complete.
    explicit CPathEditor(const MarkerPtr& pointMarker);
    /// A copy of the path, its id included; complete.
    CPathEditor(const MarkerPtr& pointMarker, const CPath& path);
    ~CPathEditor() override;

    /// Not owned; the position must stay alive until detached.
    void Attach(PathPosition* position);
    void Detach(PathPosition* position);
    const std::vector<PathPosition*>& GetAttached() const { return m_Attached; }

    CPath& GetPath() { return m_Path; }
    const CPath& GetPath() const { return m_Path; }
    void SetName(const std::wstring& name) { m_Path.SetName(name); }

    /// Every point and both its handles.
    void Move(const brio::misc::Vector<float>& offset);
    CPath::CPathPoint* AddPoint(const brio::misc::Vector<float>& position);
    /// Splits the segment arriving at the point; attached positions keep their places. Null for an
    /// empty path.
    CPath::CPathPoint* InsertPoint(const CPath::CPathPoint* point, float fraction);
    /// Drops the point, merging its two segments; the point that took its place, or null.
    CPath::CPathPoint* RemovePoint(const CPath::CPathPoint* point);
    /// The first point in path order whose marker box (edges included) holds the position.
    CPath::CPathPoint* FindPointAt(const brio::misc::Vector<float>& position) const;
    CPath::CPathPoint* FindPointByControl(const CPath::CPoint* handle) const {
        return m_Path.FindPointByControl(handle);
    }
    PathPosition FindNearestPosition(const brio::misc::Vector<float>& position) const {
        return m_Path.FindNearestPosition(position);
    }
    void UpdateSegmentLength(int segment) { m_Path.UpdateSegmentLength(segment); }
    /// False when the flag is already so; positions on the closing segment move to its nearer end.
    bool SetClosed(bool closed);

    void SetHighlighted(bool highlighted) { m_Highlighted = highlighted; }
    bool IsHighlighted() const { return m_Highlighted; }
    bool IsComplete() const { return m_Complete; }
    void SetComplete(bool complete) { m_Complete = complete; }
    bool IsBatchMoving() const { return m_BatchMoving; }
    void SetBatchMoving(bool batchMoving) { m_BatchMoving = batchMoving; }
    void SetColor(int key, const brio::graphics::Color& color) { m_Colors[key] = color; }
    const MarkerPtr& GetPointMarker() const { return m_PointMarker; }

    /// Over the sampled curves of every segment, straight ones too; an empty rectangle at the origin
    /// for a path without points.
    brio::misc::Rect<float> GetBoundingRect() const;
    /// Takes the shape normalised to the rectangle; every ApplyTransform starts from it.
    void CaptureTransform(const brio::misc::Rect<float>& rect);
    /// The captured shape stretched onto the rectangle and turned by angle (radians) about its centre.
    void ApplyTransform(const brio::misc::Rect<float>& rect, float angle);

    /// Reads a path element with the game's path reader.
    void Load(const brio::core::CSettingsGroup& group);
    /// The segments in the path's colour, then a marker centred on every point.
    void Draw(brio::graphics::CRenderer* renderer) const;
    /// The path element, indented by that many tabs, lines ending in "\n".
    void Write(std::string& file, int indent) const;

private:
    /// The segments in drawing order: the closing one first on a closed path, then 1 .. n - 1.
    std::vector<int> DrawnSegments() const;
    /// The segment's Bezier curve at t, whatever its line flag.
    brio::misc::Vector<float> CurvePoint(int segment, float t) const;

    std::vector<PathPosition*> m_Attached;
    CPath m_Path;
    bool m_BatchMoving = false;
    MarkerPtr m_PointMarker;
    std::map<int, brio::graphics::Color> m_Colors;
    bool m_Highlighted = false;
    std::vector<brio::misc::Vector<float>> m_CapturedPositions;
    std::vector<brio::misc::Vector<float>> m_CapturedFirst;
    std::vector<brio::misc::Vector<float>> m_CapturedSecond;
    bool m_Complete;
};

}  // namespace tarn
