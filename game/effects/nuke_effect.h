// The nuke: a level effect in three phases on a stopwatch under "bonus_main_timer": the balls slow
// to a standstill over pre_time, every visible ball explodes in place while the level's picture
// shakes, and after nuke_time the balls speed up again over after_time. The shake runs on its own
// clock under the root timer, so it outlives the nuke and is not paused with gameplay.
#pragma once

#include <string>

#include "engine/base/vector.h"
#include "game/effects/timer_effect.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CNukeEffect : public CTimerEffect {
public:
    enum Phase { PhaseSlowing = 0, PhaseExploding = 1, PhaseSpeeding = 2 };

    explicit CNukeEffect(const std::wstring& name = std::wstring());

    /// pre_time, after_time, nuke_time, sin_period, sin_radius, shake_time, random_offset_interval,
    /// explosion_effect, explosion_sound_name and the name; false unless pre_time is above 0.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused while a nuke of the same name is slowing or exploding; one that is speeding up is
    /// finished and replaced. The stopwatch starts at 0.
    bool OnAttach() override;
    void Update() override;

    int GetPhase() const { return m_Phase; }

private:
    void SetSpeedFactors(float factor) const;
    void Explode();

    float m_PreTime = 0;
    float m_AfterTime = 0;
    float m_NukeTime = 0;
    int m_Phase = PhaseSlowing;
    std::wstring m_ExplosionId;
    float m_ShakePeriod = 0;
    float m_ShakeRadius = 0;
    brio::misc::Vector<float> m_RandomOffset;
    float m_ShakeTime = 0;
    std::wstring m_ExplosionSound;
};

/// Moves the level's picture in a circle of the radius once per period, jittered within the random
/// ranges, for the duration; then puts it back at rest. A period of 0 only jitters.
class CShakeLevelEffect : public CEffect {
public:
    static constexpr const wchar_t* Name = L"shake_level_effect";

    CShakeLevelEffect(float duration, float radius, float period, float randomX, float randomY,
                      const std::wstring& name = Name);
    ~CShakeLevelEffect() override;

    /// Starts the countdown of the duration.
    bool OnAttach() override;
    void Update() override;

private:
    brio::core::CTimer* m_Timer;  // owned
    float m_Period;
    float m_Radius;
    float m_RandomX;
    float m_RandomY;
    float m_Duration;
};

}  // namespace tarn
