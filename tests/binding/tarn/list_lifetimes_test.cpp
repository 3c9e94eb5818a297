// The level's lists as scripts walk them: an iterator kept across an update in which its object left
// play, or across a clear of the level, refuses instead of reading the freed list node; the lists
// cannot be written through an iterator's element.
#include <gtest/gtest.h>

#include "game/world/ball.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

constexpr const char* LostReport = "Trying to use an iterator whose object has left its list!\n";

class ListLifetimesTest : public TarnBindingTest {
protected:
    ListLifetimesTest() {
        m_A = AddBrick(L"a", 100, 100);
        m_B = AddBrick(L"b", 200, 100);
        m_C = AddBrick(L"c", 300, 100);
        m_Ball = new CBall(m_Level.get());
        m_Level->AddBall(m_Ball);
        m_Hidden = new CBall(m_Level.get());
        m_Level->AddBall(m_Hidden);
        m_Level->HideBall(m_Hidden);
    }
    /// The ids of the bricks a level iterator walks from where it stands.
    std::string Walk(const std::string& iterator) {
        return Eval("(function() local it, ids = " + iterator +
                    ", ''; while not it.IsEnd() do ids = ids .. it.Get().GetId(); it.Next() end; return ids end)()");
    }
    boost::intrusive_ptr<CBrick> m_A, m_B, m_C;
    boost::intrusive_ptr<CBall> m_Ball, m_Hidden;
};

enum class Leaving { Brick, Ball, HiddenBall };
struct LeavingWalk {
    const char* start;  // makes `it` at the first object, which then leaves its list
    Leaving leaving;
};

class LeavingObjectTest : public ListLifetimesTest, public ::testing::WithParamInterface<LeavingWalk> {};

TEST_P(LeavingObjectTest, AnIteratorWhoseObjectLeftPlayRefuses) {
    EXPECT_EQ(Run(GetParam().start), "");
    switch (GetParam().leaving) {
        case Leaving::Brick: m_A->SetDead(true); break;
        case Leaving::Ball: m_Ball->SetDead(true); break;
        case Leaving::HiddenBall: m_Level->ShowBall(m_Hidden); break;
    }
    m_A.reset();
    m_Ball.reset();
    Frames(1);  // the level's removal of dead objects frees the nodes
    EXPECT_EQ(Eval("it.Get().get()"), std::string(LostReport) + "=>nil");
    EXPECT_EQ(Eval("it.IsEnd()"), "true");
    EXPECT_EQ(Run("it.Next()"), "Trying to use an iterator at the end of its list!\n");
}

INSTANTIATE_TEST_SUITE_P(EveryList, LeavingObjectTest,
                         ::testing::Values(LeavingWalk{"it = g_Level.GetBricks()", Leaving::Brick},
                                           LeavingWalk{"it = __const(g_Level).GetBricks()", Leaving::Brick},
                                           LeavingWalk{"it = g_Level.GetBalls()", Leaving::Ball},
                                           LeavingWalk{"it = __const(g_Level).GetBalls()", Leaving::Ball},
                                           LeavingWalk{"it = g_Level.GetInvisibleBalls()", Leaving::HiddenBall},
                                           LeavingWalk{"it = __const(g_Level).GetInvisibleBalls()",
                                                       Leaving::HiddenBall}));

TEST_F(ListLifetimesTest, TheSafeBrickIteratorStopsOnABrickThatLeftTheList) {
    EXPECT_EQ(Run("it = g_Level.GetAllBricks()"), "");
    m_Level->GetBricks().pop_front();  // the brick lives on (held here), its list node is gone
    EXPECT_EQ(Eval("it.IsEnd()"), "true");
    // The first lookup of a member name on a script value checks the brick too.
    const std::string gone = "Trying to use destroyed or invalid brick! Brick id = \"a\"\n";
    EXPECT_EQ(Eval("it.GetId()"), gone + gone + "=>");
}

TEST_F(ListLifetimesTest, AClearOfTheLevelEndsEveryWalk) {
    EXPECT_EQ(Run("bricks, balls, all = g_Level.GetBricks(), g_Level.GetBalls(), g_Level.GetAllBricks()"), "");
    m_Level->Clear();
    m_A.reset();
    m_B.reset();
    m_C.reset();
    m_Ball.reset();
    m_Hidden.reset();
    ExpectAll({
        {"bricks.IsEnd()", std::string(LostReport).append("=>true").c_str()},
        {"balls.Get().get()", std::string(LostReport).append("=>nil").c_str()},
        {"all.IsEnd()", "true"},
    });
}

TEST_F(ListLifetimesTest, WalksKeepTheirOrderAcrossRemovalsOfOtherObjects) {
    EXPECT_EQ(Walk("g_Level.GetBricks()"), "abc");
    EXPECT_EQ(Run("it = g_Level.GetBricks()\nit.Next()"), "");
    m_A->SetDead(true);  // not the iterator's brick: the walk goes on where it was
    m_A.reset();
    Frames(1);
    AddBrick(L"d", 400, 100);
    EXPECT_EQ(Walk("it"), "bcd");
}

TEST_F(ListLifetimesTest, TheLevelsListsAreReadOnlyToScripts) {
    const char* const swaps[] = {
        "g_Level.GetBricks().Get().swap(CBrickPtrT(nil))",
        "g_Level.GetBalls().Get().swap(CBallPtrT(nil))",
        "g_Level.GetInvisibleBalls().Get().swap(CBallPtrT(nil))",
    };
    for (const char* swap : swaps) {
        Run(swap);
        EXPECT_EQ(m_Level->GetBricks().front(), m_A) << swap;
        EXPECT_EQ(m_Level->GetBalls().front(), m_Ball) << swap;
        EXPECT_EQ(m_Level->GetInvisibleBalls().front(), m_Hidden) << swap;
    }
    EXPECT_NE(Run("__const(g_Level).GetBricks().Get().swap(CBrickPtrT(nil))"), "");
}

}  // namespace
}  // namespace tarn::test
