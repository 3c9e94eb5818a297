#include "engine/gui/transformation_widget.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/geometry.h"
#include "engine/base/matrix.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

using misc::Location;
using misc::Vector;

namespace {

/// Resize handles: even indices on the corners, odd ones on the edge middles.
const Vector<float> ResizeCoefs[CTransformationWidget::ResizeHandleCount] = {
    {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f},
    {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}};
const Vector<float> CornerCoefs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
const Vector<float> Middle(0.5f, 0.5f);
/// Hit size of a handle without a picture.
constexpr float BareHandleSize = 8.0f;
constexpr int ShownHandle = 0;
constexpr int HiddenHandle = FlagHidden | FlagDisabled;
const graphics::Color OutlineColor(255, 255, 255, 255);

float Area(const misc::Poly<4>& quad) {
    float twice = 0.0f;
    for (unsigned int i = 0; i < 4; ++i) {
        const Vector<float>& a = quad.Point(i);
        const Vector<float>& b = quad.Point((i + 1) % 4);
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

Vector<float> Truncated(const Vector<float>& p) {
    return Vector<float>(static_cast<float>(misc::TruncateToInt(p.x)),
                         static_cast<float>(misc::TruncateToInt(p.y)));
}

}  // namespace

CTransformationWidget::CTransformationWidget() : CTransformationWidget(std::wstring()) {}

CTransformationWidget::CTransformationWidget(const std::wstring& id)
    : CWidget(id, LayerTop, BroadcastOnMouseUp) {
    MakeHandles();
    SetTransformFlags(m_TransformFlags);
}

CTransformationWidget::~CTransformationWidget() = default;

void CTransformationWidget::MakeHandles() {
    for (ImagePtr& handle : m_ResizeHandles) {
        handle = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
        AddWidget(handle);
    }
    for (ImagePtr& handle : m_RotateHandles) {
        handle = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
        AddWidget(handle);
    }
    m_PivotImage = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
    AddWidget(m_PivotImage);
}

Vector<float> CTransformationWidget::GetResizeHandlePos(int index) const {
    return m_Location.GetAbsPos(ResizeCoefs[index]);
}

Vector<float> CTransformationWidget::GetRotateHandlePos(int index) const {
    const Vector<float> corner = m_Location.GetAbsPos(CornerCoefs[index]);
    const Vector<float> out = corner - m_Location.GetAbsPos(Middle);
    const float length = std::sqrt(out.ModSqr());
    return length > 0.0f ? corner + out * (m_RotateDistance / length) : corner;
}

void CTransformationWidget::PlaceHandles() {
    auto place = [](CImageWidget& handle, const Vector<float>& at) {
        const Vector<float>& size = handle.GetSize();
        handle.SetOffset(at.x - size.x / 2, at.y - size.y / 2);
    };
    for (int i = 0; i < ResizeHandleCount; ++i) place(*m_ResizeHandles[i], GetResizeHandlePos(i));
    for (int i = 0; i < RotateHandleCount; ++i) place(*m_RotateHandles[i], GetRotateHandlePos(i));
    place(*m_PivotImage, m_Pivot);
}

void CTransformationWidget::SetLocation(const Location& location) {
    m_Location = location;
    PlaceHandles();
}

void CTransformationWidget::SetPivot(const Vector<float>& pivot) {
    m_Pivot = pivot;
    PlaceHandles();
}

void CTransformationWidget::PivotToCenter() {
    SetPivot(m_Location.GetAbsPos(Middle));
}

void CTransformationWidget::SetTransformFlags(int flags) {
    m_TransformFlags = flags;
    const bool resize = (flags & FlagCanResize) != 0;
    const bool ratio = (flags & FlagMaintainRatio) != 0;
    for (int i = 0; i < ResizeHandleCount; ++i)
        m_ResizeHandles[i]->SetFlags(resize && !(ratio && i % 2 == 1) ? ShownHandle : HiddenHandle);
    const int rotate = (flags & FlagCanRotate) ? ShownHandle : HiddenHandle;
    for (const ImagePtr& handle : m_RotateHandles) handle->SetFlags(rotate);
    m_PivotImage->SetFlags(rotate);
}

void CTransformationWidget::BeginMoving(const Vector<float>& point) {
    m_DragType = DragAll;
    m_DragStart = Truncated(point);
    m_StartLocation = m_Location;
    m_StartPivot = m_Pivot;
}

void CTransformationWidget::Move(const Vector<float>& offset) {
    m_Location.Pos += offset;
    m_Pivot += offset;
    PlaceHandles();
    RaiseEvent(L"changed");
}

void CTransformationWidget::Express(Entry& entry) const {
    entry.angle = m_Location.Angle;
    entry.valid = Area(m_Location.Contour) > FLT_EPSILON;
    if (!entry.valid) return;
    for (unsigned int i = 0; i < 4; ++i)
        entry.corners[i] = m_Location.GetPolyPos(entry.location.GetAbsPos(CornerCoefs[i]));
    entry.pos = m_Location.GetPolyPos(entry.location.Pos);
}

Location CTransformationWidget::Map(const Entry& entry) const {
    if (!entry.valid) return entry.location;
    Location out;
    out.Pos = m_Location.GetAbsPos(entry.pos);
    out.Angle = entry.location.Angle + (m_Location.Angle - entry.angle);
    const misc::Matrix<float> unturn = misc::MatrixRotation(-out.Angle, out.Pos.x, out.Pos.y);
    for (unsigned int i = 0; i < 4; ++i)
        out.Contour.Point(i) = m_Location.GetAbsPos(entry.corners[i]).Transform(unturn) - out.Pos;
    return out;
}

void CTransformationWidget::ResetTransformingLocations() {
    m_Entries.clear();
    m_HasCursor = false;
}

void CTransformationWidget::AddTransformingLocation(const Location& location) {
    Entry entry;
    entry.location = location;
    Express(entry);
    m_Entries.push_back(entry);
}

bool CTransformationWidget::GetFirstTransformingLocation(Location& out) {
    m_HasCursor = true;
    m_Cursor = 0;
    if (m_Entries.empty()) return false;
    out = Map(m_Entries.front());
    return true;
}

bool CTransformationWidget::GetNextTransformingLocation(Location& out) {
    if (!m_HasCursor || m_Cursor >= m_Entries.size()) return false;
    if (++m_Cursor >= m_Entries.size()) return false;
    out = Map(m_Entries[m_Cursor]);
    return true;
}

void CTransformationWidget::AdaptTransformingLocations() {
    for (Entry& entry : m_Entries) {
        entry.location = Map(entry);
        Express(entry);
    }
}

void CTransformationWidget::FitLocation(bool fitToBounds) {
    // The entries as they stand now, before the location they are expressed in changes.
    for (Entry& entry : m_Entries) entry.location = Map(entry);
    if (!m_Entries.empty()) {
        if (!fitToBounds && m_Entries.size() == 1) {
            m_Location = m_Entries.front().location;
        } else {
            float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
            for (const Entry& entry : m_Entries)
                for (const Vector<float>& coef : CornerCoefs) {
                    const Vector<float> corner = entry.location.GetAbsPos(coef);
                    left = std::min(left, corner.x);
                    top = std::min(top, corner.y);
                    right = std::max(right, corner.x);
                    bottom = std::max(bottom, corner.y);
                }
            misc::Poly<4> box;
            box.Point(0) = {left, top};
            box.Point(1) = {right, top};
            box.Point(2) = {right, bottom};
            box.Point(3) = {left, bottom};
            m_Location = Location(box);
        }
    }
    for (Entry& entry : m_Entries) Express(entry);
    m_Pivot = m_Location.GetAbsPos(Middle);
    PlaceHandles();
}

bool CTransformationWidget::Hits(const CImageWidget& handle, const Vector<float>& at,
                                 const Vector<float>& point) const {
    if (handle.GetFlags() & FlagHidden) return false;
    Vector<float> size = handle.GetSize();
    if (size.x <= 0.0f || size.y <= 0.0f) size = {BareHandleSize, BareHandleSize};
    return std::fabs(point.x - at.x) <= size.x / 2 && std::fabs(point.y - at.y) <= size.y / 2;
}

void CTransformationWidget::ResizeTo(const Vector<float>& point) {
    const Location& start = m_StartLocation;
    const Vector<float> coef = ResizeCoefs[m_DragHandle];
    // In the location's own unturned frame, relative to its position.
    const Vector<float> local =
        point.Transform(misc::MatrixRotation(-start.Angle, start.Pos.x, start.Pos.y)) - start.Pos;
    const Vector<float> fixed =
        misc::GetPosInPoly4(start.Contour, Vector<float>(1.0f - coef.x, 1.0f - coef.y));
    const Vector<float> handle = misc::GetPosInPoly4(start.Contour, coef);
    float sx = 1.0f, sy = 1.0f;
    if (coef.x != 0.5f && handle.x != fixed.x) sx = (local.x - fixed.x) / (handle.x - fixed.x);
    if (coef.y != 0.5f && handle.y != fixed.y) sy = (local.y - fixed.y) / (handle.y - fixed.y);
    if (m_TransformFlags & FlagMaintainRatio) {
        const float s = coef.x == 0.5f   ? sy
                        : coef.y == 0.5f ? sx
                                         : (std::fabs(sx - 1) >= std::fabs(sy - 1) ? sx : sy);
        sx = sy = s;
    }
    misc::Poly<4> scaled;
    for (unsigned int i = 0; i < 4; ++i) {
        const Vector<float> d = start.Contour.Point(i) - fixed;
        scaled.Point(i) = fixed + Vector<float>(d.x * sx, d.y * sy);
    }
    const Location centred(scaled);
    const Vector<float> pivotCoef = start.GetPolyPos(m_StartPivot);
    m_Location.Pos = start.Pos + centred.Pos.Transform(misc::MatrixRotation(start.Angle));
    m_Location.Contour = centred.Contour;
    m_Location.Angle = start.Angle;
    m_Pivot = m_Location.GetAbsPos(pivotCoef);
}

void CTransformationWidget::RotateTo(const Vector<float>& point) {
    const Vector<float> from = m_DragStart - m_Pivot;
    const Vector<float> to = point - m_Pivot;
    const float turn = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
    m_Location = m_StartLocation;
    m_Location.Pos = m_StartLocation.Pos.Transform(misc::MatrixRotation(turn, m_Pivot.x, m_Pivot.y));
    m_Location.Angle = m_StartLocation.Angle + turn;
}

bool CTransformationWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys,
                                        bool broadcast) {
    if (broadcast || button != LeftButton) return CWidget::OnMouseDown(point, button, keys, broadcast);
    const Vector<float> p(point);
    DragTypes type = NoDrag;
    if (Hits(*m_PivotImage, m_Pivot, p)) type = DragPivotPoint;
    for (int i = 0; i < RotateHandleCount && type == NoDrag; ++i)
        if (Hits(*m_RotateHandles[i], GetRotateHandlePos(i), p)) {
            type = DragRotatePoint;
            m_DragHandle = i;
        }
    for (int i = 0; i < ResizeHandleCount && type == NoDrag; ++i)
        if (Hits(*m_ResizeHandles[i], GetResizeHandlePos(i), p)) {
            type = DragResizePoint;
            m_DragHandle = i;
        }
    if (type == NoDrag) return CWidget::OnMouseDown(point, button, keys, false);
    BeginMoving(p);
    m_DragType = type;
    return true;
}

bool CTransformationWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    if (broadcast || m_DragType == NoDrag) return CWidget::OnMouseMove(point, keys, broadcast);
    const boost::intrusive_ptr<CTransformationWidget> hold(this);
    const Vector<float> p(point);
    switch (m_DragType) {
        case DragResizePoint:
            ResizeTo(p);
            break;
        case DragRotatePoint:
            RotateTo(p);
            break;
        case DragPivotPoint:
            SetPivot(m_StartPivot + (p - m_DragStart));
            RaiseEvent(L"pivot_moved");
            return true;
        default:
            m_Location = m_StartLocation;
            m_Location.Pos = m_StartLocation.Pos + (p - m_DragStart);
            m_Pivot = m_StartPivot + (p - m_DragStart);
            break;
    }
    PlaceHandles();
    RaiseEvent(L"changed");
    return true;
}

bool CTransformationWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys,
                                      bool broadcast) {
    if (button != LeftButton || m_DragType == NoDrag)
        return broadcast ? false : CWidget::OnMouseUp(point, button, keys, false);
    const boost::intrusive_ptr<CTransformationWidget> hold(this);
    const DragTypes ended = m_DragType;
    m_DragType = NoDrag;
    if (ended != DragPivotPoint) RaiseEvent(L"transform_ended");
    return !broadcast;
}

void CTransformationWidget::LoadKeys(const core::CSettingsGroup& group) {
    graphics::CImage picture;
    if (description::ReadPicture(group, L"resize_handle", picture))
        for (const ImagePtr& handle : m_ResizeHandles) handle->SetImage(picture);
    if (description::ReadPicture(group, L"rotate_handle", picture))
        for (const ImagePtr& handle : m_RotateHandles) handle->SetImage(picture);
    if (description::ReadPicture(group, L"pivot_image", picture)) m_PivotImage->SetImage(picture);
    description::ReadFloat(group, L"rotate_distance", m_RotateDistance);
}

void CTransformationWidget::Load(const core::CSettingsGroup& description,
                                 const core::CSettingsGroup& templates) {
    LoadKeys(description::FindTemplate(description, templates, L"transformation"));
    LoadKeys(description);
    CWidget::Load(description, templates);
    PlaceHandles();
}

void CTransformationWidget::DoDraw(graphics::CRenderer* renderer) {
    if (renderer && Area(m_Location.Contour) > 0.0f) {
        Vector<float> corners[4];
        for (unsigned int i = 0; i < 4; ++i) corners[i] = m_Location.GetAbsPos(CornerCoefs[i]);
        for (unsigned int i = 0; i < 4; ++i)
            renderer->RenderLine(corners[i], corners[(i + 1) % 4], OutlineColor);
    }
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
