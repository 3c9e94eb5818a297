// A special object of the level: a trigger object placed by the level designer that acts on the balls
// entering it. The factory makes it by its template id and loads it from its "special_object" entry;
// the level then initialises it from its level record (place, angle, size and parameters). It shows
// its picture at its place and size, turned by its angle, with its particle system over it.
#pragma once

#include <string>

#include "engine/graphics/image.h"
#include "game/fx/composite_particle_system.h"
#include "game/level_data/special_object_param.h"
#include "game/world/trigger_object.h"

namespace brio::core {
class CSettingsGroup;
}
namespace tarn::le {
class CSpecialObject;
}

namespace tarn {

class CBall;

class CSpecialObject : public CTriggerObject {
public:
    /// Answers with the trigger object's type key.
    CSpecialObject() = default;
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    /// The level's per-frame step of the kind: the particle system, then the effects.
    virtual void UpdateFrame();
    /// The picture, then the particle system.
    void DoDraw(brio::graphics::CRenderer& renderer) override;

    /// Reads the entry's "image_id", "particle_id" (an Effects entry or composite particle system)
    /// and "sound"; kinds read their own keys after it.
    virtual bool Load(const brio::core::CSettingsGroup& entry);
    /// Takes place, size, angle and parameters from the record: a box of the record's size (false,
    /// logged, for a size the body refuses); kinds check their parameters after it.
    virtual bool InitFromRecord(const le::CSpecialObject& record);

    /// 0 here; kinds that point somewhere answer the angle SetAngle gave them.
    virtual float GetAngle() const { return 0.0f; }
    /// Radians; turns the body unless its shape is a circle.
    void SetAngle(float angle);
    void SetPosition(const brio::misc::Vector<float>& point) { m_Body.SetPos(point.x, point.y); }
    void SetPosition(float x, float y) { m_Body.SetPos(x, y); }

    const std::wstring& GetRecordId() const { return m_RecordId; }
    const std::wstring& GetImageId() const { return m_ImageId; }
    const std::wstring& GetParticleId() const { return m_ParticleId; }
    const std::wstring& GetSound() const { return m_Sound; }
    /// Null until a record with parameters initialised the object.
    const le::SpecialObjectParamPtr& GetParam() const { return m_Param; }

protected:
    /// The owner as a ball of the level's balls (not a hidden one); null otherwise or without a level.
    CBall* BallInPlay(physics::IPhysicsOwner& owner) const;
    /// Plays the object's sound at a point; nothing without a sound.
    void PlaySoundAt(const brio::misc::Vector<float>& point) const;

    float m_Angle = 0.0f;
    brio::misc::Vector<float> m_Size;
    brio::graphics::CImage m_Image;
    CCompositeParticleSystem m_Particles;
    std::wstring m_RecordId;
    std::wstring m_ImageId;
    std::wstring m_ParticleId;
    std::wstring m_Sound;
    le::SpecialObjectParamPtr m_Param;
};

}  // namespace tarn
