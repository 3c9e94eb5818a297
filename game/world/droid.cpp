#include "game/world/droid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/fx/sound_player.h"
#include "game/physics/collision_rules.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

using brio::misc::Vector;

namespace {

std::wstring BallBoardSound() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return {};
    return app->GetSettings().GetChild(L"Constants").GetChild(L"collisions").GetChild(L"sounds").GetValue(
        L"collision_ball_board");
}

}  // namespace

CDroid::CDroid(CBoard* board, float workSurfacePart, float verticalOffset)
    : m_Board(board), m_Timer(AttachChildOf(BonusMainTimerId)), m_WorkSurfacePart(workSurfacePart),
      m_VerticalOffset(verticalOffset) {
    m_Body.RaiseFlag(physics::FlagNoDamping);
    m_Body.SetGroup(physics::GroupBoard);
    if (m_Board) {
        m_BaseY = m_Board->GetBaseY() + 1;
        m_MaxDownDeep = m_Board->GetSinkMaxDepth();
        m_DownSpeed = m_Board->GetSinkDownSpeed();
        m_UpSpeed = m_Board->GetSinkUpSpeed();
    }
}

CDroid::~CDroid() {
    if (m_Timer) m_Timer->Destroy();
}

void CDroid::SetPos(float x, float y) {
    m_Pos = {x, y};
    m_Body.SetPos(x, y, true);
}

CBoard* CDroid::GetLiveBoard() {
    if (m_Board && (!GetLevel() || GetLevel()->GetBoard() != m_Board || m_Board->IsDead())) {
        m_Board = nullptr;
        SetDead(true);
    }
    return m_Board;
}

void CDroid::Repoint() { m_TargetOffset = (1 - 2 * DrawUnit()) * m_WorkSurfacePart; }

void CDroid::OnBallTrigger(physics::IPhysicsOwner& owner) {
    if (&owner.GetTypeId() != &CBall::ClassTypeId) return;
    CBall& ball = static_cast<CBall&>(owner);
    if (ball.IsFrozen() || !(ball.GetVel().y > 0)) return;
    CSoundPlayer::Instance().PlayAt(BallBoardSound(), ball.GetPos());
    if (!GetLiveBoard()) return;
    const auto& balls = GetLevel()->GetBalls();
    if (std::any_of(balls.begin(), balls.end(), [&](const CLevel::BallPtr& b) { return b.get() == &ball; }))
        m_HitBalls.push_back(&ball);
}

void CDroid::DoUpdate() {
    const float dt = m_Timer ? m_Timer->GetFrameDelta() : 0.0f;
    const float step = m_OffsetSpeed * dt / 1000;
    const float gap = m_TargetOffset - m_CurrentOffset;
    m_CurrentOffset += std::clamp(gap, -step, step);
    if (GetLiveBoard()) {
        const float height = m_Board->GetSize().y;
        for (const boost::intrusive_ptr<CBall>& ball : m_HitBalls) {
            const float d = ball->GetDiameter();
            // On the droid's own top, wherever it runs (above the board, or just below it).
            ball->SetPos(ball->GetPos().x, m_Pos.y - (height + d) / 2);
            const Vector<float> pos = ball->GetPos();
            const Vector<float> direction = m_Board->GetBounceDirection({pos.x, pos.y + d / 2}, m_Pos);
            ball->SetDirection(direction.x, direction.y);
            m_SinkState = CBoard::SinkDown;
            Repoint();
        }
    }
    m_HitBalls.clear();
    AdvanceSinkCycle(m_SinkState, m_Depth, dt, m_MaxDownDeep, m_DownSpeed, m_UpSpeed);
    SetPos(m_Pos.x, m_BaseY + m_Depth + m_VerticalOffset);
}

}  // namespace tarn
