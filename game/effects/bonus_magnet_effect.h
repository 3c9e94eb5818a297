// The bonus magnet: pulls falling bonuses of the listed kinds sideways towards the board. Among kinds
// of one exclusion group it leaves a kind alone while a rival of the group is in force, so that it
// never brings the replacement of a running effect. It lasts its `time` (scaled as good bonuses are),
// counted down on its icon; without one, until something finishes it.
//
//   <effect id="bonus_magnet" type="bonus_magnet_effect" time="15000" distance_to_speed_incres_koef="0.02"
//           speed_to_speed_decres_koef="0.5">
//     <effective_bonuses><b bonus_id="big_ball"/><b bonus_id="small_ball"/></effective_bonuses>
//     <exclusion_group><b bonus_id="big_ball"/><b bonus_id="small_ball"/></exclusion_group>
//   </effect>
#pragma once

#include <string>
#include <vector>

#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"

namespace tarn {

class CBonus;

class CBonusMagnetEffect : public CBoardEffect {
public:
    struct EffectiveBonus {
        std::wstring bonusId;
        /// bonusId + "_effect": the name the bonus's effect runs under.
        std::wstring effectName;
        /// Index into the groups; -1 for none.
        int group = -1;
        bool active = false;
    };
    struct ExclusionGroup {
        std::vector<int> members;
        bool active = false;
    };

    explicit CBonusMagnetEffect(const std::wstring& name = std::wstring());

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused beside another of its name; else the icon shows and the timer runs.
    bool OnAttach() override;
    /// Finished once its time (when it has one) is up; else marks the running effects, then pulls
    /// each falling bonus it may.
    void Update() override;
    /// A white cross at the board with debug rendering on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    void ResetMarks();
    /// The first record of that effect name becomes active, with its group.
    void MarkActiveEffect(const std::wstring& name);
    /// Whether a bonus of that kind is pulled under the current marks.
    bool IsPulled(const std::wstring& bonusId) const;
    /// The sideways impulse of one frame of dt seconds for a bonus at dx from the board moving at vx;
    /// 0 for dx = 0.
    float PullImpulse(float dx, float dy, float vx, float dt) const;

    const std::vector<EffectiveBonus>& GetEffectiveBonuses() const { return m_Bonuses; }
    const std::vector<ExclusionGroup>& GetExclusionGroups() const { return m_Groups; }

private:
    std::vector<EffectiveBonus> m_Bonuses;
    std::vector<ExclusionGroup> m_Groups;
    CEffectTimer m_Timer;
    bool m_Timed = false;
    float m_DistanceFactor = 0;
    float m_SpeedFactor = 0;
};

void RegisterBonusMagnetEffect();

}  // namespace tarn
