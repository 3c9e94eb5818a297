// The own timer of a timed GUI effect: an anonymous timer under the given parent, or under the root
// timer of the widgets' time manager (the application's, or the one set for images) when the parent
// is null. Destroyed with its owner unless it is gone already: a script's wrapper that owns the parent
// takes the subtree with it, and the time manager's end takes every timer.
#pragma once

#include "engine/base/tracked_object.h"

namespace brio::core {
class CTimer;
}

namespace brio::gui {

class CEffectTimer {
public:
    explicit CEffectTimer(core::CTimer* parent);
    ~CEffectTimer();
    CEffectTimer(const CEffectTimer&) = delete;
    CEffectTimer& operator=(const CEffectTimer&) = delete;

    /// Milliseconds; 0 without a timer (no time manager) or once it is gone.
    float GetTime() const;
    /// Null without a timer or once it is gone.
    core::CTimer* Get() const { return m_Alive ? m_Timer : nullptr; }
    /// True when the timer was made and has been destroyed since: no more time passes on it.
    bool IsGone() const { return m_Timer && !m_Alive; }

private:
    core::CTimer* m_Timer = nullptr;
    misc::CWeakRef m_Alive;
};

/// The timed effects' schedule: start time (the delay until InitWidget adds the time then) and duration.
struct EffectSchedule {
    enum Step { Before, Between, Done };

    /// Where now lies: Done once start + duration is not later than now, Between from the start on
    /// (never for a duration of 0), Before otherwise.
    Step At(float now) const {
        if (start + duration <= now) return Done;
        if (duration != 0.0f && start <= now) return Between;
        return Before;
    }
    float start;
    float duration;
};

}  // namespace brio::gui
