#include "game/render/widget_effects.h"

#include "engine/gui/base_widget.h"
#include "game/common/gui_helpers.h"

namespace tarn {

brio::graphics::Color LerpColor(const brio::graphics::Color& from, const brio::graphics::Color& to, float k) {
    auto channel = [k](int a, int b) {
        return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * k);
    };
    brio::graphics::Color color(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
                                channel(from.a, to.a));
    return color.Clamp();
}

CColorChangeEffect::CColorChangeEffect(const brio::graphics::Color& target, float duration, float delay)
    : m_Target(target), m_Schedule{delay, duration} {}

void CColorChangeEffect::InitWidget(brio::gui::CBaseWidget& widget) {
    m_Start = widget.GetColor();
    m_Schedule.start += GuiTime();
}

void CColorChangeEffect::UpdateWidget(brio::gui::CBaseWidget& widget) {
    StepSchedule(
        *this, m_Schedule, [&](float k) { widget.SetColor(LerpColor(m_Start, m_Target, k)); },
        [&] { widget.SetColor(m_Target); });
}

CPositionChangeEffect::CPositionChangeEffect(const brio::misc::Vector<float>& target, float duration,
                                             float delay)
    : m_Target(target), m_Schedule{delay, duration} {}

void CPositionChangeEffect::InitWidget(brio::gui::CBaseWidget& widget) {
    m_Start = widget.GetOffset();
    m_Schedule.start += GuiTime();
}

void CPositionChangeEffect::UpdateWidget(brio::gui::CBaseWidget& widget) {
    StepSchedule(
        *this, m_Schedule,
        [&](float k) {
            widget.SetOffset(m_Start.x + (m_Target.x - m_Start.x) * k,
                             m_Start.y + (m_Target.y - m_Start.y) * k);
        },
        [&] { widget.SetOffset(m_Target.x, m_Target.y); });
}

CRemoveWidgetEffect::CRemoveWidgetEffect(float delay) : m_Delay(delay) {}

void CRemoveWidgetEffect::InitWidget(brio::gui::CBaseWidget& /*widget*/) {
    m_Start = GuiTime();
}

void CRemoveWidgetEffect::UpdateWidget(brio::gui::CBaseWidget& widget) {
    if (m_Start + m_Delay > GuiTime()) return;
    widget.AddFlags(brio::gui::FlagDead);
    SetDead(true);
}

}  // namespace tarn
