#include "engine/anim/path.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "engine/graphics/renderer.h"
#include "engine/base/geometry.h"

namespace brio::misc::anim {

namespace {

constexpr float PieceTolerance = 0.001f;
constexpr float DegenerateSize = 0.001f;

float Distance(const Vector<float>& a, const Vector<float>& b) {
    return std::sqrt((a - b).ModSqr());
}

}  // namespace

const Vector<float>& CPath::Point::ControlPoints(int index) const {
    static const Vector<float> zero;
    if (index == 0) return p1;
    if (index == 1) return p2;
    return zero;
}

float CPath::Segment::GetLength(int k) const {
    if (k <= 0) return 0.0f;
    if (k > SampleCount) return length;
    return lengths[k - 1];
}

CPath::CPath() {
    m_Location.Contour = Poly4FromPoints({0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f});
}

CPath::CPath(const CPath& other) : CTrackedObject() {
    CopyFrom(other);
}

CPath& CPath::operator=(const CPath& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

void CPath::CopyFrom(const CPath& other) {
    m_Points = other.m_Points;
    m_Segments.clear();
    std::map<const Point*, Point*> map;
    auto dst = m_Points.begin();
    for (const Point& p : other.m_Points) map[&p] = &*dst++;
    for (const Segment& s : other.m_Segments) {
        Segment copy = s;
        copy.from = map[s.from];
        copy.to = map[s.to];
        m_Segments.push_back(copy);
    }
    m_Closed = other.m_Closed;
    m_TotalLength = other.m_TotalLength;
    m_Location = other.m_Location;
}

Vector<float> CPath::BezierAbs(const Segment& s, float t) const {
    return GetBezierPos(Abs(s.from->a), Abs(s.to->a), Abs(s.from->p1), Abs(s.to->p2), t);
}

void CPath::Sample(Segment& s) const {
    Vector<float> previous = Abs(s.from->a);
    float sum = 0.0f;
    for (int i = 0; i < SampleCount; ++i) {
        const Vector<float> point = BezierAbs(s, static_cast<float>(i + 1) * SampleStep);
        sum += Distance(point, previous);
        s.samples[i] = Local(point);
        s.lengths[i] = sum;
        previous = point;
    }
    s.length = sum + Distance(Abs(s.to->a), previous);
}

void CPath::AppendSegment(Point* from, Point* to) {
    Segment s;
    s.from = from;
    s.to = to;
    Sample(s);
    m_Segments.push_back(s);
}

void CPath::AppendSegments() {
    if (m_Points.size() < 2) return;
    if (m_Closed && !m_Segments.empty()) m_Segments.pop_back();
    Point* last = &m_Points.back();
    Point* beforeLast = &*std::prev(m_Points.end(), 2);
    AppendSegment(beforeLast, last);
    if (m_Closed) AppendSegment(last, &m_Points.front());
}

void CPath::UpdateTotalLength() {
    m_TotalLength = 0.0f;
    for (const Segment& s : m_Segments) m_TotalLength += s.length;
}

void CPath::Normalize() {
    const Rect<float> r = GetBoundRect();
    if (std::fabs(r.width) < DegenerateSize || std::fabs(r.height) < DegenerateSize) {
        UpdateTotalLength();
        return;
    }
    auto fit = [&](Vector<float>& v) {
        const Vector<float> abs = Abs(v);
        v = Vector<float>((abs.x - r.x) / r.width, (abs.y - r.y) / r.height);
    };
    for (Point& p : m_Points) {
        fit(p.a);
        fit(p.p1);
        fit(p.p2);
    }
    const float hw = r.width / 2.0f;
    const float hh = r.height / 2.0f;
    m_Location.Pos = Vector<float>(r.x + hw, r.y + hh);
    m_Location.Contour = Poly4FromPoints({-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh});
    m_Location.Angle = 0.0f;
    for (Segment& s : m_Segments) Sample(s);
    UpdateTotalLength();
}

const CPath::Point* CPath::AddLocalPoint(const Point& point) {
    if (!(point.a.x >= 0.0f && point.a.x <= 1.0f && point.a.y >= 0.0f && point.a.y <= 1.0f)) return nullptr;
    m_Points.push_back(point);
    AppendSegments();
    UpdateTotalLength();
    return &m_Points.back();
}

const CPath::Point& CPath::AddAbsPoint(const Vector<float>& anchor, const Vector<float>& control1,
                                       const Vector<float>& control2) {
    m_Points.push_back(Point{Local(control1), Local(control2), Local(anchor)});
    Point* added = &m_Points.back();
    if (m_Points.size() >= 2) {
        AppendSegments();
        Normalize();
    }
    return *added;
}

const CPath::Point* CPath::InsertPoint(float coef) {
    const Vector<float> pos = GetPosByCoef(coef);
    const float d = coef * m_TotalLength;
    float before = 0.0f;
    for (auto it = m_Segments.begin(); it != m_Segments.end(); ++it) {
        if (before + it->length < d) {
            before += it->length;
            continue;
        }
        const float t = it->length > 0.0f ? (d - before) / it->length : 0.0f;
        Point* from = it->from;
        Point* to = it->to;
        const Vector<float> fromA = Abs(from->a);
        const Vector<float> toA = Abs(to->a);
        from->p1 = Local(fromA + (Abs(from->p1) - fromA) * t);
        to->p2 = Local(toA + (Abs(to->p2) - toA) * (1.0f - t));
        const Vector<float> local = Local(pos);
        auto fromIt = FindPoint(from);
        Point* added = &*m_Points.insert(std::next(fromIt), Point{local, local, local});
        it->to = added;
        Sample(*it);
        Segment second;
        second.from = added;
        second.to = to;
        Sample(second);
        m_Segments.insert(std::next(it), second);
        Normalize();
        return added;
    }
    return m_Points.empty() ? nullptr : &m_Points.front();
}

CPath::PointList::iterator CPath::FindPoint(const Point* point) {
    return std::find_if(m_Points.begin(), m_Points.end(), [point](const Point& p) { return &p == point; });
}

void CPath::SetPoint(const Point* point, const Point& value) {
    auto it = FindPoint(point);
    if (it == m_Points.end()) return;
    *it = value;
    for (Segment& s : m_Segments)
        if (s.from == &*it || s.to == &*it) Sample(s);
    Normalize();
}

void CPath::DeletePoint(const Point* point) {
    auto it = FindPoint(point);
    if (it == m_Points.end()) return;
    // The segment arriving at the point takes over the end of the one leaving it, so no segment is
    // left joined to the removed point (this also keeps a closed path closed).
    auto incoming =
        std::find_if(m_Segments.begin(), m_Segments.end(), [&](const Segment& s) { return s.to == point; });
    auto outgoing =
        std::find_if(m_Segments.begin(), m_Segments.end(), [&](const Segment& s) { return s.from == point; });
    if (incoming != m_Segments.end() && outgoing != m_Segments.end()) {
        incoming->to = outgoing->to;
        Sample(*incoming);
        m_Segments.erase(outgoing);
    } else if (incoming != m_Segments.end()) {
        m_Segments.erase(incoming);
    } else if (outgoing != m_Segments.end()) {
        m_Segments.erase(outgoing);
    }
    m_Points.erase(it);
    if (m_Points.size() < 2) m_Segments.clear();
    UpdateTotalLength();
}

void CPath::SetClosed(bool closed) {
    if (m_Closed && !closed) {
        if (!m_Segments.empty()) {
            m_Segments.pop_back();
            Normalize();
        }
    } else if (!m_Closed && closed) {
        if (m_Points.size() >= 2) {
            AppendSegment(&m_Points.back(), &m_Points.front());
            Normalize();
        }
    }
    m_Closed = closed;
}

Vector<float> CPath::GetPosByCoef(float coef) const {
    const float d = Clamp(coef, 0.0f, 1.0f) * m_TotalLength;
    float before = 0.0f;
    for (const Segment& s : m_Segments) {
        if (before + s.length < d) {
            before += s.length;
            continue;
        }
        const float e = d - before;
        for (int i = 0; i <= SampleCount; ++i) {
            const float start = s.GetLength(i);
            const float end = s.GetLength(i + 1);
            if (e > end + PieceTolerance) continue;
            const float piece = end - start;
            const float fraction = piece > 0.0f ? (e - start) / piece : 0.0f;
            const float g = Clamp((fraction + static_cast<float>(i)) * SampleStep, 0.0f, 1.0f);
            return BezierAbs(s, g);
        }
        break;
    }
    return Vector<float>(-1.0f, -1.0f);
}

float CPath::GetCoefByPos(const Vector<float>& p, Vector<float>& offset) const {
    if (m_Segments.empty()) return 0.0f;
    const Vector<float> first = Abs(m_Segments.front().from->a);
    offset = first - p;
    float best = std::sqrt(offset.ModSqr());
    float result = 0.0f;
    float before = 0.0f;
    for (const Segment& s : m_Segments) {
        Vector<float> start = Abs(s.from->a);
        for (int i = 0; i <= SampleCount; ++i) {
            const Vector<float> end = i < SampleCount ? Abs(s.samples[i]) : Abs(s.to->a);
            const Vector<float> nearest = GetNearestPosOnSegment(start, end, p);
            const float distance = Distance(nearest, p);
            if (distance < best) {
                best = distance;
                offset = nearest - p;
                const float along = before + s.GetLength(i) + Distance(nearest, start);
                result = m_TotalLength > 0.0f ? along / m_TotalLength : 0.0f;
            }
            start = end;
        }
        before += s.length;
    }
    return result;
}

const CPath::Segment* CPath::GetSegmentByCoef(float coef) const {
    const float d = coef * m_TotalLength;
    float end = 0.0f;
    for (const Segment& s : m_Segments) {
        end += s.length;
        if (end >= d) return &s;
    }
    return nullptr;
}

const CPath::Segment* CPath::GetSegmentByPos(const Vector<float>& p, Vector<float>& offset) const {
    return GetSegmentByCoef(GetCoefByPos(p, offset));
}

const CPath::Point* CPath::GetPointByPos(const Vector<float>& p, Vector<float>& offset) const {
    Vector<float> unused;
    const Segment* s = GetSegmentByCoef(GetCoefByPos(p, unused));
    if (!s) return m_Points.empty() ? nullptr : &m_Points.front();
    const Vector<float> from = Abs(s->from->a);
    const Vector<float> to = Abs(s->to->a);
    const bool fromNearer = (from - p).ModSqr() < (to - p).ModSqr();
    offset = p - (fromNearer ? from : to);
    return fromNearer ? s->from : s->to;
}

Rect<float> CPath::GetBoundRect() const {
    if (m_Points.empty()) return Rect<float>();
    Vector<float> lo = Abs(m_Points.front().a);
    Vector<float> hi = lo;
    auto add = [&](const Vector<float>& v) {
        lo = Vector<float>(std::min(lo.x, v.x), std::min(lo.y, v.y));
        hi = Vector<float>(std::max(hi.x, v.x), std::max(hi.y, v.y));
    };
    for (const Segment& s : m_Segments) {
        add(Abs(s.from->a));
        add(Abs(s.to->a));
        for (const Vector<float>& sample : s.samples) add(Abs(sample));
    }
    return Rect<float>(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

const CPath::Point* CPath::GetPoint(int index) const {
    if (index < 0 || index >= EnumPoints()) return nullptr;
    return &*std::next(m_Points.begin(), index);
}

int CPath::GetPointNum(const Point* point) const {
    int index = 0;
    for (const Point& p : m_Points) {
        if (&p == point) return index;
        ++index;
    }
    return -1;
}

const CPath::Segment* CPath::GetSegment(int index) const {
    if (index < 0 || index >= EnumSegments()) return nullptr;
    return &*std::next(m_Segments.begin(), index);
}

int CPath::GetSegmentNum(const Segment* segment) const {
    int index = 0;
    for (const Segment& s : m_Segments) {
        if (&s == segment) return index;
        ++index;
    }
    return -1;
}

void CPath::Draw(graphics::CRenderer* renderer, const graphics::Color& color) const {
    if (!renderer) return;
    for (const Segment& s : m_Segments) {
        Vector<float> previous = Abs(s.from->a);
        for (int i = 0; i <= SampleCount; ++i) {
            const Vector<float> next = i < SampleCount ? Abs(s.samples[i]) : Abs(s.to->a);
            renderer->RenderLine(previous, next, color);
            previous = next;
        }
    }
    for (const Point& p : m_Points) {
        const Vector<float> a = Abs(p.a);
        graphics::RenderRect(renderer, Rect<float>(a.x - 2.0f, a.y - 2.0f, 4.0f, 4.0f), color);
    }
}

}  // namespace brio::misc::anim
