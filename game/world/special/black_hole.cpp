#include "game/world/special/black_hole.h"

#include <cmath>

#include "engine/base/text_conversion.h"
#include "engine/core/timer.h"
#include "engine/core/log.h"
#include "game/level_data/level_object.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"
#include "game/world/ball.h"
#include "game/world/level.h"

namespace tarn {

CBlackHole::CBlackHole() : m_Timer(AttachChildOf(BonusMainTimerId)) {}

CBlackHole::~CBlackHole() {
    if (m_Timer) m_Timer->Destroy();
}

bool CBlackHole::InitFromRecord(const le::CSpecialObject& record) {
    if (!CSpecialObject::InitFromRecord(record)) return false;
    const auto* param = dynamic_cast<const le::CBlackHoleParam*>(m_Param.get());
    const std::string id = brio::misc::ToNarrowString(record.Id);
    if (!param) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Black hole \"%s\" has no black-hole parameters", id.c_str());
        return false;
    }
    m_Radius = param->GetRadius();
    m_Mass = param->GetMass();
    m_Clockwise = param->IsClockwise();
    if (!(m_Radius > 0.0f) || !(m_Mass > 0.0f))
        brio::lua::GetLog().LogFormat(brio::core::Warning, "Black hole \"%s\" has no radius or mass and pulls nothing",
                                      id.c_str());
    return true;
}

brio::misc::Vector<float> CBlackHole::GetPull(const brio::misc::Vector<float>& point, float ballMass) const {
    const brio::misc::Vector<float> toCentre = GetPos() - point;
    const float distance = std::sqrt(toCentre.ModSqr());
    if (!(m_Radius > 0.0f) || !(m_Mass > 0.0f) || !(distance < m_Radius) || distance <= 0.0f) return {};
    const float held = std::max(distance, m_Radius * 0.1f);
    const float strength = ballMass * m_Mass / (held * held);
    const brio::misc::Vector<float> inward = toCentre / distance;
    // On the screen (y down) the clockwise tangent of the outward direction (x, y) is (-y, x).
    const brio::misc::Vector<float> outward = -inward;
    brio::misc::Vector<float> spin(-outward.y, outward.x);
    if (!m_Clockwise) spin = -spin;
    return (inward + spin * SpinShare) * strength;
}

void CBlackHole::UpdateFrame() {
    CSpecialObject::UpdateFrame();
    CLevel* level = GetLevel();
    if (!level) return;
    const float dt = m_Timer ? m_Timer->GetFrameDelta() / 1000.0f : 0.0f;
    if (!(dt > 0.0f)) return;
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        if (ball->IsFrozen()) continue;
        // The ball keeps its own velocity and speed bounds: the pull only bends its path.
        const brio::misc::Vector<float> a = GetPull(ball->GetPos(), 1.0f);
        if (a.x == 0.0f && a.y == 0.0f) continue;
        const brio::misc::Vector<float> v = ball->GetVel() + a * dt;
        ball->SetDirection(v.x, v.y);
    }
}

void CBlackHole::OnBallTrigger(physics::IPhysicsOwner& owner) {
    if (CBall* ball = BallInPlay(owner)) PlaySoundAt(ball->GetPos());
}

}  // namespace tarn
