// The droid effect: for a limited time an automatic second board (CDroid) runs at its vertical offset
// from the board, following the lowest ball still above both and bouncing every ball that falls into it. It is drawn
// with the board's pictures and flames, semi-transparent, and blinks during the last part of its
// time. A second droid effect lengthens the first.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"
#include "game/world/board_particle_systems.h"

namespace tarn {

class CDroid;

class CDroidEffect : public CBoardEffect, public CBoardParticleSystems {
public:
    explicit CDroidEffect(const std::wstring& name = std::wstring());
    /// The droid is marked dead.
    ~CDroidEffect() override;

    /// The float keys; a missing key keeps its default, `work_surface_part` is kept within 0 to 1.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Scales the time by the difficulty factor; beside another droid effect lengthens it and is
    /// refused; else puts a droid into the level's bullets.
    bool OnAttach() override;
    void Update() override;
    /// The droid, as the board's pictures at its place, and its flames.
    void PreDraw(brio::graphics::CRenderer& renderer) override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// The droid is marked dead.
    void OnDetach() override;

    /// The alpha the droid is drawn with now: visible, or in the last blink time invisible for the
    /// first blink invisible time of every show + invisible period of the remaining time.
    float GetDroidAlpha() const;
    float GetTime() const { return m_Time; }
    void SetTime(float ms) { m_Time = ms; }
    float GetWorkSurfacePart() const { return m_WorkSurfacePart; }
    CDroid* GetDroid() const { return m_Droid.get(); }
    CBall* GetTargetBall() const { return m_TargetBall.get(); }
    CEffectTimer& GetTimer() { return m_Timer; }

private:
    void ReleaseDroid();
    /// The lowest ball in play that is not frozen and is above the board's top - 5 and the droid's;
    /// null for none.
    CBall* ChooseTarget() const;

    boost::intrusive_ptr<CDroid> m_Droid;
    CEffectTimer m_Timer;
    float m_Time = 0;
    boost::intrusive_ptr<CBall> m_TargetBall;
    float m_MaxDroidSpeed = 2000.0f;
    float m_BlinkTime = 4000.0f;
    float m_BlinkShowTime = 200.0f;
    float m_BlinkInvisibleTime = 200.0f;
    float m_VisibleAlpha = 220.0f;
    float m_InvisibleAlpha = 70.0f;
    float m_VerticalOffset = 3.0f;
    float m_WorkSurfacePart = 0.5f;
    float m_MaxRepointInterval = 100.0f;
    float m_MinRepointInterval = 100.0f;
    float m_NextRepointTime = 0;
};

void RegisterDroidEffect();

}  // namespace tarn
