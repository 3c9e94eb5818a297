// The board's size states, its sink after a hit, its level bounds and its drawing when dead.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/settings_group.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class BoardTest : public LevelFixture {
protected:
    BoardTest() { m_Board = new CBoard(); }

    /// Widths 100, 150, 200, 250, 300 and the given delays; no pictures.
    void SetStates(std::vector<float> delays, std::vector<int> frames = {0, 0, 0, 0, 0}) {
        for (int i = 0; i < CBoard::StateCount; ++i) {
            CBoard::SizeState& s = m_Board->GetState(i);
            s.width = 100.0f + 50.0f * static_cast<float>(i);
            s.delay = delays[static_cast<std::size_t>(i)];
            s.frameCount = frames[static_cast<std::size_t>(i)];
        }
        m_Board->RebuildSizeTable();
    }
    void Run(float ms, float step = 10) {
        for (float t = 0; t < ms - 0.0001f; t += step) m_Board->Advance(step);
    }

    /// A board template of the given inner elements on the 4-pixel "white" side pictures, loaded.
    void LoadTemplate(const std::string& inner, const std::string& size = "medium") {
        LoadSettings(R"(<?xml version="1.0"?><Templates><board_template id="test" left_side_image="white"
            left_side_image_top="white" right_side_image="white" right_side_image_top="white" size=")" +
                     size + "\">" + inner + "</board_template></Templates>");
        const brio::core::CSettingsGroup* group =
            m_App.GetSettings().GetChildByAttributeRef(L"board_template", L"id", L"test", true);
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(m_Board->Load(*group));
    }

    boost::intrusive_ptr<CBoard> m_Board;
};

TEST_F(BoardTest, SizeChangesFollowTheStatesDelays) {
    struct Case {
        const char* name;
        int from, to;
        std::vector<float> delays;
        std::vector<int> frames;
        float transition;     // set before the run
        std::vector<float> runs;  // ms per checkpoint, 10 ms updates
        std::vector<int> states;
        std::vector<float> times;
        std::vector<float> widths;
    };
    const std::vector<Case> cases = {
        {"small to big passes medium after 300 ms", 1, 3, {0, 300, 400, 0, 0}, {0, 0, 0, 0, 0}, 0,
         {350, 350, 20}, {2, 2, 3}, {50, 400, 0}, {206.25f, 250, 250}},
        {"at the target the rest of the change runs out", 2, 2, {0, 0, 100, 0, 0}, {0, 0, 0, 0, 0}, 30,
         {20, 20}, {2, 2}, {10, 0}, {205, 200}},
        {"five frames step the width every 100 ms", 2, 3, {0, 0, 400, 0, 0}, {0, 0, 5, 0, 0}, 0,
         {90, 20, 100, 100}, {2, 2, 2, 2}, {90, 110, 210, 310}, {200, 212.5f, 225, 237.5f}},
        {"a single frame changes the width at the end only", 2, 3, {0, 0, 400, 0, 0}, {0, 0, 1, 0, 0}, 0,
         {390, 20}, {2, 3}, {390, 0}, {200, 250}},
        {"big to small plays back from the end", 3, 1, {0, 300, 400, 0, 0}, {0, 0, 0, 0, 0}, 0,
         {100, 400, 300}, {2, 1, 1}, {300, 200, 0}, {237.5f, 183.3333f, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Board = new CBoard();
        SetStates(c.delays, c.frames);
        m_Board->SetSizeIndex(c.from, true);
        // Start at rest in the first state.
        while (m_Board->GetCurrentState() < c.from) m_Board->Advance(1000);
        m_Board->SetTransitionTime(c.transition);
        m_Board->SetSizeIndex(c.to, false);
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            Run(c.runs[i]);
            EXPECT_EQ(c.states[i], m_Board->GetCurrentState()) << i;
            EXPECT_NEAR(c.times[i], m_Board->GetTransitionTime(), 0.01f) << i;
            EXPECT_NEAR(c.widths[i], m_Board->GetCurrentWidth(), 0.01f) << i;
        }
    }
}

TEST_F(BoardTest, HitSinksThenRisesToTheBaseY) {
    SetStates({0, 0, 0, 0, 0});
    const float base = m_Board->GetBaseY();
    boost::intrusive_ptr<CBall> ball(new CBall());
    m_Board->OnBallHit(*ball);
    Run(400, 20);
    EXPECT_NEAR(20, m_Board->GetSinkDepth(), 0.01f);
    EXPECT_NEAR(base + 20, m_Board->GetPos().y, 0.01f);
    Run(660, 20);
    EXPECT_EQ(CBoard::SinkUp, m_Board->GetSinkState());
    Run(20, 20);
    EXPECT_EQ(CBoard::SinkRest, m_Board->GetSinkState());
    EXPECT_FLOAT_EQ(base, m_Board->GetPos().y);
    EXPECT_FLOAT_EQ(base, m_Board->GetBody().GetPos().y);
}

TEST_F(BoardTest, StaysInsideTheLevelRectangle) {
    CLevel& level = MakeLevel();
    level.SetRect({0, 0, 1024, 768});
    m_Board->SetLevel(&level);
    SetStates({0, 0, 0, 0, 300});  // giant: 300 wide box without sides
    m_Board->SetSizeIndex(4, true);
    while (m_Board->GetCurrentState() < 4) m_Board->Advance(1000);
    for (const auto& [x, expected] : std::vector<std::pair<float, float>>{{0, 150}, {1024, 874}, {500, 500}}) {
        m_Board->SetPos(x, 700);
        m_Board->Advance(10);
        EXPECT_FLOAT_EQ(expected, m_Board->GetPos().x) << x;
        EXPECT_FLOAT_EQ(300, m_Board->GetSize().x);
    }
    m_Board->SetLevel(nullptr);
}

TEST_F(BoardTest, LoadsItsTemplateAndIsNotDrawnWhenDead) {
    GlContent content;
    ASSERT_TRUE(content.Open());
    LoadTemplate(R"(<offset_points common_offset_y="0.5"><point x="0" y="0.25"/><point x="1" y="0"/></offset_points>
        <states><state id="medium" image="white" image_top="white" width="20"/>
        <state id="big" image="white" image_top="white" to_next_state_delay="250"/></states>)", "giantish");
    EXPECT_EQ(2, m_Board->GetSizeIndex());  // an unknown size name
    EXPECT_FLOAT_EQ(20, m_Board->GetCurrentWidth());
    EXPECT_FLOAT_EQ(4, m_Board->GetState(3).width);  // the picture's own width
    EXPECT_FLOAT_EQ(250, m_Board->GetState(3).delay);
    EXPECT_FLOAT_EQ(28, m_Board->GetSize().x);
    EXPECT_FLOAT_EQ(40, m_Board->GetSize().y);
    EXPECT_FLOAT_EQ(20, m_Board->GetCommonOffsetY());
    ASSERT_EQ(2u, m_Board->GetOffsetPoints().size());
    EXPECT_FLOAT_EQ(30, m_Board->GetOffsetPoints()[0].y);
    EXPECT_FLOAT_EQ(4, m_Board->GetOffsetPoints()[1].x);
    EXPECT_FLOAT_EQ(30, m_Board->GetSurfaceOffset(0.5f));  // two points: the first one's height

    m_Board->SetPos(60, 60);
    m_Board->Advance(0);
    const auto frame = [&] { content.Frame([&](brio::graphics::CRenderer& r) { m_Board->Draw(r); }); };
    frame();
    EXPECT_EQ(0xFFFFFFu, content.At(60, 42));  // top picture of the centre
    EXPECT_EQ(0xFFFFFFu, content.At(47, 54));  // left side, 13 below the top
    EXPECT_EQ(0xFFFFFFu, content.At(71, 54));  // right side
    EXPECT_EQ(1, m_Board->GetDrawCount());
    m_Board->SetDead(true);
    m_Board->SetPos(30, 60);
    frame();
    m_Board->DrawShadow(content.Renderer());
    EXPECT_EQ(0u, content.At(60, 42));
    EXPECT_EQ(1, m_Board->GetDrawCount());
    EXPECT_FLOAT_EQ(30, m_Board->GetBody().GetPos().x);
}

TEST_F(BoardTest, SurfaceOffsetFollowsTheEndsPoints) {
    GlContent content;
    ASSERT_TRUE(content.Open());
    // Points at x 0, 2 and 4 on the 4-pixel left end, heights 4, 12 and 20 plus the common 2.
    LoadTemplate(R"(<offset_points common_offset_y="0.05"><point x="0" y="0.05"/><point x="0.5" y="0.25"/>
        <point x="1" y="0.45"/></offset_points><states><state id="medium" image="white" width="12"/></states>)");
    const float total = 20;  // 12 + 4 + 4
    const struct {
        float h;  // from the left end
        float expected;
    } cases[] = {{0, 4}, {1, 8}, {2, 12}, {3, 16}, {5, 2}, {10, 2}, {15, 2}, {19, 8}, {20, 4}};
    for (const auto& c : cases) EXPECT_NEAR(c.expected, m_Board->GetSurfaceOffset(c.h / total * 2 - 1), 0.001f) << c.h;
}

}  // namespace
}  // namespace tarn::test
