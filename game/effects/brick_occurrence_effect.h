// The fade-in of a level object as its level is built: invisible for the delay, then its alpha rises
// to full over the duration; the effect then ends and the object's own colour applies again. It is
// put in front of the object's effects, so it runs before any of them.
#pragma once

#include "game/effects/effect.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBrickOccurrenceEffect : public CEffect {
public:
    enum Stage { Waiting = 0, Fading = 1 };

    /// Milliseconds; the timer is a new child of "occurrence_timer".
    CBrickOccurrenceEffect(float delay, float duration);
    ~CBrickOccurrenceEffect() override;

    /// White at the current alpha, for the object and its shadow.
    void PreDraw(brio::graphics::CRenderer& renderer) override;
    void PreDrawShadow(brio::graphics::CRenderer& renderer) override { PreDraw(renderer); }
    void Update() override;

    int GetStage() const { return m_Stage; }
    float GetAlpha() const { return m_Alpha; }
    void SetDelay(float ms) { m_Delay = ms; }
    float GetDelay() const { return m_Delay; }
    /// The fade has run to its end.
    bool IsAppeared() const { return m_Appeared; }

private:
    int m_Stage = Waiting;
    brio::core::CTimer* m_Timer;  // owned
    float m_Delay;
    float m_Duration;
    float m_Alpha = 0.0f;
    bool m_Appeared = false;
};

}  // namespace tarn
