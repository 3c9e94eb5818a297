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
}

CEffectTimer::~CEffectTimer() {
    // Once the time manager is gone it has freed every timer itself.
    if (m_Timer && graphics::CImage::GetTimeManager()) m_Timer->Destroy();
}

float CEffectTimer::GetTime() const {
    return m_Timer ? m_Timer->GetTime() : 0.0f;
}

}  // namespace brio::gui
