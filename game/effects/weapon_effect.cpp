#include "game/effects/weapon_effect.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effect_values.h"
#include "game/fx/sound_player.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {

constexpr float ChargeEmpty = 0.001f;
constexpr float ShortestReload = 0.1f;

brio::core::CTimer* PausedTimer() {
    brio::core::CTimer* timer = AttachChildOf(BonusMainTimerId);
    if (timer) {
        timer->SetTime(0);
        timer->Pause(true);
    }
    return timer;
}

float TimeOf(const brio::core::CTimer* timer) { return timer ? timer->GetTime() : 0.0f; }

}  // namespace

CWeaponEffect::CWeaponEffect(const std::wstring& name)
    : CBoardEffect(name), m_ReloadTimer(PausedTimer()), m_CreationTimer(PausedTimer()) {
    m_Order = WeaponOrder;
}

CWeaponEffect::~CWeaponEffect() {
    for (brio::core::CTimer* timer : {m_CreationTimer, m_ReloadTimer})
        if (timer) timer->Destroy();
}

bool CWeaponEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"ammo", m_Ammo);
    if (m_Ammo < 0) {
        brio::lua::GetLog().LogFormat(brio::core::Warning, "weapon: ammo %d reads as 0", m_Ammo);
        m_Ammo = 0;
    }
    ReadEffectNumber(group, L"reload_delay", m_ReloadDelay);
    ReadEffectNumber(group, L"creation_time", m_CreationTime);
    group.ReadValue(L"sound", m_Sound);
    if (m_ReloadTimer) m_ReloadTimer->SetTime(m_ReloadDelay);
    return CBoardEffect::Load(group);
}

bool CWeaponEffect::OnAttach() {
    FinishOwnerEffects(WeaponNames, WeaponCount);
    if (auto* running = FindSameNamed<CWeaponEffect>()) {
        if (running->IsFinished()) {
            running->SetFinished(false);
            running->m_Ammo = m_Ammo;
        } else {
            running->m_Ammo += m_Ammo;
        }
        running->m_FireBlocked = false;
        running->ShowIconOf(*this);
        return Refuse();
    }
    for (brio::core::CTimer* timer : {m_ReloadTimer, m_CreationTimer})
        if (timer) timer->Pause(false);
    return true;
}

void CWeaponEffect::ShowIconOnce() {
    if (m_IconShown) return;
    ShowIcon();
    m_IconShown = true;
}

void CWeaponEffect::Update() {
    ShowIconOnce();
    SetIconValue(static_cast<float>(m_Ammo));
    if (!m_Created) {
        if (!(TimeOf(m_CreationTimer) > m_CreationTime)) return;
        m_Created = true;
    }
    if (m_Ammo == 0)
        SetFinished();
    else if (!IsFinished())
        TryFire();
}

bool CWeaponEffect::TryFire() {
    const bool pressed = m_TriggerHeld || m_Pressed;
    m_Pressed = false;
    if (!pressed || !(TimeOf(m_ReloadTimer) > m_ReloadDelay) || m_Ammo <= 0 || m_FireBlocked) return false;
    if (const CBoard* board = GetBoard())
        CSoundPlayer::Instance().PlayAtWithHandle(m_FireSoundHandle, m_Sound, board->GetPos());
    Fire();
    m_ChargeLeft -= m_ChargePerShot;
    if (m_ChargeLeft < ChargeEmpty) {
        --m_Ammo;
        m_ChargeLeft = ChargeRefill;
    }
    if (m_ReloadTimer) m_ReloadTimer->SetTime(0);
    return true;
}

float CWeaponEffect::CreationShare() const {
    if (m_Created || m_CreationTime <= 0) return 1.0f;
    return std::min(1.0f, TimeOf(m_CreationTimer) / m_CreationTime);
}

void CWeaponEffect::ApplyCreationFade(brio::graphics::CRenderer& renderer) const {
    if (m_Created) return;
    renderer.SetColor(brio::graphics::Color(255, 255, 255, static_cast<int>(255 * CreationShare())));
}

int CWeaponEffect::ReloadAlpha() const {
    const float t = TimeOf(m_ReloadTimer);
    const float reloaded = t > m_ReloadDelay || m_ReloadDelay < ShortestReload ? 1.0f : std::min(1.0f, t / m_ReloadDelay);
    return static_cast<int>(255 * reloaded * CreationShare());
}

}  // namespace tarn
