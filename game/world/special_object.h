// A special object of the level, a trigger object (declared here; the six kinds come later).
#pragma once

#include "game/world/trigger_object.h"

namespace tarn {

class CSpecialObject : public CTriggerObject {
public:
    /// Answers with the trigger object's type key.
    CSpecialObject() = default;
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    /// The level's per-frame step of the kind.
    virtual void UpdateFrame() { Update(); }
};

}  // namespace tarn
