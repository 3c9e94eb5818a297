#include "game/level_data/path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/base/geometry.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"

namespace tarn {

namespace {

/// Parameters tried per segment by FindNearestPosition before refining.
constexpr int NearestSamples = 17;
constexpr int NearestRefinements = 24;

std::int32_t g_IdCounter = 0;

float Distance(const Vector<float>& a, const Vector<float>& b) {
    return std::sqrt((b - a).ModSqr());
}

/// The point `distance` from `from` towards `to`; `from` itself when the two coincide.
Vector<float> AlongChord(const Vector<float>& from, const Vector<float>& to, float distance) {
    const float length = Distance(from, to);
    if (length <= 0.0f) return from;
    return from + (to - from) * (distance / length);
}

float Clamp01(float v) {
    return brio::misc::Clamp(v, 0.0f, 1.0f);
}

}  // namespace

void CPath::CPathPoint::SetPos(const Vector<float>& pos) {
    const Vector<float> delta = pos - m_Pos;
    m_Pos = pos;
    m_First.SetPos(m_First.GetPos() + delta);
    m_Second.SetPos(m_Second.GetPos() + delta);
}

CPath::CPath() : m_Id(TakeNewId()) {}

CPath::CPath(const CPath& other) : m_Id(other.m_Id) {
    CopyFrom(other);
}

CPath& CPath::operator=(const CPath& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CPath::~CPath() = default;

void CPath::CopyFrom(const CPath& other) {
    m_Points.clear();
    for (const auto& point : other.m_Points) m_Points.push_back(std::make_unique<CPathPoint>(*point));
    m_Id = other.m_Id;
    m_Name = other.m_Name;
    m_Closed = other.m_Closed;
    m_EvenDistribution = other.m_EvenDistribution;
    m_Length = other.m_Length;
}

std::int32_t CPath::TakeNewId() {
    // A file may raise the counter to the largest id: then it stays there rather than overflow.
    if (g_IdCounter < std::numeric_limits<std::int32_t>::max()) ++g_IdCounter;
    return g_IdCounter;
}

void CPath::RaiseIdCounter(std::int32_t id) {
    g_IdCounter = std::max(g_IdCounter, id);
}

std::int32_t CPath::GetIdCounter() {
    return g_IdCounter;
}

void CPath::SetDefaultName() {
    m_Name = L"Path " + std::to_wstring(m_Id);
}

CPath::CPathPoint* CPath::GetPathPoint(int index) const {
    if (index < 0 || index >= GetPointCount()) return nullptr;
    return m_Points[static_cast<std::size_t>(index)].get();
}

int CPath::IndexOf(const CPoint* point) const {
    for (std::size_t i = 0; i < m_Points.size(); ++i)
        if (m_Points[i].get() == point) return static_cast<int>(i);
    return -1;
}

void CPath::SetChordHandles(CPathPoint& from, CPathPoint& to) {
    from.m_Second.SetPos(AlongChord(from.GetPos(), to.GetPos(), HandleDistance));
    to.m_First.SetPos(AlongChord(to.GetPos(), from.GetPos(), HandleDistance));
}

CPath::CPathPoint* CPath::AddPoint(const Vector<float>& pos) {
    m_Points.push_back(std::make_unique<CPathPoint>(pos));
    CPathPoint& added = *m_Points.back();
    if (m_Points.size() > 1) {
        SetChordHandles(*m_Points[m_Points.size() - 2], added);
        SetChordHandles(added, *m_Points.front());
    }
    UpdateLength();
    return &added;
}

CPath::CPathPoint* CPath::InsertPoint(const CPathPoint* before, float fraction) {
    const int index = IndexOf(before);
    if (index < 0) return nullptr;
    const int segment = SegmentIndex(index);
    const float t = ParameterAtLength(segment, Clamp01(fraction) * before->GetLength());
    auto inserted = std::make_unique<CPathPoint>(SegmentPoint(segment, t));
    CPathPoint& previous = *m_Points[static_cast<std::size_t>(segment - 1)];
    CPathPoint* added = inserted.get();
    m_Points.insert(m_Points.begin() + index, std::move(inserted));
    SetChordHandles(previous, *added);
    SetChordHandles(*added, *m_Points[static_cast<std::size_t>(index) + 1]);
    UpdateLength();
    return added;
}

CPath::CPathPoint* CPath::RemovePoint(const CPathPoint* point) {
    const int index = IndexOf(point);
    if (index < 0) return nullptr;
    m_Points.erase(m_Points.begin() + index);
    UpdateLength();
    if (m_Points.empty()) return nullptr;
    return GetPathPoint(std::min(index, GetPointCount() - 1));
}

CPath::CPathPoint* CPath::FindPointByControl(const CPoint* handle) const {
    for (const auto& point : m_Points)
        if (&point->m_First == handle || &point->m_Second == handle) return point.get();
    return nullptr;
}

int CPath::SegmentIndex(int index) const {
    const int n = GetPointCount();
    return index >= 1 && index < n ? index : n;
}

const CPath::CPathPoint& CPath::SegmentStart(int segment) const {
    return *m_Points[static_cast<std::size_t>(segment - 1)];
}

const CPath::CPathPoint& CPath::SegmentEnd(int segment) const {
    return *m_Points[static_cast<std::size_t>(segment) % m_Points.size()];
}

Vector<float> CPath::SegmentPoint(int segment, float t) const {
    const CPathPoint& a = SegmentStart(segment);
    const CPathPoint& b = SegmentEnd(segment);
    if (b.IsLine()) return a.GetPos() + (b.GetPos() - a.GetPos()) * t;
    return brio::misc::GetBezierPos(a.GetPos(), b.GetPos(), a.GetSecond().GetPos(), b.GetFirst().GetPos(), t);
}

std::array<float, CPath::LengthSamples> CPath::PieceLengths(int segment) const {
    std::array<float, LengthSamples> pieces{};
    Vector<float> previous = SegmentPoint(segment, 0.0f);
    for (int i = 0; i < LengthSamples; ++i) {
        const Vector<float> next = SegmentPoint(segment, static_cast<float>(i + 1) / LengthSamples);
        pieces[static_cast<std::size_t>(i)] = Distance(previous, next);
        previous = next;
    }
    return pieces;
}

float CPath::ComputeSegmentLength(int segment) const {
    if (SegmentEnd(segment).IsLine())
        return Distance(SegmentStart(segment).GetPos(), SegmentEnd(segment).GetPos());
    const auto pieces = PieceLengths(segment);
    return std::accumulate(pieces.begin(), pieces.end(), 0.0f);
}

float CPath::PartialLength(int segment, float t) const {
    t = Clamp01(t);
    if (SegmentEnd(segment).IsLine()) return t * SegmentEnd(segment).GetLength();
    const auto pieces = PieceLengths(segment);
    const float scaled = t * LengthSamples;
    const int whole = std::min(static_cast<int>(scaled), LengthSamples);
    float length = std::accumulate(pieces.begin(), pieces.begin() + whole, 0.0f);
    if (whole < LengthSamples)
        length += (scaled - static_cast<float>(whole)) * pieces[static_cast<std::size_t>(whole)];
    return length;
}

float CPath::ParameterAtLength(int segment, float distance) const {
    const float total = SegmentEnd(segment).GetLength();
    if (total <= 0.0f || distance <= 0.0f) return 0.0f;
    if (distance >= total) return 1.0f;
    if (SegmentEnd(segment).IsLine()) return distance / total;
    float covered = 0.0f;
    const auto pieces = PieceLengths(segment);
    for (int i = 0; i < LengthSamples; ++i) {
        const float piece = pieces[static_cast<std::size_t>(i)];
        if (covered + piece >= distance && piece > 0.0f)
            return (static_cast<float>(i) + (distance - covered) / piece) / LengthSamples;
        covered += piece;
    }
    return 1.0f;
}

void CPath::UpdateLength() {
    m_Length = 0.0f;
    for (int i = 0; i < GetPointCount(); ++i) {
        m_Points[static_cast<std::size_t>(i)]->m_Length = ComputeSegmentLength(SegmentIndex(i));
        m_Length += m_Points[static_cast<std::size_t>(i)]->m_Length;
    }
}

void CPath::UpdateSegmentLength(int index) {
    if (m_Points.empty()) return;
    const int segment = SegmentIndex(index);
    m_Points[static_cast<std::size_t>(segment) % m_Points.size()]->m_Length = ComputeSegmentLength(segment);
    m_Length = 0.0f;
    for (const auto& point : m_Points) m_Length += point->m_Length;
}

Vector<float> CPath::GetPoint(const PathPosition& position) const {
    if (m_Points.empty()) return Vector<float>();
    return SegmentPoint(SegmentIndex(position.point), Clamp01(position.coefficient));
}

float CPath::DistanceFromStart(const PathPosition& position) const {
    if (m_Points.empty()) return 0.0f;
    const int segment = SegmentIndex(position.point);
    float distance = 0.0f;
    for (int s = 1; s < segment; ++s) distance += SegmentEnd(s).GetLength();
    return distance + PartialLength(segment, position.coefficient);
}

float CPath::GetDistance(const PathPosition& a, const PathPosition& b) const {
    return DistanceFromStart(b) - DistanceFromStart(a);
}

PathPosition CPath::GetPositionAtDistance(float distance) const {
    const int n = GetPointCount();
    if (n == 0) return PathPosition();
    int last = n - 1;
    if (m_Closed) {
        last = n;
        if (m_Length <= 0.0f) return PathPosition();
        distance = std::fmod(distance, m_Length);
        if (distance < 0.0f) distance += m_Length;
    } else {
        if (n == 1) return PathPosition();
        const float open = m_Length - m_Points.front()->GetLength();
        if (distance < 0.0f) distance += open;
        distance = brio::misc::Clamp(distance, 0.0f, open);
    }
    for (int s = 1; s <= last; ++s) {
        const float length = SegmentEnd(s).GetLength();
        if (distance <= length || s == last) return PathPosition(s, ParameterAtLength(s, distance));
        distance -= length;
    }
    return PathPosition(last, 1.0f);
}

PathPosition CPath::Interpolate(const PathPosition& from, const PathPosition& to, float k) const {
    if (m_Points.empty() || from == to || k <= 0.0f) return from;
    if (k >= 1.0f) return to;
    const float start = DistanceFromStart(from);
    float way = DistanceFromStart(to) - start;
    if (m_Closed && m_Length > 0.0f) {
        if (way > m_Length / 2)
            way -= m_Length;
        else if (way < -m_Length / 2)
            way += m_Length;
    }
    return GetPositionAtDistance(start + way * k);
}

PathPosition CPath::FindNearestPosition(const Vector<float>& point) const {
    const int n = GetPointCount();
    const int last = m_Closed ? n : n - 1;
    PathPosition best;
    float bestDistance = -1.0f;
    for (int s = 1; s <= last; ++s) {
        auto distanceAt = [&](float t) { return (SegmentPoint(s, t) - point).ModSqr(); };
        float t = 0.0f;
        float d = distanceAt(0.0f);
        for (int i = 1; i < NearestSamples; ++i) {
            const float ti = static_cast<float>(i) / (NearestSamples - 1);
            const float di = distanceAt(ti);
            if (di < d) t = ti, d = di;
        }
        float step = 1.0f / (NearestSamples - 1);
        for (int i = 0; i < NearestRefinements; ++i, step /= 2) {
            for (const float ti : {Clamp01(t - step), Clamp01(t + step)}) {
                const float di = distanceAt(ti);
                if (di < d) t = ti, d = di;
            }
        }
        if (bestDistance < 0.0f || d < bestDistance) best = PathPosition(s, t), bestDistance = d;
    }
    return best;
}

void CPath::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"id")) {
        m_Id = group.GetIntValue(L"id");
        RaiseIdCounter(m_Id);
    }
    m_Name = group.GetValue(L"name");
    const std::wstring& lock = group.GetValue(L"lock");
    m_Closed = lock == L"1" || lock == L"true";
    m_EvenDistribution = group.GetValue(L"even_distribution") == L"true";
    m_Points.clear();
    for (const auto& child : group.GetChildren()) {
        auto point = std::make_unique<CPathPoint>(
            Vector<float>(child->GetFloatValue(L"x"), child->GetFloatValue(L"y")));
        point->m_Line = child->GetIntValue(L"line") != 0;
        if (const brio::core::CSettingsGroup* first = child->GetFirstChildRef()) {
            point->m_First.SetPos(Vector<float>(first->GetFloatValue(L"x"), first->GetFloatValue(L"y")));
            if (const brio::core::CSettingsGroup* second = first->GetNextSiblingRef())
                point->m_Second.SetPos(
                    Vector<float>(second->GetFloatValue(L"x"), second->GetFloatValue(L"y")));
        }
        m_Points.push_back(std::move(point));
    }
    UpdateLength();
}

void CPath::Write(brio::misc::CXmlElement& parent) const {
    using brio::core::FloatToString;
    brio::misc::CXmlElement path(parent, "path");
    path.Attr("id", m_Id);
    path.Attr("name", m_Name);
    path.Attr("lock", brio::core::BoolToString(m_Closed));
    if (m_EvenDistribution) path.Attr("even_distribution", brio::core::BoolToString(true));
    for (const auto& p : m_Points) {
        brio::misc::CXmlElement point(path, "point");
        point.Attr("x", FloatToString(p->GetPos().x));
        point.Attr("y", FloatToString(p->GetPos().y));
        point.Attr("line", p->IsLine() ? 1 : 0);
        for (const auto& [name, handle] : {std::pair{"first", &p->m_First}, {"second", &p->m_Second}}) {
            brio::misc::CXmlElement element(point, name);
            element.Attr("x", FloatToString(handle->GetPos().x));
            element.Attr("y", FloatToString(handle->GetPos().y));
        }
    }
}

}  // namespace tarn
