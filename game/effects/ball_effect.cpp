#include "game/effects/ball_effect.h"

#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

const wchar_t* const BallStateEffectNames[6] = {L"detonate_ball_effect", L"vacuum_ball_effect",
                                                L"fire_ball_effect",     L"rail_ball_effect",
                                                L"air_ball_effect",      L"plasma_ball_effect"};

CBallEffect::CBallEffect(const std::wstring& name) : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

CBall* CBallEffect::GetBall() const { return dynamic_cast<CBall*>(GetOwner()); }

void CBallEffect::CopyFrom(const CBallEffect& other) {
    m_Countdown.CopyFrom(other.m_Countdown);
    SetFinished(other.IsFinished());
    SetName(other.GetName());
}

CBallStateEffect::CBallStateEffect(const std::wstring& name, bool sensor, bool passBricks,
                                   const brio::graphics::Color& lightColor, const std::wstring& textureName,
                                   const brio::core::CSettingsGroup* trail)
    : CBallEffect(name),
      m_Sensor(sensor),
      m_PassBricks(passBricks),
      m_LightColor(lightColor),
      m_TextureName(textureName),
      m_Trail(trail) {}

bool CBallStateEffect::Load(const brio::core::CSettingsGroup& group) {
    if (!CBallEffect::Load(group)) return false;
    if (group.IsValue(L"ignore_bricks")) m_PassBricks = group.GetValue(L"ignore_bricks") == L"true";
    if (group.IsValue(L"light_color")) m_LightColor = brio::graphics::StringToColor(group.GetValue(L"light_color"));
    if (group.IsValue(L"ball_texture")) m_TextureName = group.GetValue(L"ball_texture");
    if (group.IsValue(L"rail_behavior")) m_Sensor = group.GetValue(L"rail_behavior") == L"true";
    m_Trail = FindEffectsChild(L"composite_particle", group.GetValue(L"trail_effect"));
    return true;
}

bool CBallStateEffect::OnAttach() {
    CBallEffect::OnAttach();
    if (ExtendExisting()) return false;
    CBall* ball = GetBall();
    if (!ball) return false;
    FinishOwnerEffects(BallStateEffectNames, 6);
    if (m_Sensor)
        ball->RaiseFlag(CBall::FlagSensor);
    else
        ball->ClearFlag(CBall::FlagSensor);
    if (m_PassBricks)
        ball->RaiseFlag(CBall::FlagPassBricks);
    else
        ball->ClearFlag(CBall::FlagPassBricks);
    m_SavedLightColor = ball->GetOwnLightColor();
    ball->SetLightColor(m_LightColor);
    const brio::graphics::CAnimatedTexture* texture = nullptr;
    if (!m_TextureName.empty())
        if (brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent())
            texture = manager->GetTexture(m_TextureName);
    ball->SetTexture(texture);
    ball->ReleaseCompositeParticle();
    ball->SetCompositeParticle(m_Trail);
    return true;
}

void CBallStateEffect::Update() {
    CBallEffect::Update();
    if (IsFinished()) RestoreBall();
}

void CBallStateEffect::RestoreBall() {
    CBall* ball = GetBall();
    if (!ball) return;
    ball->ClearFlag(CBall::FlagSensor);
    ball->ClearFlag(CBall::FlagPassBricks);
    ball->SetLightColor(m_SavedLightColor);
    ball->SetTexture(nullptr);
    ball->ReleaseCompositeParticle();
    ball->SetCompositeParticle(nullptr);
}

void CBallStateEffect::CopyFrom(const CBallStateEffect& other) {
    CBallEffect::CopyFrom(other);
    m_Sensor = other.m_Sensor;
    m_PassBricks = other.m_PassBricks;
    m_LightColor = other.m_LightColor;
    m_TextureName = other.m_TextureName;
    m_Trail = other.m_Trail;
    m_SavedLightColor = other.m_SavedLightColor;
}

}  // namespace tarn
