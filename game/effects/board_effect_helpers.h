// What the board effect kinds share besides their base: the difficulty factor of good bonuses, offsets
// read as "%f %f", effect pictures and particle systems loaded from their ids (a missing one logged
// once), pictures drawn at both ends of the board, debug crosses and the steering step of a radius.
#pragma once

#include <string>

#include "engine/base/vector.h"
#include "engine/base/color.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CImage;
class CRenderer;
}  // namespace brio::graphics

namespace tarn {

class CBoard;
class CCompositeParticleSystem;
class CEffectTimer;

/// The difficulty value "green_bonuses_koef" that scales the durations of good bonuses.
float GreenBonusFactor();
/// The attribute read as "%f %f"; out unchanged when it is missing, a missing second number keeps
/// out.y.
void ReadOffset(const brio::core::CSettingsGroup& group, const wchar_t* name, brio::misc::Vector<float>& out);
/// The frame time of the effect timer in milliseconds; 0 without a timer.
float FrameTime(const CEffectTimer& timer);

/// The picture takes the texture of that id and animates on a new timer under `bonus_main_timer`.
/// An id that names no texture is logged on "lua" with the effect's kind (the picture stays empty).
void LoadEffectImage(brio::graphics::CImage& image, const std::wstring& textureId, const char* kind);
/// The system loads from the Effects entry of that id with emitter timers under `bonus_main_timer`;
/// an id that names no entry is logged on "lua" and leaves the system empty.
void LoadEffectParticles(CCompositeParticleSystem& system, const std::wstring& id, const char* kind);

/// Draws the picture at the board's left end, top-left at (x - w / 2 + offset.x, top + offset.y), and
/// mirrored at its right end: a picture point p lands at (x + w / 2 - shift - (p.x + offset.x),
/// top + p.y + offset.y).
void DrawAtBoardEnds(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image, float x, float top,
                     float w, const brio::misc::Vector<float>& offset, float shift);
/// Two diagonal lines of the half-size through the point.
void DrawCross(brio::graphics::CRenderer& renderer, const brio::misc::Vector<float>& at, float half,
               const brio::graphics::Color& color);
/// The turning angle of one frame of ms milliseconds for a ball of that speed on a circle of the
/// radius: 3.14 / (radius * 6.28 / speed) * ms / 1000. 0 for a radius of 0 or less or a ball at rest,
/// so that no infinite or NaN direction reaches the physics.
float PathRadiusStep(float radius, float speed, float ms);

}  // namespace tarn
