#include "engine/anim/particle_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/core/settings_value.h"
#include "engine/graphics/renderer.h"
#include "engine/base/geometry.h"
#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {

namespace {

const core::CSettingsGroup& FindDescription(const std::string& id) {
    core::CApplication* application = core::GetApplication();
    if (!application) return core::CSettingsGroup::GetEmptyGroup();
    return application->GetSettings()
        .GetChild(L"Particles")
        .GetChildByAttribute(L"particle", L"id", ToWideString(id), true);
}

}  // namespace

CParticleObject::CParticleObject(const char* particleId)
    : m_Emitter(GetAnimationRootTimer()->AttachTimer(std::wstring())), m_Color(255, 255, 255, 255) {
    SetFixEmitter(true);
    SetParticle(particleId ? particleId : "");
}

float CParticleObject::BaseWidth() const {
    return std::max(MinEmitterExtent, m_BaseEmitterWidth);
}
float CParticleObject::BaseHeight() const {
    return std::max(MinEmitterExtent, m_BaseEmitterHeight);
}

void CParticleObject::SetParticle(const char* particleId) {
    m_ParticleId = particleId ? particleId : "";
    m_Emitter.Restart();
    m_Emitter.Load(FindDescription(m_ParticleId));
    if (m_AdvanceTime > 0) m_Emitter.AdvanceTime(static_cast<float>(m_AdvanceTime), AdvanceStep);
    m_BaseEmission = m_Emitter.GetEmission();
    m_BaseEmitterWidth = m_Emitter.GetEmitterSize().x;
    m_BaseEmitterHeight = m_Emitter.GetEmitterSize().y;
}

void CParticleObject::SetFixEmitter(bool fix) {
    m_FixEmitter = fix;
    SetPosition(GetPos());
    m_Emitter.ForgetPreviousPos();
    SetAngle(GetAngle());
    SetPoly(GetPoly());
}

void CParticleObject::SetScaleParticles(bool scale) {
    m_ScaleParticles = scale;
    SetPoly(GetPoly());
}

Poly<4> CParticleObject::GetPoly() const {
    const float hw = BaseWidth() * m_ScaleX / 2.0f;
    const float hh = BaseHeight() * m_ScaleY / 2.0f;
    return Poly4FromPoints({-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh});
}

void CParticleObject::SetPoly(const Poly<4>& poly) {
    m_ScaleX = std::fabs(poly.Point(2).x - poly.Point(0).x) / BaseWidth();
    m_ScaleY = std::fabs(poly.Point(2).y - poly.Point(0).y) / BaseHeight();
    if (!m_ScaleParticles) {
        m_Emitter.SetEmission(m_BaseEmission * m_ScaleX * m_ScaleY);
        m_Emitter.SetParticleScale(1.0f, 1.0f);
        m_Emitter.SetEmitterSize(m_BaseEmitterWidth * m_ScaleX, m_BaseEmitterHeight * m_ScaleY);
    } else if (m_FixEmitter) {
        m_Emitter.SetParticleScale(m_ScaleX, m_ScaleY);
        m_Emitter.SetEmitterSize(m_BaseEmitterWidth * m_ScaleX, m_BaseEmitterHeight * m_ScaleY);
    } else {
        m_Emitter.SetEmission(m_BaseEmission);
        m_Emitter.SetParticleScale(1.0f, 1.0f);
        m_Emitter.SetEmitterSize(m_BaseEmitterWidth, m_BaseEmitterHeight);
    }
}

void CParticleObject::ResetPoly() {
    m_ScaleX = m_ScaleY = 1.0f;
    SetPoly(GetPoly());
}

void CParticleObject::SetAngle(float angle) {
    m_Angle = angle;
    m_Emitter.SetAngleShift(m_FixEmitter ? angle : 0.0f);
}

void CParticleObject::SetPosition(const Vector<float>& pos) {
    m_Pos = pos;
    if (m_FixEmitter) m_Emitter.SetPos(pos);
}

void CParticleObject::SetAdditiveBlend(bool additive) {
    const std::uint32_t flags = m_Emitter.GetFlags();
    m_Emitter.SetFlags(additive ? flags | graphics::ParticleFlagAdditive
                                : flags & ~graphics::ParticleFlagAdditive);
}

bool CParticleObject::IsAdditiveBlend() const {
    return (m_Emitter.GetFlags() & graphics::ParticleFlagAdditive) != 0;
}

void CParticleObject::Reload() {
    m_Emitter.SetTexture(m_Emitter.GetTextureId());
}

void CParticleObject::Draw(graphics::CRenderer* renderer) const {
    if (!renderer || !IsVisible()) return;
    renderer->PushState();
    graphics::CRendererStateGuard guard(renderer);
    renderer->SetColor(m_Color);
    if (!m_FixEmitter || m_FlipFlags != 0) {
        const float fx = (m_FlipFlags & FlipHorizontal) ? -1.0f : 1.0f;
        const float fy = (m_FlipFlags & FlipVertical) ? -1.0f : 1.0f;
        Matrix<float> m = MatrixScale(fx, fy);
        if (!m_FixEmitter) {
            m = MatrixRotation(m_Angle);
            if (m_ScaleParticles) m = m * MatrixScale(fx * m_ScaleX, fy * m_ScaleY);
        }
        const Vector<float>& e = m_Emitter.GetPos();
        renderer->ApplyMatrix(MatrixTranslation(-e.x, -e.y) * m * MatrixTranslation(m_Pos.x, m_Pos.y));
    }
    m_Emitter.Draw(*renderer);
}

void CParticleObject::Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) {
    const std::string id = group.GetNarrowValue(L"p_id");
    m_AdvanceTime = group.IsValue(L"adv_time") ? group.GetIntValue(L"adv_time") : m_AdvanceTime;
    SetParticle(id.c_str());
    SetFixEmitter(group.GetValue(L"fix_emit") == L"true");
    m_ScaleParticles = group.GetValue(L"scale") == L"true";
    SetPoly(GetPoly());
    CClipObject::Load(group, paths);
}

void CParticleObject::SaveAttributes(CXmlElement& element) const {
    CClipObject::SaveAttributes(element);
    element.Attr("p_id", m_ParticleId);
    element.Attr("fix_emit", core::BoolToString(m_FixEmitter));
    element.Attr("adv_time", core::IntToString(m_AdvanceTime));
    element.Attr("scale", core::BoolToString(m_ScaleParticles));
}

std::unique_ptr<CClipObject> CParticleObject::Clone() const {
    return std::make_unique<CParticleObject>(*this);
}

}  // namespace brio::misc::anim
