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
    // The least placement a group moves special objects by; the kinds that turn override the angle.
    virtual float GetAngle() const { return 0; }
    virtual void SetPosition(float x, float y) { m_Body.SetPos(x, y); }
    virtual void SetAngle(float /*angle*/) {}
};

}  // namespace tarn
