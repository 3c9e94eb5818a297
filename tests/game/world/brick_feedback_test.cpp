// Hit feedback: the resize and shake animations from their templates, the dead time of physical
// bricks, and when each lets the new picture show and a dead brick go.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/brick_feedback_strategy.h"
#include "game/world/dead_time_feedback.h"
#include "game/world/pos_feedback.h"
#include "game/world/size_feedback.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

class BrickFeedbackTest : public test::BrickFixture {
protected:
    BrickFeedbackTest() {
        MakeLevel();
        LoadSettings(R"(<?xml version="1.0"?><Templates><feed_back_templates>
            <feed_back_template id="grow" type="resize" awaking_time="100" sleeping_time="200" resize_x="0.2" resize_y="0.2"/>
            <feed_back_template id="shake" type="random_shake" shake_time="1000" new_pos_time="0"
                random_offset_interval="10 10" random_min_limit="2 2"/>
            <feed_back_template id="odd" type="spin"/>
        </feed_back_templates></Templates>)");
    }
    /// Advances the clock and updates the brick.
    void Step(CBrick& brick, double ms) {
        Advance(ms);
        brick.UpdateFrame();
    }
};

TEST_F(BrickFeedbackTest, TheTemplateIdChoosesTheKind) {
    const struct {
        const char* id;
        bool resize, shake, deadTime;
    } cases[] = {{"grow", true, false, false}, {"shake", false, true, false}, {"odd", false, false, false},
                 {"missing", false, false, false}, {"", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto brick = Make(Record(Template(std::string("feed_back=\"") + c.id + "\"")));
        const CBrickFeedbackStrategy* feedback = brick->GetFeedback().get();
        EXPECT_EQ(dynamic_cast<const CSizeFeedback*>(feedback) != nullptr, c.resize);
        EXPECT_EQ(dynamic_cast<const CPosFeedback*>(feedback) != nullptr, c.shake);
        EXPECT_EQ(dynamic_cast<const CDeadTimeFeedback*>(feedback) != nullptr, c.deadTime);
        EXPECT_EQ(brick->IsPhysicalBrick(), c.deadTime);
    }
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"missing"));
    // No dead time for a static brick.
    le::Brick record = Record(Template());
    record.PhysicalState = CBrick::PhysicalStatic;
    EXPECT_EQ(Make(record)->GetFeedback(), nullptr);
}

TEST_F(BrickFeedbackTest, ResizeSwellsShrinksAndThenShowsThePicture) {
    auto brick = Make(Record(Template("feed_back=\"grow\"")));
    const auto& resize = dynamic_cast<const CSizeFeedback&>(*brick->GetFeedback());
    brick->Hit({100, 90});
    Step(*brick, 50);
    EXPECT_NEAR(1 + resize.GetExtraScale().x, 1.1f, 1e-5);
    EXPECT_EQ(Shown(*brick), L"hp3");
    Step(*brick, 51);
    EXPECT_EQ(resize.GetState(), CBrickFeedbackStrategy::SecondPhase);
    Step(*brick, 200);
    EXPECT_NEAR(resize.GetExtraScale().x, 0.0f, 1e-5);
    EXPECT_EQ(Shown(*brick), L"hp3");
    Step(*brick, 1);
    EXPECT_FALSE(resize.IsActive());
    EXPECT_EQ(Shown(*brick), L"hp2");
}

TEST_F(BrickFeedbackTest, ASecondHitWhileShrinkingResumesTheGrowth) {
    auto brick = Make(Record(Template("feed_back=\"grow\"")));
    const auto& resize = dynamic_cast<const CSizeFeedback&>(*brick->GetFeedback());
    brick->Hit({100, 90});
    Step(*brick, 101);
    Step(*brick, 100);
    ASSERT_EQ(resize.GetState(), CBrickFeedbackStrategy::SecondPhase);
    brick->Hit({100, 90});
    EXPECT_EQ(resize.GetState(), CBrickFeedbackStrategy::FirstPhase);
    EXPECT_FLOAT_EQ(resize.GetElapsed(), 50.0f);
    // The refresh comes before the new value: the first hit's picture shows now, the second's at the end.
    EXPECT_EQ(Shown(*brick), L"hp2");
    Step(*brick, 51);
    Step(*brick, 201);
    EXPECT_EQ(Shown(*brick), L"hp1");
}

TEST_F(BrickFeedbackTest, AShakeWithoutPauseMovesOnEveryUpdate) {
    auto brick = Make(Record(Template("feed_back=\"shake\"")));
    const auto& shake = dynamic_cast<const CPosFeedback&>(*brick->GetFeedback());
    brick->Hit({100, 90});
    brio::misc::Vector<float> last = shake.GetOffset();
    for (int i = 0; i < 5; ++i) {
        Step(*brick, 10);
        const brio::misc::Vector<float> offset = shake.GetOffset();
        EXPECT_FALSE(offset.x == last.x && offset.y == last.y);
        for (const float axis : {offset.x, offset.y}) {
            EXPECT_GE(std::fabs(axis), 2.0f);
            EXPECT_LE(std::fabs(axis), 6.0f);
        }
        last = offset;
    }
    EXPECT_EQ(Shown(*brick), L"hp3");
    Step(*brick, 1000);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(Shown(*brick), L"hp2");
}

TEST_F(BrickFeedbackTest, APreDeadDelayHoldsAKilledPhysicalBrick) {
    LoadSettings(R"(<?xml version="1.0"?><Constants><feed_back_bricks><phisycal_bricks pre_dead_delay="500"/>
        </feed_back_bricks></Constants>)");
    auto brick = Make(Record(Template(), 1));
    brick->Hit({100, 90});
    EXPECT_TRUE(brick->IsDead());
    Step(*brick, 300);
    Step(*brick, 200);
    EXPECT_FALSE(brick->IsReadyToDestroy());
    EXPECT_EQ(Shown(*brick), L"hp1");
    Step(*brick, 1);
    EXPECT_TRUE(brick->IsReadyToDestroy());
    EXPECT_EQ(Shown(*brick), L"hp0");
    // Marked dead without a hit, it may go at once.
    auto other = Make(Record(Template(), 1));
    other->SetDead(true);
    EXPECT_TRUE(other->IsReadyToDestroy());
}

TEST(BrickFeedbackKinds, AStrategyWithoutTimerNeverMoves) {
    CBrick brick;
    CDeadTimeFeedback feedback(brick, nullptr, 0);
    feedback.Start();
    feedback.Update();
    EXPECT_TRUE(feedback.IsActive());
}

}  // namespace
}  // namespace tarn
