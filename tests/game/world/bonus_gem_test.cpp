// Bonus capsules and gems: throws and drops, the edges and the bottom of the level, the capsule's
// size, the gem's growth to its standard size and its catch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/world/bonus.h"
#include "game/world/gem.h"
#include "game/world/world_random.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

class BonusGemTest : public test::LevelFixture {
protected:
    BonusGemTest() {
        MakeLevel();
        m_Level->SetRect({0, 0, 800, 600});
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="wide" script="apply_wide"/></Bonuses>)");
    }
    ~BonusGemTest() override { SetRandomSource(nullptr); }

    void Constants(const std::string& inner) {
        LoadSettings("<?xml version=\"1.0\"?><Constants>" + inner + "</Constants>");
    }
    /// The draws the next throws take, in order.
    void Draws(std::vector<int> values) {
        SetRandomSource([values, i = std::size_t(0)]() mutable { return values[i++ % values.size()]; });
    }
    template <typename T>
    boost::intrusive_ptr<T> Added(T* object) {
        boost::intrusive_ptr<T> held(object);
        if constexpr (std::is_same_v<T, CGem>)
            m_Level->AddGem(held);
        else
            m_Level->AddBonus(held);
        return held;
    }
    /// Throws from the given direction (degrees, spread 0) with the side draw low and then high.
    void ExpectThrowAngles(const char* degrees, float low, float high) {
        Constants(std::string(R"(<bonus><speeds min_start_speed="100" max_start_speed="100"/><direction direction=")") +
                  degrees + R"(" spread="0"/></bonus>)");
        const struct {
            int side;
            float angle;
        } cases[] = {{0, low}, {32767, high}};
        for (const auto& c : cases) {
            Draws({0, c.side, 0});
            const CBonus bonus(L"wide", {400, 300}, 0, true);
            const brio::misc::Vector<float> v = bonus.GetBody().GetVelocity();
            EXPECT_NEAR(std::atan2(v.y, v.x), c.angle, 1e-4) << degrees << " " << c.side;
            EXPECT_NEAR(std::hypot(v.x, v.y), 100.0f, 1e-3);
            EXPECT_EQ(bonus.GetScript(), L"apply_wide");
            EXPECT_FALSE(bonus.IsDead());
        }
    }
};

TEST_F(BonusGemTest, AThrownCapsuleStraightDownLeavesAlikeOnEitherSide) { ExpectThrowAngles("90", 1.57075f, 1.57075f); }

TEST_F(BonusGemTest, AThrownCapsuleLeavesMirroredOnTheOtherSide) { ExpectThrowAngles("60", 1.04717f, 2.09433f); }

TEST_F(BonusGemTest, ACapsuleAtTheLeftEdgeIsPutBackAndTurned) {
    auto bonus = Added(new CBonus(L"wide", {0, 300}, 0, true));
    const float half = bonus->GetBody().GetWidth() / 2;
    bonus->GetBody().SetPos(half - 1, 300);
    bonus->GetBody().SetVelocity(-10, 0);
    bonus->Update();
    EXPECT_FLOAT_EQ(bonus->GetPos().x, half);
    EXPECT_GT(bonus->GetBody().GetVelocity().x, 0);
}

TEST_F(BonusGemTest, ADroppedCapsuleFallsStraightAndDiesBelowTheLevel) {
    auto bonus = Added(new CBonus(L"wide", {10, 300}, 50, false));
    bonus->Update();
    EXPECT_FLOAT_EQ(bonus->GetBody().GetVelocity().x, 0);
    EXPECT_FLOAT_EQ(bonus->GetBody().GetVelocity().y, 50);
    EXPECT_FLOAT_EQ(bonus->GetPos().x, 10);  // not put back at the edge
    // No back image: a diameter of 45.
    EXPECT_FLOAT_EQ(bonus->GetBody().GetWidth(), 45.0f);
    bonus->GetBody().SetPos(10, 600 + 22.4f);
    bonus->Update();
    EXPECT_FALSE(bonus->IsDead());
    bonus->GetBody().SetPos(10, 600 + 22.6f);
    bonus->Update();
    EXPECT_TRUE(bonus->IsDead());
}

TEST_F(BonusGemTest, AnUnknownKindIsDeadAtOnce) {
    const CBonus bonus(L"nothing", {0, 0}, 0, true);
    EXPECT_TRUE(bonus.IsDead());
}

TEST_F(BonusGemTest, AThrownCapsuleFallsForTheFirstTimeOnce) {
    struct Counting : CBonus {
        using CBonus::CBonus;
        void OnFirstFall() override { ++falls; }
        int falls = 0;
    };
    boost::intrusive_ptr<Counting> bonus(new Counting(L"wide", {400, 300}, 0, true));
    m_Level->AddBonus(bonus);
    for (const float vy : {-5.0f, 5.0f, 5.0f}) {
        bonus->GetBody().SetVelocity(0, vy);
        bonus->Update();
    }
    EXPECT_EQ(bonus->falls, 1);
}

TEST_F(BonusGemTest, AGemGrowsToItsStandardSize) {
    Constants(R"(<gems><sizes def_size="30"/><delays to_def_size_transform_delay="700"/></gems>)");
    auto gem = Added(new CGem(L"", 10));
    gem->SetPos(400, 300);
    const struct {
        double advance;
        float size;
    } steps[] = {{0, 10}, {350, 20}, {350, 30}, {100, 30}};
    for (const auto& s : steps) {
        Advance(s.advance);
        gem->Update();
        EXPECT_NEAR(gem->GetSize(), s.size, 1e-3) << s.advance;
        EXPECT_NEAR(gem->GetBody().GetWidth(), s.size, 1e-3);
    }
}

TEST_F(BonusGemTest, AGemWithATinyDelayHasItsStandardSizeAtOnce) {
    Constants(R"(<gems><sizes def_size="30"/><delays to_def_size_transform_delay="0.001"/></gems>)");
    auto gem = Added(new CGem(L"", 10));
    gem->Update();
    EXPECT_FLOAT_EQ(gem->GetSize(), 30);
}

TEST_F(BonusGemTest, AGemBouncesAtTheEdgeAndIsLostBelowTheLevel) {
    Constants(R"(<gems><sizes def_size="30"/></gems>)");
    auto gem = Added(new CGem(L""));
    gem->SetPos(14, 300);
    gem->SetVelocity(-5, 1);
    gem->Update();
    EXPECT_FLOAT_EQ(gem->GetVel().x, 5);
    EXPECT_FALSE(gem->IsDead());
    gem->SetPos(400, 615);
    gem->Update();
    EXPECT_TRUE(gem->IsDead());
}

TEST_F(BonusGemTest, TwoBoardReportsCatchAGemOnce) {
    Constants(R"(<gems><sizes def_size="30"/><score for_catch="25"/></gems>)");
    auto gem = Added(new CGem(L""));
    CBoard board;
    const int score = m_Player.GetScore();
    gem->OnBoardTrigger(board);
    gem->OnBoardTrigger(board);
    EXPECT_TRUE(gem->IsDead());
    EXPECT_EQ(m_Player.GetGems(), 1);
    EXPECT_EQ(m_Player.GetScore(), score + 25);
}

}  // namespace
}  // namespace tarn
