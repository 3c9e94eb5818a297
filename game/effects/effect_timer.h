// The countdown of a timed effect: an anonymous timer in the engine's timer tree holding the time left
// in milliseconds, so that pausing or slowing its parent pauses or slows the effect. Created paused;
// Load sets the duration and makes it count down, Start lets it run.
#pragma once

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CEffect;

class CEffectTimer {
public:
    /// A child of parent; of the application's root timer when parent is null. Without either the
    /// countdown keeps its time and never runs.
    explicit CEffectTimer(brio::core::CTimer* parent);
    ~CEffectTimer();
    CEffectTimer(const CEffectTimer&) = delete;
    CEffectTimer& operator=(const CEffectTimer&) = delete;

    /// The attribute `time` (milliseconds; 0 when missing or empty, and, logged on "lua" with the
    /// group's id, when it is no number) becomes the time; the timer then counts down.
    void Load(const brio::core::CSettingsGroup& group);
    void Start();
    /// Replaces this countdown's timer by a copy of the other's, under the same parent (same time,
    /// speed and pauses).
    void CopyFrom(const CEffectTimer& other);
    /// Sets the effect's finished flag and returns true once the time is 0 or less.
    bool FinishIfElapsed(CEffect& effect) const;

    float GetTime() const;
    void SetTime(float ms);
    brio::core::CTimer* GetTimer() const { return m_Timer; }

private:
    brio::core::CTimer* m_Timer = nullptr;
    float m_Time = 0;  // without a timer
};

}  // namespace tarn
