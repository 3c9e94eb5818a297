// The particle kind of background object ("particle_system" elements): one engine emitter of the
// particle description resId on its own timer. With fix_emiter the emitter sits in the widget's centre
// and its particles move with the widget; without, it is placed in the background's coordinates and
// the particles stay where they were emitted.
#pragma once

#include "engine/graphics/particle_system.h"
#include "game/world/background_object.h"

namespace tarn {

class CBackgroundParticleObject : public CBackgroundObject {
public:
    /// Extent of the widget of an emitter that was found.
    static constexpr float EmitterWidgetSize = 20.0f;

    /// The emitter runs on a new child timer of parent (of the root timer when null); an unknown
    /// description leaves it empty, logged.
    CBackgroundParticleObject(const std::wstring& resId, brio::core::CTimer* parent);

    /// The base keys, then "begin_time".
    void Load(const brio::core::CSettingsGroup& group) override;
    /// A change restarts the emitter and places it again.
    void SetFixEmitter(bool fix) override;
    Ptr Clone() const override;
    void DoUpdate() override;

    /// Restarts the emitter and runs it ahead by seconds.
    void SetBeginTime(float seconds);
    float GetBeginTime() const { return m_BeginTime; }
    const brio::graphics::CParticleSystem& GetEmitter() const { return m_Emitter; }

protected:
    void DrawContent(brio::graphics::CRenderer& renderer) override;
    void OnMoved() override;

private:
    brio::graphics::CParticleSystem m_Emitter;
    float m_BeginTime = 0.0f;
};

}  // namespace tarn
