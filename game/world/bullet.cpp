#include "game/world/bullet.h"

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

CBullet::CBullet() { m_Body.RaiseFlag(physics::FlagNoDamping); }

float CBullet::OrientationAngle(float x, float y) {
    float a = std::acos(brio::misc::Clamp(brio::misc::GetAngleCos({x, y}, {-1, 0}), -1.0f, 1.0f));
    if (y > 0) a = -a;
    return a;
}

void CBullet::SetVelocity(float x, float y) {
    m_Body.SetVelocity(x, y);
    m_Body.SetOrientation(brio::misc::MatrixRotation(OrientationAngle(x, y)));
}

void CBullet::DoUpdate() {
    const CLevel* level = GetLevel();
    if (!level) return;
    const Vector<float> p = GetPos();
    const float w = level->GetRect().width;
    const float h = level->GetRect().height;
    if (p.x < -LeaveMargin || p.x > w + LeaveMargin || p.y < -LeaveMargin || p.y > h + LeaveMargin) SetDead(true);
}

void CBullet::OnRemove() {
    if (CLevel* level = GetLevel()) LeaveParticlesInLevel(*level, m_Trail, m_RenderLayer, true);
}

void CBullet::LoadTrail(const std::wstring& id) {
    if (!id.empty() && !FindEffectEntry(id)) LogMissingOnce("particle effect", id);
    LoadParticlesFromEntry(m_Trail, id, BonusMainTimerId);
}

void CBullet::MoveTrail(const Vector<float>& offset) {
    m_Trail.SetPosition(GetPos() + offset);
    m_Trail.Update();
}

void CBullet::DrawDebugOutline(brio::graphics::CRenderer& renderer) const {
    if (!IsDebugRender()) return;
    const float w = m_Body.GetWidth() / 2;
    const float h = m_Body.GetHeight() / 2;
    const brio::misc::Matrix<float> turn = m_Body.GetTransform();
    const Vector<float> c = GetPos();
    const Vector<float> corners[4] = {c + Vector<float>(-w, -h) * turn, c + Vector<float>(w, -h) * turn,
                                      c + Vector<float>(w, h) * turn, c + Vector<float>(-w, h) * turn};
    const brio::graphics::Color white(255, 255, 255, 255);
    for (int i = 0; i < 4; ++i) renderer.RenderLine(corners[i], corners[(i + 1) % 4], white);
}

CBrick* CBullet::AsBrick(physics::IPhysicsOwner& owner) { return dynamic_cast<CBrick*>(&owner); }

const brio::core::CSettingsGroup& BulletSettings(const wchar_t* kind) {
    return GetConstantsSettings().GetChild(L"bullets").GetChild(kind);
}

bool LoadSharedImage(brio::graphics::CImage& image, const std::wstring& textureId) {
    brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent();
    const brio::graphics::CAnimatedTexture* texture = manager ? manager->GetTexture(textureId) : nullptr;
    // A texture of a resource manager that has since gone is not drawn from again.
    if (image.GetRect().width >= 0.01f && image.GetTexture() == texture) return false;
    image = brio::graphics::CImage();
    if (texture)
        image.SetTexture(texture, true);
    else if (!textureId.empty())
        LogMissingOnce("texture", textureId);
    return true;
}

void DrawCentred(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image, const Vector<float>& centre,
                 const brio::misc::Matrix<float>& rotation) {
    const float w = image.GetRect().width;
    const float h = image.GetRect().height;
    const brio::misc::Matrix<float> place = brio::misc::MatrixTranslation(-w / 2, -h / 2) * rotation *
                                            brio::misc::MatrixTranslation(w / 2, h / 2) *
                                            brio::misc::MatrixTranslation(centre.x - w / 2, centre.y - h / 2);
    image.DrawTransformed(&renderer, {0, 0, w, h}, place);
}

}  // namespace tarn
