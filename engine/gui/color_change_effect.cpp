#include "engine/gui/color_change_effect.h"

#include "engine/gui/base_widget.h"

namespace brio::gui {

CColorChangeEffect::CColorChangeEffect(const graphics::Color& target, float duration, float delay,
                                       core::CTimer* parent)
    : m_Target(target), m_Schedule{delay, duration}, m_Timer(parent) {}

void CColorChangeEffect::InitWidget(CBaseWidget& widget) {
    m_Start = widget.GetColor();
    m_Schedule.start += m_Timer.GetTime();
}

void CColorChangeEffect::UpdateWidget(CBaseWidget& widget) {
    if (m_Timer.IsGone()) {  // its clock went with a script's timer: the effect ends where it stands
        SetDead(true);
        return;
    }
    const float now = m_Timer.GetTime();
    switch (m_Schedule.At(now)) {
        case EffectSchedule::Done:
            widget.SetColor(m_Target);
            SetDead(true);
            break;
        case EffectSchedule::Between: {
            const float t = now - m_Schedule.start;
            const float d = m_Schedule.duration;
            auto channel = [&](int from, int to) {
                return static_cast<int>(static_cast<float>(from) + t * static_cast<float>(to - from) / d);
            };
            graphics::Color color(channel(m_Start.r, m_Target.r), channel(m_Start.g, m_Target.g),
                                  channel(m_Start.b, m_Target.b), channel(m_Start.a, m_Target.a));
            widget.SetColor(color.Clamp());
            break;
        }
        case EffectSchedule::Before:
            break;
    }
}

}  // namespace brio::gui
