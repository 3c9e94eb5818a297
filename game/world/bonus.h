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
    /// The capsule as the player sees it: the largest width and height of the glare and main pictures.
    brio::misc::Vector<float> GetImageSize() const;
    /// The kind's point light.
    CPointLight* GetLight() const { return m_Light.get(); }

    /// The kind every bonus takes its score from, and the two kinds that still apply once the
    /// level's gameplay is over.
    static constexpr const wchar_t* RandomBonusId = L"random_bonus";
    static constexpr const wchar_t* ExtraLifeId = L"extra_life";
    static constexpr const wchar_t* ExtraPointsId = L"extra_points";

    /// Adds the light to the level; a "random_bonus" becomes a kind drawn from the level's random
    /// bonus chances, with that kind's script (its pictures stay).
    void OnAddedToLevel() override;
    /// The board caught the capsule (inside the physics step): once, for a living one. Its apply
    /// burst, the kind's name and the bonus score on the info panel, its sound, and, unless it is an
    /// unresolved "random_bonus" or will not apply, the floating name. The score and the kind's
    /// script wait for the next update.
    void OnCaught(physics::IPhysicsOwner& board) override;
    bool IsCaught() const { return m_Caught; }
    /// The trail's live particles stay with the level.
    void OnRemove() override;
    const CCompositeParticleSystem& GetTrail() const { return m_Trail; }
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;

    /// The help bubble about the kind, once per profile: when a thrown capsule first falls and the
    /// current profile shows bubble help and has not yet seen the kind (an action the profile manager
    /// knows), the kind is recorded and this opens the bubble beside the capsule on the top window,
    /// filled by the main script's "help_window.fill_bonus_info_window".
    virtual void OpenHelp();

private:
    void LoadVisuals(const brio::core::CSettingsGroup& kind);
    void Throw(float speed);
    /// The first update after the catch: the bonus score, the kind's script unless the level's
    /// gameplay is over for it, and the end of the capsule.
    void Apply();
    /// Outside test play, once the gameplay stage is over, only extra lives and points apply.
    bool IsHeldBack() const;

    physics::CPhysicsBody m_Body;
    brio::graphics::CImage m_Picture;
    brio::graphics::CImage m_BackPicture;
    brio::graphics::CImage m_GlarePicture;
    std::wstring m_Id;
    /// The kind it was dropped as: its hint bubble (a random bonus keeps its own until caught).
    std::wstring m_HintId;
    std::wstring m_Script;
    CCompositeParticleSystem m_Trail;
    brio::core::CTimer* m_Timer = nullptr;
    float m_Pull = 0.0f;
    bool m_Thrown = false;
    bool m_HelpShown = false;
    bool m_Caught = false;
    /// The Effects entry of the burst at the catch.
    std::wstring m_ApplyBurstId;
    boost::intrusive_ptr<CPointLight> m_Light;
};

}  // namespace tarn
