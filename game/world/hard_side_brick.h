// A brick with a hard side: hits there are counted apart and the brick breaks when the count runs
// out; hits elsewhere lower its hit points as usual. The hard side is the lower half in the brick's
// own frame (for a triangle, the band from a sixth of its height below the reference point down).
#pragma once

#include "game/world/brick_hp_strategy.h"

namespace tarn::HpStrategy {

class CHardSideBrick : public CBrickHpStrategy {
public:
    /// A negative count makes the brick ignore every hit.
    explicit CHardSideBrick(int hardSideHits) : m_HardSideHits(hardSideHits) {}

    void Hit(CBrick& brick, const brio::misc::Vector<float>& point) override;
    bool IsHardSideHit(const CBrick& brick, const brio::misc::Vector<float>& point) const override;

    int GetHardSideHits() const { return m_HardSideHits; }

private:
    int m_HardSideHits;
};

}  // namespace tarn::HpStrategy
