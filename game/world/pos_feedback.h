// Hit feedback "random_shake": for the shake time the brick is drawn at a random offset, drawn anew
// whenever the new position time has passed; the new picture shows at the end.
#pragma once

#include "engine/base/vector.h"
#include "game/world/brick_feedback_strategy.h"

namespace tarn {

class CPosFeedback : public CBrickFeedbackStrategy {
public:
    /// Each offset's magnitude per axis lies between the minimum and the middle of minimum and interval.
    CPosFeedback(CBrick& brick, brio::core::CTimer* timer, float shakeTime, float newPosTime,
                 const brio::misc::Vector<float>& interval, const brio::misc::Vector<float>& minimum)
        : CBrickFeedbackStrategy(brick, timer), m_ShakeTime(shakeTime), m_NewPosTime(newPosTime),
          m_Interval(interval), m_Minimum(minimum) {}

    void Start() override;
    void ApplyTransform(brio::graphics::CRenderer& renderer) override;
    const brio::misc::Vector<float>& GetOffset() const { return m_Offset; }

protected:
    void Step(float delta) override;

private:
    float m_ShakeTime;
    float m_NewPosTime;
    float m_PosTimer = 0.0f;
    brio::misc::Vector<float> m_Interval;
    brio::misc::Vector<float> m_Offset;
    brio::misc::Vector<float> m_Minimum;
};

}  // namespace tarn
