// The laser gun: two emitters at the board's ends with glows between them. A shot destroys at once
// every mortal brick whose centre lies strictly within the board's width of the board's centre, at
// any height, and flashes a beam from the top of the field down to the board that fades out.
#pragma once

#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/graphics/image.h"
#include "game/effects/weapon_effect.h"

namespace tarn {

class CLaserGunEffect : public CWeaponEffect {
public:
    /// The beam of one shot: a level effect that fades out over its show time.
    class CLaserGunShotEffect : public CEffect {
    public:
        static constexpr const wchar_t* Name = L"laser_gun_shot_effect";

        CLaserGunShotEffect(const brio::misc::Rect<float>& beam, const std::wstring& imageId, float showTime);
        ~CLaserGunShotEffect() override;

        /// The countdown starts.
        bool OnAttach() override;
        /// Finished once the show time has passed.
        void Update() override;
        void PostDraw(brio::graphics::CRenderer& renderer) override;

        const brio::misc::Rect<float>& GetBeam() const { return m_Beam; }
        /// 255 at the shot, falling to 0 over the show time.
        int GetAlpha() const;

    private:
        brio::core::CTimer* m_Countdown;
        brio::misc::Rect<float> m_Beam;
        brio::graphics::CImage m_Image;
        float m_ShowTime;
    };

    explicit CLaserGunEffect(const std::wstring& name = std::wstring()) : CWeaponEffect(name) {}

    bool Load(const brio::core::CSettingsGroup& group) override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;

protected:
    void Fire() override;

private:
    std::vector<brio::misc::Vector<float>> m_NarrowGlowOffsets;
    brio::graphics::CImage m_Gun;
    brio::misc::Vector<float> m_GunOffset;
    brio::graphics::CImage m_WideGlow;
    brio::misc::Vector<float> m_WideGlowOffset;
    brio::graphics::CImage m_NarrowGlow;
    std::wstring m_ShotImageId;
    float m_ShowShotTime = 500.0f;
    brio::misc::Vector<float> m_ShotOffset;
};

}  // namespace tarn
