// A shot of the board's weapons: a trigger that reports bricks entering it (declared here; its kinds come later).
#pragma once

#include "game/world/trigger_object.h"

namespace tarn {

class CBullet : public CTriggerObject {
public:
    /// Answers with the trigger object's type key.
    CBullet() = default;
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
};

}  // namespace tarn
