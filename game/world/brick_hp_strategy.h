// How a brick with a rule of its own takes hits (bricks without one simply lose a hit point).
#pragma once

#include "engine/base/vector.h"

namespace tarn {

class CBrick;

class CBrickHpStrategy {
public:
    virtual ~CBrickHpStrategy() = default;
    /// One hit at a contact point (scene pixels).
    virtual void Hit(CBrick& brick, const brio::misc::Vector<float>& point) = 0;
    virtual bool IsHardSideHit(const CBrick& brick, const brio::misc::Vector<float>& point) const = 0;
};

}  // namespace tarn
