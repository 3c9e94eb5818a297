// The start-of-level board effect: the lying ball and its launch.
#include "game/effects/start_level_board_effect.h"

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/effects/ball_appearance_effects.h"
#include "game/fx/sound_player.h"
#include "game/player/difficulty.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"

namespace tarn {

namespace {

const brio::core::CSettingsGroup& Constants() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    return app ? app->GetSettings().GetChild(L"Constants") : brio::core::CSettingsGroup::GetEmptyGroup();
}

float StartBallOffset() {
    float offset = 0;
    Constants().GetChild(L"board").ReadValue(L"start_ball_offset", offset);
    return offset;
}

}  // namespace

CStartLevelBoardEffect::CStartLevelBoardEffect(bool withOccurrence, const std::wstring& name)
    : CBoardEffect(name), m_Timer(AttachChildOf(L"game")), m_WithOccurrence(withOccurrence) {
    m_Order = Order;
    if (m_Timer) m_Timer->SetTime(0);
}

CStartLevelBoardEffect::~CStartLevelBoardEffect() {
    if (m_Timer) m_Timer->Destroy();
}

void CStartLevelBoardEffect::CreateBall() {
    CBoard* board = GetBoard();
    CLevel* level = board ? board->GetLevel() : nullptr;
    CSoundPlayer::Instance().Play(Constants().GetChild(L"sound").GetChild(L"ball_appear").GetValue(L"sound_name"));
    m_State = StateLying;
    m_Ball = new CBall(level);
    if (const brio::core::CSettingsGroup* group = FindPlayerTemplate(level, L"ball_template")) m_Ball->Load(*group);
    if (level) level->AddBall(m_Ball);
    if (m_WithOccurrence) m_Ball->AddEffect(new CBallOccurrenceEffect());
    PlaceBall();
    m_Ball->SetDirection(0, 1);
    m_Ball->RaiseFlag(CBall::FlagFrozen);
    m_Ball->SetEmissionStopped(false);
    m_Ball->StopParticleEmission(true);
}

void CStartLevelBoardEffect::Update() {
    switch (m_State) {
        case StateWaiting:
            if (m_Timer && m_Timer->GetTime() > m_AppearDelay && GetBoard()) CreateBall();
            break;
        case StateLying:
            PlaceBall();
            break;
        case StateLaunching:
            SetFinished();
            LaunchBall();
            break;
        default:
            break;
    }
}

void CStartLevelBoardEffect::OnDetach() {
    LaunchBall();
    CBoardEffect::OnDetach();
}

void CStartLevelBoardEffect::OnMouseMove(const brio::misc::Vector<float>& /*point*/) {
    if (m_State == StateLying) PlaceBall();
}

void CStartLevelBoardEffect::OnButtonDown(const brio::misc::Vector<float>& /*point*/) {
    if (m_State == StateLying) m_State = StateLaunching;
}

void CStartLevelBoardEffect::PlaceBall() {
    CBoard* board = GetBoard();
    if (!m_Ball || !board) return;
    const float a = StartBallOffset();
    const brio::misc::Vector<float> pos = board->GetPos();
    const brio::misc::Vector<float> size = board->GetSize();
    const float x = pos.x + size.x / 2 * a;
    float c = board->GetSurfaceOffset(a);
    if (c < 0) c = 0;
    const float y = pos.y - ((size.y + m_Ball->GetDiameter()) / 2 - c);
    m_Ball->SetPos(x, y);
}

void CStartLevelBoardEffect::LaunchBall() {
    if (!m_Ball) return;
    m_Ball->ClearFlag(CBall::FlagFrozen);
    if (CEffect* effect = m_Ball->FindEffect(CBallOccurrenceEffect::Name)) {
        if (auto* occurrence = dynamic_cast<CBallOccurrenceEffect*>(effect)) {
            if (FindGameTimer(L"game")) occurrence->ReleaseParticles();
            occurrence->SetFinished();
        }
    }
    PlaceBall();
    const brio::misc::Vector<float> pos = m_Ball->GetPos();
    m_Ball->SetPos(pos.x, pos.y - 1);
    // The speed first: a ball at rest keeps no direction.
    m_Ball->SetSpeed(CDifficulty::Instance().GetFloatValue(L"ball_start_speed"));
    if (CBoard* board = GetBoard()) {
        const brio::misc::Vector<float> d =
            board->GetBounceDirection({pos.x, pos.y - 1 + m_Ball->GetDiameter() / 2}, board->GetPos());
        m_Ball->SetDirection(d.x, d.y);
    }
    m_Ball->StopParticleEmission(false);
    m_Ball.reset();
}

}  // namespace tarn
