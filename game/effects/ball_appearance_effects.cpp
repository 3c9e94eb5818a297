#include "game/effects/ball_appearance_effects.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {

CLevel* LevelOf(CEffectOwner* owner) {
    auto* object = dynamic_cast<CLevelObject*>(owner);
    return object ? object->GetLevel() : nullptr;
}

}  // namespace

CBallOccurrenceEffect::CBallOccurrenceEffect() : CEffect(Name), m_Timer(AttachChildOf(L"occurrence_timer")) {
    const brio::core::CSettingsGroup& creation = GetConstantsSettings().GetChild(L"ball").GetChild(L"creation");
    LoadParticlesFromEntry(m_Behind, creation.GetValue(L"pre_draw_effect"), VisualEffectsTimerId);
    LoadParticlesFromEntry(m_InFront, creation.GetValue(L"post_draw_effect"), VisualEffectsTimerId);
    m_CreationTime = creation.GetFloatValue(L"creation_time");
    m_PreCreationTime = creation.GetFloatValue(L"pre_creation_time");
}

CBallOccurrenceEffect::~CBallOccurrenceEffect() {
    if (m_Timer) m_Timer->Destroy();
}

void CBallOccurrenceEffect::Update() {
    if (CEffectOwner* owner = GetOwner()) {
        if (auto* object = dynamic_cast<CLevelObject*>(owner)) {
            m_Behind.SetPosition(object->GetPos());
            m_InFront.SetPosition(object->GetPos());
        }
    }
    m_Behind.Update();
    m_InFront.Update();
    if (!m_Timer) return;
    const float t = m_Timer->GetTime();
    if (m_State == 0) {
        if (t > m_PreCreationTime) {
            m_State = 1;
            m_Timer->SetTime(0);
        }
    } else {
        // Held at full opacity once the fade has run its time.
        m_Alpha = m_CreationTime > 0 ? std::min(255.0f, t / m_CreationTime * 255.0f) : 255.0f;
        if (t > m_CreationTime) {
            m_Alpha = 255;
            SetFinished();
        }
    }
}

void CBallOccurrenceEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    m_Behind.Draw(renderer);
    m_SavedColor = renderer.GetColor();
    renderer.SetColor(brio::graphics::Color(m_SavedColor.r, m_SavedColor.g, m_SavedColor.b, static_cast<int>(m_Alpha)));
}

void CBallOccurrenceEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    renderer.SetColor(m_SavedColor);
    m_InFront.Draw(renderer);
}

void CBallOccurrenceEffect::PreDrawShadow(brio::graphics::CRenderer& renderer) {
    renderer.SetColor(brio::graphics::Color(255, 255, 255, static_cast<int>(m_Alpha)));
}

void CBallOccurrenceEffect::ReleaseParticles() {
    CLevel* level = LevelOf(GetOwner());
    if (!level) return;
    LeaveParticlesInLevel(*level, m_Behind, 190, false);
    LeaveParticlesInLevel(*level, m_InFront, 210, false);
}

CIncressBallSpeedEffect::CIncressBallSpeedEffect(float total, float increase, float rampUp, float rampDown,
                                                 CBallDirectionChanger* changer, const std::wstring& name)
    : CEffect(name),
      m_Timer(AttachChildOf(BonusMainTimerId)),
      m_Total(total),
      m_RampUp(rampUp),
      m_RampDown(rampDown),
      m_Increase(increase),
      m_Changer(changer) {
    if (m_Total < m_RampUp + m_RampDown) m_RampUp = m_RampDown = 0;
    if (m_Timer) {
        m_Timer->SetTime(0);
        m_Timer->Pause(true);
    }
    LoadParticlesFromEntry(m_Trail, L"DirectionChangerBallTrail", BonusMainTimerId);
}

CIncressBallSpeedEffect::~CIncressBallSpeedEffect() {
    if (m_Timer) m_Timer->Destroy();
}

CBall* CIncressBallSpeedEffect::GetBall() const { return dynamic_cast<CBall*>(GetOwner()); }

bool CIncressBallSpeedEffect::OnAttach() {
    if (m_Timer) m_Timer->Pause(false);
    return true;
}

void CIncressBallSpeedEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    m_Trail.Draw(renderer);
}

void CIncressBallSpeedEffect::Update() {
    CBall* ball = GetBall();
    if (!ball || !m_Timer) return;
    m_Trail.SetPosition(ball->GetPos());
    m_Trail.Update();
    const float t = m_Timer->GetTime();
    const float dt = m_Timer->GetFrameDelta();
    const float x = ball->GetExtraSpeed();
    const float T = m_Total, U = m_RampUp, W = m_RampDown, V = m_Increase;
    // A ramp of 0 ms adds or takes nothing: the extra speed only goes back to 0 at the end.
    if (t > T) {
        ball->SetExtraSpeed(W > 0 ? x - V / W * (T - (t - dt)) : 0);
        SetFinished();
        return;
    }
    if (U > 0) {
        if (t < U) {
            ball->SetExtraSpeed(x + V / U * dt);
            return;
        }
        if (t - dt < U) ball->SetExtraSpeed(ball->GetExtraSpeed() + V / U * (U - (t - dt)));
    }
    if (W > 0 && T - t < W) {
        const float now = ball->GetExtraSpeed();
        if (W < (T - t) + dt)
            ball->SetExtraSpeed(now - V / W * (t - (T - W)));
        else
            ball->SetExtraSpeed(now - V / W * dt);
    }
}

void CIncressBallSpeedEffect::OnDetach() {
    CBall* ball = GetBall();
    if (ball && ball->GetLevel()) LeaveParticlesInLevel(*ball->GetLevel(), m_Trail, CBall::RenderLayer, true);
}

}  // namespace tarn
