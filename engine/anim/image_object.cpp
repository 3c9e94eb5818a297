#include "engine/anim/image_object.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "engine/base/geometry.h"
#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {

CImageObject::CImageObject(const char* imageId)
    : m_TextureTimer(GetAnimationRootTimer()->AttachTimer(std::wstring())) {
    SetImage(imageId ? imageId : "");
    ResetPoly();
    m_Location.Angle = 0.0f;
    SetPos(Vector<float>(0.0f, 0.0f));
    m_Dirty = true;
}

CImageObject::CImageObject(const CImageObject& other)
    : CClipObject(other),
      m_Texture(other.m_Texture),
      m_ImageId(other.m_ImageId),
      m_Location(other.m_Location),
      m_Color(other.m_Color),
      m_TextureTimer(other.m_TextureTimer->Clone()),
      m_Additive(other.m_Additive),
      m_FlipFlags(other.m_FlipFlags) {}

CImageObject::~CImageObject() {
    m_TextureTimer->Destroy();
}

void CImageObject::SetImage(const char* imageId) {
    m_ImageId = imageId ? imageId : "";
    m_Texture = nullptr;
    core::CApplication* application = core::GetApplication();
    if (!application || m_ImageId.empty()) return;
    if (auto* resources = dynamic_cast<core::CResourceManager*>(application->GetResourceManager()))
        m_Texture = resources->GetTexture(ToWideString(m_ImageId));
}

void CImageObject::SetPoly(const Poly<4>& poly) {
    m_Location.Contour = poly;
    m_Dirty = true;
}

void CImageObject::ResetPoly() {
    if (!m_Texture) return;
    const float hw = static_cast<float>(m_Texture->GetWidth()) / 2.0f;
    const float hh = static_cast<float>(m_Texture->GetHeight()) / 2.0f;
    SetPoly(Poly4FromPoints({-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}));
}

void CImageObject::SetAngle(float angle) {
    m_Location.Angle = angle;
    m_Dirty = true;
}

void CImageObject::SetFlipFlags(int flags) {
    m_FlipFlags = flags;
    m_Dirty = true;
}

void CImageObject::SetPosition(const Vector<float>& pos) {
    m_Location.Pos = pos;
    m_Dirty = true;
}

Poly<4> CImageObject::GetCorners() const {
    if (m_Dirty) {
        m_Corners = GetAbsPoly();
        if (m_FlipFlags & FlipVertical) {
            std::swap(m_Corners.Point(0), m_Corners.Point(3));
            std::swap(m_Corners.Point(1), m_Corners.Point(2));
        }
        if (m_FlipFlags & FlipHorizontal) {
            std::swap(m_Corners.Point(0), m_Corners.Point(1));
            std::swap(m_Corners.Point(2), m_Corners.Point(3));
        }
        m_Dirty = false;
    }
    return m_Corners;
}

void CImageObject::Draw(graphics::CRenderer* renderer) const {
    if (!renderer || !IsVisible() || !m_Texture) return;
    const Poly<4> corners = GetCorners();
    const graphics::CTexture* frame = m_Texture->GetTexture(m_TextureTimer->GetTime());
    if (!frame) return;
    if (m_Additive) {
        renderer->PushState();
        renderer->SetBlendMode(graphics::CRenderer::BlendAdditive);
    }
    renderer->RenderTexture(frame, corners, m_Color);
    if (m_Additive) renderer->PopState();
}

void CImageObject::Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) {
    SetImage(group.GetNarrowValue(L"i_id").c_str());
    CClipObject::Load(group, paths);
}

void CImageObject::SaveAttributes(CXmlElement& element) const {
    CClipObject::SaveAttributes(element);
    element.Attr("i_id", m_ImageId);
}

std::unique_ptr<CClipObject> CImageObject::Clone() const {
    return std::make_unique<CImageObject>(*this);
}

}  // namespace brio::misc::anim
