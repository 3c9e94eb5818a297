#include "game/effects/bonus_magnet_effect.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

CBonusMagnetEffect::CBonusMagnetEffect(const std::wstring& name)
    : CBoardEffect(name), m_Timer(FindGameTimer(BonusMainTimerId)) {}

bool CBonusMagnetEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"distance_to_speed_incres_koef", m_DistanceFactor);
    group.ReadValue(L"speed_to_speed_decres_koef", m_SpeedFactor);
    m_Timed = group.IsValue(L"time");
    if (m_Timed) {
        m_Timer.Load(group);
        m_Timer.SetTime(m_Timer.GetTime() * GreenBonusFactor());
    }
    m_Bonuses.clear();
    m_Groups.clear();
    for (const auto& child : group.GetChild(L"effective_bonuses").GetChildren()) {
        EffectiveBonus record;
        record.bonusId = child->GetValue(L"bonus_id");
        record.effectName = record.bonusId + L"_effect";
        m_Bonuses.push_back(record);
    }
    bool inGroups = false;
    for (const auto& child : group.GetChildren()) {
        inGroups = inGroups || child->GetId() == L"exclusion_group";
        if (!inGroups) continue;
        const int index = static_cast<int>(m_Groups.size());
        m_Groups.emplace_back();
        for (const auto& member : child->GetChildren()) {
            const std::wstring& id = member->GetValue(L"bonus_id");
            for (std::size_t i = 0; i < m_Bonuses.size(); ++i) {
                if (m_Bonuses[i].bonusId != id || m_Bonuses[i].group >= 0) continue;
                m_Bonuses[i].group = index;
                m_Groups.back().members.push_back(static_cast<int>(i));
            }
        }
    }
    return CBoardEffect::Load(group);
}

bool CBonusMagnetEffect::OnAttach() {
    CBoard* board = GetBoard();
    if (!board || board->FindEffect(GetName())) return Refuse();
    ShowIcon();
    m_Timer.Start();
    return true;
}

void CBonusMagnetEffect::ResetMarks() {
    for (ExclusionGroup& group : m_Groups) group.active = false;
    for (EffectiveBonus& record : m_Bonuses) record.active = false;
}

void CBonusMagnetEffect::MarkActiveEffect(const std::wstring& name) {
    for (EffectiveBonus& record : m_Bonuses) {
        if (record.effectName != name) continue;
        record.active = true;
        if (record.group >= 0) m_Groups[static_cast<std::size_t>(record.group)].active = true;
        return;
    }
}

bool CBonusMagnetEffect::IsPulled(const std::wstring& bonusId) const {
    for (const EffectiveBonus& record : m_Bonuses) {
        if (record.bonusId != bonusId) continue;
        return record.active || record.group < 0 || !m_Groups[static_cast<std::size_t>(record.group)].active;
    }
    return false;
}

float CBonusMagnetEffect::PullImpulse(float dx, float dy, float vx, float dt) const {
    if (dx == 0) return 0;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float damping = (vx < 0 && dx > 0) || (vx > 0 && dx < 0) ? vx * m_SpeedFactor : 0.0f;
    return 30 * dt * (m_DistanceFactor * dist * (dx > 0 ? 1.0f : -1.0f) - damping);
}

void CBonusMagnetEffect::Update() {
    if (m_Timed) {
        if (m_Timer.FinishIfElapsed(*this)) return;
        SetIconValue(m_Timer.GetTime() / 1000);
    }
    const float dt = std::fabs(FrameTime(m_Timer)) / 1000;
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return;
    ResetMarks();
    for (const EffectPtr& effect : level->GetEffects()) MarkActiveEffect(effect->GetName());
    for (const EffectPtr& effect : board->GetEffects()) MarkActiveEffect(effect->GetName());
    for (const CLevel::BallPtr& ball : level->GetBalls())
        for (const EffectPtr& effect : ball->GetEffects()) MarkActiveEffect(effect->GetName());
    const brio::misc::Vector<float> at = board->GetPos();
    for (const CLevel::BonusPtr& bonus : level->GetBonuses()) {
        if (!IsPulled(bonus->GetId())) continue;
        const brio::misc::Vector<float> pos = bonus->GetPos();
        const float force =
            PullImpulse(at.x - pos.x, at.y - pos.y, bonus->GetBody().GetVelocity().x, dt);
        // At the bonus's centre, so that the pull only moves it.
        if (force != 0) bonus->GetBody().AddForceAtPos({force, 0}, pos);
    }
}

void CBonusMagnetEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    if (board && IsDebugRender()) DrawCross(renderer, board->GetPos(), 25, {255, 255, 255, 255});
}

void RegisterBonusMagnetEffect() {
    CEffectsFactory::Instance().Register(
        L"bonus_magnet_effect", [](const std::wstring& name) { return EffectPtr(new CBonusMagnetEffect(name)); });
}

}  // namespace tarn
