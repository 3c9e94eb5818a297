// A collectable that the board catches (declared here on the trigger object; its behaviour comes later).
#pragma once

#include "game/world/trigger_object.h"

namespace tarn {

class CGem : public CTriggerObject {
public:
    /// Answers with the trigger object's type key.
    CGem() = default;
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
};

}  // namespace tarn
