// The feedback of bricks whose template names none: a living brick shows its new picture one update
// after the hit; a killed one waits for the pre-dead delay before it may go.
#pragma once

#include "game/world/brick_feedback_strategy.h"

namespace tarn {

class CDeadTimeFeedback : public CBrickFeedbackStrategy {
public:
    /// delay in milliseconds.
    CDeadTimeFeedback(CBrick& brick, brio::core::CTimer* timer, float delay)
        : CBrickFeedbackStrategy(brick, timer), m_PreDeadDelay(delay) {}

    void Start() override;

protected:
    void Step(float delta) override;

private:
    float m_PreDeadDelay;
};

}  // namespace tarn
