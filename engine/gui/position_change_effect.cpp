#include "engine/gui/position_change_effect.h"

#include "engine/gui/base_widget.h"

namespace brio::gui {

CPositionChangeEffect::CPositionChangeEffect(const misc::Vector<float>& target, float duration, float delay,
                                             core::CTimer* parent)
    : m_Target(target), m_Schedule{delay, duration}, m_Timer(parent) {}

void CPositionChangeEffect::InitWidget(CBaseWidget& widget) {
    m_Start = widget.GetOffset();
    m_Schedule.start += m_Timer.GetTime();
}

void CPositionChangeEffect::UpdateWidget(CBaseWidget& widget) {
    if (m_Timer.IsGone()) {  // its clock went with a script's timer: the effect ends where it stands
        SetDead(true);
        return;
    }
    const float now = m_Timer.GetTime();
    switch (m_Schedule.At(now)) {
        case EffectSchedule::Done:
            widget.SetOffset(m_Target.x, m_Target.y);
            SetDead(true);
            break;
        case EffectSchedule::Between: {
            const float t = now - m_Schedule.start;
            const float d = m_Schedule.duration;
            widget.SetOffset(m_Start.x + (m_Target.x - m_Start.x) * t / d,
                             m_Start.y + t * (m_Target.y - m_Start.y) / d);
            break;
        }
        case EffectSchedule::Before:
            break;
    }
}

}  // namespace brio::gui
