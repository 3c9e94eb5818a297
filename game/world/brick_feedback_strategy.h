// A brick's answer to a damaging hit: a short animation that decides when the new picture shows and
// keeps a dead brick in the level until it has ended. Runs on the "brick_feedback_timer".
#pragma once

#include <memory>
#include <string>

namespace brio::core {
class CTimer;
}
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CBrick;

class CBrickFeedbackStrategy {
public:
    enum State { Idle = 0, FirstPhase = 1, SecondPhase = 2 };

    /// timer may be null (the strategy then never moves on).
    CBrickFeedbackStrategy(CBrick& brick, brio::core::CTimer* timer) : m_Brick(&brick), m_Timer(timer) {}
    virtual ~CBrickFeedbackStrategy() = default;

    /// A hit lowered the hit points or struck the hard side.
    virtual void Start() = 0;
    /// Once per brick update: adds the timer's frame delta, then runs the kind's step.
    virtual void Update();
    virtual void ApplyTransform(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void ApplyShadowTransform(brio::graphics::CRenderer& renderer) { ApplyTransform(renderer); }
    virtual bool IsActive() const { return m_State != Idle; }

    int GetState() const { return m_State; }
    float GetElapsed() const { return m_Elapsed; }

    /// The strategy of Templates/feed_back_templates/feed_back_template with that id ("resize" or
    /// "random_shake"); null for an unknown id or type, or without the "brick_feedback_timer".
    static std::shared_ptr<CBrickFeedbackStrategy> Create(CBrick& brick, const std::wstring& id);

protected:
    /// The kind's step after the delta was added.
    virtual void Step(float delta) = 0;
    void Refresh();

    int m_State = Idle;
    CBrick* m_Brick;
    brio::core::CTimer* m_Timer;
    float m_Elapsed = 0.0f;
};

}  // namespace tarn
