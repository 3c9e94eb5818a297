// The capsule a broken brick drops and the board catches: a small sphere drawn from its kind's
// picture over the icon template's back picture with a glare, lit by a point light of its own. A
// thrown capsule leaves at a random speed and angle, is pulled down and bounces off the left, right
// and top edges; a dropped one falls straight at its speed. Either dies below the level.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/graphics/image.h"
#include "game/fx/composite_particle_system.h"
#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CPointLight;

class CBonus : public CLevelObject {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 300;

    /// A kind-less sphere in the bonuses' group (for doubles).
    explicit CBonus(CLevel* level = nullptr);
    /// The kind of Bonuses/bonus with that id (dead at once when there is none) at pos; a thrown one
    /// takes its start velocity from Constants/bonus, a dropped one falls at speed.
    CBonus(const std::wstring& id, const brio::misc::Vector<float>& pos, float speed, bool thrown);
    ~CBonus() override;

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    physics::CPhysicsBody& GetBody() { return m_Body; }
    const physics::CPhysicsBody& GetBody() const { return m_Body; }

    const std::wstring& GetId() const { return m_Id; }
    const std::wstring& GetScript() const { return m_Script; }
    bool IsThrown() const { return m_Thrown; }
    /// The largest width and height of the back, glare and main pictures.
    brio::misc::Vector<float> GetImageSize() const;
    /// The kind's point light.
    CPointLight* GetLight() const { return m_Light.get(); }

    /// Adds the light to the level.
    void OnAddedToLevel() override;
    /// The trail's live particles stay with the level.
    void OnRemove() override;
    const CCompositeParticleSystem& GetTrail() const { return m_Trail; }
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;

    /// The help bubble about the kind, once per profile: when a thrown capsule first falls and the
    /// current profile shows bubble help and has not yet seen the kind (an action the profile manager
    /// knows), the kind is recorded and the bubble opens. Its window comes with the game's windows;
    /// here it is the hook.
    virtual void OpenHelp() {}

private:
    void LoadVisuals(const brio::core::CSettingsGroup& kind);
    void Throw(float speed);

    physics::CPhysicsBody m_Body;
    brio::graphics::CImage m_Picture;
    brio::graphics::CImage m_BackPicture;
    brio::graphics::CImage m_GlarePicture;
    std::wstring m_Id;
    std::wstring m_Script;
    CCompositeParticleSystem m_Trail;
    brio::core::CTimer* m_Timer = nullptr;
    float m_Pull = 0.0f;
    bool m_Thrown = false;
    bool m_HelpShown = false;
    boost::intrusive_ptr<CPointLight> m_Light;
};

}  // namespace tarn
