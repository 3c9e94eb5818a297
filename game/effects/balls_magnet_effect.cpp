#include "game/effects/balls_magnet_effect.h"

#include <cmath>

#include "engine/base/matrix.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/ball_catcher_effect.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

CBallsMagnetEffect::CBallsMagnetEffect(const std::wstring& name)
    : CBoardEffect(name), m_Timer(FindGameTimer(BonusMainTimerId)) {}

CBallsMagnetEffect::~CBallsMagnetEffect() { CSoundHandle::StopAndReset(m_SoundHandle); }

bool CBallsMagnetEffect::Load(const brio::core::CSettingsGroup& group) {
    LoadEffectImage(m_MagnetImage, group.GetValue(L"effect_image_magnet"), "balls magnet");
    ReadOffset(group, L"effect_image_offset", m_EffectOffset);
    ReadOffset(group, L"effect_image_magnet_offset", m_MagnetOffset);
    group.ReadValue(L"sound", m_Sound);
    group.ReadValue(L"path_radius", m_PathRadius);
    group.ReadValue(L"charge", m_Charge);
    group.ReadValue(L"charge_use_speed", m_ChargeUseSpeed);
    group.ReadValue(L"bottom_height_limit", m_BottomHeightLimit);
    if (!(m_PathRadius > 0))
        brio::lua::GetLog().LogFormat(brio::core::Error, "balls magnet: path_radius %f turns no ball",
                                      static_cast<double>(m_PathRadius));
    m_MediumBallSize = CBall::GetSizeValue(2);
    LoadEffectParticles(m_EffectSystem, group.GetValue(L"effect_system"), "balls magnet");
    m_EffectSystem.Simulate(2000, 20);
    m_EffectSystem.SetPosition({0, 0});
    return CBoardEffect::Load(group);
}

bool CBallsMagnetEffect::OnAttach() {
    m_Timer.Start();
    CBoard* board = GetBoard();
    if (!board) return Refuse();
    const wchar_t* rival = CBallCatcherEffect::Name;
    FinishOwnerEffects(&rival, 1);
    if (auto* running = FindSameNamed<CBallsMagnetEffect>()) {
        running->SetCharge(running->IsFinished() ? m_Charge : running->GetCharge() + m_Charge);
        running->SetFinished(false);
        board->RelistBoardEffect(running);
        return Refuse();
    }
    const Vector<float> at = board->GetPos();
    m_Target = {static_cast<int>(at.x), static_cast<int>(at.y)};
    return true;
}

bool CBallsMagnetEffect::IsSteered(const CBall& ball) const {
    const CLevel* level = GetBoardLevel();
    return level && ball.GetPos().y <= level->GetRect().height - m_BottomHeightLimit;
}

void CBallsMagnetEffect::Update() {
    if (!m_IconShown) {
        m_IconShown = true;
        ShowIcon();
    }
    if (m_Charge < 1) {
        CSoundHandle::StopAndReset(m_SoundHandle);
        SetFinished();
        return;
    }
    SetIconValue(m_Charge);
    m_EffectSystem.Update();
    CLevel* level = GetBoardLevel();
    if (!m_Active || !level) return;
    const float frame = FrameTime(m_Timer);
    m_Charge -= m_ChargeUseSpeed * frame / 1000;
    const Vector<float> target(static_cast<float>(m_Target.x), static_cast<float>(m_Target.y));
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        if (!IsSteered(*ball)) continue;
        const Vector<float>& v = ball->GetVel();
        const float step = PathRadiusStep(m_PathRadius, std::hypot(v.x, v.y), frame);
        if (step > 0) SteerBall(*ball, target - ball->GetPos(), step);
    }
}

void CBallsMagnetEffect::DrawBallSystem(brio::graphics::CRenderer& renderer, const CBall& ball, const Vector<float>& to) {
    const float k = m_MediumBallSize > 0 ? ball.GetDiameter() / m_MediumBallSize : 1.0f;
    const Vector<float> pos = ball.GetPos();
    const float dx = to.x - pos.x, dy = to.y - pos.y;
    const float length = std::hypot(dx, dy);
    brio::misc::Matrix<float> m = brio::misc::MatrixScale(k, k) *
                                  brio::misc::MatrixTranslation(k * m_EffectOffset.x, k * m_EffectOffset.y);
    if (length > 0) {
        const float f = dx / length, g = -dy / length;
        m = m * brio::misc::Matrix<float>(g, f, 0, -f, g, 0, 0, 0, 1);
    }
    m = m * brio::misc::MatrixTranslation(pos.x, pos.y);
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.ApplyMatrix(m);
    m_EffectSystem.Draw(renderer);
}

void CBallsMagnetEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (IsFinished() || !board || !level) return;
    const Vector<float> at = board->GetPos();
    const Vector<float> size = board->GetSize();
    const float y = at.y - board->GetSinkDepth();
    if (m_Active) {
        for (const CLevel::BallPtr& ball : level->GetBalls())
            if (IsSteered(*ball)) DrawBallSystem(renderer, *ball, {at.x, y});
    } else {
        m_MagnetImage.SetTime(0);
    }
    DrawAtBoardEnds(renderer, m_MagnetImage, at.x, y - size.y / 2, size.x, m_MagnetOffset, 0);
    if (!IsDebugRender()) return;
    const brio::graphics::Color white(255, 255, 255, 255);
    const float limit = level->GetRect().height - m_BottomHeightLimit;
    renderer.RenderLine({0, limit}, {level->GetRect().width, limit}, white);
    const float bar = 2 * std::fmin(m_Charge, 100.0f);
    const Vector<float> corner(at.x - size.x / 2, at.y + size.y / 2 + 10);
    renderer.RenderLine(corner, {corner.x + bar, corner.y}, white);
    DrawCross(renderer, at, 25, white);
    if (m_Active)
        for (const CLevel::BallPtr& ball : level->GetBalls())
            if (IsSteered(*ball)) DrawCross(renderer, ball->GetPos(), 25, white);
}

void CBallsMagnetEffect::OnMouseMove(const Vector<float>& /*point*/) {
    CBoard* board = GetBoard();
    if (!board) return;
    const Vector<float> at = board->GetPos();
    m_Target = {static_cast<int>(at.x), static_cast<int>(at.y)};
    CSoundHandle::UpdateBalance(m_SoundHandle.get(), at);
}

void CBallsMagnetEffect::OnButtonDown(const Vector<float>& /*point*/) {
    m_Active = true;
    if (CBoard* board = GetBoard()) CSoundPlayer::Instance().RestartAt(m_SoundHandle, m_Sound, board->GetPos());
}

void CBallsMagnetEffect::OnButtonUp(const Vector<float>& /*point*/) {
    m_Active = false;
    CSoundHandle::StopAndReset(m_SoundHandle);
}

void RegisterBallsMagnetEffect() {
    CEffectsFactory::Instance().Register(
        L"balls_magnet_effect", [](const std::wstring& name) { return EffectPtr(new CBallsMagnetEffect(name)); });
}

}  // namespace tarn
