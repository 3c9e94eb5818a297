#include "game/effects/one_shot_level_effects.h"

#include <vector>

#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/player/player.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace tarn {

CLevel* GetOwningLevel(const CEffect& effect) {
    CEffectOwner* owner = effect.GetOwner();
    return owner && &owner->GetTypeId() == &CEffectOwner::ClassTypeId ? dynamic_cast<CLevel*>(owner) : nullptr;
}

bool CExtraPointsEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"extra_points", m_Points);
    return CEffect::Load(group);
}

bool CExtraPointsEffect::OnAttach() {
    CLevel* level = GetOwningLevel(*this);
    if (CPlayer* player = level ? level->GetPlayer() : nullptr)
        if (m_Points != 0) player->SetScore(player->GetScore() + m_Points);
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
