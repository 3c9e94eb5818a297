// Renderers of effect data: one per brick (or shown template) and data, keeping the running state of
// the decoration (its timer, particle system, phase). Each frame the caller hands a renderer the
// brick's draw state, which the renderer may change (the phasing renderer sets its alpha), and lets
// it draw before and after the brick and its shadow. Made by the data's CreateRenderer.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/misc/ref_counted_obj.h"
#include "game/effects/brick_draw_state.h"
#include "game/level_data/effect_data.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CTimer;
}
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

/// The plain renderer (plain and light data): draws nothing and changes nothing.
class CBaseEffectRenderer : public brio::misc::CRefCountedObj {
public:
    ~CBaseEffectRenderer() override;

    /// The data it draws; the plain renderer gives a new plain data each time.
    virtual EffectDataPtr GetEffectData() const;
    /// Once per frame; may change the state. True when the decoration has run out.
    virtual bool Update(BrickDrawState& /*state*/) { return false; }
    /// Before the brick is drawn, inside the brick's own renderer state.
    virtual void PreDraw(brio::graphics::CRenderer& /*renderer*/, const BrickDrawState& /*state*/) {}
    /// After the brick is drawn.
    virtual void PostDraw(brio::graphics::CRenderer& /*renderer*/, const BrickDrawState& /*state*/) {}
    virtual void PreDrawShadow(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void PostDrawShadow(brio::graphics::CRenderer& /*renderer*/) {}
};

/// Draws the data's image centred on the brick at its texture size times the brick's scale, turned
/// with it: before the brick when pre_draw is false, after it when true.
class CImageEffectRenderer : public CBaseEffectRenderer {
public:
    explicit CImageEffectRenderer(const boost::intrusive_ptr<CImageEffectData>& data);

    EffectDataPtr GetEffectData() const override { return m_Data; }
    void PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;
    void PostDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;

private:
    void DrawImage(brio::graphics::CRenderer& renderer, const BrickDrawState& state) const;

    boost::intrusive_ptr<CImageEffectData> m_Data;
};

/// Shows the composite particle system of the Effects entry named by the data's particle id, at the
/// brick's centre, turned with the brick only when the data is relative.
class CParticleEffectRenderer : public CBaseEffectRenderer {
public:
    /// The emitters' timers hang under parent (under the root timer when null).
    CParticleEffectRenderer(const boost::intrusive_ptr<CParticleEffectData>& data,
                            brio::core::CTimer* parent);

    EffectDataPtr GetEffectData() const override { return m_Data; }
    /// True when every emitter has finished and no particle is left.
    bool Update(BrickDrawState& state) override;
    void PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;
    void PostDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;

    CCompositeParticleSystem& GetSystem() { return m_System; }

private:
    void DrawSystem(brio::graphics::CRenderer& renderer, const BrickDrawState& state);

    CCompositeParticleSystem m_System;
    boost::intrusive_ptr<CParticleEffectData> m_Data;
};

/// Sets the brick's alpha: opaque for one period, a fade to the data's alpha over the last change
/// time of it, faded for the next period, a fade back, and so on. Starts at construction, opaque.
class CPhasingEffectRenderer : public CBaseEffectRenderer {
public:
    /// The phase timer is a new child of parent (of the root timer when null), running.
    CPhasingEffectRenderer(const boost::intrusive_ptr<CPhasingEffectData>& data, brio::core::CTimer* parent);
    ~CPhasingEffectRenderer() override;

    EffectDataPtr GetEffectData() const override { return m_Data; }
    /// Sets the state's alpha; false.
    bool Update(BrickDrawState& state) override;

    /// True in the faded phase (balls pass through the brick then).
    bool IsPhased() const { return m_Phased; }
    brio::core::CTimer* GetTimer() const { return m_Timer; }

private:
    bool m_Phased = false;
    brio::core::CTimer* m_Timer;  // owned
    boost::intrusive_ptr<CPhasingEffectData> m_Data;
    int m_Alpha = 255;
};

/// Moves the renderer's matrix to the point of a circle of the amplitude that time (ms) reaches at one
/// revolution per period, counter-clockwise unless clockwise; a period of 0 or less moves nothing.
void ApplyFloatOffset(brio::graphics::CRenderer& renderer, float time, int period, float amplitude, bool clockwise);

/// Moves the brick and its shadow around a circle of the data's amplitude, one revolution per period
/// (counter-clockwise unless clockwise); a period of 0 or less moves nothing.
class CFloatEffectRenderer : public CBaseEffectRenderer {
public:
    /// The float timer is a new child of parent (of the root timer when null).
    CFloatEffectRenderer(const boost::intrusive_ptr<CFloatEffectData>& data, brio::core::CTimer* parent);
    ~CFloatEffectRenderer() override;

    EffectDataPtr GetEffectData() const override { return m_Data; }
    void PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;
    void PreDrawShadow(brio::graphics::CRenderer& renderer) override;

    brio::core::CTimer* GetTimer() const { return m_Timer; }

private:
    void ApplyOffset(brio::graphics::CRenderer& renderer) const;

    brio::core::CTimer* m_Timer;  // owned
    boost::intrusive_ptr<CFloatEffectData> m_Data;
};

/// The preview of a destruction: the particle renderer of its particle data; nothing without one.
class CDestructionEffectRenderer : public CBaseEffectRenderer {
public:
    explicit CDestructionEffectRenderer(const boost::intrusive_ptr<CDestructionEffectData>& data);

    EffectDataPtr GetEffectData() const override { return m_Data; }
    bool Update(BrickDrawState& state) override;
    void PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;
    void PostDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) override;

    /// Null without particle data.
    CParticleEffectRenderer* GetParticleRenderer() const { return m_Inner.get(); }

private:
    boost::intrusive_ptr<CParticleEffectRenderer> m_Inner;
    boost::intrusive_ptr<CDestructionEffectData> m_Data;
};

}  // namespace tarn
