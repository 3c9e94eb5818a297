#include "game/world/hard_side_brick.h"

#include "game/world/brick.h"
#include "game/world/brick_feedback_strategy.h"

namespace tarn::HpStrategy {

void CHardSideBrick::Hit(CBrick& brick, const brio::misc::Vector<float>& point) {
    if (m_HardSideHits < 0) return;
    if (!IsHardSideHit(brick, point)) {
        brick.SetHp(brick.GetHp() - 1);
        return;
    }
    if (--m_HardSideHits <= 0)
        brick.SetHp(0);
    else if (brick.GetFeedback())
        brick.GetFeedback()->Start();
}

bool CHardSideBrick::IsHardSideHit(const CBrick& brick, const brio::misc::Vector<float>& point) const {
    const physics::CPhysicsBody& body = brick.GetBody();
    const brio::misc::Vector<float> d = point - brick.GetPos();
    // The orientation is a rotation: its inverse is its transpose.
    const brio::misc::Matrix<float> m = body.GetTransform();
    const float y = d.x * m.m[1][0] + d.y * m.m[1][1];
    const float threshold = body.GetShapeKind() == physics::ShapeTriangle ? body.GetHeight() / 6.0f : 0.0f;
    return y >= threshold;
}

}  // namespace tarn::HpStrategy
