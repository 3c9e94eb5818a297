// Barriers across the bottom of the field: a ball falling onto the topmost one bounces back up and
// uses it up. Catching the bonus again adds a barrier to the running effect; at most
// num_showed_barriers are shown, stacked up from first_barrier_height. The effect ends when the last
// barrier is used. It lives on the level.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "engine/base/vector.h"
#include "engine/graphics/image.h"
#include "game/effects/effect.h"
#include "game/effects/level_effect_icon.h"

namespace tarn {

class CCompositeParticleSystem;
class CLevel;

class CBarrierEffect : public CEffect {
public:
    explicit CBarrierEffect(const std::wstring& name = std::wstring());
    ~CBarrierEffect() override;

    /// sound, first_barrier_height, between_barriers_space, num_showed_barriers, image_offset,
    /// particle_system_height, particle_system_surface_offset, the icon, barrier_image, one particle
    /// system of particle_system per shown barrier, ball_hit_particle_system, then the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// On a level only. A running barrier effect of the same name gains one barrier instead (this
    /// one is refused); otherwise the icon shows and the barriers' particles take their places.
    bool OnAttach() override;
    void OnDetach() override;
    /// Falling balls that reach the topmost barrier bounce, one barrier each.
    void Update() override;
    /// The barriers' pictures and particles, under the level's objects.
    void PreDraw(brio::graphics::CRenderer& renderer) override;

    int GetRemaining() const { return m_Remaining; }
    void SetRemaining(int remaining) { m_Remaining = remaining; }
    /// The height of barrier i (0 the lowest) in the level.
    float GetBarrierY(int index) const;
    /// Barriers shown now.
    int GetActiveCount() const;
    const CLevelEffectIcon& GetIcon() const { return m_Icon; }

private:
    CLevel* GetLevel() const;

    std::vector<boost::intrusive_ptr<CCompositeParticleSystem>> m_Barriers;
    int m_Remaining = 1;
    float m_FirstHeight = 100.0f;
    float m_Spacing = 70.0f;
    int m_Shown = 3;
    CLevelEffectIcon m_Icon;
    brio::graphics::CImage m_Image;
    float m_ImageWidth = 0;
    float m_ImageHeight = 0;
    brio::misc::Vector<float> m_ImageOffset;
    float m_BandHeight = 0;
    float m_SurfaceOffset = 0;
    std::wstring m_Sound;
    std::wstring m_HitParticlesId;
};

}  // namespace tarn
