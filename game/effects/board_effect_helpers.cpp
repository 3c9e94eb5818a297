#include "game/effects/board_effect_helpers.h"

#include <cwchar>

#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effect_timer.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

float GreenBonusFactor() { return DifficultyFactor(L"green_bonuses_koef"); }

void ReadOffset(const brio::core::CSettingsGroup& group, const wchar_t* name, Vector<float>& out) {
    if (!group.IsValue(name)) return;
    float x = out.x, y = out.y;
    if (std::swscanf(group.GetValue(name).c_str(), L"%f %f", &x, &y) >= 1) out = {x, y};
}

float FrameTime(const CEffectTimer& timer) {
    return timer.GetTimer() ? timer.GetTimer()->GetFrameDelta() : 0.0f;
}

void LoadEffectImage(brio::graphics::CImage& image, const std::wstring& textureId, const char* kind) {
    image.SetTexture(textureId, true);
    if (!textureId.empty() && !image.GetTexture())
        brio::lua::GetLog().LogFormat(brio::core::Error, "%s: no texture \"%s\"", kind,
                                      brio::misc::ToNarrowString(textureId).c_str());
    if (brio::core::CTimer* parent = FindGameTimer(BonusMainTimerId)) {
        brio::core::CTimer* old = image.GetTimer();
        image.ResetTimer(old ? old->Clone(parent) : parent->AttachTimer(std::wstring()));
    }
}

void LoadEffectParticles(CCompositeParticleSystem& system, const std::wstring& id, const char* kind) {
    if (!FindEffectEntry(id))
        brio::lua::GetLog().LogFormat(brio::core::Error, "%s: no particle effect \"%s\"", kind,
                                      brio::misc::ToNarrowString(id).c_str());
    LoadParticlesFromEntry(system, id, BonusMainTimerId);
}

void DrawAtBoardEnds(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image, float x, float top,
                     float w, const Vector<float>& offset, float shift) {
    image.DrawTransformed(&renderer, brio::misc::MatrixTranslation(x - w / 2 + offset.x, top + offset.y));
    image.DrawTransformed(&renderer, brio::misc::MatrixScale(-1, 1) *
                                         brio::misc::MatrixTranslation(x + w / 2 - shift - offset.x, top + offset.y));
}

void DrawCross(brio::graphics::CRenderer& renderer, const Vector<float>& at, float half,
               const brio::graphics::Color& color) {
    renderer.RenderLine({at.x - half, at.y - half}, {at.x + half, at.y + half}, color);
    renderer.RenderLine({at.x - half, at.y + half}, {at.x + half, at.y - half}, color);
}

float PathRadiusStep(float radius, float speed, float ms) {
    if (!(radius > 0) || !(speed > 0)) return 0;
    return 3.14f / (radius * 6.28f / speed) * ms / 1000;
}

}  // namespace tarn
