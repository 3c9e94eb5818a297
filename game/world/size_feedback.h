// Hit feedback "resize": the brick swells to its peak extra scale over the awaking time and shrinks
// back over the sleeping time, drawn about the centre of its size; the new picture shows at the end.
#pragma once

#include "engine/base/vector.h"
#include "game/world/brick_feedback_strategy.h"

namespace tarn {

class CSizeFeedback : public CBrickFeedbackStrategy {
public:
    CSizeFeedback(CBrick& brick, brio::core::CTimer* timer, float awakingTime, float sleepingTime,
                  const brio::misc::Vector<float>& resize)
        : CBrickFeedbackStrategy(brick, timer), m_AwakingTime(awakingTime), m_SleepingTime(sleepingTime),
          m_Resize(resize) {}

    void Start() override;
    void ApplyTransform(brio::graphics::CRenderer& renderer) override;
    /// The extra scale now (0 at rest).
    const brio::misc::Vector<float>& GetExtraScale() const { return m_Extra; }

protected:
    void Step(float delta) override;

private:
    float m_AwakingTime;
    float m_SleepingTime;
    brio::misc::Vector<float> m_Extra;
    brio::misc::Vector<float> m_Resize;
};

}  // namespace tarn
