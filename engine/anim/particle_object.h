// A clip object that runs a particle emitter of the application's "Particles" descriptions. Its
// quadrilateral scales the emitter (and, with scale particles on, the particles); with fix emitter on
// the emitter itself moves and turns so particles trail in clip space, otherwise the whole emission
// is carried with the object.
#pragma once

#include <string>

#include "engine/graphics/particle_system.h"
#include "engine/anim/clip_object.h"

namespace brio::misc::anim {

class CParticleObject : public CClipObject {
public:
    /// Smallest emitter extent the quadrilateral is measured against.
    static constexpr float MinEmitterExtent = 50.0f;
    /// Step of the run-ahead after loading a description, milliseconds.
    static constexpr float AdvanceStep = 20.0f;

    explicit CParticleObject(const char* particleId = "");
    CParticleObject(const CParticleObject& other) = default;

    void Draw(graphics::CRenderer* renderer) const override;
    void Update() override { m_Emitter.Update(); }
    std::string GetResourceId() const override { return m_ParticleId; }
    Vector<float> GetPos() const override { return m_Pos; }
    void SetPoly(const Poly<4>& poly) override;
    Poly<4> GetPoly() const override;
    void ResetPoly() override;
    void SetAngle(float angle) override;
    float GetAngle() const override { return m_Angle; }
    void SetColor(const graphics::Color& color) override { m_Color = color; }
    graphics::Color GetColor() const override { return m_Color; }
    void SetAdditiveBlend(bool additive) override;
    bool IsAdditiveBlend() const override;
    int GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(int flags) override { m_FlipFlags = flags; }
    void Reload() override;
    void Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) override;
    const char* GetType() const override { return "particle"; }
    std::unique_ptr<CClipObject> Clone() const override;
    void SetPosition(const Vector<float>& pos) override;
    void SaveAttributes(CXmlElement& element) const override;

    /// Restarts the emitter from the description of that id (the empty one when none) and runs it
    /// ahead by the advance time.
    void SetParticle(const char* particleId);
    const std::string& GetParticleId() const { return m_ParticleId; }
    void SetFixEmitter(bool fix);
    bool IsFixEmitter() const { return m_FixEmitter; }
    void SetScaleParticles(bool scale);
    bool IsScaleParticles() const { return m_ScaleParticles; }
    /// Milliseconds.
    void SetAdvanceTime(int time) { m_AdvanceTime = time; }
    int GetAdvanceTime() const { return m_AdvanceTime; }
    const graphics::CParticleSystem& GetEmitter() const { return m_Emitter; }
    Vector<float> GetScale() const { return Vector<float>(m_ScaleX, m_ScaleY); }

private:
    float BaseWidth() const;
    float BaseHeight() const;

    mutable graphics::CParticleSystem m_Emitter;
    std::string m_ParticleId;
    float m_Angle = 0.0f;
    graphics::Color m_Color;
    bool m_FixEmitter = true;
    int m_AdvanceTime = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    bool m_ScaleParticles = false;
    float m_BaseEmitterWidth = 0.0f;
    float m_BaseEmitterHeight = 0.0f;
    float m_BaseEmission = 0.0f;
    int m_FlipFlags = 0;
    Vector<float> m_Pos;
};

}  // namespace brio::misc::anim
