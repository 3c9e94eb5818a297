#include "game/effects/ball_drop_effects.h"

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/world/bonus.h"
#include "game/world/level.h"
#include "game/world/setting_flag.h"

namespace tarn {

using brio::misc::Vector;

bool CDropBallEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"num_bonus_in_ball", m_Drops);
    ReadEffectNumber(group, L"time_interval", m_Interval);
    group.ReadValue(L"sound", m_Sound);
    return CEffect::Load(group);
}

bool CDropBallEffect::OnAttach() {
    CBallEffect::OnAttach();
    if (auto* running = dynamic_cast<CDropBallEffect*>(GetOwner()->FindEffect(GetName()))) {
        running->m_Drops += m_Drops;
        SetFinished();
        return false;
    }
    if (!GetBall()) return false;
    SetTime(m_Interval);
    return true;
}

void CDropBallEffect::Update() {
    CBall* ball = GetBall();
    if (!ball || GetTime() < m_Interval) return;
    ++m_DropsMade;
    Drop(*ball);
    if (m_DropsMade == m_Drops)
        SetFinished();
    else
        SetTime(0);
}

void CDropBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBall* ball = GetBall();
    if (!ball || !IsDebugRender()) return;
    const Vector<float> p = ball->GetPos();
    renderer.RenderLine(p + Vector<float>(-25, -25), p + Vector<float>(25, 25), brio::graphics::Color(0, 255, 255, 255));
}

void CDropBallEffect::CopyDrops(const CDropBallEffect& other) {
    CopyFrom(other);
    m_Drops = other.m_Drops;
    m_DropsMade = other.m_DropsMade;
    m_Interval = other.m_Interval;
}

bool CBonusDropBallEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"bonus_id", m_BonusId);
    ReadEffectNumber(group, L"bonus_fall_velocity", m_FallVelocity);
    return CDropBallEffect::Load(group);
}

void CBonusDropBallEffect::Drop(CBall& ball) {
    CSoundPlayer::Instance().PlayAt(m_Sound, ball.GetPos());
    if (CLevel* level = ball.GetLevel()) level->AddBonus(new CBonus(m_BonusId, ball.GetPos(), m_FallVelocity, true));
}

BallEffectPtr CBonusDropBallEffect::Clone() const {
    boost::intrusive_ptr<CBonusDropBallEffect> copy(new CBonusDropBallEffect(GetName()));
    copy->CopyDrops(*this);
    copy->m_BonusId = m_BonusId;
    copy->m_FallVelocity = m_FallVelocity;
    return copy;
}

}  // namespace tarn
