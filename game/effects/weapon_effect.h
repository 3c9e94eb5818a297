// The base of the board's weapons: a board effect fired by holding a mouse button over the level. It
// keeps the ammunition and its charge (a charge per shot below 1 makes one unit last several shots),
// the reload delay, the fade-in while the weapon is being made on the board, the fire sound, the
// trigger, the HUD icon that shows the ammunition and the one-weapon rule: a weapon finishes the
// other four named weapons, and a second pick-up of a mounted weapon adds its ammunition (reviving it
// when it just ran out) and is refused. A weapon transform of the board blocks firing meanwhile.
// A kind supplies Fire (one shot) and its drawing; most keep the base Update.
#pragma once

#include <cstdint>
#include <string>

#include "game/effects/board_effect.h"

namespace brio::core {
class CTimer;
}
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CWeaponEffect : public CBoardEffect {
public:
    static constexpr int WeaponCount = 5;
    /// The five weapon names, in this order.
    static constexpr const wchar_t* WeaponNames[WeaponCount] = {L"cannon_effect", L"rockets_effect",
                                                                L"laser_gun_effect", L"chain_lighting_gun_effect",
                                                                L"flame_thrower_effect"};
    static constexpr std::int32_t WeaponOrder = 300;
    /// The charge a new unit of ammunition starts with (the first unit starts with 1).
    static constexpr float ChargeRefill = 1.1f;

    /// True for one of the five weapon names.
    static bool IsWeaponName(const std::wstring& name) {
        for (const wchar_t* weapon : WeaponNames)
            if (name == weapon) return true;
        return false;
    }

    /// Both timers paused under bonus_main_timer; order key 300.
    explicit CWeaponEffect(const std::wstring& name = std::wstring());
    ~CWeaponEffect() override;

    /// ammo, reload_delay, creation_time and sound where present (a number that is no number reads
    /// 0, logged); the first shot needs no wait; then the icon and the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The one-weapon rule; a weapon that stays starts its timers.
    bool OnAttach() override;
    /// The icon first, the ammunition on it, the fade-in, then a firing attempt; finished at 0 ammunition.
    void Update() override;
    /// A press is kept until the next firing attempt, so that a press and release within one update
    /// still fires once.
    void OnButtonDown(const brio::misc::Vector<float>& /*point*/) override { m_TriggerHeld = m_Pressed = true; }
    void OnButtonUp(const brio::misc::Vector<float>& /*point*/) override { m_TriggerHeld = false; }

    /// With the trigger held (or pressed since the last attempt), reloaded, ammunition left and not blocked: the fire sound, Fire, the
    /// charge and the reload. True when it fired.
    bool TryFire();
    /// While the weapon is being made: the renderer's colour white with the fade-in's alpha.
    void ApplyCreationFade(brio::graphics::CRenderer& renderer) const;
    /// The loaded shot's alpha while reloading (255 when reloaded or for a reload delay below 0.1),
    /// faded in with the weapon.
    int ReloadAlpha() const;

    /// While set the weapon does not fire.
    void SetFireBlocked(bool blocked) { m_FireBlocked = blocked; }
    bool IsFireBlocked() const { return m_FireBlocked; }
    bool IsTriggerHeld() const { return m_TriggerHeld; }
    bool IsCreated() const { return m_Created; }
    std::int32_t GetAmmo() const { return m_Ammo; }
    float GetReloadDelay() const { return m_ReloadDelay; }
    float GetCreationTime() const { return m_CreationTime; }
    float GetChargeLeft() const { return m_ChargeLeft; }
    float GetChargePerShot() const { return m_ChargePerShot; }
    std::uint32_t GetFireSoundHandle() const { return m_FireSoundHandle; }

protected:
    /// The share of the fade-in done: 0 .. 1, 1 once the weapon is made.
    float CreationShare() const;
    /// One shot of the kind.
    virtual void Fire() {}
    /// The HUD icon into the panel on the first call.
    void ShowIconOnce();

    float m_ChargePerShot = 1.1f;
    std::int32_t m_Ammo = 1;

private:
    bool m_TriggerHeld = false;
    bool m_Pressed = false;
    brio::core::CTimer* m_ReloadTimer;
    float m_ReloadDelay = 1000.0f;
    brio::core::CTimer* m_CreationTimer;
    float m_CreationTime = 400.0f;
    bool m_FireBlocked = false;
    bool m_Created = false;
    bool m_IconShown = false;
    std::wstring m_Sound;
    float m_ChargeLeft = 1.0f;
    std::uint32_t m_FireSoundHandle = 0;
};

}  // namespace tarn
