#include "engine/gui/effect_timer.h"

#include "engine/core/timer.h"
#include "engine/graphics/image.h"

namespace brio::gui {

CEffectTimer::CEffectTimer(core::CTimer* parent) {
    if (parent) {
        m_Timer = parent->AttachTimer(std::wstring());
    } else if (core::CTimeManager* manager = graphics::CImage::GetTimeManager()) {
        m_Timer = manager->AttachTimer(std::wstring());
    }
    if (m_Timer) m_Alive = misc::CWeakRef(*m_Timer);
}

CEffectTimer::~CEffectTimer() {
    if (core::CTimer* timer = Get()) timer->Destroy();
}

float CEffectTimer::GetTime() const {
    const core::CTimer* timer = Get();
    return timer ? timer->GetTime() : 0.0f;
}

}  // namespace brio::gui
