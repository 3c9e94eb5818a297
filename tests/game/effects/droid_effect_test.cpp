// The droid effect and its droid: following the lowest ball, bouncing falling balls, blinking at the
// end, lengthening by a second effect, and letting go of a board that is replaced.
#include <gtest/gtest.h>

#include "game/effects/droid_effect.h"
#include "game/world/droid.h"
#include "game/world/world_random.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

using V = brio::misc::Vector<float>;

class DroidEffectTest : public BoardKindsFixture {
protected:
    DroidEffectTest() {
        SetRandomSource([] { return 32767 / 2; });  // offsets near 0
        Effects(R"(<effect id="droid" type="droid_effect" name="droid_effect" time="5000"/>
            <effect id="wide_droid" type="droid_effect" name="droid_effect" time="5000" work_surface_part="2"/>)");
    }
    ~DroidEffectTest() override { SetRandomSource({}); }

    boost::intrusive_ptr<CDroidEffect> Attach() {
        auto effect = Make<CDroidEffect>(L"droid");
        EXPECT_TRUE(m_Board->AddBoardEffect(effect));
        return effect;
    }
};

TEST_F(DroidEffectTest, TheDroidRunsBelowTheBoardAndFollowsOnlyBallsAboveIt) {
    const auto effect = Attach();
    CDroid* droid = effect->GetDroid();
    ASSERT_NE(nullptr, droid);
    ASSERT_EQ(1u, m_Level->GetBullets().size());
    EXPECT_EQ(droid, m_Level->GetBullets().front().get());
    EXPECT_FLOAT_EQ(512, droid->GetPos().x);
    EXPECT_FLOAT_EQ(703, droid->GetPos().y);
    EXPECT_EQ(m_Board->GetSize(), droid->GetBody().GetSize());
    EXPECT_FLOAT_EQ(10000, effect->GetTime());  // scaled by green_bonuses_koef

    Ball(300, 690, 0, 300);  // below board top - 5
    Frame();
    EXPECT_FLOAT_EQ(512, droid->GetPos().x);
    EXPECT_FLOAT_EQ(700 + 1 + 3, droid->GetPos().y);  // base y + 1 + vertical offset

    const auto high = Ball(300, 400, 0, 300);
    Frame();
    EXPECT_EQ(high.get(), effect->GetTargetBall());
    EXPECT_NEAR(512 - 40, droid->GetPos().x, 0.5f);  // 2000 per second over 20 ms
    EXPECT_FLOAT_EQ((10000 - 40) / 1000.0f, m_Level->GetIconsPanel().GetIcons().at(0)->GetValue());
}

TEST_F(DroidEffectTest, FallingBallsAreBouncedOnTheBoardLineRisingOnesPass) {
    const auto effect = Attach();
    CDroid* droid = effect->GetDroid();
    m_Board->SetPos(900, 700);  // the board is elsewhere
    const auto rising = Ball(520, 700, 0, -300);
    const auto first = Ball(500, 700, 0, 300);
    const auto second = Ball(530, 700, 30, 300);
    for (const auto& ball : {rising, first, second}) droid->OnBallTrigger(*ball);
    EXPECT_EQ(2u, droid->GetHitBalls().size());
    // At the droid's place (it then follows the bounced balls).
    const V place = droid->GetPos();
    const V towards[] = {m_Board->GetBounceDirection({500, 680}, place), m_Board->GetBounceDirection({530, 680}, place)};
    Frame();
    EXPECT_TRUE(droid->GetHitBalls().empty());
    EXPECT_NEAR(-1, rising->GetDirection().y, 1e-5f);
    int i = 0;
    for (const auto& ball : {first, second}) {
        EXPECT_NEAR(700 - 30, ball->GetPos().y, 8.0f);  // on the line, then one physics step up
        EXPECT_NEAR(towards[i].x, ball->GetDirection().x, 1e-4f);
        EXPECT_NEAR(towards[i++].y, ball->GetDirection().y, 1e-4f);
    }
    EXPECT_LT(first->GetDirection().x, 0);  // left of the droid's centre
    EXPECT_GT(second->GetDirection().x, 0);
    EXPECT_GT(droid->GetDepth(), 0);
}

TEST_F(DroidEffectTest, TheLastBlinkTimeAlternatesTheTwoAlphas) {
    const auto effect = Attach();
    // time 10000; blink time 4000, show 200, invisible 200; the phase runs on the remaining time.
    const struct {
        float age, alpha;
    } cases[] = {{1000, 220}, {6001, 220}, {6100, 220}, {6250, 70}, {6400, 70}, {6450, 220}, {9950, 70}};
    for (const auto& c : cases) {
        effect->GetTimer().SetTime(c.age);
        EXPECT_FLOAT_EQ(c.alpha, effect->GetDroidAlpha()) << c.age;
    }
}

TEST_F(DroidEffectTest, ASecondDroidLengthensTheFirstAndTheWorkSurfaceIsAtMostWhole) {
    const auto effect = Attach();
    const auto second = Make<CDroidEffect>(L"wide_droid");
    EXPECT_FLOAT_EQ(1, second->GetWorkSurfacePart());
    EXPECT_FALSE(m_Board->AddBoardEffect(second));
    EXPECT_FLOAT_EQ(20000, effect->GetTime());
    EXPECT_EQ(1u, m_Level->GetBullets().size());
    Frame(20100);
    EXPECT_TRUE(effect->IsFinished());
    Frame();
    EXPECT_TRUE(m_Level->GetBullets().empty());
    EXPECT_TRUE(m_Board->GetEffects().empty());
}

TEST_F(DroidEffectTest, AReplacedBoardIsLetGo) {
    const auto effect = Attach();
    const boost::intrusive_ptr<CDroid> droid(effect->GetDroid());
    m_Level->RemoveBoard();
    m_Board.reset();  // the effect goes with the board
    EXPECT_TRUE(droid->IsDead());
    const boost::intrusive_ptr<CBoard> next(new CBoard());
    m_Level->SetBoard(next);
    Frame();
    EXPECT_TRUE(m_Level->GetBullets().empty());
}

}  // namespace
}  // namespace tarn::test
