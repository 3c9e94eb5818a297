#include "game/world/animated_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "tests/game/world/game_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn {
namespace {

using test::Parse;

/// Records every ApplyState as (from time, to time or -1, k).
class CRecordingObject : public CAnimatedObject {
public:
    struct Applied {
        float from;
        float to;
        float k;
    };
    using CAnimatedObject::CAnimatedObject;

    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override {
        applied.push_back({from->GetTime(), to ? to->GetTime() : -1.0f, k});
        return true;
    }
    std::vector<Applied> applied;
};

class AnimatedObjectTest : public test::GameFixture {
protected:
    AnimatedObjectTest() : GameFixture(L"parent") {}
    /// Key states at 0 (interpolated onwards) and 2 seconds.
    void TwoKeys(CAnimatedObject& object) {
        object.AddKeyState(0.0f);
        object.AddKeyState(2.0f);
        object.GetAnimation().GetKeyStates().front()->SetBeginAnim(true);
    }
};

TEST_F(AnimatedObjectTest, KeyStatesGoInByTimeAfterEqualTimes) {
    CRecordingObject object(m_Parent);
    EXPECT_EQ(object.GetAnimationTimer()->GetParent(), m_Parent);
    const struct {
        float time;
        int point;
    } adds[] = {{1.0f, 1}, {0.0f, 2}, {1.0f, 3}, {0.5f, 4}};
    for (const auto& a : adds) {
        object.SetPathPosition(PathPosition(a.point, 0.0f));
        EXPECT_TRUE(object.AddKeyState(a.time));
    }
    std::vector<int> order;
    for (const auto& state : object.GetKeyStates()) order.push_back(state->GetPathPosition().point);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
    ASSERT_EQ(object.GetSimpleAnimations().size(), 3u);
    for (auto [segment, i] = std::pair{object.GetSimpleAnimations().begin(), std::size_t(0)};
         segment != object.GetSimpleAnimations().end(); ++segment, ++i) {
        EXPECT_EQ(segment->from, object.GetKeyStates()[i].get());
        EXPECT_EQ(segment->to, object.GetKeyStates()[i + 1].get());
    }
    EXPECT_EQ(object.GetAnimation().FindKeyState(0.5005f), object.GetKeyStates()[1].get());
    EXPECT_EQ(object.GetAnimation().FindKeyState(0.502f), nullptr);

    CRecordingObject other(m_Parent);
    other.AddKeyState(0.0f);
    EXPECT_FALSE(object.RemoveKeyState(other.GetKeyStates().front().get()));
    EXPECT_FALSE(object.RemoveKeyState(nullptr));
    EXPECT_TRUE(object.RemoveKeyState(object.GetKeyStates()[1].get()));
    EXPECT_EQ(object.GetKeyStates().size(), 3u);
    EXPECT_EQ(object.GetSimpleAnimations().size(), 2u);
}

TEST_F(AnimatedObjectTest, PlayPauseAndStopKeepThePauseCountBalanced) {
    CRecordingObject object(m_Parent);
    TwoKeys(object);
    enum Op { Play, Pause, Stop };
    const struct {
        Op op;
        int state;
        int pauses;
    } steps[] = {
        {Play, AnimationPlaying, 0}, {Play, AnimationPlaying, 0}, {Pause, AnimationPaused, 1},
        {Pause, AnimationPaused, 1}, {Stop, AnimationStopped, 1}, {Stop, AnimationStopped, 1},
        {Play, AnimationPlaying, 0}, {Stop, AnimationStopped, 1}, {Pause, AnimationStopped, 1},
        {Play, AnimationPlaying, 0},
    };
    brio::core::CTimer* timer = object.GetAnimationTimer();
    EXPECT_EQ(object.GetAnimation().GetPlayState(), AnimationStopped);
    EXPECT_EQ(timer->GetPauseCount(), 1);
    int i = 0;
    for (const auto& s : steps) {
        Advance(100);
        if (s.op == Play) object.PlayAnimation();
        if (s.op == Pause) object.PauseAnimation();
        if (s.op == Stop) object.StopAnimation();
        EXPECT_EQ(object.GetAnimation().GetPlayState(), s.state) << "step " << i;
        EXPECT_EQ(timer->GetPauseCount(), s.pauses) << "step " << i;
        if (s.op == Stop) {
            EXPECT_EQ(timer->GetTime(), 0.0f) << "step " << i;
        }
        ++i;
    }
}

TEST_F(AnimatedObjectTest, StopAppliesTimeZeroAndTurnsForward) {
    CRecordingObject object(m_Parent);
    TwoKeys(object);
    object.SetAnimationBehavior(AnimPingPong);
    object.PlayAnimation();
    Advance(3000);
    object.UpdateAnimation();
    EXPECT_EQ(object.GetAnimation().GetDirection(), AnimationBackward);
    object.StopAnimation();
    EXPECT_EQ(object.GetAnimation().GetDirection(), AnimationForward);
    ASSERT_EQ(object.applied.size(), 2u);
    EXPECT_FLOAT_EQ(object.applied.back().k, 0.0f);
    EXPECT_FLOAT_EQ(object.applied.back().from, 0.0f);
}

TEST_F(AnimatedObjectTest, ApplyAnimationTimeSkipsTheSameTimeAndInterpolatesOnlyFromBeginAnim) {
    CRecordingObject object(m_Parent);
    EXPECT_FALSE(object.ApplyAnimationTime(0.0f));  // no key states
    TwoKeys(object);
    object.AddKeyState(2.0005f);
    EXPECT_TRUE(object.ApplyAnimationTime(0.5f));
    EXPECT_FALSE(object.ApplyAnimationTime(0.5008f));
    object.ResetAppliedTime();
    EXPECT_TRUE(object.ApplyAnimationTime(0.5008f));
    EXPECT_TRUE(object.ApplyAnimationTime(1.5f));
    object.GetAnimation().DisableSimpleAnimation(object.GetSimpleAnimations().front());
    EXPECT_TRUE(object.ApplyAnimationTime(1.0f));
    object.GetKeyStates()[1]->SetBeginAnim(true);
    EXPECT_TRUE(object.ApplyAnimationTime(2.0002f));  // a span under the tolerance
    EXPECT_TRUE(object.ApplyAnimationTime(5.0f));     // after the last key
    const struct {
        float from, to, k;
    } expected[] = {{0, 2, 0.25f}, {0, 2, 0.2504f}, {0, 2, 0.75f},
                    {0, 2, 0},     {2, 2.0005f, 0}, {2.0005f, -1, 0}};
    ASSERT_EQ(object.applied.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_FLOAT_EQ(object.applied[i].from, expected[i].from) << i;
        EXPECT_FLOAT_EQ(object.applied[i].to, expected[i].to) << i;
        EXPECT_NEAR(object.applied[i].k, expected[i].k, 1e-4f) << i;
    }
}

TEST_F(AnimatedObjectTest, BehavioursMapTheTimerOntoKeyTime) {
    // Key states at 0 and 2 s: the applied k is half the key time.
    const struct {
        int behavior;
        double clockMs;
        float keyTime;
        int direction;
    } cases[] = {
        {AnimOne, 1500, 1.5f, AnimationForward},      {AnimOne, 3000, 2.0f, AnimationForward},
        {AnimLoop, 3000, 1.0f, AnimationForward},     {AnimLoop, 4500, 0.5f, AnimationForward},
        {AnimPingPong, 1500, 1.5f, AnimationForward}, {AnimPingPong, 3000, 1.0f, AnimationBackward},
        {AnimPingPong, 4500, 0.5f, AnimationForward}, {AnimInverse, 500, 1.5f, AnimationBackward},
        {AnimInverse, 5000, 0.0f, AnimationBackward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behavior << " at " << c.clockMs);
        CRecordingObject object(m_Parent);
        TwoKeys(object);
        object.SetAnimationBehavior(c.behavior);
        object.SetAnimationBehavior(7);  // ignored
        EXPECT_EQ(object.GetAnimationBehavior(), c.behavior);
        object.PlayAnimation();
        Advance(c.clockMs);
        object.UpdateAnimation();
        ASSERT_EQ(object.applied.size(), 1u);
        if (c.keyTime >= 2.0f) {
            EXPECT_FLOAT_EQ(object.applied[0].from, 2.0f);  // the last key state alone
            EXPECT_FLOAT_EQ(object.applied[0].to, -1.0f);
        } else {
            EXPECT_NEAR(object.applied[0].k, c.keyTime / 2, 1e-4f);
        }
        EXPECT_EQ(object.GetAnimation().GetDirection(), c.direction);
        object.UpdateAnimation();
        EXPECT_EQ(object.applied.size(), 1u);  // the time has not moved
    }
}

TEST_F(AnimatedObjectTest, KeyStatesReadLongOrShortKeysAndWriteShortOnes) {
    m_Log.Clear();
    const struct {
        const char* xml;
        float time;
        bool begin;
        int point;
        float coefficient;
    } cases[] = {
        {"<state time=\"1.5\" begin_anim=\"1\" path_point=\"3\" path_coefficient=\"0.25\" t=\"9\"/>", 1.5f,
         true, 3, 0.25f},
        {"<state t=\"2\" ba=\"true\" pp=\"2\" pc=\"1.5\"/>", 2.0f, true, 2, 1.0f},
        {"<state t=\"0.5\" ba=\"0\" pc=\"-3\"/>", 0.5f, false, 1, 0.0f},
        {"<state t=\"soon\" pp=\"x\"/>", 0.0f, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        CAnimatedObjectState state;
        state.Load(Parse(c.xml)->GetFirstChild());
        EXPECT_FLOAT_EQ(state.GetTime(), c.time) << c.xml;
        EXPECT_EQ(state.IsBeginAnim(), c.begin) << c.xml;
        EXPECT_EQ(state.GetPathPosition().point, c.point) << c.xml;
        EXPECT_FLOAT_EQ(state.GetPathPosition().coefficient, c.coefficient) << c.xml;
    }
    EXPECT_TRUE(m_Log.HasRecord(L"core", L"soon"));

    CAnimatedObjectState state;
    state.SetTime(1.25f);
    state.SetBeginAnim(true);
    state.SetPathPosition(PathPosition(4, 0.5f));
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement element(writer, "state");
        state.Save(element);
    }
    const std::string text = test::WrittenText(writer);
    EXPECT_EQ(text, "<state t=\"1.250\" ba=\"1\" pp=\"4\" pc=\"0.500\" />\n");
}

TEST_F(AnimatedObjectTest, LoadReadsBehaviourAndStatesAndCopiesKeepThem) {
    CRecordingObject object(m_Parent);
    object.AddKeyState(7.0f);
    object.Load(Parse("<animation behavior=\"pingpong\"><state t=\"1\" ba=\"1\"/><other t=\"5\"/>"
                      "<state t=\"0\"/></animation>")
                    ->GetFirstChild());
    EXPECT_EQ(object.GetAnimationBehavior(), AnimPingPong);
    ASSERT_EQ(object.GetKeyStates().size(), 2u);
    EXPECT_FLOAT_EQ(object.GetKeyStates()[0]->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(object.GetKeyStates()[1]->GetTime(), 1.0f);

    CAnimation copy(object.GetAnimation());
    EXPECT_EQ(copy.GetBehavior(), AnimPingPong);
    ASSERT_EQ(copy.GetKeyStates().size(), 2u);
    EXPECT_NE(copy.GetKeyStates()[1].get(), object.GetKeyStates()[1].get());
    EXPECT_TRUE(copy.GetKeyStates()[1]->IsBeginAnim());
    EXPECT_EQ(copy.GetSimpleAnimations().front().to, copy.GetKeyStates()[1].get());
    EXPECT_EQ(copy.FindSimpleAnimation(-1.0f)->from, copy.GetKeyStates()[0].get());
    EXPECT_EQ(copy.FindSimpleAnimation(-1.0f)->to, nullptr);
}

}  // namespace
}  // namespace tarn
