// The rocket launcher in the middle of the board: each shot launches one rocket straight up from the
// board's centre, which speeds up and explodes on the first brick with the explosion of the
// description's `explosion_effect`; the next rocket fades in on the launcher while it reloads.
#pragma once

#include <memory>
#include <string>

#include "engine/graphics/image.h"
#include "game/effects/weapon_effect.h"

namespace tarn {

class CRocketsEffect : public CWeaponEffect {
public:
    explicit CRocketsEffect(const std::wstring& name = std::wstring()) : CWeaponEffect(name) {}

    bool Load(const brio::core::CSettingsGroup& group) override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    float GetStartSpeed() const { return m_StartSpeed; }

protected:
    void Fire() override;

private:
    float m_StartSpeed = 0;
    brio::misc::Vector<float> m_RocketSize;
    float m_Acceleration = 0;
    std::wstring m_ExplosionId;
    brio::graphics::CImage m_Launcher;
    brio::misc::Vector<float> m_LauncherOffset;
    brio::graphics::CImage m_Loaded;
    brio::misc::Vector<float> m_LoadedOffset;
};

/// The velocity of a shot straight up the screen at the speed.
brio::misc::Vector<float> StraightUp(float speed);

}  // namespace tarn
