#include "game/world/special_object.h"

#include <algorithm>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "game/fx/sound_player.h"
#include "game/level_data/level_object.h"
#include "game/world/ball.h"
#include "game/world/level.h"

namespace tarn {

bool CSpecialObject::Load(const brio::core::CSettingsGroup& entry) {
    entry.ReadValue(L"image_id", m_ImageId);
    entry.ReadValue(L"particle_id", m_ParticleId);
    entry.ReadValue(L"sound", m_Sound);
    return true;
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
