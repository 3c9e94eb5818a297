// The chain-lightning bolt on a board in play: its first strike, its jumps and the order in which the
// bricks of its chain die, a chain broken by a ball, the steps limit and bolts side by side.
#include <gtest/gtest.h>

#include "game/effects/weapons/chain_lighting_gun_effect.h"
#include "tests/game/effects/weapon_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;
using Bolt = CChainLightingGunEffect::CChainLightingEffect;

class ChainLightingTest : public WeaponFixture {
protected:
    boost::intrusive_ptr<Bolt> Strike(const std::string& keys = "") {
        boost::intrusive_ptr<Bolt> bolt(new Bolt());
        bolt->Load(Parse(R"(<effect time="2000" min_lighting_step="100" max_lighting_step="100"
            creation_new_point_delay="100" destroy_last_point_delay="200" )" + keys + "/>")->GetFirstChild());
        EXPECT_TRUE(m_Level->AddEffect(bolt));
        return bolt;
    }
    static bool Holds(const Bolt& bolt, const CBrick* brick) {
        for (const auto& point : bolt.GetPoints())
            if (point.brick.get() == brick) return true;
        return false;
    }
};

TEST_F(ChainLightingTest, StruckBricksDieOnePerExpiryDelayInTheOrderStruck) {
    auto a = BrickAt(512, 500);
    auto b = BrickAt(512, 400);
    auto c = BrickAt(512, 300);
    auto bolt = Strike("steps_limit=\"2\"");
    ASSERT_EQ(bolt->GetPoints().size(), 2u);
    EXPECT_EQ(bolt->GetPoints().front().brick, a);
    std::map<const CBrick*, int> diedAt;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame();
        for (const auto& brick : {a, b, c})
            if (brick->IsDead() && !diedAt.count(brick.get())) diedAt[brick.get()] = frame;
    }
    ASSERT_EQ(diedAt.size(), 3u);
    EXPECT_GT(diedAt[a.get()], 5) << "not at the strike";
    EXPECT_EQ(diedAt[b.get()] - diedAt[a.get()], 11);  // one per 200 ms (frames of 20)
    EXPECT_EQ(diedAt[c.get()] - diedAt[b.get()], 11);
    EXPECT_EQ(bolt->GetStepsMade(), 2);
    EXPECT_FALSE(m_Brick->IsDead()) << "the steps limit ended the chain";
}

TEST_F(ChainLightingTest, AnImmortalFirstStrikeIsNeverDestroyedNorStruckAgain) {
    auto rock = BrickAt(512, 500, CBrick::FlagImmortal);
    auto next = BrickAt(512, 400);
    auto bolt = Strike("steps_limit=\"3\"");
    EXPECT_EQ(bolt->GetPoints().front().brick, rock);
    Frames(80);
    EXPECT_FALSE(rock->IsDead());
    EXPECT_TRUE(next->IsDead());
}

TEST_F(ChainLightingTest, WithoutABrickInTheStripItStrikesTheTopAndJumpsNoMore) {
    auto bolt = Strike();
    ASSERT_EQ(bolt->GetPoints().size(), 2u);
    EXPECT_EQ(bolt->GetPoints().front().kind, Bolt::BorderPoint);
    EXPECT_EQ(bolt->GetPoints().front().pos, Vector<float>(512, 0));
    Frames(40);
    EXPECT_EQ(bolt->GetStepsMade(), 0);
    EXPECT_FALSE(m_Brick->IsDead());
    EXPECT_TRUE(bolt->IsFinished() || bolt->GetOwner() == nullptr);
}

TEST_F(ChainLightingTest, AStepsLimitOfZeroOnlyStrikes) {
    auto a = BrickAt(512, 500);
    auto b = BrickAt(512, 400);
    Strike("steps_limit=\"0\"");
    Frames(60);
    EXPECT_TRUE(a->IsDead());
    EXPECT_FALSE(b->IsDead());
}

TEST_F(ChainLightingTest, ABrickDestroyedInTheChainBreaksItAndItGoesOnFromItsHead) {
    auto a = BrickAt(512, 500);
    auto b = BrickAt(512, 400);
    auto c = BrickAt(512, 300);
    auto d = BrickAt(512, 200);
    auto bolt = Strike("steps_limit=\"3\" destroy_last_point_delay=\"1000\"");
    Frames(13);  // jumps to b and c
    ASSERT_TRUE(Holds(*bolt, c.get()));
    b->SetDead(true);  // a ball breaks it
    Frame();
    EXPECT_FALSE(Holds(*bolt, b.get()));
    Frames(6);
    EXPECT_TRUE(Holds(*bolt, d.get())) << "the chain went on from c";
}

TEST_F(ChainLightingTest, TwoBoltsSkipOnlyTheirOwnBricks) {
    auto a = BrickAt(512, 500);
    auto first = Strike();
    auto second = Strike();
    EXPECT_TRUE(Holds(*first, a.get()));
    EXPECT_TRUE(Holds(*second, a.get()));
}

}  // namespace
}  // namespace tarn::test
