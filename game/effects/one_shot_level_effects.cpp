#include "game/effects/one_shot_level_effects.h"

#include <cmath>
#include <vector>

#include "engine/core/settings_group.h"
#include "game/app/game_utils.h"

#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/bullets.h"
#include "game/world/level.h"
#include "game/world/world_random.h"

namespace tarn {

CLevel* GetOwningLevel(const CEffect& effect) {
    CEffectOwner* owner = effect.GetOwner();
    return owner && &owner->GetTypeId() == &CEffectOwner::ClassTypeId ? dynamic_cast<CLevel*>(owner) : nullptr;
}

bool CLaserShockEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"bullets_speed", m_Speed);
    ReadEffectNumber(group, L"bullets_count", m_Count);
    if (group.IsValue(L"bullet_size")) m_BulletSize = StringToFloatVector(group.GetValue(L"bullet_size"));
    return CEffect::Load(group);
}

bool CLaserShockEffect::OnAttach() {
    CLevel* level = GetOwningLevel(*this);
    if (!level) return false;
    const float step = m_Count != 0 ? 6.28f / static_cast<float>(m_Count) : 0.0f;
    const CLevel::Balls balls = level->GetBalls();
    for (const CLevel::BallPtr& ball : balls) {
        float a = DrawUnit() * 6.28f;
        for (std::int32_t i = 0; i < m_Count; ++i) {
            if (CLaserBullet::GetLiveCount() >= MaxLaserBullets) continue;
            boost::intrusive_ptr<CLaserBullet> bullet(new CLaserBullet(m_BulletSize));
            bullet->SetPos(ball->GetPos().x, ball->GetPos().y);
            bullet->SetVelocity(std::cos(a) * m_Speed, -std::sin(a) * m_Speed);
            level->AddBullet(bullet);
            a += step;
        }
    }
    SetFinished();
    return true;
}

bool CExtraPointsEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"extra_points", m_Points);
    return CEffect::Load(group);
}

bool CExtraPointsEffect::OnAttach() {
    CLevel* level = GetOwningLevel(*this);
    if (CPlayer* player = level ? level->GetPlayer() : nullptr)
        if (m_Points != 0) player->AddScore(m_Points);
    SetFinished();
    return true;
}

bool CLevelBricksExplosionEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"max_hp_limit", m_MaxHpLimit);
    return CEffect::Load(group);
}

bool CLevelBricksExplosionEffect::OnAttach() { return GetOwningLevel(*this) != nullptr; }

void CLevelBricksExplosionEffect::Update() {
    SetFinished();
    CLevel* level = GetOwningLevel(*this);
    if (!level) return;
    const std::vector<CLevel::BrickPtr> bricks(level->GetBricks().begin(), level->GetBricks().end());
    for (const CLevel::BrickPtr& brick : bricks) {
        if (brick->IsFlag(CBrick::FlagImmortal) || brick->GetPhysicalState() == CBrick::PhysicalRestrainMovement)
            continue;
        if (brick->GetMaxHp() >= m_MaxHpLimit) brick->SetHp(0);
    }
}

}  // namespace tarn
