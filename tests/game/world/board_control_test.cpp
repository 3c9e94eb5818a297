// The board under the mouse, its bounce rule, its hit and the board effects it passes events to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/effects/board_effect.h"
#include "tests/game/fx/recording_audio_device.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

using V = brio::misc::Vector<float>;

/// Records the events it gets; its order key and finished flag are the test's.
class RecordingEffect : public CBoardEffect {
public:
    RecordingEffect(const wchar_t* name, int order, std::vector<std::string>* log) : CBoardEffect(name), m_Log(log) {
        m_Order = order;
    }
    void OnMouseMove(const V&) override { Note("move"); }
    void OnButtonDown(const V&) override { Note("down"); }
    void OnButtonUp(const V&) override { Note("up"); }
    void OnBallHitBoard(CBall&) override { Note("hit"); }
    void OnLevelFinished() override { Note("finished"); }

private:
    void Note(const char* what) { m_Log->push_back(std::string(what) + " " + std::to_string(m_Order)); }
    std::vector<std::string>* m_Log;
};

class BoardControlTest : public LevelFixture {
protected:
    BoardControlTest() = default;
    /// The sounds' settings, the board's under Constants, then a level of width 1024 with a board.
    void Open(const std::string& board = std::string()) {
        LoadSettings(R"(<?xml version="1.0"?><Constants><collisions><sounds collision_board_side="side"
            collision_ball_board="hit"/></collisions><board>)" + board + "</board></Constants>");
        MakeLevel().SetRect({0, 0, 1024, 768});
        m_Board = new CBoard();
        m_Level->SetBoard(m_Board);
    }
    ~BoardControlTest() override {
        if (m_Level) m_Level->RemoveBoard();
        m_Board.reset();
    }
    int Plays() const { return m_Sounds.Plays(); }

    RecordingSounds m_Sounds{m_Time, {L"side", L"hit"}};
    boost::intrusive_ptr<CBoard> m_Board;
};

float Degrees(const V& d) { return std::atan2(-d.y, d.x) * 180 / 3.1415f; }

TEST_F(BoardControlTest, WithoutMinAngleTheEndsAreFlat) {
    Open();
    const V board(500, 700);
    const float w = m_Board->GetSize().x;
    EXPECT_NEAR(0, Degrees(m_Board->GetBounceDirection({board.x + w, 690}, board)), 0.01f);
    EXPECT_NEAR(180, Degrees(m_Board->GetBounceDirection({board.x - w / 2, 690}, board)), 0.01f);
}

TEST_F(BoardControlTest, BounceAngleRunsFromTheEndsToStraightUp) {
    Open(R"(<bounce min_angle="20"/>)");
    const auto degrees = Degrees;
    const V board(500, 700);
    const float w = m_Board->GetSize().x;  // 50
    const struct {
        float dx;
        float angle;
    } cases[] = {{-w / 2, 160}, {-w, 160}, {0, 90}, {w / 4, 55}, {w / 2, 20}, {w * 3, 20}};
    for (const auto& c : cases) {
        const V d = m_Board->GetBounceDirection({board.x + c.dx, 690}, board);
        EXPECT_NEAR(c.angle, degrees(d), 0.01f) << c.dx;
        EXPECT_NEAR(1, std::hypot(d.x, d.y), 0.0001f);
    }
    const V up = m_Board->GetBounceDirection({board.x, 690}, board);
    EXPECT_NEAR(0, up.x, 0.001f);
    EXPECT_NEAR(-1, up.y, 0.0001f);
}

TEST_F(BoardControlTest, MouseMapsOntoTheCentresWithinTheMarginAndSoundsAtTheSidesOnce) {
    Open();
    m_Board->SetSideMargin(10);
    const float c = 10 + m_Board->GetSize().x / 2;
    const struct {
        float mouse;
        float x;
        int plays;
    } cases[] = {{512, 512, 0}, {0, c, 1}, {-50, c, 1}, {0, c, 1}, {300, 300 / 1024.0f * (1024 - 2 * c) + c, 1},
                 {1024, 1024 - c, 2}, {2000, 1024 - c, 2}, {0, c, 3}};
    for (const auto& k : cases) {
        m_Board->OnMouseMove({k.mouse, 400});
        EXPECT_NEAR(k.x, m_Board->GetPos().x, 0.001f) << k.mouse;
        EXPECT_EQ(k.plays, Plays()) << k.mouse;
    }
    EXPECT_FLOAT_EQ(m_Board->GetBaseY(), m_Board->GetPos().y);
}

TEST_F(BoardControlTest, EffectsGetEventsInOrderUntilTheyFinish) {
    Open();
    std::vector<std::string> log;
    boost::intrusive_ptr<RecordingEffect> late(new RecordingEffect(L"late", 200, &log));
    boost::intrusive_ptr<RecordingEffect> early(new RecordingEffect(L"early", 0, &log));
    ASSERT_TRUE(m_Board->AddBoardEffect(late));
    ASSERT_TRUE(m_Board->AddBoardEffect(early));
    EXPECT_FALSE(m_Board->AddBoardEffect(early));  // already on the board
    ASSERT_EQ(2u, m_Board->GetEffects().size());
    EXPECT_EQ(early.get(), m_Board->GetEffects().front().get());  // by order key

    boost::intrusive_ptr<CBall> ball(new CBall());
    ball->SetPos(500, 600);
    m_Board->OnMouseMove({512, 1});  // where the board is: no side sound
    m_Board->OnButtonDown({1, 1});
    m_Board->OnBallHit(*ball);
    EXPECT_EQ(CBoard::SinkDown, m_Board->GetSinkState());
    EXPECT_EQ(1, Plays());  // the hit sound
    late->SetFinished();
    m_Board->OnButtonUp({1, 1});
    m_Board->OnLevelFinished();
    EXPECT_EQ((std::vector<std::string>{"move 200", "move 0", "down 200", "down 0", "hit 200", "hit 0", "up 0",
                                        "finished 0"}),
              log);
    EXPECT_EQ(1u, m_Board->GetBoardEffects().size());
}

}  // namespace
}  // namespace tarn::test
