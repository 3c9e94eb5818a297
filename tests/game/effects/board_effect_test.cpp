// Board effects on a board: acceptance and refusal, rivals that end each other, the icon in the
// level's icons panel, the steering rule, and the start-of-level effect's lying and launched ball.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/settings_group.h"
#include "game/effects/ball_appearance_effects.h"
#include "game/effects/board_effect.h"
#include "game/effects/start_level_board_effect.h"
#include "game/player/difficulty.h"
#include "game/common/timer_names.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

using V = brio::misc::Vector<float>;

/// Accepts or refuses as told, finishing the named rival first; counts its updates and detaches.
class CountingEffect : public CBoardEffect {
public:
    CountingEffect(const wchar_t* name, bool accept, bool finished = false, const wchar_t* rival = nullptr)
        : CBoardEffect(name), m_Accept(accept), m_FinishedAtAttach(finished), m_Rival(rival) {}
    bool OnAttach() override {
        if (m_Rival) FinishOwnerEffects(&m_Rival, 1);
        if (m_FinishedAtAttach || !m_Accept) SetFinished();
        return m_Accept;
    }
    void Update() override { ++updates; }
    void OnDetach() override {
        ++detaches;
        CBoardEffect::OnDetach();
    }
    int updates = 0;
    int detaches = 0;

private:
    bool m_Accept;
    bool m_FinishedAtAttach;
    const wchar_t* m_Rival;
};

class BoardEffectTest : public LevelFixture {
protected:
    BoardEffectTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
    }
    ~BoardEffectTest() override {
        if (m_Level) m_Level->RemoveBoard();
        m_Board.reset();
    }
    /// Constants of the board, the ball and the difficulty, a ball template, and a board in a level.
    void Open(const std::string& attributes = std::string(), const std::string& board = std::string()) {
        LoadSettings(R"(<?xml version="1.0"?><Constants><board )" + attributes + ">" + board +
                     R"(</board><ball><sizes medium="20"/><mass medium="1"/></ball><difficulty_levels>
            <ball_start_speed normal="300"/><ball_acceleration normal="100"/><ball_min_speed normal="5"/>
            <ball_max_speed normal="1000"/></difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates><ball_template id="standard" vel="0 0"/></Templates>)");
        MakeLevel().SetRect({0, 0, 1024, 768});
        m_Board = new CBoard();
        m_Level->SetBoard(m_Board);
    }
    /// The next game frame: time moves on, the board and its effects update, the physics steps
    /// (which carries out the kinematic moves of the lying ball).
    void Frame(double ms = 20) {
        Advance(ms);
        m_Board->Update();
        physics::CPhysicsManager::Instance().Simulate(static_cast<float>(ms));
        physics::CPhysicsManager::Instance().FetchResults();
    }

    /// An effect "gun" loaded with an icon (of no template) and attached to the board.
    boost::intrusive_ptr<CountingEffect> AttachWithIcon() {
        brio::core::CSettingsGroup element(L"effect");
        element.AddAttribute(L"bonus_id", L"no_such_icon_template");
        boost::intrusive_ptr<CountingEffect> weapon(new CountingEffect(L"gun", true));
        weapon->Load(element);
        EXPECT_TRUE(m_Board->AddBoardEffect(weapon));
        return weapon;
    }

    boost::intrusive_ptr<CBoard> m_Board;
};

TEST_F(BoardEffectTest, RefusedNewcomersNeverRunAndFinishedOnesLeaveAtTheNextUpdate) {
    Open();
    boost::intrusive_ptr<CountingEffect> refused(new CountingEffect(L"a", false));
    boost::intrusive_ptr<CountingEffect> done(new CountingEffect(L"b", true, true));
    EXPECT_FALSE(m_Board->AddBoardEffect(refused));
    EXPECT_TRUE(m_Board->AddBoardEffect(done));
    EXPECT_EQ(1u, m_Board->GetEffects().size());
    Frame();
    EXPECT_EQ(0, refused->updates + refused->detaches);
    EXPECT_EQ(0, done->updates);
    EXPECT_EQ(1, done->detaches);
    EXPECT_TRUE(m_Board->GetEffects().empty());
}

TEST_F(BoardEffectTest, MagnetAndCatcherEndEachOther) {
    Open();
    boost::intrusive_ptr<CountingEffect> catcher(new CountingEffect(L"ball_catcher_effect", true, false, L"balls_magnet_effect"));
    boost::intrusive_ptr<CountingEffect> magnet(new CountingEffect(L"balls_magnet_effect", true, false, L"ball_catcher_effect"));
    ASSERT_TRUE(m_Board->AddBoardEffect(catcher));
    ASSERT_TRUE(m_Board->AddBoardEffect(magnet));
    EXPECT_TRUE(catcher->IsFinished());
    Frame();
    EXPECT_EQ(1, catcher->detaches);
    EXPECT_EQ(1, magnet->updates);
    boost::intrusive_ptr<CountingEffect> again(new CountingEffect(L"ball_catcher_effect", true, false, L"balls_magnet_effect"));
    ASSERT_TRUE(m_Board->AddBoardEffect(again));
    Frame();
    EXPECT_EQ(1, magnet->detaches);
    EXPECT_EQ(1u, m_Board->GetEffects().size());
}

TEST_F(BoardEffectTest, TheIconReachesThePanelWhileTheEffectIsOn) {
    Open();
    boost::intrusive_ptr<CountingEffect> weapon = AttachWithIcon();
    ASSERT_NE(nullptr, weapon->GetIcon());
    weapon->ShowIcon();
    weapon->ShowIcon();
    EXPECT_EQ(weapon->GetIcon(), weapon->SetIconValue(7));
    const std::vector<IconPtr>& icons = m_Level->GetIconsPanel().GetIcons();
    ASSERT_EQ(1u, icons.size());
    EXPECT_FLOAT_EQ(7, icons.front()->GetValue());
    EXPECT_TRUE(m_Board->RemoveEffect(weapon.get()));
    EXPECT_TRUE(icons.front()->IsLeaving()) << "the panel fades it out";

    boost::intrusive_ptr<CountingEffect> plain(new CountingEffect(L"plain", true));
    ASSERT_TRUE(m_Board->AddBoardEffect(plain));
    plain->ShowIcon();
    EXPECT_EQ(nullptr, plain->SetIconValue(3));
    EXPECT_EQ(1u, icons.size());
}

TEST_F(BoardEffectTest, ABoardThatOutlivesItsLevelDetachesItsEffectsWithoutIt) {
    Open();
    boost::intrusive_ptr<CountingEffect> weapon = AttachWithIcon();
    weapon->ShowIcon();
    ASSERT_EQ(1u, m_Level->GetIconsPanel().GetIcons().size());
    m_Level.reset();  // the board is still held here
    EXPECT_EQ(nullptr, m_Board->GetLevel());
    EXPECT_EQ(nullptr, weapon->GetBoardLevel());
    m_Board.reset();  // detaching reaches for no icons panel
    EXPECT_EQ(1, weapon->detaches);
}

TEST_F(BoardEffectTest, SteeringTurnsByTheStepTowardsTheTarget) {
    const float s = 0.1f;
    const struct {
        V d, t;
        float turn;  // signed angle from d to the result
    } cases[] = {{{1, 0}, {1, 0}, s}, {{1, 0}, {-1, 0}, s}, {{1, 0}, {0, 1}, s}, {{1, 0}, {0, -1}, -s}, {{0, -1}, {1, 0}, s}};
    for (const auto& c : cases) {
        const V r = SteerDirection(c.d, c.t, s);
        EXPECT_NEAR(c.turn, std::atan2(c.d.x * r.y - c.d.y * r.x, c.d.x * r.x + c.d.y * r.y), 1e-5f);
        EXPECT_NEAR(1, std::hypot(r.x, r.y), 1e-5f);
    }
}

TEST_F(BoardEffectTest, TheBallLiesOnTheBoardUntilAPressLaunchesIt) {
    Open();
    boost::intrusive_ptr<CStartLevelBoardEffect> start(new CStartLevelBoardEffect(true));
    ASSERT_TRUE(m_Board->AddBoardEffect(start));
    m_Board->OnButtonDown({0, 0});  // before the ball: nothing
    EXPECT_EQ(CStartLevelBoardEffect::StateWaiting, start->GetState());
    Frame();
    ASSERT_EQ(CStartLevelBoardEffect::StateLying, start->GetState());
    boost::intrusive_ptr<CBall> ball(start->GetBall());
    ASSERT_TRUE(ball);
    ASSERT_EQ(1u, m_Level->GetBalls().size());
    EXPECT_TRUE(ball->IsFrozen());
    EXPECT_NE(nullptr, ball->FindEffect(CBallOccurrenceEffect::Name));
    const float lying = m_Board->GetPos().y - (m_Board->GetSize().y + ball->GetDiameter()) / 2;
    m_Board->OnMouseMove({300, 0});
    Frame();
    EXPECT_NEAR(m_Board->GetPos().x, ball->GetPos().x, 0.01f);
    EXPECT_NEAR(lying, ball->GetPos().y, 0.01f);

    m_Board->OnButtonDown({0, 0});
    EXPECT_TRUE(ball->IsFrozen());  // launched at the next update
    Frame();
    EXPECT_FALSE(ball->IsFrozen());
    EXPECT_TRUE(start->IsFinished());
    EXPECT_EQ(nullptr, start->GetBall());
    EXPECT_NEAR(lying - 1 - 300 * 0.02f, ball->GetPos().y, 0.01f);  // lifted by 1, then one step
    EXPECT_NEAR(300, ball->GetSpeed(), 0.01f);
    EXPECT_NEAR(0, ball->GetDirection().x, 0.001f);
    EXPECT_NEAR(-1, ball->GetDirection().y, 0.001f);
    EXPECT_TRUE(ball->GetEffects().empty() || ball->GetEffects().front()->IsFinished());
    Frame();
    EXPECT_TRUE(m_Board->GetEffects().empty());
}

TEST_F(BoardEffectTest, TheLyingBallSitsAtTheStartOffsetAndARemovedBoardLaunchesIt) {
    Open(R"(start_ball_offset="1")", R"(<bounce min_angle="20"/>)");
    boost::intrusive_ptr<CStartLevelBoardEffect> start(new CStartLevelBoardEffect(false));
    ASSERT_TRUE(m_Board->AddBoardEffect(start));
    Frame();
    boost::intrusive_ptr<CBall> ball(start->GetBall());
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ball->GetEffects().empty());
    EXPECT_NEAR(m_Board->GetPos().x + m_Board->GetSize().x / 2, ball->GetPos().x, 0.01f);
    m_Board->DetachAllEffects();  // the board leaves
    EXPECT_FALSE(ball->IsFrozen());
    EXPECT_NEAR(300, ball->GetSpeed(), 0.01f);
    EXPECT_NEAR(20, std::atan2(-ball->GetDirection().y, ball->GetDirection().x) * 180 / 3.1415f, 0.01f);
}

}  // namespace
}  // namespace tarn::test
