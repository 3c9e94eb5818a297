#include "game/effects/weapons/flame_thrower_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/world/board.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr const char* Kind = "flame thrower";
constexpr float DebugAmmoLength = 200.0f;
/// Beyond this many cells (particles spread far out) the burn check scans the particles directly.
constexpr long long MaxCells = 100000;
/// A live brick without flags 32 and 4 whose centre lies inside the particles' box grown by the reach
/// (a dead one has no hit points left to lose).
bool MayBurn(const CBrick& brick, const brio::misc::Rect<float>& box) {
    if (brick.IsDead() || brick.IsFlag(CBrick::FlagIgnoreBalls) || brick.IsFlag(CBrick::FlagImmortal)) return false;
    const Vector<float> c = brick.GetPos();
    const float r = CFlameThrowerEffect::BurnReach;
    return c.x > box.x - r && c.x < box.x + box.width + r && c.y > box.y - r && c.y < box.y + box.height + r;
}

}  // namespace

CFlameThrowerEffect::CFlameThrowerEffect(const std::wstring& name)
    : CWeaponEffect(name), m_BurnTimer(AttachChildOf(BonusMainTimerId)) {
    if (m_BurnTimer) m_BurnTimer->Pause(true);
}

CFlameThrowerEffect::~CFlameThrowerEffect() {
    CSoundHandle::StopAndReset(m_FireSoundHolder);
    if (m_BurnTimer) m_BurnTimer->Destroy();
}

bool CFlameThrowerEffect::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"effect_image_flame_thrower"))
        LoadEffectImage(m_Image, group.GetValue(L"effect_image_flame_thrower"), Kind);
    ReadOffset(group, L"effect_image_flame_thrower_offset", m_ImageOffset);
    ReadOffset(group, L"flame_system_offset", m_FlameOffset);
    group.ReadValue(L"fire_sound", m_FireSound);
    group.ReadValue(L"flame_effect", m_FlameId);
    group.ReadValue(L"pre_gun_particle_system", m_MuzzleId);
    group.ReadValue(L"damage_particle_id", m_BurningParticleId);
    ReadEffectNumber(group, L"min_start_speed", m_MinStartSpeed);
    ReadEffectNumber(group, L"start_speed_incres_per_second", m_SpeedIncrease);
    ReadEffectNumber(group, L"max_start_speed", m_MaxStartSpeed);
    ReadEffectNumber(group, L"use_charge_by_one_shoot_value", m_ChargePerShot);
    const brio::core::CSettingsGroup* flame = FindEffectEntry(m_FlameId);
    if (!flame && !m_FlameId.empty()) LogMissingOnce("particle effect", m_FlameId);
    m_Flame.Load(flame ? *flame : brio::core::CSettingsGroup::GetEmptyGroup());
    m_BurningEmitter = FindBurningEmitter();
    if (!m_MuzzleId.empty()) LoadEffectParticles(m_Muzzle, m_MuzzleId, Kind);
    return CWeaponEffect::Load(group);
}

brio::graphics::CParticleSystem* CFlameThrowerEffect::FindBurningEmitter() {
    if (!m_BurningParticleId.empty() || m_Flame.GetEmitterCount() != 1) return m_Flame.FindEmitter(m_BurningParticleId);
    brio::lua::GetLog().LogFormat(brio::core::Warning, "flame thrower: no damage_particle_id, the flame's emitter burns");
    return m_Flame.GetEmitter(0);
}

void CFlameThrowerEffect::SetStartSpeed(float speed) {
    m_StartSpeed = speed;
    m_Flame.SetStartSpeed(speed);
}

bool CFlameThrowerEffect::OnAttach() {
    if (!CWeaponEffect::OnAttach()) return false;
    if (m_BurnTimer) m_BurnTimer->Pause(false);
    m_Flame.AttachTimers(FindGameTimer(BonusMainTimerId));
    m_BurningEmitter = FindBurningEmitter();
    m_Flame.SetEmissionStopped(true);
    SetStartSpeed(m_MinStartSpeed);
    return true;
}

void CFlameThrowerEffect::Fire() {
    const float dt = m_BurnTimer ? m_BurnTimer->GetFrameDelta() : 0.0f;
    m_Flame.SetEmissionStopped(false);
    SetStartSpeed(std::min(m_StartSpeed + m_SpeedIncrease * dt / 1000, m_MaxStartSpeed));
    if (!m_FireSoundHolder)
        if (const CBoard* board = GetBoard()) CSoundPlayer::Instance().RestartAt(m_FireSoundHolder, m_FireSound, board->GetPos());
}

void CFlameThrowerEffect::Burn(CLevel& level) {
    if (!m_BurningEmitter) return;
    const brio::misc::Rect<float> box = GetParticleBounds(*m_BurningEmitter);
    if (box.width * box.height != 0)
        CSoundHandle::UpdateBalance(m_FireSoundHolder.get(), {box.x + box.width / 2, box.y + box.height / 2});
    else
        CSoundHandle::StopAndReset(m_FireSoundHolder);
    // The live particles sorted into square cells of the reach: a brick only looks at the particles
    // of its own cell and the eight around it.
    const std::uint32_t count = m_BurningEmitter->GetParticleCount();
    const auto& particles = m_BurningEmitter->GetParticles();
    const int columns = static_cast<int>(box.width / BurnReach) + 1;
    const int rows = static_cast<int>(box.height / BurnReach) + 1;
    if (count == 0 || static_cast<long long>(columns) * rows > MaxCells) return BurnNear(level, box);
    auto cellOf = [&](const Vector<float>& p) {
        const int cx = std::clamp(static_cast<int>((p.x - box.x) / BurnReach), 0, columns - 1);
        const int cy = std::clamp(static_cast<int>((p.y - box.y) / BurnReach), 0, rows - 1);
        return cy * columns + cx;
    };
    m_CellStarts.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i) ++m_CellStarts[cellOf(particles[i].pos) + 1];
    for (std::size_t c = 1; c < m_CellStarts.size(); ++c) m_CellStarts[c] += m_CellStarts[c - 1];
    m_Positions.resize(count);
    std::vector<int> fill(m_CellStarts.begin(), m_CellStarts.end() - 1);
    for (std::uint32_t i = 0; i < count; ++i) m_Positions[fill[cellOf(particles[i].pos)]++] = particles[i].pos;

    const float reach2 = BurnReach * BurnReach;
    for (const CLevel::BrickPtr& brick : level.GetBricks()) {
        if (!MayBurn(*brick, box)) continue;
        const Vector<float> c = brick->GetPos();
        const int bx = static_cast<int>(std::floor((c.x - box.x) / BurnReach));
        const int by = static_cast<int>(std::floor((c.y - box.y) / BurnReach));
        bool burnt = false;
        for (int y = std::max(by - 1, 0); !burnt && y <= std::min(by + 1, rows - 1); ++y)
            for (int x = std::max(bx - 1, 0); !burnt && x <= std::min(bx + 1, columns - 1); ++x) {
                const int cell = y * columns + x;
                for (int i = m_CellStarts[cell]; i < m_CellStarts[cell + 1]; ++i)
                    if ((m_Positions[i] - c).ModSqr() < reach2) {
                        burnt = true;
                        break;
                    }
            }
        if (burnt) brick->SetHp(0);
    }
}

void CFlameThrowerEffect::BurnNear(CLevel& level, const brio::misc::Rect<float>& box) {
    const std::uint32_t count = m_BurningEmitter->GetParticleCount();
    const auto& particles = m_BurningEmitter->GetParticles();
    const float reach2 = BurnReach * BurnReach;
    for (const CLevel::BrickPtr& brick : level.GetBricks()) {
        if (!MayBurn(*brick, box)) continue;
        const Vector<float> c = brick->GetPos();
        for (std::uint32_t i = 0; i < count; ++i)
            if ((particles[i].pos - c).ModSqr() < reach2) {
                brick->SetHp(0);
                break;
            }
    }
}

void CFlameThrowerEffect::Update() {
    ShowIconOnce();
    const CBoard* board = GetBoard();
    if (board) {
        m_Flame.SetPosition(board->GetPos() + m_FlameOffset);
        m_Muzzle.SetPosition(board->GetPos() + m_FlameOffset);
    }
    m_Flame.Update();
    m_Muzzle.Update();
    if (CLevel* level = GetBoardLevel(); level && m_BurningEmitter && m_BurnTimer &&
                                         m_BurnTimer->GetTime() > BurnPeriod) {
        Burn(*level);
        m_BurnTimer->SetTime(0);
    }
    if (m_Ammo == 0) {
        m_Flame.SetEmissionStopped(true);
        CBoardEffect::OnDetach();
        if (m_Flame.GetParticleCount() == 0) SetFinished();
        return;
    }
    SetIconValue(static_cast<float>(m_Ammo));
    if (TryFire()) return;
    m_Flame.SetEmissionStopped(true);
    const float dt = m_BurnTimer ? m_BurnTimer->GetFrameDelta() : 0.0f;
    SetStartSpeed(std::max(m_StartSpeed - m_SpeedIncrease * dt * 2 / 1000, m_MinStartSpeed));
}

void CFlameThrowerEffect::OnLevelFinished() { CSoundHandle::StopAndReset(m_FireSoundHolder); }

void CFlameThrowerEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBoard* board = GetBoard();
    if (!board) return;
    const Vector<float> size = board->GetSize();
    const float x = board->GetPos().x;
    const float y = board->GetPos().y - board->GetSinkDepth();
    renderer.PushState();
    ApplyCreationFade(renderer);
    if (IsDebugRender())
        renderer.RenderLine({x - size.x / 2, y + size.y / 2 + 10},
                            {x - size.x / 2 + std::min(static_cast<float>(m_Ammo), DebugAmmoLength), y + size.y / 2 + 10},
                            brio::graphics::Color(255, 0, 0, 255));
    m_Image.DrawTransformed(&renderer, brio::misc::MatrixTranslation(x - std::trunc(m_Image.GetRect().width * 0.5f) +
                                                                         m_ImageOffset.x,
                                                                     y - size.y / 2 + m_ImageOffset.y));
    m_Flame.Draw(renderer);
    m_Muzzle.Draw(renderer);
    renderer.PopState();
}

}  // namespace tarn
