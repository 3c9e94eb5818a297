#include "game/world/background_particle_object.h"

#include "engine/anim/animated_object.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

namespace background_particles {

brio::core::CTimer* NewTimer(brio::core::CTimer* parent) {
    return (parent ? parent : brio::misc::anim::GetAnimationRootTimer())->AttachTimer(std::wstring());
}

bool LoadDescription(brio::graphics::CParticleSystem& emitter, const std::wstring& resId) {
    if (const brio::core::CSettingsGroup* description = FindParticleDescription(resId)) {
        emitter.Load(*description);
        return true;
    }
    brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot find particle description \"%s\"",
                                  brio::misc::ToNarrowString(resId).c_str());
    return false;
}

void PreRun(brio::graphics::CParticleSystem& emitter, float seconds) {
    emitter.Restart();
    // The steps are as many milliseconds as the time has seconds: a thousand steps whatever the time.
    emitter.AdvanceTime(seconds * 1000.0f, seconds);
}

void Draw(brio::graphics::CParticleSystem& emitter, brio::graphics::CRenderer& renderer, bool fixed,
          const Vector<float>& offset) {
    if (!fixed) renderer.ApplyMatrix(brio::misc::MatrixTranslation(-offset.x, -offset.y));
    emitter.Draw(renderer);
}

}  // namespace background_particles

template class CBackgroundParticleObjectT<CBackgroundObject>;

}  // namespace tarn
