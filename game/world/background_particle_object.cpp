#include "game/world/background_particle_object.h"

#include "engine/anim/animated_object.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

namespace {

brio::core::CTimer* NewTimer(brio::core::CTimer* parent) {
    return (parent ? parent : brio::misc::anim::GetAnimationRootTimer())->AttachTimer(std::wstring());
}

}  // namespace

CBackgroundParticleObject::CBackgroundParticleObject(const std::wstring& resId, brio::core::CTimer* parent)
    : CBackgroundObject(resId, parent), m_Emitter(NewTimer(parent)) {
    if (const brio::core::CSettingsGroup* description = FindParticleDescription(resId)) {
        m_Emitter.Load(*description);
        SetSize(EmitterWidgetSize, EmitterWidgetSize);
    } else {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot find particle description \"%s\"",
                                      brio::misc::ToNarrowString(resId).c_str());
    }
    OnMoved();
}

void CBackgroundParticleObject::Load(const brio::core::CSettingsGroup& group) {
    CBackgroundObject::Load(group);
    SetBeginTime(group.GetFloatValue(L"begin_time"));
}

void CBackgroundParticleObject::SetFixEmitter(bool fix) {
    if (fix == IsFixEmitter()) return;
    CBackgroundObject::SetFixEmitter(fix);
    m_Emitter.Restart();
    OnMoved();
}

CBackgroundObject::Ptr CBackgroundParticleObject::Clone() const {
    return Ptr(new CBackgroundParticleObject(GetResId(), GetAnimationTimer()->GetParent()));
}

void CBackgroundParticleObject::SetBeginTime(float seconds) {
    m_BeginTime = seconds;
    m_Emitter.Restart();
    // The steps are as many milliseconds as the time has seconds: a thousand steps whatever the time.
    m_Emitter.AdvanceTime(seconds * 1000.0f, seconds);
}

void CBackgroundParticleObject::DoUpdate() {
    CBackgroundObject::DoUpdate();
    m_Emitter.Update();
}

void CBackgroundParticleObject::OnMoved() {
    const Vector<float> centre = GetSize() * 0.5f;
    m_Emitter.SetPos(IsFixEmitter() ? centre : GetOffset() + centre);
}

void CBackgroundParticleObject::DrawContent(brio::graphics::CRenderer& renderer) {
    if (!IsFixEmitter()) renderer.ApplyMatrix(brio::misc::MatrixTranslation(-GetOffset().x, -GetOffset().y));
    m_Emitter.Draw(renderer);
}

}  // namespace tarn
