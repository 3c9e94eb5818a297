// A widget that shows a composite particle system at its origin, on a timer of its own (widget type
// "particle_widget"); the HUD uses them for the life and gem effects. The element's "particle"
// children are the system's emitters:
//
//   <particle_widget id="add_gem_effect_post_draw" x="500" y="20"><particle
//   id="gem_burst"/></particle_widget>
#pragma once

#include <cstdint>

#include "engine/gui/widget.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CParticleWidget : public brio::gui::CWidget {
public:
    /// The own timer hangs under the root timer.
    CParticleWidget();
    ~CParticleWidget() override;

    std::uint32_t GetParticleCount() const { return m_System.GetParticleCount(); }
    void SetEmissionStopped(bool stopped) { m_System.SetEmissionStopped(stopped); }
    /// Moves the own timer under timer (under the root when null).
    void SetTimerParent(brio::core::CTimer* timer);
    /// One burst of every emitter.
    void TriggerEmission() { m_System.TriggerEmission(); }
    CCompositeParticleSystem& GetSystem() { return m_System; }
    brio::core::CTimer* GetTimer() const { return m_Timer; }

    /// The widget's keys, then the system from the element's "particle" children.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    CCompositeParticleSystem m_System;
    brio::core::CTimer* m_Timer;  // owned
};

/// Registers "particle_widget" with the widget factory when constructed.
struct RegisterParticleWidget {
    RegisterParticleWidget();
};

}  // namespace tarn
