#include "engine/anim/clip_view_object.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/anim/clip_library.h"
#include "engine/base/geometry.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {

namespace {

Poly<4> CentredBox(const Vector<float>& size) {
    const float hw = size.x / 2.0f;
    const float hh = size.y / 2.0f;
    return Poly4FromPoints({-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh});
}

}  // namespace

CClipViewObject::CClipViewObject(const std::string& clipId) {
    SetClip(clipId);
}

void CClipViewObject::SetClip(const std::string& clipId) {
    m_ClipId = clipId;
    m_Clip.Load(FindClip(clipId), true);
}

void CClipViewObject::Draw(graphics::CRenderer* renderer) const {
    if (IsVisible()) m_Clip.Draw(renderer);
}

void CClipViewObject::SetPoly(const Poly<4>& poly) {
    m_Clip.SetSize(Vector<float>(std::fabs(poly.Point(2).x - poly.Point(0).x),
                                 std::fabs(poly.Point(2).y - poly.Point(0).y)));
}

Poly<4> CClipViewObject::GetPoly() const {
    return CentredBox(m_Clip.GetSize());
}

void CClipViewObject::ResetPoly() {
    SetPoly(CentredBox(m_Clip.GetViewSize()));
}

void CClipViewObject::Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) {
    SetClip(group.GetNarrowValue(L"clip_id"));
    CClipObject::Load(group, paths);
}

void CClipViewObject::SaveAttributes(CXmlElement& element) const {
    element.Attr("clip_id", m_ClipId);
    CClipObject::SaveAttributes(element);
}

std::unique_ptr<CClipObject> CClipViewObject::Clone() const {
    return std::make_unique<CClipViewObject>(*this);
}

}  // namespace brio::misc::anim
