#include "game/effects/weapons/rockets_effect.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/world/board.h"
#include "game/world/bullets.h"
#include "game/world/level.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr const char* Kind = "rockets";
constexpr float UpAngle = 1.57075f;

/// The image with its top-left corner at the point, faded by the alpha.
void DrawAt(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image, const Vector<float>& at) {
    image.DrawTransformed(&renderer, brio::misc::MatrixTranslation(at.x, at.y));
}
}  // namespace

Vector<float> StraightUp(float speed) { return {std::cos(UpAngle) * speed, -std::sin(UpAngle) * speed}; }

bool CRocketsEffect::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"effect_gun_image")) LoadEffectImage(m_Launcher, group.GetValue(L"effect_gun_image"), Kind);
    ReadOffset(group, L"effect_gun_image_offset", m_LauncherOffset);
    ReadEffectNumber(group, L"rocket_start_speed", m_StartSpeed);
    ReadOffset(group, L"rocket_size", m_RocketSize);
    ReadEffectNumber(group, L"acceleration", m_Acceleration);
    group.ReadValue(L"explosion_effect", m_ExplosionId);
    if (group.IsValue(L"effect_bullet_image")) {
        LoadEffectImage(m_Loaded, group.GetValue(L"effect_bullet_image"), Kind);
        m_Loaded.SetAnimationK(0);
    }
    ReadOffset(group, L"effect_bullet_image_offset", m_LoadedOffset);
    if (!m_ExplosionId.empty() && !FindEffectEntry(m_ExplosionId)) LogMissingOnce("effect", m_ExplosionId);
    return CWeaponEffect::Load(group);
}

void CRocketsEffect::Fire() {
    const CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return;
    const Vector<float> p = board->GetPos();
    boost::intrusive_ptr<CRocket> rocket(
        new CRocket(m_RocketSize, FindEffectEntry(m_ExplosionId), GetFireSoundHandle()));
    rocket->SetPos(p.x, p.y);
    const Vector<float> v = StraightUp(m_StartSpeed);
    rocket->SetVelocity(v.x, v.y);
    rocket->SetAcceleration(m_Acceleration);
    level->AddBullet(rocket);
}

void CRocketsEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBoard* board = GetBoard();
    if (!board) return;
    const float x = board->GetPos().x;
    const float top = board->GetPos().y - board->GetSinkDepth() - board->GetSize().y / 2;
    renderer.PushState();
    ApplyCreationFade(renderer);
    DrawAt(renderer, m_Launcher,
           {x - std::trunc(m_Launcher.GetRect().width * 0.5f) + m_LauncherOffset.x, top + m_LauncherOffset.y});
    renderer.PushState();
    renderer.SetColor(brio::graphics::Color(255, 255, 255, ReloadAlpha()));
    DrawAt(renderer, m_Loaded, {x - std::trunc(m_Loaded.GetRect().width * 0.5f) + m_LoadedOffset.x, top + m_LoadedOffset.y});
    renderer.PopState();
    renderer.PopState();
}

}  // namespace tarn
