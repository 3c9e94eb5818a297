#include "game/fx/particle_widget.h"

#include "engine/anim/animated_object.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/common/widget_registration.h"

namespace tarn {

RegisterParticleWidget::RegisterParticleWidget() {
    RegisterWidgetType<CParticleWidget>(L"particle_widget");
}

CParticleWidget::CParticleWidget()
    : m_Timer(brio::misc::anim::GetAnimationRootTimer()->AttachTimer(std::wstring())) {}

CParticleWidget::~CParticleWidget() {
    // The emitters' timers are children of the own timer: they go first.
    m_System.Load(brio::core::CSettingsGroup::GetEmptyGroup());
    m_Timer->Destroy();
}

void CParticleWidget::SetTimerParent(brio::core::CTimer* timer) {
    m_Timer->SetParent(timer ? timer : brio::misc::anim::GetAnimationRootTimer());
}

void CParticleWidget::Load(const brio::core::CSettingsGroup& description,
                           const brio::core::CSettingsGroup& templates) {
    CWidget::Load(description, templates);
    m_System.Load(description);
    m_System.AttachTimers(m_Timer);
    m_System.SetPosition(Vector<float>());
}

void CParticleWidget::DoUpdate() {
    m_System.Update();
}

void CParticleWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    if (renderer) m_System.Draw(*renderer);
    CWidget::DoDraw(renderer);
}

}  // namespace tarn
