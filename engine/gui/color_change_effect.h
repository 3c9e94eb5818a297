// A GUI effect that fades its widget's colour to a target colour, channel by channel: from the colour
// the widget has when the effect is added, starting after a delay, over a duration in milliseconds of
// the effect's own timer. At the end the widget gets the target and the effect is dead.
#pragma once

#include "engine/base/color.h"
#include "engine/gui/effect.h"
#include "engine/gui/effect_timer.h"

namespace brio::gui {

class CColorChangeEffect : public CEffect {
public:
    /// parent: the timer the effect's own timer runs under; null for the root timer.
    CColorChangeEffect(const graphics::Color& target, float duration, float delay, core::CTimer* parent);

    /// The start colour becomes the widget's; the start time becomes now plus the delay.
    void InitWidget(CBaseWidget& widget) override;
    void UpdateWidget(CBaseWidget& widget) override;

private:
    graphics::Color m_Target;
    graphics::Color m_Start{255, 255, 255, 255};
    EffectSchedule m_Schedule;
    CEffectTimer m_Timer;
};

}  // namespace brio::gui
