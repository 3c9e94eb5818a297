// The board's weapons, in least form: what the weapon transform needs of them. A weapon is a board
// effect named by one of the five weapon names below, with a fire-blocked flag that keeps it from
// firing while a transformation to another weapon runs.
//
// The weapon line every kind keeps (the transform relies on it):
// - OnAttach finishes the other four weapons on the board;
// - when a weapon of the same name is already on the board, that weapon is revived when finished
//   and takes the newcomer's ammunition, or else adds it; its fire-blocked flag is cleared; the
//   newcomer is refused;
// - the weapons call ShowIcon on their first update and SetIconValue with their ammunition at every
//   update.
// The kinds (cannon, rockets, laser gun, chain lightning gun, flame thrower) come with the weapons'
// own work; until then tests stand in for them with kinds that keep this line.
#pragma once

#include "game/effects/board_effect.h"

namespace tarn {

class CWeaponEffect : public CBoardEffect {
public:
    static constexpr int WeaponCount = 5;
    /// The five weapon names, in this order.
    static constexpr const wchar_t* WeaponNames[WeaponCount] = {L"cannon_effect", L"rockets_effect",
                                                                L"laser_gun_effect", L"chain_lighting_gun_effect",
                                                                L"flame_thrower_effect"};
    /// True for one of the five weapon names.
    static bool IsWeaponName(const std::wstring& name) {
        for (const wchar_t* weapon : WeaponNames)
            if (name == weapon) return true;
        return false;
    }

    explicit CWeaponEffect(const std::wstring& name = std::wstring()) : CBoardEffect(name) {}

    /// While set the weapon does not fire.
    void SetFireBlocked(bool blocked) { m_FireBlocked = blocked; }
    bool IsFireBlocked() const { return m_FireBlocked; }

private:
    bool m_FireBlocked = false;
};

}  // namespace tarn
