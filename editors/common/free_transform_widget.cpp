#include "editors/common/free_transform_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/base/matrix.h"
#include "engine/base/poly.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/image_widget.h"

namespace tarn {

using brio::misc::Matrix;
using brio::misc::Vector;
using brio::gui::CWidget;

namespace {

constexpr float Tolerance = 0.001f;
constexpr int FlagsOff = brio::gui::FlagHidden | brio::gui::FlagDisabled;

float Length(const Vector<float>& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vector<float> Midpoint(const Vector<float>& a, const Vector<float>& b) {
    return Vector<float>((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

/// The base angle of each corner's rotation picture, with pi taken as 3.1415.
float RotationBaseAngle(int key) {
    switch (key) {
        case CFreeTransformWidget::TopLeft: return -1.57075f;
        case CFreeTransformWidget::BottomLeft: return 3.1415f;
        case CFreeTransformWidget::BottomRight: return 1.57075f;
        default: return 0.0f;
    }
}

/// A key point of the unrotated w x h rectangle.
Vector<float> KeyPoint(int key, const Vector<float>& size) {
    const float w = size.x, h = size.y;
    const Vector<float> points[] = {{0, h / 2}, {w, h / 2}, {w / 2, 0}, {w / 2, h},
                                    {0, 0},     {w, 0},     {0, h},     {w, h}};
    return points[key];
}

boost::intrusive_ptr<brio::gui::CImageWidget> MakeImage(const std::wstring& image) {
    boost::intrusive_ptr<brio::gui::CImageWidget> widget(new brio::gui::CImageWidget(image, std::wstring(), 0, 0));
    widget->RemFlags(FlagsOff);
    return widget;
}

/// An edge drag: the handle, the edge's two corners with the far corners they slide towards, and the
/// two neighbouring edge handles with the corners they lie between.
struct EdgeDrag {
    int opposite, e1, e2, c1, c2, f1, f2;
};
const EdgeDrag EdgeDrags[] = {{1, 2, 3, 6, 4, 7, 5}, {0, 3, 2, 5, 7, 4, 6}, {3, 1, 0, 4, 5, 6, 7}, {2, 0, 1, 7, 6, 5, 4}};

/// A corner drag: its neighbours, the opposite corner and the four edge handles in that order.
struct CornerDrag {
    int a1, o, a2, m1, m2, m3, m4;
};
const CornerDrag CornerDrags[] = {{5, 7, 6, 0, 2, 1, 3}, {7, 6, 4, 2, 1, 3, 0}, {4, 5, 7, 3, 0, 2, 1}, {6, 4, 5, 1, 3, 0, 2}};

}  // namespace

Vector<float> PerpendicularFoot(const Vector<float>& a, const Vector<float>& b, const Vector<float>& p) {
    if (std::fabs(b.x - a.x) < Tolerance) return Vector<float>(a.x, p.y);
    if (std::fabs(b.y - a.y) < Tolerance) return Vector<float>(p.x, a.y);
    const float k = (b.y - a.y) / (b.x - a.x);
    const float b1 = a.y - k * a.x;
    const float k2 = -1.0f / k;
    const float b2 = p.y - k2 * p.x;
    const float x = (b2 - b1) / (k - k2);
    return Vector<float>(x, b1 + k * x);
}

bool IsInsideSegment(const Vector<float>& a, const Vector<float>& b, const Vector<float>& f) {
    const float length = Length(a - b);
    return Length(f - a) < length && Length(f - b) < length;
}

CFreeTransformWidget::CFreeTransformWidget(const std::wstring& transformImage, const std::wstring& rotationImage,
                                           const std::wstring& pivotImage)
    : CWidget(std::wstring(), 0, 0), m_Pivot(MakeImage(pivotImage)) {
    for (int key = LeftMiddle; key <= BottomRight; ++key) m_TransformHandles[key] = MakeImage(transformImage);
    for (int key = TopLeft; key <= BottomRight; ++key) m_RotationHandles[key] = MakeImage(rotationImage);
    HideHandles(false);
}

CFreeTransformWidget::~CFreeTransformWidget() = default;

const boost::intrusive_ptr<CWidget>& CFreeTransformWidget::GetTransformHandle(int key) const {
    return m_TransformHandles.at(key);
}

const boost::intrusive_ptr<CWidget>& CFreeTransformWidget::GetRotationHandle(int key) const {
    return m_RotationHandles.at(key);
}

Vector<float> CFreeTransformWidget::CentreOf(const brio::gui::CBaseWidget& widget) {
    return widget.GetOffset() + widget.GetSize() * 0.5f;
}

void CFreeTransformWidget::CentreOn(brio::gui::CBaseWidget& widget, const Vector<float>& centre) {
    const Vector<float> offset = centre - widget.GetSize() * 0.5f;
    widget.SetOffset(offset.x, offset.y);
}

bool CFreeTransformWidget::Hits(const brio::gui::CBaseWidget& widget, const Vector<float>& p) {
    return (widget.GetFlags() & FlagsOff) == 0 && widget.GetPoly().IsContains(p.x, p.y);
}

void CFreeTransformWidget::HideHandles(bool hide) {
    m_EdgeHandlesHidden = hide;
    for (int key = LeftMiddle; key <= BottomMiddle; ++key) {
        if (hide) {
            m_TransformHandles[key]->AddFlags(FlagsOff);
        } else {
            m_TransformHandles[key]->RemFlags(FlagsOff);
        }
    }
}

void CFreeTransformWidget::SetLocation(const Vector<float>& position, const Vector<float>& size, float angle) {
    m_EdgeHandlesHidden = true;
    m_Moving = m_Resizing = m_Rotating = m_PivotDragging = false;
    m_AngleAtDragStart = 0.0f;
    m_Angle = angle;
    RemoveAllWidgets();
    SetOffset(position.x, position.y);
    CentreOn(*m_Pivot, size * 0.5f);
    for (int key = TopLeft; key <= BottomRight; ++key) {
        CentreOn(*m_RotationHandles[key], KeyPoint(key, size));
        AddWidget(m_RotationHandles[key]);
    }
    for (int key = LeftMiddle; key <= BottomRight; ++key) {
        CentreOn(*m_TransformHandles[key], KeyPoint(key, size));
        AddWidget(m_TransformHandles[key]);
    }
    AddWidget(m_Pivot);
    SaveDragState();
    RotateBy(angle);
}

brio::misc::Rect<float> CFreeTransformWidget::GetRect() const {
    const Vector<float> middle = Midpoint(Centre(TopMiddle), Centre(BottomMiddle));
    const Vector<float> corner = Centre(TopLeft).Transform(brio::misc::MatrixRotation(-m_Angle, middle.x, middle.y));
    return brio::misc::Rect<float>(GetOffset().x + corner.x, GetOffset().y + corner.y,
                                   Length(Centre(RightMiddle) - Centre(LeftMiddle)),
                                   Length(Centre(BottomMiddle) - Centre(TopMiddle)));
}

void CFreeTransformWidget::SaveDragState() {
    for (int key = LeftMiddle; key <= BottomRight; ++key) m_Saved[key] = m_TransformHandles[key]->GetOffset();
    const brio::misc::Rect<float> r = GetRect();
    const Vector<float> pivot = GetOffset() + CentreOf(*m_Pivot);
    // A frame of no width or height keeps the pivot at its edge rather than dividing by zero.
    m_Saved[SavedPivot] = Vector<float>(r.width != 0.0f ? (pivot.x - r.x) / r.width : 0.0f,
                                        r.height != 0.0f ? (pivot.y - r.y) / r.height : 0.0f);
    m_Saved[SavedOffset] = GetOffset();
}

void CFreeTransformWidget::RotateBy(float theta) {
    const Vector<float> pivot = CentreOf(*m_Pivot);
    const Matrix<float> turn = brio::misc::MatrixRotation(theta, pivot.x, pivot.y);
    for (int key = LeftMiddle; key <= BottomRight; ++key) {
        CWidget& handle = *m_TransformHandles[key];
        const Vector<float> half = handle.GetSize() * 0.5f;
        handle.SetRotation(brio::misc::MatrixRotation(m_Angle, half.x, half.y));
        const Vector<float> centre = (m_Saved[key] + half).Transform(turn);
        CentreOn(handle, centre);
        if (key < TopLeft) continue;
        CWidget& rotation = *m_RotationHandles[key];
        const Vector<float> rotationHalf = rotation.GetSize() * 0.5f;
        rotation.SetRotation(
            brio::misc::MatrixRotation(RotationBaseAngle(key) + m_Angle, rotationHalf.x, rotationHalf.y));
        CentreOn(rotation, centre);
    }
}

void CFreeTransformWidget::CentreRotationHandles() {
    for (int key = TopLeft; key <= BottomRight; ++key) CentreOn(*m_RotationHandles[key], Centre(key));
}

void CFreeTransformWidget::DragHandle(const Vector<float>& delta, int key) {
    std::map<int, Vector<float>> snapshot;
    for (int k = LeftMiddle; k <= BottomRight; ++k) snapshot[k] = m_TransformHandles[k]->GetOffset();
    auto place = [this](int k, const Vector<float>& offset) { m_TransformHandles[k]->SetOffset(offset.x, offset.y); };
    auto offsetOf = [this](int k) { return m_TransformHandles[k]->GetOffset(); };
    const Vector<float> target = m_Saved[key] + delta;
    if (key >= LeftMiddle && key <= BottomMiddle) {
        const EdgeDrag& d = EdgeDrags[key];
        const Vector<float> q = PerpendicularFoot(m_Saved[d.opposite], m_Saved[key], target);
        place(key, q);
        place(d.c1, PerpendicularFoot(m_Saved[d.c1], m_Saved[d.f1], q));
        place(d.c2, PerpendicularFoot(m_Saved[d.c2], m_Saved[d.f2], q));
        CentreOn(*m_RotationHandles[d.c1], Centre(d.c1));
        CentreOn(*m_RotationHandles[d.c2], Centre(d.c2));
        place(d.e1, Midpoint(offsetOf(d.c2), offsetOf(d.f2)));
        place(d.e2, Midpoint(offsetOf(d.c1), offsetOf(d.f1)));
    } else if (key >= TopLeft && key <= BottomRight) {
        const CornerDrag& d = CornerDrags[key - TopLeft];
        const Vector<float> q = PerpendicularFoot(m_Saved[d.o], m_Saved[key], target);
        place(key, q);
        place(d.a1, PerpendicularFoot(m_Saved[d.a1], m_Saved[d.o], q));
        place(d.a2, PerpendicularFoot(m_Saved[d.o], m_Saved[d.a2], q));
        for (int corner : {key, d.a1, d.a2}) CentreOn(*m_RotationHandles[corner], Centre(corner));
        place(d.m1, Midpoint(offsetOf(key), offsetOf(d.a2)));
        place(d.m2, Midpoint(offsetOf(key), offsetOf(d.a1)));
        place(d.m3, Midpoint(offsetOf(d.a1), offsetOf(d.o)));
        place(d.m4, Midpoint(offsetOf(d.o), offsetOf(d.a2)));
    }
    // Smaller than two handles either way, or turned inside out: the step is undone.
    const brio::misc::Rect<float> r = GetRect();
    const Matrix<float> back =
        brio::misc::MatrixRotation(-m_Angle, r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    const Vector<float> topLeft = (GetOffset() + Centre(TopLeft)).Transform(back);
    const Vector<float> bottomRight = (GetOffset() + Centre(BottomRight)).Transform(back);
    const bool accepted = bottomRight.x - topLeft.x >= 2.0f * m_TransformHandles[LeftMiddle]->GetSize().x &&
                          bottomRight.y - topLeft.y >= 2.0f * m_TransformHandles[RightMiddle]->GetSize().y;
    if (accepted) {
        const Vector<float>& saved = m_Saved[SavedPivot];
        const Vector<float> centre(r.x + saved.x * r.width, r.y + saved.y * r.height);
        CentreOn(*m_Pivot, centre - GetOffset());
        return;
    }
    for (const auto& [k, offset] : snapshot) place(k, offset);
    CentreRotationHandles();
}

bool CFreeTransformWidget::RotationAngle(const Vector<float>& delta, int keys, float& theta) const {
    const Vector<float> pivot = GetOffset() + CentreOf(*m_Pivot).Transform(GetRotation());
    const Vector<float>& grab = m_RotationGrabPoint;
    const Vector<float> moved = grab + delta;
    const float a = Length(pivot - grab), b = Length(moved - pivot), c = Length(grab - moved);
    if (std::fabs(a * b) < Tolerance) return false;
    const float cosine = std::min(1.0f, std::max(-1.0f, (a * a + b * b - c * c) / (2.0f * a * b)));
    theta = std::acos(cosine);
    if (std::fabs(grab.x - pivot.x) < Tolerance) return false;
    const float lineY = pivot.y + (grab.y - pivot.y) * (moved.x - pivot.x) / (grab.x - pivot.x);
    const bool positive = (moved.y > lineY && grab.x > pivot.x) || (moved.y <= lineY && grab.x < pivot.x);
    if (!positive) theta = -theta;
    if (keys & brio::gui::ControlPressed) theta = std::trunc(theta / m_RotationStep) * m_RotationStep;
    return true;
}

bool CFreeTransformWidget::IsInsideFrame(float x, float y) const {
    const Vector<float> p(x, y);
    const Vector<float> corners[] = {Centre(TopLeft), Centre(TopRight), Centre(BottomRight), Centre(BottomLeft)};
    for (int i = 0; i < 4; ++i) {
        const Vector<float>& a = corners[i];
        const Vector<float>& b = corners[(i + 1) % 4];
        if (!IsInsideSegment(a, b, PerpendicularFoot(a, b, p))) return false;
    }
    return true;
}

void CFreeTransformWidget::StartDrag(const Vector<int>& point) {
    m_DragStart = Vector<float>(point);
    SaveDragState();
}

bool CFreeTransformWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int /*keys*/,
                                       bool /*broadcast*/) {
    m_LastMousePosition = Vector<float>(point);
    const Vector<float> p(AdaptPos(point));
    if (button != LeftButton) return false;
    if (Hits(*m_Pivot, p)) {
        m_PivotDragging = true;
        StartDrag(point);
        return true;
    }
    if (m_Resizable) {
        for (const auto& [key, handle] : m_TransformHandles) {
            if (!Hits(*handle, p)) continue;
            m_Resizing = true;
            m_ActiveHandle = key;
            StartDrag(point);
            return true;
        }
    }
    if (IsInsideFrame(p.x, p.y)) return false;
    for (const auto& [key, handle] : m_RotationHandles) {
        if (!Hits(*handle, p)) continue;
        m_Rotating = true;
        m_ActiveHandle = key;
        m_AngleAtDragStart = m_Angle;
        m_RotationGrabPoint = GetOffset() + handle->GetOffset().Transform(GetRotation());
        StartDrag(point);
        return true;
    }
    return false;
}

bool CFreeTransformWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    m_LastMousePosition = Vector<float>(point);
    const Vector<float> delta = Vector<float>(point) - m_DragStart;
    if (m_Moving) {
        const Vector<float> offset = m_Saved[SavedOffset] + delta;
        SetOffset(offset.x, offset.y);
        RaiseEvent(L"moved");
        return true;
    }
    if (m_Resizing) {
        DragHandle(delta, m_ActiveHandle);
        RaiseEvent(L"resized");
        return true;
    }
    if (m_PivotDragging) {
        const brio::misc::Rect<float> r = GetRect();
        const Vector<float>& saved = m_Saved[SavedPivot];
        const Vector<float> start(r.x + saved.x * r.width, r.y + saved.y * r.height);
        const Vector<float> offset = start - GetOffset() - m_Pivot->GetSize() * 0.5f + delta;
        m_Pivot->SetOffset(offset.x, offset.y);
        return true;
    }
    if (m_Rotating) {
        float theta = 0.0f;
        if (RotationAngle(delta, keys, theta)) {
            m_Angle = m_AngleAtDragStart + theta;
            RotateBy(theta);
            RaiseEvent(L"rotated");
        }
        return true;
    }
    return CWidget::OnMouseMove(point, keys, broadcast);
}

bool CFreeTransformWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (m_Moving) {
        const Vector<float> offset = m_Saved[SavedOffset] + (Vector<float>(point) - m_DragStart);
        SetOffset(offset.x, offset.y);
        m_Moving = false;
        return true;
    }
    if (m_Resizing || m_PivotDragging || m_Rotating) {
        m_Resizing = m_PivotDragging = m_Rotating = false;
        return true;
    }
    return CWidget::OnMouseUp(point, button, keys, broadcast);
}

void CFreeTransformWidget::BeginMove(float x, float y) {
    m_Moving = true;
    m_DragStart = Vector<float>(x, y);
    SaveDragState();
}

void CFreeTransformWidget::SubtractOffset(const Vector<float>& offset) {
    const Vector<float> moved = GetOffset() - offset;
    SetOffset(moved.x, moved.y);
}

void CFreeTransformWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!renderer) return;
    const brio::graphics::Color white(255, 255, 255, 255);
    const Vector<float> corners[] = {Centre(TopLeft), Centre(TopRight), Centre(BottomRight), Centre(BottomLeft)};
    for (int i = 0; i < 4; ++i) renderer->RenderLine(corners[i], corners[(i + 1) % 4], white);
}

}  // namespace tarn
