#include "game/effects/weapons/laser_gun_effect.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effect_values.h"
#include "game/world/board.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {

constexpr const char* Kind = "laser gun";

/// Scaled horizontally so that the image spans the width, at the point, added to what is drawn.
void DrawGlow(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image, const Vector<float>& at,
              float width) {
    const float own = image.GetRect().width;
    if (own <= 0) return;
    renderer.PushState();
    renderer.SetBlendMode(brio::graphics::CRenderer::BlendAdditive);
    image.DrawTransformed(&renderer, brio::misc::MatrixScale(width / own, 1) * brio::misc::MatrixTranslation(at.x, at.y));
    renderer.PopState();
}

}  // namespace

// ---- shot ----

CLaserGunEffect::CLaserGunShotEffect::CLaserGunShotEffect(const brio::misc::Rect<float>& beam,
                                                           const std::wstring& imageId, float showTime)
    : CEffect(Name), m_Countdown(AttachChildOf(BonusMainTimerId)), m_Beam(beam), m_Image(imageId), m_ShowTime(showTime) {
    m_Image.Init();
    if (m_Countdown) m_Countdown->Pause(true);
}

CLaserGunEffect::CLaserGunShotEffect::~CLaserGunShotEffect() {
    if (m_Countdown) m_Countdown->Destroy();
}

bool CLaserGunEffect::CLaserGunShotEffect::OnAttach() {
    if (m_Countdown) {
        m_Countdown->SetTime(m_ShowTime);
        m_Countdown->SetK(-1);
        m_Countdown->Pause(false);
    }
    return true;
}

void CLaserGunEffect::CLaserGunShotEffect::Update() {
    if (!m_Countdown || m_Countdown->GetTime() <= 0) SetFinished();
}

int CLaserGunEffect::CLaserGunShotEffect::GetAlpha() const {
    if (!m_Countdown || m_ShowTime <= 0) return 0;
    return std::max(0, static_cast<int>(m_Countdown->GetTime() / m_ShowTime * 255));
}

void CLaserGunEffect::CLaserGunShotEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const float w = m_Image.GetRect().width;
    const float h = m_Image.GetRect().height;
    if (w <= 0 || h <= 0) return;
    renderer.PushState();
    renderer.SetColor(brio::graphics::Color(255, 255, 255, GetAlpha()));
    m_Image.DrawTransformed(&renderer, brio::misc::MatrixScale(m_Beam.width / w, m_Beam.height / h) *
                                           brio::misc::MatrixTranslation(m_Beam.x, m_Beam.y));
    renderer.PopState();
}

// ---- gun ----

bool CLaserGunEffect::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"effect_gun_image")) LoadEffectImage(m_Gun, group.GetValue(L"effect_gun_image"), Kind);
    ReadOffset(group, L"effect_gun_image_offset", m_GunOffset);
    if (group.IsValue(L"effect_gun_light_glow_image"))
        LoadEffectImage(m_WideGlow, group.GetValue(L"effect_gun_light_glow_image"), Kind);
    ReadOffset(group, L"effect_gun_light_glow_image_offset", m_WideGlowOffset);
    group.ReadValue(L"shot_image_id", m_ShotImageId);
    ReadEffectNumber(group, L"show_shot_time", m_ShowShotTime);
    ReadOffset(group, L"shot_rect_offsets", m_ShotOffset);
    if (group.IsValue(L"effect_gun_light_glow_narrow_image"))
        LoadEffectImage(m_NarrowGlow, group.GetValue(L"effect_gun_light_glow_narrow_image"), Kind);
    m_NarrowGlowOffsets.clear();
    for (const auto& child : group.GetChild(L"glow_narrow_frame_offset").GetChildren()) {
        if (child->GetId() != L"frame_offset") continue;
        Vector<float> offset;
        ReadOffset(*child, L"value", offset);
        m_NarrowGlowOffsets.push_back(offset);
    }
    return CWeaponEffect::Load(group);
}

void CLaserGunEffect::Fire() {
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return;
    const Vector<float> p = board->GetPos();
    const Vector<float> size = board->GetSize();
    const brio::misc::Rect<float> beam(p.x - size.x / 2 + m_ShotOffset.x, level->GetRect().y + m_ShotOffset.y, size.x,
                                       p.y - size.y / 2);
    level->AddEffect(new CLaserGunShotEffect(beam, m_ShotImageId, m_ShowShotTime));
    for (const CLevel::BrickPtr& brick : level->GetBricks()) {
        if (brick->IsFlag(CBrick::FlagImmortal)) continue;
        if (std::fabs(brick->GetPos().x - p.x) < size.x / 2) brick->SetHp(0);
    }
}

void CLaserGunEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBoard* board = GetBoard();
    if (!board) return;
    const Vector<float> p = board->GetPos();
    const float w = board->GetSize().x;
    const float top = p.y - board->GetSize().y / 2;
    renderer.PushState();
    ApplyCreationFade(renderer);
    DrawAtBoardEnds(renderer, m_Gun, p.x, top, w, m_GunOffset, 1);
    if (const brio::graphics::CAnimatedTexture* texture = m_Gun.GetTexture()) {
        const int frame = texture->GetFrameIndex(m_Gun.GetTimer() ? m_Gun.GetTime() : 0.0f);
        if (frame >= 0) {
            // A frame without an offset of its own uses none.
            const Vector<float> o = static_cast<std::size_t>(frame) < m_NarrowGlowOffsets.size()
                                        ? m_NarrowGlowOffsets[static_cast<std::size_t>(frame)]
                                        : Vector<float>();
            DrawGlow(renderer, m_NarrowGlow, {p.x - w / 2 + o.x, top + o.y}, w - 2 * o.x);
        }
    }
    renderer.PushState();
    renderer.SetColor(brio::graphics::Color(255, 255, 255, ReloadAlpha()));
    DrawGlow(renderer, m_WideGlow, {p.x - w / 2 + m_WideGlowOffset.x, top + m_WideGlowOffset.y}, w - 2 * m_WideGlowOffset.x);
    renderer.PopState();
    renderer.PopState();
}

}  // namespace tarn
