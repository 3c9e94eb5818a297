// The bonus magnet: which falling kinds it pulls under the exclusion groups, the pull itself, and its
// time counted down on its icon.
#include <gtest/gtest.h>

#include "game/effects/bonus_magnet_effect.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

class BonusMagnetTest : public BoardKindsFixture {
protected:
    BonusMagnetTest() {
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="a"/><bonus id="b"/><bonus id="c"/>
            <bonus id="z"/></Bonuses>)");
        Effects(R"(<effect id="magnet" type="bonus_magnet_effect" name="bonus_magnet_effect"
                distance_to_speed_incres_koef="0.5" speed_to_speed_decres_koef="2">
              <effective_bonuses><x bonus_id="a"/><x bonus_id="b"/><x bonus_id="c"/></effective_bonuses>
              <exclusion_group><x bonus_id="a"/><x bonus_id="b"/></exclusion_group></effect>
            <effect id="timed_magnet" type="bonus_magnet_effect" name="bonus_magnet_effect" time="1000"
                bonus_id="a" icon_pararm_type="time"/>)");
    }
    boost::intrusive_ptr<CBonus> Bonus(const wchar_t* id, float x) {
        boost::intrusive_ptr<CBonus> bonus(new CBonus(id, {x, 300}, 0, false));
        m_Level->AddBonus(bonus);
        return bonus;
    }
};

TEST_F(BonusMagnetTest, GroupedKindsArePulledOnlyWhenNoRivalRuns) {
    const auto magnet = Make<CBonusMagnetEffect>(L"magnet");
    ASSERT_TRUE(magnet);
    ASSERT_EQ(3u, magnet->GetEffectiveBonuses().size());
    ASSERT_EQ(1u, magnet->GetExclusionGroups().size());
    ASSERT_TRUE(m_Board->AddBoardEffect(magnet));
    const auto ball = Ball(500, 300, 0, -100);
    const struct {
        const wchar_t* running;  // an effect on the ball
        bool a, b, c;
    } cases[] = {{L"", true, true, true}, {L"b_effect", false, true, true}, {L"a_effect", true, false, true},
                 {L"c_effect", true, true, true}};
    for (const auto& c : cases) {
        ball->DetachAllEffects();
        if (*c.running) ball->AddEffect(new CEffect(c.running));
        Frame();
        EXPECT_EQ(c.a, magnet->IsPulled(L"a")) << c.running;
        EXPECT_EQ(c.b, magnet->IsPulled(L"b")) << c.running;
        EXPECT_EQ(c.c, magnet->IsPulled(L"c")) << c.running;
        EXPECT_FALSE(magnet->IsPulled(L"z"));
    }

    // B runs on the level: falling A bonuses stay where they fall, B and C bonuses move to the board.
    ball->DetachAllEffects();
    m_Level->AddEffect(new CEffect(L"b_effect"));
    const auto a = Bonus(L"a", 300), b = Bonus(L"b", 300), c = Bonus(L"c", 800), z = Bonus(L"z", 300);
    Frame();
    EXPECT_FLOAT_EQ(0, a->GetBody().GetVelocity().x);
    EXPECT_GT(b->GetBody().GetVelocity().x, 0);
    EXPECT_LT(c->GetBody().GetVelocity().x, 0);
    EXPECT_FLOAT_EQ(0, z->GetBody().GetVelocity().x);
}

TEST_F(BonusMagnetTest, TheImpulseGrowsWithDistanceAndDampsOnlyMovingAway) {
    const auto magnet = Make<CBonusMagnetEffect>(L"magnet");
    // 30 * dt * (0.5 * dist * sign(dx) - damping), damping = vx * 2 against dx.
    const struct {
        float dx, dy, vx, impulse;
    } cases[] = {{30, 40, 0, 30 * 0.1f * 25}, {-30, 40, 0, -30 * 0.1f * 25}, {30, 40, 10, 30 * 0.1f * 25},
                 {30, 40, -10, 30 * 0.1f * (25 + 20)}, {-30, 40, 10, 30 * 0.1f * (-25 - 20)}, {0, 40, -10, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.impulse, magnet->PullImpulse(c.dx, c.dy, c.vx, 0.1f)) << c.dx << " " << c.vx;
}

TEST_F(BonusMagnetTest, ASecondMagnetChangesNothing) {
    const auto first = Make<CBonusMagnetEffect>(L"magnet");
    ASSERT_TRUE(m_Board->AddBoardEffect(first));
    const auto second = Make<CBonusMagnetEffect>(L"magnet");
    EXPECT_FALSE(m_Board->AddBoardEffect(second));
    EXPECT_TRUE(second->IsFinished());
    EXPECT_FALSE(first->IsFinished());
    EXPECT_EQ(1u, m_Board->GetEffects().size());
    EXPECT_EQ(1u, m_Level->GetIconsPanel().GetIcons().size());
}

/// A timed magnet shows its seconds left (its time doubled by the good bonuses' factor of 2) and ends
/// when they are up, its icon leaving with it; one without a time lasts.
TEST_F(BonusMagnetTest, ATimedMagnetCountsDownOnItsIconAndEnds) {
    const auto timed = Make<CBonusMagnetEffect>(L"timed_magnet");
    const auto lasting = Make<CBonusMagnetEffect>(L"magnet");
    ASSERT_TRUE(timed && lasting);
    ASSERT_TRUE(m_Board->AddBoardEffect(timed));
    ASSERT_EQ(1u, m_Level->GetIconsPanel().GetIcons().size());
    const IconPtr icon = m_Level->GetIconsPanel().GetIcons().front();
    Frame();
    EXPECT_EQ(icon->GetText(), L":2");
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(icon->GetText(), L":1");
    for (int i = 0; i < 45 && !timed->IsFinished(); ++i) Frame();
    EXPECT_TRUE(timed->IsFinished());
    Frame();
    EXPECT_TRUE(icon->IsLeaving());

    ASSERT_TRUE(m_Board->AddBoardEffect(lasting));
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(lasting->IsFinished());
}

}  // namespace
}  // namespace tarn::test
