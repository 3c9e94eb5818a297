// The plasma bullet tree: what a hit does to its brick, how many children it launches and where,
// the shared visit list's counts, the tree's lifetime and the field's edge.
#include <gtest/gtest.h>

#include <cmath>

#include <boost/make_shared.hpp>

#include "engine/core/timer.h"
#include "engine/core/timer_wrapper.h"
#include "game/effects/brick_destruction_effects.h"
#include "game/effects/brick_particle_system.h"
#include "game/world/plasma_bullet.h"
#include "tests/game/world/play_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;
using PlasmaPtr = boost::intrusive_ptr<CPlasmaBullet>;

class PlasmaBulletTest : public PlayFixture {
protected:
    PlasmaBulletTest() {
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="boom" type="brick_explosion_effect" explosion_radius="1" affect_radius="1"/></Effects>)");
        MakePlayLevel();
    }

    /// A bullet of the test's tree, in the level, flying up at 100.
    PlasmaPtr Fire(int depth, int children, const boost::intrusive_ptr<CBrick>& target = nullptr,
                   const CBrick* ignored = nullptr, const std::wstring& destruction = L"boom") {
        PlasmaPtr bullet(new CPlasmaBullet(depth, ignored, {5, 5}, m_Visits, m_Tree, children, target, L"", destruction));
        bullet->SetPos(400, 500);
        bullet->SetVelocity(0, -100);
        m_Level->AddBullet(bullet);
        return bullet;
    }
    /// The bullet enters the brick and takes its next update.
    static void HitWith(CPlasmaBullet& bullet, CBrick& brick) {
        bullet.OnBrickTrigger(brick);
        bullet.Update();
    }
    /// Live bullets other than the first of the level.
    std::vector<PlasmaPtr> Children() const {
        std::vector<PlasmaPtr> children;
        for (const auto& bullet : m_Level->GetBullets())
            if (!bullet->IsDead()) children.push_back(boost::static_pointer_cast<CPlasmaBullet>(bullet));
        return children;
    }
    int CountOf(const CBrick* brick, int entry = 0) const {
        for (const BrickVisitNode& node : *m_Visits)
            if (node.brick == brick && entry-- == 0) return node.count;
        return -99;
    }

    CPlasmaBullet::VisitListPtr m_Visits = boost::make_shared<BrickVisitList>();
    CPlasmaBullet::TreeTimerPtr m_Tree = CPlasmaBullet::MakeTreeTimer(1000);
};

TEST_F(PlasmaBulletTest, DepthZeroDamagesWithoutBranching) {
    auto a = Add(400, 300, 0, 2);
    Add(400, 200);
    auto bullet = Fire(0, 3);
    HitWith(*bullet, *a);
    EXPECT_TRUE(bullet->IsDead());
    EXPECT_EQ(a->GetHp(), 1);
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(CountOf(a.get()), 1);
}

TEST_F(PlasmaBulletTest, AHitLaunchesChildrenTowardsTheNearestFreeBricks) {
    auto a = Add(400, 300, 0, 2);
    auto far = Add(400, 100);
    auto near = Add(460, 300);
    auto bullet = Fire(2, 3);
    EXPECT_TRUE(m_Tree->Get()->IsPaused()) << "the tree's life starts at its first hit";
    HitWith(*bullet, *a);
    EXPECT_FALSE(m_Tree->Get()->IsPaused());
    const auto children = Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetTarget(), near);
    EXPECT_EQ(children[1]->GetTarget(), far);
    EXPECT_EQ(children[0]->GetDepth(), 1);
    EXPECT_EQ(children[0]->GetPos(), a->GetPos());
    EXPECT_NEAR(children[0]->GetVel().x, 100, 0.01f);
    EXPECT_NEAR(children[1]->GetVel().y, -100, 0.01f);
    EXPECT_EQ(CountOf(near.get()), 1);
    EXPECT_EQ(CountOf(far.get()), 1);

    children[0]->OnBrickTrigger(*a);  // the brick it leaves is ignored
    children[0]->Update();
    EXPECT_FALSE(children[0]->IsDead());
}

TEST_F(PlasmaBulletTest, EqualDistancesChooseTheEarlierBrickAndACloseOneGetsAStillChild) {
    auto a = Add(400, 300, 0, 3);
    auto left = Add(350, 300);
    Add(450, 300);
    auto bullet = Fire(1, 1);
    HitWith(*bullet, *a);
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_EQ(Children()[0]->GetTarget(), left);

    m_Level->Clear();
    m_Level->SetRect({0, 0, 800, 600});
    auto b = Add(200, 200, 0, 3);
    auto same = Add(200, 200.0005f);
    auto again = Fire(1, 1);
    HitWith(*again, *b);
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_EQ(Children()[0]->GetTarget(), same);
    EXPECT_EQ(Children()[0]->GetVel(), Vector<float>(0, 0));
}

TEST_F(PlasmaBulletTest, EntryCountsOfAStoppedAndAReaimedBullet) {
    auto stopper = Add(400, 200, 0, 3);
    auto b = Add(400, 100, 0, 3);
    // A child aimed at b, stopped by another brick on the way: b is free again.
    m_Visits->push_back({b.get(), 1});
    auto first = Fire(0, 1, b);
    HitWith(*first, *stopper);
    EXPECT_EQ(CountOf(b.get()), 0);
    EXPECT_EQ(CountOf(stopper.get()), 1);
    // A later bullet aimed at b appends a second entry; its hit leaves both at 0.
    m_Visits->push_back({b.get(), 1});
    auto second = Fire(0, 1, b);
    HitWith(*second, *b);
    EXPECT_EQ(CountOf(b.get(), 0), 0);
    EXPECT_EQ(CountOf(b.get(), 1), 0);
    // One aimed at a brick and hitting it keeps its single entry at 1.
    auto c = Add(600, 100, 0, 3);
    m_Visits->push_back({c.get(), 1});
    HitWith(*Fire(0, 1, c), *c);
    EXPECT_EQ(CountOf(c.get()), 1);
}

TEST_F(PlasmaBulletTest, ImmortalBricksBranchUnharmedAndKilledBricksGetTheDestructionEffect) {
    auto rock = Add(400, 300, CBrick::FlagImmortal, 2);
    auto weak = Add(400, 200, 0, 1);
    auto tough = Add(400, 100, 0, 3);
    auto bullet = Fire(2, 1);
    HitWith(*bullet, *rock);
    EXPECT_EQ(rock->GetHp(), 2);
    EXPECT_TRUE(rock->GetEffects().empty());
    ASSERT_EQ(Children().size(), 1u);

    HitWith(*Children()[0], *weak);
    EXPECT_TRUE(weak->IsDead());
    EXPECT_NE(boost::dynamic_pointer_cast<CBrickDestructionEffect<CExplosionEffect>>(weak->GetDestructionEffect()),
              nullptr);

    HitWith(*Fire(0, 1), *tough);
    EXPECT_EQ(tough->GetHp(), 2);
    ASSERT_FALSE(tough->GetEffects().empty());
    EXPECT_NE(dynamic_cast<CBrickParticleSystem*>(tough->GetEffects().back().get()), nullptr);
}

TEST_F(PlasmaBulletTest, ATreeWhoseTimeRanOutStillDamagesButBranchesNoMore) {
    m_Tree = CPlasmaBullet::MakeTreeTimer(50);
    auto a = Add(400, 300, 0, 3);
    auto b = Add(400, 200, 0, 3);
    Add(400, 100, 0, 3);
    HitWith(*Fire(3, 1), *a);
    ASSERT_EQ(Children().size(), 1u);
    auto child = Children()[0];
    Advance(60);
    HitWith(*child, *b);
    EXPECT_EQ(b->GetHp(), 2);
    EXPECT_TRUE(Children().empty());
}

TEST_F(PlasmaBulletTest, APlasmaBulletLeavingTheFieldDies) {
    auto bullet = Fire(3, 2);
    bullet->SetPos(400, -30);
    bullet->Update();
    EXPECT_TRUE(bullet->IsDead());
}

}  // namespace
}  // namespace tarn::test
