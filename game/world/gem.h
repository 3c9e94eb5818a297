// A collectable that gem bricks release: a trigger sphere that falls under its own gravity, bounces
// off the left, right and top edges, grows or shrinks to its standard size just after it is made and
// glows with a point light. The board catches it (one gem and a score for the player); below the
// level it is lost.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/graphics/image.h"
#include "game/fx/composite_particle_system.h"
#include "game/world/trigger_object.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}

namespace tarn {

class CPointLight;

class CGem : public CTriggerObject {
public:
    static constexpr std::int32_t RenderLayer = 350;

    /// The picture of that texture id; a size above 0 is the start size, otherwise the standard one.
    explicit CGem(const std::wstring& imageId = std::wstring(), float size = 0.0f);
    ~CGem() override;

    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    void SetPos(float x, float y) { m_Body.SetPos(x, y); }
    brio::misc::Vector<float> GetVel() const { return m_Body.GetVelocity(); }
    void SetVelocity(float x, float y) { m_Body.SetVelocity(x, y); }
    /// The diameter now.
    float GetSize() const { return m_Size; }
    CPointLight* GetLight() const { return m_Light.get(); }
    /// The trail of the description, or of the gem's own ("GemTrail" among Effects' composite_particle)
    /// for null, at the gem, its emitters on a new child of "game".
    void SetCompositeParticle(const brio::core::CSettingsGroup* description);
    const CCompositeParticleSystem& GetTrail() const { return m_Trail; }

    void OnAddedToLevel() override;
    /// The trail's live particles stay with the level.
    void OnRemove() override;
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;
    /// The catch: once, for a living gem.
    void OnBoardTrigger(physics::IPhysicsOwner& board) override;

    /// The gem hint, once per profile: when the gem first falls and the current profile shows bubble
    /// help and has not yet seen the known action "first_gem", the action is recorded and this opens
    /// the window "tarn_gem_info_window" beside the gem on the top window, its "bonus_info_label"
    /// given the difficulty's "gems_for_getting_life".
    virtual void OpenHint();
    /// The hint label's text with its first integer placeholder ("%i" or "%d") replaced by value and
    /// everything else kept as written (the text is never used as a format).
    static std::wstring FormatHintText(const std::wstring& text, int value);

private:
    void Resize(float size);

    brio::core::CTimer* m_Timer;  // owned
    CCompositeParticleSystem m_Trail;
    const brio::core::CSettingsGroup* m_TrailDescription;
    /// The Effects entry of the catch burst (Constants/gems/effects "apply_effect").
    std::wstring m_CatchParticlesId;
    brio::graphics::CImage m_Image;
    float m_Gravity = 0.0f;
    float m_StandardSize = 0.0f;
    float m_StartSize = 0.0f;
    float m_Size = 0.0f;
    float m_SizeDelay = 0.0f;
    bool m_HintTried = false;
    boost::intrusive_ptr<CPointLight> m_Light;
};

}  // namespace tarn
