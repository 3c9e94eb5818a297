#include "game/effects/aim_ball_effect.h"

#include <cmath>

#include "engine/base/matrix.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

CAimBallEffect::CAimBallEffect(const std::wstring& name)
    : CBoardEffect(name), m_Timer(FindGameTimer(BonusMainTimerId)) {}

bool CAimBallEffect::Load(const brio::core::CSettingsGroup& group) {
    m_Timer.Load(group);
    m_PathRadius = group.GetFloatValue(L"path_radius");
    if (!(m_PathRadius > 0))
        brio::lua::GetLog().LogFormat(brio::core::Error, "aim: path_radius %f turns no ball",
                                      static_cast<double>(m_PathRadius));
    LoadEffectImage(m_AimImage, group.GetValue(L"aim_image"), "aim");
    const brio::misc::Vector<int> size = m_AimImage.GetTextureSize();
    m_ImageWidth = static_cast<float>(size.x);
    m_ImageHeight = static_cast<float>(size.y);
    return CBoardEffect::Load(group);
}

bool CAimBallEffect::OnAttach() {
    m_Timer.SetTime(m_Timer.GetTime() * GreenBonusFactor());
    m_Timer.Start();
    CBoard* board = GetBoard();
    if (!board) return Refuse();
    if (auto* running = FindSameNamed<CAimBallEffect>()) {
        running->GetTimer().SetTime(running->GetTimer().GetTime() + m_Timer.GetTime());
        return Refuse();
    }
    ShowIcon();
    m_AimPoint = {static_cast<int>(board->GetPos().x), StartAimY};
    return true;
}

void CAimBallEffect::Update() {
    if (m_Timer.FinishIfElapsed(*this)) return;
    SetIconValue(m_Timer.GetTime() / 1000);
    CLevel* level = GetBoardLevel();
    if (!level) return;
    const float frame = std::fabs(FrameTime(m_Timer));
    const Vector<float> aim(static_cast<float>(m_AimPoint.x), static_cast<float>(m_AimPoint.y));
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        const Vector<float>& v = ball->GetVel();
        const float step = PathRadiusStep(m_PathRadius, std::hypot(v.x, v.y), frame);
        if (step > 0) SteerBall(*ball, aim - ball->GetPos(), step);
    }
}

void CAimBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const Vector<float> aim(static_cast<float>(m_AimPoint.x), static_cast<float>(m_AimPoint.y));
    if (IsDebugRender()) {
        if (CBoard* board = GetBoard()) DrawCross(renderer, board->GetPos(), 25, {255, 0, 255, 255});
        const brio::graphics::Color white(255, 255, 255, 255);
        renderer.RenderLine({aim.x - 25, aim.y}, {aim.x + 25, aim.y}, white);
        renderer.RenderLine({aim.x, aim.y - 25}, {aim.x, aim.y + 25}, white);
    }
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.SetBlendMode(brio::graphics::CRenderer::BlendAdditive);
    m_AimImage.DrawTransformed(&renderer,
                               brio::misc::MatrixTranslation(aim.x - m_ImageWidth / 2, aim.y - m_ImageHeight / 2));
}

void CAimBallEffect::OnMouseMove(const Vector<float>& point) {
    m_AimPoint = {static_cast<int>(point.x), static_cast<int>(point.y)};
}

void RegisterAimBallEffect() {
    CEffectsFactory::Instance().Register(
        L"aim_ball_effect", [](const std::wstring& name) { return EffectPtr(new CAimBallEffect(name)); });
}

}  // namespace tarn
