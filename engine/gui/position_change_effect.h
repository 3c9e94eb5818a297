// A GUI effect that moves its widget to a target offset in a straight line: from the offset the widget
// has when the effect is added, starting after a delay, over a duration in milliseconds of the effect's
// own timer. At the end the widget gets the target and the effect is dead.
#pragma once

#include "engine/base/vector.h"
#include "engine/gui/effect.h"
#include "engine/gui/effect_timer.h"

namespace brio::gui {

class CPositionChangeEffect : public CEffect {
public:
    /// parent: the timer the effect's own timer runs under; null for the root timer.
    CPositionChangeEffect(const misc::Vector<float>& target, float duration, float delay,
                          core::CTimer* parent);

    /// The start offset becomes the widget's; the start time becomes now plus the delay.
    void InitWidget(CBaseWidget& widget) override;
    void UpdateWidget(CBaseWidget& widget) override;

private:
    misc::Vector<float> m_Target;
    misc::Vector<float> m_Start;
    EffectSchedule m_Schedule;
    CEffectTimer m_Timer;
};

}  // namespace brio::gui
