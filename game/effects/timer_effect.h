// The base of every effect that lasts a configured time and then ends by itself, counting down in the
// timer tree under the parent timer its kind chooses (mostly `bonus_main_timer`). A second effect of
// the same name lengthens the first instead of running beside it (ExtendExisting).
#pragma once

#include <string>

#include "game/effects/effect.h"
#include "game/effects/effect_timer.h"

namespace tarn {

class CTimerEffect : public CEffect {
public:
    /// The countdown is made paused with time 0 under parent (the root timer when null).
    CTimerEffect(const std::wstring& name, brio::core::CTimer* parent);

    /// The attribute `time` becomes the duration, then CEffect::Load.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Finishes the effect once the time is 0 or less; kinds that override it call it.
    void Update() override;
    /// Starts the countdown; true.
    bool OnAttach() override;

    /// The whole duration before attaching, the time left afterwards (milliseconds).
    float GetTime() const { return m_Countdown.GetTime(); }
    void SetTime(float ms) { m_Countdown.SetTime(ms); }

    /// While attaching (owner set, not yet listed): when the owner has an effect of this name, adds
    /// this one's duration to it, finishes this one and returns the other (OnAttach then refuses);
    /// null otherwise.
    CEffect* ExtendExisting();

protected:
    CEffectTimer m_Countdown;
};

}  // namespace tarn
