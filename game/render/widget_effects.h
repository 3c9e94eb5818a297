// The game's GUI effects that change a widget over the application clock: its colour, its offset, or
// its existence, each after a delay (milliseconds from the moment the effect is added). They differ
// from the engine's effects of the same short names, which run on timers of the timer tree that
// pausing stops. Scripts, the info panel, the credits and the window effects use them.
#pragma once

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "engine/gui/effect.h"
#include "engine/gui/effect_timer.h"

namespace tarn {

/// Fades the widget's colour, channel by channel, from its colour when added to the target.
class CColorChangeEffect : public brio::gui::CEffect {
public:
    /// Channels 0..255; duration 0 sets the target once the delay has passed.
    CColorChangeEffect(const brio::graphics::Color& target, float duration, float delay);

    void InitWidget(brio::gui::CBaseWidget& widget) override;
    void UpdateWidget(brio::gui::CBaseWidget& widget) override;

private:
    brio::graphics::Color m_Target;
    brio::graphics::Color m_Start;
    brio::gui::EffectSchedule m_Schedule;
};

/// Moves the widget in a straight line from its offset when added to the target.
class CPositionChangeEffect : public brio::gui::CEffect {
public:
    CPositionChangeEffect(const brio::misc::Vector<float>& target, float duration, float delay);

    void InitWidget(brio::gui::CBaseWidget& widget) override;
    void UpdateWidget(brio::gui::CBaseWidget& widget) override;

private:
    brio::misc::Vector<float> m_Target;
    brio::misc::Vector<float> m_Start;
    brio::gui::EffectSchedule m_Schedule;
};

/// Marks the widget dead (its parent removes it) once the delay has passed.
class CRemoveWidgetEffect : public brio::gui::CEffect {
public:
    explicit CRemoveWidgetEffect(float delay);

    void InitWidget(brio::gui::CBaseWidget& widget) override;
    void UpdateWidget(brio::gui::CBaseWidget& widget) override;

private:
    float m_Start = 0.0f;
    float m_Delay;
};

/// Each channel trunc(from + (to - from) * k), clamped to 0..255.
brio::graphics::Color LerpColor(const brio::graphics::Color& from, const brio::graphics::Color& to, float k);

}  // namespace tarn
