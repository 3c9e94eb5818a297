#include "editors/common/path_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/geometry.h"
#include "engine/base/matrix.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/image_widget.h"
#include "game/common/xml_attribute_writer.h"

namespace tarn {

using brio::misc::Rect;
using brio::misc::Vector;

namespace {

float Clamp01(float value) {
    return std::min(1.0f, std::max(0.0f, value));
}

void AppendTabs(std::string& file, int count) {
    file.append(static_cast<std::size_t>(std::max(0, count)), '\t');
}

/// (value - start) / size, or 0 where the size vanishes, so a flat shape keeps finite coordinates.
float Normalise(float value, float start, float size) {
    return std::fabs(size) > 0.0f ? (value - start) / size : 0.0f;
}

}  // namespace

CPathEditor::CPathEditor(const MarkerPtr& pointMarker) : m_PointMarker(pointMarker), m_Complete(false) {
    m_Colors[ColorNormal] = brio::graphics::Color(255, 255, 0, 255);
    m_Colors[ColorHighlighted] = brio::graphics::Color(255, 0, 0, 255);
}

CPathEditor::CPathEditor(const MarkerPtr& pointMarker, const CPath& path) : CPathEditor(pointMarker) {
    m_Path = path;
    m_Complete = true;
}

CPathEditor::~CPathEditor() = default;

void CPathEditor::Attach(PathPosition* position) {
    m_Attached.push_back(position);
}

void CPathEditor::Detach(PathPosition* position) {
    m_Attached.erase(std::remove(m_Attached.begin(), m_Attached.end(), position), m_Attached.end());
}

void CPathEditor::Move(const Vector<float>& offset) {
    for (int i = 0; i < m_Path.GetPointCount(); ++i) {
        CPath::CPathPoint* point = m_Path.GetPathPoint(i);
        point->SetPos(point->GetPos() + offset);  // takes both handles along
    }
}

CPath::CPathPoint* CPathEditor::AddPoint(const Vector<float>& position) {
    CPath::CPathPoint* point = m_Path.AddPoint(position);
    m_Path.UpdateLength();
    return point;
}

CPath::CPathPoint* CPathEditor::InsertPoint(const CPath::CPathPoint* point, float fraction) {
    const int oldCount = m_Path.GetPointCount();
    if (m_Path.IndexOf(point) < 0) return nullptr;
    const bool line = point->IsLine();
    CPath::CPathPoint* inserted = m_Path.InsertPoint(point, fraction);
    if (!inserted) return nullptr;
    const int k = m_Path.IndexOf(inserted);
    for (PathPosition* position : m_Attached) {
        // Index 0 of the split segment is the closing one, also named by the old point count.
        const bool onSplit = position->point == k || (k == 0 && position->point == oldCount);
        if (onSplit) {
            const float c = position->coefficient;
            *position = c < 0.5f ? PathPosition(k, Clamp01(2.0f * c)) : PathPosition(k + 1, Clamp01(2.0f * (c - 0.5f)));
        } else if (position->point > k) {
            ++position->point;
        }
    }
    inserted->SetLine(line);
    m_Path.UpdateLength();
    return inserted;
}

CPath::CPathPoint* CPathEditor::RemovePoint(const CPath::CPathPoint* point) {
    CPath::CPathPoint* next = m_Path.RemovePoint(point);
    if (!next) return nullptr;
    const int s = m_Path.IndexOf(next);
    if (s < 0) return next;
    for (PathPosition* position : m_Attached) {
        const float c = position->coefficient;
        if (position->point == s) {
            position->coefficient = Clamp01(c / 2.0f);
        } else if (position->point > s) {
            --position->point;
            if (position->point == s) position->coefficient = Clamp01(0.5f + c / 2.0f);
        }
    }
    return next;
}

CPath::CPathPoint* CPathEditor::FindPointAt(const Vector<float>& position) const {
    const Vector<float> half = m_PointMarker ? m_PointMarker->GetSize() * 0.5f : Vector<float>(0, 0);
    for (int i = 0; i < m_Path.GetPointCount(); ++i) {
        CPath::CPathPoint* point = m_Path.GetPathPoint(i);
        const Vector<float>& p = point->GetPos();
        if (position.x >= p.x - half.x && position.x <= p.x + half.x && position.y >= p.y - half.y &&
            position.y <= p.y + half.y)
            return point;
    }
    return nullptr;
}

bool CPathEditor::SetClosed(bool closed) {
    if (closed == m_Path.IsClosed()) return false;
    m_Path.SetClosed(closed);
    const int n = m_Path.GetPointCount();
    for (PathPosition* position : m_Attached) {
        if (position->point != n) continue;
        *position = position->coefficient < 0.5f ? PathPosition(n - 1, 1.0f) : PathPosition(1, 0.0f);
    }
    return true;
}

std::vector<int> CPathEditor::DrawnSegments() const {
    std::vector<int> segments;
    const int n = m_Path.GetPointCount();
    if (n == 0) return segments;
    if (m_Path.IsClosed()) segments.push_back(n);
    for (int s = 1; s < n; ++s) segments.push_back(s);
    return segments;
}

Vector<float> CPathEditor::CurvePoint(int segment, float t) const {
    const int n = m_Path.GetPointCount();
    const CPath::CPathPoint& a = *m_Path.GetPathPoint(segment - 1);
    const CPath::CPathPoint& b = *m_Path.GetPathPoint(segment % n);
    return brio::misc::GetBezierPos(a.GetPos(), b.GetPos(), a.GetSecond().GetPos(), b.GetFirst().GetPos(), t);
}

Rect<float> CPathEditor::GetBoundingRect() const {
    const int n = m_Path.GetPointCount();
    if (n == 0) return Rect<float>(0, 0, 0, 0);
    const Vector<float> start = m_Path.GetPathPoint(m_Path.IsClosed() ? n - 1 : 0)->GetPos();
    Vector<float> low = start, high = start;
    for (int segment : DrawnSegments()) {
        for (int i = 0; i <= CurveSamples; ++i) {
            const Vector<float> p = CurvePoint(segment, static_cast<float>(i) / CurveSamples);
            low = Vector<float>(std::min(low.x, p.x), std::min(low.y, p.y));
            high = Vector<float>(std::max(high.x, p.x), std::max(high.y, p.y));
        }
    }
    return Rect<float>(low.x, low.y, high.x - low.x, high.y - low.y);
}

void CPathEditor::CaptureTransform(const Rect<float>& rect) {
    m_CapturedPositions.clear();
    m_CapturedFirst.clear();
    m_CapturedSecond.clear();
    auto normalised = [&rect](const Vector<float>& p) {
        return Vector<float>(Normalise(p.x, rect.x, rect.width), Normalise(p.y, rect.y, rect.height));
    };
    for (int i = 0; i < m_Path.GetPointCount(); ++i) {
        const CPath::CPathPoint& point = *m_Path.GetPathPoint(i);
        m_CapturedPositions.push_back(normalised(point.GetPos()));
        m_CapturedFirst.push_back(normalised(point.GetFirst().GetPos()));
        m_CapturedSecond.push_back(normalised(point.GetSecond().GetPos()));
    }
}

void CPathEditor::ApplyTransform(const Rect<float>& rect, float angle) {
    const brio::misc::Matrix<float> rotation =
        brio::misc::MatrixRotation(angle, rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
    auto placed = [&](const Vector<float>& uv) {
        return Vector<float>(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height).Transform(rotation);
    };
    const std::size_t count = std::min(m_CapturedPositions.size(), static_cast<std::size_t>(m_Path.GetPointCount()));
    for (std::size_t i = 0; i < count; ++i) {
        CPath::CPathPoint& point = *m_Path.GetPathPoint(static_cast<int>(i));
        point.SetPos(placed(m_CapturedPositions[i]));
        point.GetFirst().SetPos(placed(m_CapturedFirst[i]));
        point.GetSecond().SetPos(placed(m_CapturedSecond[i]));
    }
    m_Path.UpdateLength();
}

void CPathEditor::Load(const brio::core::CSettingsGroup& group) {
    m_Path.Load(group);
}

void CPathEditor::Draw(brio::graphics::CRenderer* renderer) const {
    if (!renderer) return;
    const brio::graphics::Color& color = m_Colors.at(m_Highlighted ? ColorHighlighted : ColorNormal);
    const int n = m_Path.GetPointCount();
    for (int segment : DrawnSegments()) {
        const CPath::CPathPoint& end = *m_Path.GetPathPoint(segment % n);
        Vector<float> previous = m_Path.GetPathPoint(segment - 1)->GetPos();
        if (end.IsLine()) {
            renderer->RenderLine(previous, end.GetPos(), color);
            continue;
        }
        for (int i = 0; i <= CurveSamples; ++i) {
            const Vector<float> next = CurvePoint(segment, static_cast<float>(i) / CurveSamples);
            if (next.x == previous.x && next.y == previous.y) continue;
            renderer->RenderLine(previous, next, color);
            previous = next;
        }
    }
    if (!m_PointMarker) return;
    const Vector<float> half = m_PointMarker->GetSize() * 0.5f;
    for (int i = 0; i < n; ++i) {
        const Vector<float> at = m_Path.GetPathPoint(i)->GetPos() - half;
        m_PointMarker->SetOffset(at.x, at.y);
        m_PointMarker->Render(renderer);
    }
}

void CPathEditor::Write(std::string& file, int indent) const {
    auto handle = [&file, indent](const char* name, const Vector<float>& pos) {
        AppendTabs(file, indent + 2);
        file += '<';
        file += name;
        file += ' ';
        WriteXmlFloat(file, "x", pos.x);
        WriteXmlFloat(file, "y", pos.y);
        file += "/>\n";
    };
    AppendTabs(file, indent);
    file += "<path ";
    WriteXmlInt(file, "id", m_Path.GetId());
    WriteXmlString(file, "name", m_Path.GetName());
    WriteXmlBool(file, "lock", m_Path.IsClosed());
    if (m_Path.IsEvenDistribution()) WriteXmlBool(file, "even_distribution", true);
    file += ">\n";
    for (int i = 0; i < m_Path.GetPointCount(); ++i) {
        const CPath::CPathPoint& point = *m_Path.GetPathPoint(i);
        AppendTabs(file, indent + 1);
        file += "<point ";
        WriteXmlFloat(file, "x", point.GetPos().x);
        WriteXmlFloat(file, "y", point.GetPos().y);
        WriteXmlInt(file, "line", point.IsLine() ? 1 : 0);
        file += ">\n";
        handle("first", point.GetFirst().GetPos());
        handle("second", point.GetSecond().GetPos());
        AppendTabs(file, indent + 1);
        file += "</point>\n";
    }
    AppendTabs(file, indent);
    file += "</path>\n";
}

}  // namespace tarn
