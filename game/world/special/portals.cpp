#include "game/world/special/portals.h"

#include <algorithm>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "game/level_data/level_object.h"
#include "game/world/ball.h"
#include "game/world/level.h"

namespace tarn {

bool CEntrancePortal::InitFromRecord(const le::CSpecialObject& record) {
    if (!CSpecialObject::InitFromRecord(record)) return false;
    if (!dynamic_cast<const le::CPortalParam*>(m_Param.get())) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Entrance portal \"%s\" has no portal parameters",
                                      brio::misc::ToNarrowString(record.Id).c_str());
        return false;
    }
    return true;
}

CExitPortal* CEntrancePortal::FindExit() const {
    const auto* param = dynamic_cast<const le::CPortalParam*>(m_Param.get());
    const CLevel* level = GetLevel();
    if (!param || !level) return nullptr;
    for (const CLevel::SpecialObjectPtr& object : level->GetSpecialObjects()) {
        auto* exit = dynamic_cast<CExitPortal*>(object.get());
        if (exit && !exit->IsDead() && exit->GetRecordId() == param->GetExitPortal()) return exit;
    }
    return nullptr;
}

void CEntrancePortal::OnBallTrigger(physics::IPhysicsOwner& owner) {
    CBall* ball = BallInPlay(owner);
    if (ball && std::find(m_Entered.begin(), m_Entered.end(), ball) == m_Entered.end()) m_Entered.emplace_back(ball);
}

void CEntrancePortal::UpdateFrame() {
    CSpecialObject::UpdateFrame();
    CLevel* level = GetLevel();
    if (!level) return;
    CExitPortal* exit = FindExit();
    for (Transit& transit : m_InTransit) {
        const CLevel::Balls& hidden = level->GetInvisibleBalls();
        if (std::find(hidden.begin(), hidden.end(), transit.ball) == hidden.end()) continue;
        CBall& ball = *transit.ball;
        if (exit) ball.SetPos(exit->GetPos().x, exit->GetPos().y);
        if (transit.froze) ball.ClearFlag(CBall::FlagFrozen);
        ball.SetSpeed(transit.speed);
        ball.SetDirection(transit.direction.x, transit.direction.y);
        level->ShowBall(transit.ball);
        if (exit) exit->OnBallLeaving();
    }
    m_InTransit.clear();
    if (m_Entered.empty()) return;
    if (!exit) {
        if (!m_ReportedNoExit) {
            const auto* param = dynamic_cast<const le::CPortalParam*>(m_Param.get());
            brio::lua::GetLog().LogFormat(brio::core::Error, "Entrance portal \"%s\" finds no exit portal \"%s\"",
                                          brio::misc::ToNarrowString(m_RecordId).c_str(),
                                          brio::misc::ToNarrowString(param ? param->GetExitPortal() : L"").c_str());
            m_ReportedNoExit = true;
        }
        m_Entered.clear();
        return;
    }
    for (const auto& ball : m_Entered) {
        if (ball->IsDead()) continue;
        const bool froze = !ball->IsFrozen();
        m_InTransit.push_back({ball, ball->GetVel(), ball->GetSpeed(), froze});
        PlaySoundAt(ball->GetPos());
        // Parked on the exit and still until shown, so that it meets nothing on the way.
        if (froze) ball->RaiseFlag(CBall::FlagFrozen);
        ball->SetPos(exit->GetPos().x, exit->GetPos().y);
        level->HideBall(ball);
    }
    m_Entered.clear();
}

}  // namespace tarn
