#include "game/effects/generic_effects.h"

#include <algorithm>

#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "engine/lua/lua.h"
#include "game/common/xml_value_reader.h"
#include "game/effects/effect_values.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_renderer.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

// ---- particle effect ----

CParticleEffect::ParentTimer::~ParentTimer() {
    if (timer) timer->Destroy();
}

CParticleEffect::CParticleEffect(const std::wstring& name) : CEffect(name) {}

CParticleEffect::~CParticleEffect() = default;

bool CParticleEffect::Load(const brio::core::CSettingsGroup& group) {
    m_System.Load(group);
    ReadXmlBool(group, L"pre_draw", m_PreDraw);
    ReadXmlBool(group, L"relative", m_Relative);
    return CEffect::Load(group);
}

bool CParticleEffect::OnAttach() {
    if (!m_Parent.timer) m_Parent.timer = AttachChildOf(L"game");
    m_System.AttachTimers(m_Parent.timer);
    return true;
}

void CParticleEffect::Update() {
    if (m_System.Update()) SetFinished();
}

void CParticleEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    if (m_PreDraw) DrawSystem(renderer);
}

void CParticleEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (!m_PreDraw) DrawSystem(renderer);
}

void CParticleEffect::DrawSystem(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    const brio::graphics::CRendererStateGuard pop(&renderer);
    CEffectOwner* owner = GetOwner();
    if (owner && &owner->GetTypeId() == &CBrick::ClassTypeId) {
        const CBrick& brick = static_cast<const CBrick&>(*owner);
        if (m_Relative) {
            const brio::misc::Vector<float> scale = brick.GetBody().GetImageScale();
            const brio::misc::Vector<float> centre = brick.GetBody().GetCenterOffset();
            renderer.ApplyMatrix(brio::misc::MatrixScale(scale.x, scale.y) *
                                 brio::misc::MatrixTranslation(centre.x, centre.y) *
                                 brick.GetBody().GetDrawTransform());
        }
        brio::graphics::Color color = renderer.GetColor();
        color.a = std::clamp(color.a * brick.GetColor().a / 255, 0, 255);
        renderer.SetColor(color);
    }
    m_System.Draw(renderer);
}

// ---- script call effect ----

CLuaCallEffect::CLuaCallEffect(const std::wstring& name) : CEffect(name) {}

bool CLuaCallEffect::Load(const brio::core::CSettingsGroup& group) {
    const std::wstring& id = group.GetValue(L"lua");
    m_Lua = brio::lua::CLua::GetLua(id);
    m_LuaAlive = m_Lua ? brio::misc::CWeakRef(*m_Lua) : brio::misc::CWeakRef();
    group.ReadNarrowValue(L"bonus_script", m_FunctionName);
    if (!m_Lua) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "lua_call_effect \"%s\": no script state \"%s\"",
                                      brio::misc::ToNarrowString(group.GetValue(L"id")).c_str(),
                                      brio::misc::ToNarrowString(id).c_str());
        CEffect::Load(group);
        return false;
    }
    return CEffect::Load(group);
}

brio::lua::CLua* CLuaCallEffect::GetLua() const { return m_LuaAlive ? m_Lua : nullptr; }

bool CLuaCallEffect::OnAttach() { return GetLua() != nullptr; }

void CLuaCallEffect::Update() {
    if (brio::lua::CLua* lua = GetLua()) lua->CallLuaFunction(m_FunctionName.c_str());
    SetFinished();
}

// ---- float object effect ----

CFloatObjectEffect::CFloatObjectEffect(const std::wstring& name)
    : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

bool CFloatObjectEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"period", m_Period);
    ReadEffectNumber(group, L"amplitude", m_Amplitude);
    ReadXmlBool(group, L"clockwise", m_Clockwise);
    const bool loaded = CEffect::Load(group);
    return m_Period > 0 && loaded;
}

bool CFloatObjectEffect::OnAttach() {
    if (m_Period > 0) SetTime(static_cast<float>(DrawRandom() % m_Period));
    m_Countdown.Start();
    return true;
}

void CFloatObjectEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    ApplyFloatOffset(renderer, GetTime(), m_Period, m_Amplitude, m_Clockwise);
}

}  // namespace tarn
