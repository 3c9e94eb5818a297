// Three small effects any effect owner can carry, made by type name from an `Effects` entry: a
// composite particle system shown until it burns out ("particle_effect"), one call of a global script
// function on the owner's next update ("lua_call_effect"), and a float of the owner and its shadow on
// a circle, one turn per period, for as long as it stays attached ("float_object_effect").
//
//   <effect id="sparks" type="particle_effect" pre_draw="true"><particle id="spark"/></effect>
//   <effect id="hello" type="lua_call_effect" lua="level" bonus_script="on_bonus"/>
//   <effect id="drift" type="float_object_effect" period="1500" amplitude="4" clockwise="false"/>
#pragma once

#include <string>

#include "engine/base/tracked_object.h"
#include "engine/base/vector.h"
#include "game/effects/effect.h"
#include "game/effects/timer_effect.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CTimer;
}
namespace brio::lua {
class CLua;
}

namespace tarn {

class CParticleEffect : public CEffect {
public:
    explicit CParticleEffect(const std::wstring& name = std::wstring());
    ~CParticleEffect() override;

    /// The system from the element's `particle` children, then `pre_draw` and `relative`; true.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The emitters get their timers under a new child of the timer `game`; true.
    bool OnAttach() override;
    /// Finished once every emitter has finished and no particle is left.
    void Update() override;
    /// Draws before the owner when pre_draw is set, else after it.
    void PreDraw(brio::graphics::CRenderer& renderer) override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    void SetPos(const brio::misc::Vector<float>& point) { m_System.SetPosition(point); }
    CCompositeParticleSystem& GetSystem() { return m_System; }
    bool IsPreDraw() const { return m_PreDraw; }
    bool IsRelative() const { return m_Relative; }

private:
    /// On a brick: in the brick's image space when relative, and faded with the brick's alpha.
    void DrawSystem(brio::graphics::CRenderer& renderer);

    /// Destroys the emitters' parent timer after the system (declared first, destroyed last), so
    /// that the emitters never hold timers already gone with it.
    struct ParentTimer {
        ~ParentTimer();
        brio::core::CTimer* timer = nullptr;
    };

    ParentTimer m_Parent;
    CCompositeParticleSystem m_System;
    bool m_PreDraw = false;
    bool m_Relative = false;
};

class CLuaCallEffect : public CEffect {
public:
    explicit CLuaCallEffect(const std::wstring& name = std::wstring());

    /// `lua` names the script state (looked up now), `bonus_script` the function (in the system code
    /// page). False, logged on "lua", when no state has that id.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused without a script state.
    bool OnAttach() override;
    /// Calls the function without arguments (a missing one is reported by the state) and finishes.
    void Update() override;

    const std::string& GetFunctionName() const { return m_FunctionName; }
    /// Null when the state was not found or has been destroyed since.
    brio::lua::CLua* GetLua() const;

private:
    std::string m_FunctionName;
    brio::lua::CLua* m_Lua = nullptr;
    brio::misc::CWeakRef m_LuaAlive;
};

class CFloatObjectEffect : public CTimerEffect {
public:
    /// The timer hangs under `bonus_main_timer`.
    explicit CFloatObjectEffect(const std::wstring& name = std::wstring());

    /// `period` (ms), `amplitude`, `clockwise` (default true); no `time`: the effect never ends by
    /// itself. False for a period of 0 or less.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// A random start point on the circle; the timer then counts up.
    bool OnAttach() override;
    /// Nothing: the effect lasts until its owner removes it or goes.
    void Update() override {}
    /// Shift the owner's drawing and its shadow by the float offset.
    void PreDraw(brio::graphics::CRenderer& renderer) override;
    void PreDrawShadow(brio::graphics::CRenderer& renderer) override { PreDraw(renderer); }

    int GetPeriod() const { return m_Period; }
    float GetAmplitude() const { return m_Amplitude; }
    bool IsClockwise() const { return m_Clockwise; }

private:
    int m_Period = 0;
    float m_Amplitude = 0;
    bool m_Clockwise = true;
};

}  // namespace tarn
