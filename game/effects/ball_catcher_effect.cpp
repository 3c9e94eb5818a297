#include "game/effects/ball_catcher_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "game/effects/balls_magnet_effect.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effects_factory.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/level.h"

namespace tarn {

using brio::misc::Vector;

CBallCatcherEffect::CBallCatcherEffect(const std::wstring& name) : CBoardEffect(name) { m_Order = Order; }

bool CBallCatcherEffect::Load(const brio::core::CSettingsGroup& group) {
    LoadEffectImage(m_CatcherImage, group.GetValue(L"effect_image_catcher"), "ball catcher");
    ReadOffset(group, L"effect_image_catcher_offset", m_CatcherOffset);
    int slots = m_BallSlots;
    group.ReadValue(L"ball_slots_count", slots);
    SetBallSlots(slots);
    group.ReadValue(L"sound", m_Sound);
    return CBoardEffect::Load(group);
}

bool CBallCatcherEffect::OnAttach() {
    CBoard* board = GetBoard();
    if (!board) return Refuse();
    const wchar_t* rival = CBallsMagnetEffect::Name;
    FinishOwnerEffects(&rival, 1);
    if (auto* running = FindSameNamed<CBallCatcherEffect>()) {
        running->SetBallSlots(running->IsFinished() ? m_BallSlots : running->GetBallSlots() + m_BallSlots);
        running->SetFinished(false);
        board->RelistBoardEffect(running);
        return Refuse();
    }
    return true;
}

void CBallCatcherEffect::OnBallHitBoard(CBall& ball) {
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (m_ButtonHeld || static_cast<int>(m_HeldBalls.size()) >= m_BallSlots || !board || !level) return;
    const auto& balls = level->GetBalls();
    if (std::none_of(balls.begin(), balls.end(), [&](const CLevel::BallPtr& b) { return b.get() == &ball; })) return;
    // A ball reported twice before it froze is held once.
    if (std::any_of(m_HeldBalls.begin(), m_HeldBalls.end(), [&](const HeldBall& h) { return h.ball.get() == &ball; }))
        return;
    const float half = board->GetSize().x / 2;
    float rel = half > 0 ? (ball.GetPos().x - board->GetPos().x) / half : 0.0f;
    if (std::fabs(rel) > 1) rel = rel > 0 ? 1.0f : -1.0f;
    ball.SetDirection(0, 1);
    HeldBall held;
    held.relative = rel;
    held.ball = &ball;
    held.surfaceOffset = std::max(0.0f, board->GetSurfaceOffset(rel));
    m_HeldBalls.push_back(held);
}

void CBallCatcherEffect::Update() {
    if (!m_IconShown) {
        m_IconShown = true;
        ShowIcon();
    }
    if (m_ButtonHeld || m_Pressed) ReleaseBalls();
    m_Pressed = false;
    for (HeldBall& held : m_HeldBalls) {
        if (held.frozen) continue;
        CSoundPlayer::Instance().PlayAt(m_Sound, held.ball->GetPos());
        held.ball->RaiseFlag(CBall::FlagFrozen);
        held.ball->StopParticleEmission(true);
        held.frozen = true;
    }
    SetIconValue(static_cast<float>(m_BallSlots));
    PlaceHeldBalls();
}

void CBallCatcherEffect::PlaceHeldBalls() {
    CBoard* board = GetBoard();
    if (!board) return;
    const Vector<float> at = board->GetPos();
    const Vector<float> size = board->GetSize();
    for (HeldBall& held : m_HeldBalls)
        held.ball->SetPos(at.x + size.x / 2 * held.relative,
                          at.y - (size.y + held.ball->GetDiameter()) / 2 + held.surfaceOffset);
}

void CBallCatcherEffect::ReleaseBalls() {
    CBoard* board = GetBoard();
    for (HeldBall& held : m_HeldBalls) {
        CBall& ball = *held.ball;
        ball.ClearFlag(CBall::FlagFrozen);
        const Vector<float> pos = ball.GetPos();
        ball.SetPos(pos.x, pos.y - 1);
        if (board) {
            const Vector<float> d = board->GetBounceDirection({pos.x, pos.y + ball.GetDiameter() / 2}, board->GetPos());
            ball.SetDirection(d.x, d.y);
        }
        ball.StopParticleEmission(false);
    }
    m_HeldBalls.clear();
}

void CBallCatcherEffect::OnDetach() {
    ReleaseBalls();
    CBoardEffect::OnDetach();
}

void CBallCatcherEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    if (IsFinished() || !board) return;
    const Vector<float> at = board->GetPos();
    const Vector<float> size = board->GetSize();
    DrawAtBoardEnds(renderer, m_CatcherImage, at.x, at.y - board->GetSinkDepth() - size.y / 2, size.x,
                    m_CatcherOffset, 0);
    // The held balls over their holder: under the board's layer a ball at an end is hidden.
    for (const HeldBall& held : m_HeldBalls) held.ball->Draw(renderer);
}

void CBallCatcherEffect::OnMouseMove(const Vector<float>& /*point*/) { PlaceHeldBalls(); }
void CBallCatcherEffect::OnButtonDown(const Vector<float>& /*point*/) { m_ButtonHeld = m_Pressed = true; }
void CBallCatcherEffect::OnButtonUp(const Vector<float>& /*point*/) { m_ButtonHeld = false; }

void RegisterBallCatcherEffect() {
    CEffectsFactory::Instance().Register(
        L"ball_catcher_effect", [](const std::wstring& name) { return EffectPtr(new CBallCatcherEffect(name)); });
}

}  // namespace tarn
