#include "game/effects/weapons/cannon_effect.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effect_values.h"
#include "game/effects/weapons/rockets_effect.h"
#include "game/world/board.h"
#include "game/world/bullets.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr const char* Kind = "cannon";
}

CCannonEffect::CCannonEffect(const std::wstring& name)
    : CWeaponEffect(name), m_RecoilTimer(AttachChildOf(BonusMainTimerId)) {}

CCannonEffect::~CCannonEffect() {
    if (m_RecoilTimer) m_RecoilTimer->Destroy();
}

bool CCannonEffect::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"effect_image_cannon")) {
        LoadEffectImage(m_Cannon, group.GetValue(L"effect_image_cannon"), Kind);
        m_AnimationLength = m_Cannon.GetTexture() ? m_Cannon.GetTexture()->GetTotalTime() : 0.0f;
    }
    ReadOffset(group, L"effect_image_cannon_offset", m_CannonOffset);
    ReadEffectNumber(group, L"board_aditional_offset", m_SideMargin);
    ReadEffectNumber(group, L"bullets_speed", m_BulletsSpeed);
    ReadOffset(group, L"bullet_size", m_BulletSize);
    ReadEffectNumber(group, L"hit_damage", m_HitDamage);
    ReadEffectNumber(group, L"go_down_time", m_GoDownTime);
    ReadEffectNumber(group, L"go_up_time", m_GoUpTime);
    ReadOffset(group, L"bullets_start_pos_offset", m_BulletsStartOffset);
    if (group.IsValue(L"dinamic_particle_system")) {
        LoadEffectParticles(m_LeftMuzzle, group.GetValue(L"dinamic_particle_system"), Kind);
        LoadEffectParticles(m_RightMuzzle, group.GetValue(L"dinamic_particle_system"), Kind);
    }
    ReadOffset(group, L"particle_offset", m_MuzzleOffset);
    return CWeaponEffect::Load(group);
}

bool CCannonEffect::OnAttach() {
    if (!CWeaponEffect::OnAttach()) return false;
    if (CBoard* board = GetBoard()) {
        board->SetSideMargin(m_SideMargin);
        const Vector<float> p = board->GetPos();
        board->MoveTo({std::trunc(p.x), std::trunc(p.y)});
    }
    return true;
}

void CCannonEffect::OnDetach() {
    if (CBoard* board = GetBoard()) board->SetSideMargin(0);
    CWeaponEffect::OnDetach();
}

void CCannonEffect::AdvanceRecoil(float dt) {
    if (m_RecoilState == RecoilDown) {
        m_RecoilFraction = m_GoDownTime > 0 ? m_RecoilFraction + dt / m_GoDownTime : 1.0f;
        if (m_RecoilFraction < 1) return;
        // The part of the frame beyond the bottom goes up again.
        dt = m_GoDownTime > 0 ? (m_RecoilFraction - 1) * m_GoDownTime : dt;
        m_RecoilFraction = 1;
        m_RecoilState = RecoilUp;
    }
    if (m_RecoilState == RecoilUp) {
        const float up = m_GoUpTime > 0 ? m_RecoilFraction - dt / m_GoUpTime : 0.0f;
        if (up > 0)
            m_RecoilFraction = up;
        else
            m_RecoilState = RecoilIdle;
    }
}

void CCannonEffect::Fire() {
    m_LeftMuzzle.Restart();
    m_RightMuzzle.Restart();
    const CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (board && level) {
        const Vector<float> p = board->GetPos();
        const float w = board->GetSize().x;
        const Vector<float> v = StraightUp(m_BulletsSpeed);
        for (float x : {p.x - w / 2 + m_BulletsStartOffset.x, p.x + w / 2 - m_BulletsStartOffset.x}) {
            boost::intrusive_ptr<CCannonBullet> bullet(new CCannonBullet(m_BulletSize, m_HitDamage));
            bullet->SetPos(x, p.y + m_BulletsStartOffset.y);
            bullet->SetVelocity(v.x, v.y);
            level->AddBullet(bullet);
        }
    }
    m_RecoilState = RecoilDown;
}

void CCannonEffect::Update() {
    AdvanceRecoil(m_RecoilTimer ? m_RecoilTimer->GetFrameDelta() : 0.0f);
    CWeaponEffect::Update();
    const CBoard* board = GetBoard();
    if (!board) return;
    const Vector<float> p = board->GetPos();
    const Vector<float> size = board->GetSize();
    const float y = p.y - size.y / 2 + m_MuzzleOffset.y;
    m_LeftMuzzle.SetPosition({p.x - size.x / 2 + m_MuzzleOffset.x, y});
    m_RightMuzzle.SetPosition({p.x + size.x / 2 - m_MuzzleOffset.x, y});
    m_LeftMuzzle.Update();
    m_RightMuzzle.Update();
}

void CCannonEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBoard* board = GetBoard();
    if (IsFinished() || !board) return;
    renderer.PushState();
    ApplyCreationFade(renderer);
    if (m_Cannon.GetTimer()) m_Cannon.SetTime(m_RecoilFraction * m_AnimationLength * 0.5f);
    const Vector<float> p = board->GetPos();
    DrawAtBoardEnds(renderer, m_Cannon, p.x, p.y - board->GetSize().y / 2, board->GetSize().x, m_CannonOffset, 1);
    m_LeftMuzzle.Draw(renderer);
    m_RightMuzzle.Draw(renderer);
    renderer.PopState();
}

}  // namespace tarn
