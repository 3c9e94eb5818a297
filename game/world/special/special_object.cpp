#include "game/world/special_object.h"

#include <algorithm>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "game/common/effect_entries.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"
#include "game/fx/sound_player.h"
#include "game/level_data/level_object.h"
#include "game/world/ball.h"
#include "game/world/level.h"

namespace tarn {

bool CSpecialObject::Load(const brio::core::CSettingsGroup& entry) {
    entry.ReadValue(L"image_id", m_ImageId);
    entry.ReadValue(L"particle_id", m_ParticleId);
    entry.ReadValue(L"sound", m_Sound);
    m_Image.SetTexture(m_ImageId, true);
    const brio::core::CSettingsGroup* particles = nullptr;
    if (!m_ParticleId.empty()) {
        particles = FindEffectsChild(L"composite_particle", m_ParticleId);
        if (!particles) particles = FindEffectEntry(m_ParticleId);
        if (!particles)
            brio::lua::GetLog().LogFormat(brio::core::Warning, "Special object: no particle system \"%s\"",
                                          brio::misc::ToNarrowString(m_ParticleId).c_str());
    }
    if (particles) {
        m_Particles.Load(*particles);
        m_Particles.AttachTimers(FindGameTimer(VisualEffectsTimerId));
    }
    return true;
}

void CSpecialObject::UpdateFrame() {
    m_Particles.SetPosition(GetPos());
    m_Particles.Update();
    Update();
}

void CSpecialObject::DoDraw(brio::graphics::CRenderer& renderer) {
    // The rectangle's corner stands at the place; the matrix centres the picture there and turns it.
    const brio::misc::Vector<float> pos = GetPos();
    m_Image.SetRect({pos.x, pos.y, m_Size.x, m_Size.y});
    m_Image.SetTransformationMatrix(
        brio::misc::MatrixTranslation(-pos.x - m_Size.x / 2, -pos.y - m_Size.y / 2) *
        brio::misc::MatrixRotation(m_Angle) * brio::misc::MatrixTranslation(pos.x, pos.y));
    m_Image.Draw(&renderer);
    ApplyLights(renderer, m_Image, brio::misc::MatrixIdentity(), 1.0f);
    m_Particles.SetPosition(pos);
    m_Particles.Draw(renderer);
}

bool CSpecialObject::InitFromRecord(const le::CSpecialObject& record) {
    m_RecordId = record.Id;
    if (!m_Body.CreateShape(physics::ShapeBox, record.Size)) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Special object \"%s\" has no usable size",
                                      brio::misc::ToNarrowString(record.Id).c_str());
        return false;
    }
    SetPosition(record.Pos);
    SetAngle(record.Angle);
    m_Size = record.Size;
    m_Param = record.GetParam();
    return true;
}

void CSpecialObject::SetAngle(float angle) {
    m_Angle = angle;
    if (m_Body.GetShapeKind() != physics::ShapeSphere)
        m_Body.SetOrientation(brio::misc::MatrixRotation(angle));
}

CBall* CSpecialObject::BallInPlay(physics::IPhysicsOwner& owner) const {
    auto* ball = dynamic_cast<CBall*>(&owner);
    if (!ball || !GetLevel()) return nullptr;
    const CLevel::Balls& balls = GetLevel()->GetBalls();
    const bool inPlay = std::any_of(balls.begin(), balls.end(), [ball](const auto& b) { return b.get() == ball; });
    return inPlay ? ball : nullptr;
}

void CSpecialObject::PlaySoundAt(const brio::misc::Vector<float>& point) const {
    if (!m_Sound.empty()) CSoundPlayer::Instance().PlayAt(m_Sound, point);
}

}  // namespace tarn
