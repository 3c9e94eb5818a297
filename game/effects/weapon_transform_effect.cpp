#include "game/effects/weapon_transform_effect.h"

#include "engine/base/matrix.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effects_factory.h"
#include "game/effects/weapon_effect.h"
#include "game/fx/sound_player.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"

namespace tarn {

using brio::misc::Vector;

namespace {

/// Makes the effect of that id and offers it to the board; nothing for an unknown id.
void HandOver(CBoard& board, const std::wstring& id) {
    EffectPtr made = CEffectsFactory::Instance().CreateAndLoadEffect(id);
    if (auto* effect = dynamic_cast<CBoardEffect*>(made.get())) board.AddBoardEffect(effect);
}

}  // namespace

CWeaponTransformEffect::CWeaponTransformEffect(const std::wstring& name)
    : CBoardEffect(name), m_Timer(FindGameTimer(L"animation_timer")) {}

bool CWeaponTransformEffect::Load(const brio::core::CSettingsGroup& group) {
    LoadEffectImage(m_SideImage, group.GetValue(L"side_transformation"), "weapon transform");
    LoadEffectImage(m_CentralImage, group.GetValue(L"central_transformation"), "weapon transform");
    m_CentralWidth = static_cast<float>(m_CentralImage.GetTextureSize().x);
    ReadOffset(group, L"central_transformation_offset", m_CentralOffset);
    ReadOffset(group, L"side_transformation_offset", m_SideOffset);
    m_SideImage.SetAnimationK(0);
    m_CentralImage.SetAnimationK(0);
    // Without a central picture the default duration stays.
    if (const brio::graphics::CAnimatedTexture* texture = m_CentralImage.GetTexture())
        m_Duration = texture->GetTotalTime();
    return CBoardEffect::Load(group);
}

void CWeaponTransformEffect::BlockOtherWeapons() {
    CBoard* board = GetBoard();
    if (!board || !CWeaponEffect::IsWeaponName(m_WeaponId)) return;
    for (const EffectPtr& effect : board->GetEffects()) {
        if (effect->GetName() == m_WeaponId || !CWeaponEffect::IsWeaponName(effect->GetName())) continue;
        if (auto* weapon = dynamic_cast<CWeaponEffect*>(effect.get())) weapon->SetFireBlocked(true);
    }
}

void CWeaponTransformEffect::PlaySound() {
    if (CBoard* board = GetBoard()) CSoundPlayer::Instance().PlayAt(TransformSound, board->GetPos());
}

bool CWeaponTransformEffect::OnAttach() {
    CBoard* board = GetBoard();
    if (!board) return Refuse();
    auto* running = FindSameNamed<CWeaponTransformEffect>();
    const bool carried = board->FindEffect(m_WeaponId) != nullptr;
    if (running && !running->IsApplied()) {
        running->AddWeaponEffectId(m_WeaponId);
        BlockOtherWeapons();
        return Refuse();
    }
    if (running && !carried) {
        running->m_Applied = false;
        running->GetTimer().SetTime(running->GetDuration() - running->GetTimer().GetTime());
        running->AddWeaponEffectId(m_WeaponId);
        PlaySound();
        BlockOtherWeapons();
        return Refuse();
    }
    if (carried) {
        SetFinished();
        HandOver(*board, m_WeaponId);
        return true;
    }
    AddWeaponEffectId(m_WeaponId);
    PlaySound();
    BlockOtherWeapons();
    m_Timer.Start();
    return true;
}

void CWeaponTransformEffect::Update() {
    const float t = m_Timer.GetTime();
    CBoard* board = GetBoard();
    if (t > m_Duration / 2 && !m_Applied && board) {
        m_Applied = true;
        std::list<std::wstring> ids;
        ids.swap(m_WeaponIds);
        for (const std::wstring& id : ids) HandOver(*board, id);
    }
    if (t > m_Duration) SetFinished();
}

void CWeaponTransformEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    if (IsFinished() || !board) return;
    const Vector<float> at = board->GetPos();
    const Vector<float> size = board->GetSize();
    const float top = at.y - size.y / 2;
    m_SideImage.SetTime(m_Timer.GetTime());
    m_CentralImage.SetTime(m_Timer.GetTime());
    const float half = static_cast<float>(static_cast<int>(m_CentralWidth / 2));
    m_CentralImage.DrawTransformed(
        &renderer, brio::misc::MatrixTranslation(at.x - half + m_CentralOffset.x, top + m_CentralOffset.y));
    DrawAtBoardEnds(renderer, m_SideImage, at.x, top, size.x, m_SideOffset, 1);
}

void RegisterWeaponTransformEffect() {
    CEffectsFactory::Instance().Register(L"weapon_transform_effect", [](const std::wstring& name) {
        return EffectPtr(new CWeaponTransformEffect(name));
    });
}

}  // namespace tarn
