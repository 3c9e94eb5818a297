// Board effects in play, made by id through the factory and added with AddBoardEffect as a bonus
// script does: the catcher holds a falling ball on the board until a press, and the droid bounces a
// ball that the board misses. The physics steps and the mouse are real; the icons land in the level's
// icons panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/text_conversion.h"
#include "game/effects/ball_catcher_effect.h"
#include "game/effects/droid_effect.h"
#include "game/effects/effects_factory.h"
#include "game/effects/force_field_effect.h"
#include "game/effects/mine_setter_effect.h"
#include "game/level_data/campaign.h"
#include "game/physics/physics_manager.h"
#include "game/world/droid.h"
#include "game/common/timer_names.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn::test {
namespace {

class BoardEffectsPlayTest : public BrickFixture {
protected:
    BoardEffectsPlayTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
        LoadSettings(R"(<?xml version="1.0"?><Constants><board><pos y="700"/><bounce min_angle="20"/></board>
            <ball><sizes medium="20"/><mass medium="1"/></ball><difficulty_levels><ball_start_speed normal="400"/>
            <ball_acceleration normal="0"/><ball_min_speed normal="100"/><ball_max_speed normal="1000"/>
            <green_bonuses_koef normal="1"/></difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates><ball_template id="test_ball" vel="0 0"/>
            <board_template id="test_board"><states><state id="medium" image="no_picture" width="100"/></states></board_template>
            </Templates>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="catcher" type="ball_catcher_effect" name="ball_catcher_effect" bonus_id="catcher"/>
            <effect id="droid" type="droid_effect" name="droid_effect" bonus_id="droid" time="20000"/>
            <effect id="force_field" type="force_field_effect" name="force_field_effect" bonus_id="force_field" time="20000"/>
            <effect id="mine" type="mine_effect" name="mine_effect" bonus_id="mine" ammo="5" reload_delay="600"/></Effects>)");
        RegisterEffectTypes();
        m_Campaign.SetBoardTemplate(L"test_board");
        m_Campaign.SetBallTemplate(L"test_ball");
        m_Player.SetCampaign(&m_Campaign);
        m_Player.SetLives(3);
    }
    ~BoardEffectsPlayTest() override {
        if (m_Level) m_Level->Clear();
        m_Player.SetCampaign(nullptr);
    }

    /// A level in play with one brick far up, its board and the launched ball, which is then sent
    /// down from (x, 450).
    boost::intrusive_ptr<CBall> Play(float x) {
        CLevel& level = MakeLevel();
        level.SetRect({0, 0, 1024, 768});
        le::Brick record = Record(Template(), 1);
        record.Pos = {100, 50};
        level.AddBrick(Make(record));
        for (int i = 0; i < 3 && level.GetCurrentStage() != CLevel::StageGameplay; ++i) PlayFrame();
        level.CreateBoard();
        level.OnMouseMove({512, 400});
        PlayFrame();
        level.OnMouseDown({512, 400}, 0);
        level.OnMouseUp({512, 400}, 0);
        PlayFrame();
        EXPECT_EQ(1u, level.GetBalls().size());
        const boost::intrusive_ptr<CBall> ball = level.GetBalls().front();
        ball->SetPos(x, 450);
        ball->SetDirection(0, 1);
        return ball;
    }
    /// The effect of that id, as a bonus script adds it.
    void AddByScript(const wchar_t* id) {
        EffectPtr made = CEffectsFactory::Instance().CreateAndLoadEffect(id);
        ASSERT_NE(nullptr, dynamic_cast<CBoardEffect*>(made.get()));
        EXPECT_TRUE(m_Level->GetBoard()->AddBoardEffect(static_cast<CBoardEffect*>(made.get())));
    }

    le::CCampaign m_Campaign;
};

TEST_F(BoardEffectsPlayTest, TheCatcherHoldsTheBallOnTheBoardUntilAPress) {
    const auto ball = Play(520);
    AddByScript(L"catcher");
    CBoard* board = m_Level->GetBoard();
    for (int i = 0; i < 200 && !ball->IsFrozen(); ++i) PlayFrame();
    ASSERT_TRUE(ball->IsFrozen());
    ASSERT_EQ(1u, m_Level->GetIconsPanel().GetIcons().size());
    EXPECT_EQ(L"catcher", m_Level->GetIconsPanel().GetIcons().front()->GetBonusId());
    for (int i = 0; i < 50; ++i) PlayFrame();
    m_Level->OnMouseMove({300, 400});
    PlayFrame();
    EXPECT_TRUE(ball->IsFrozen());
    EXPECT_NEAR(board->GetPos().x + 8, ball->GetPos().x, 1.0f);  // where it landed, 8 right of the centre
    EXPECT_NEAR(board->GetPos().y - 30, ball->GetPos().y, 0.5f);

    m_Level->OnMouseDown({300, 400}, 0);
    EXPECT_TRUE(ball->IsFrozen());
    PlayFrame();
    m_Level->OnMouseUp({300, 400}, 0);
    EXPECT_FALSE(ball->IsFrozen());
    EXPECT_LT(ball->GetDirection().y, -0.5f);
    EXPECT_GT(ball->GetDirection().x, 0);
    const float y = ball->GetPos().y;
    for (int i = 0; i < 5; ++i) PlayFrame();
    EXPECT_LT(ball->GetPos().y, y - 10);
}

TEST_F(BoardEffectsPlayTest, TheDroidBouncesTheBallTheBoardMisses) {
    const auto ball = Play(300);
    m_Level->OnMouseMove({1024, 400});  // the board goes aside
    AddByScript(L"droid");
    ASSERT_EQ(1u, m_Level->GetBullets().size());
    bool bounced = false;
    for (int i = 0; i < 300 && !bounced; ++i) {
        PlayFrame();
        bounced = ball->GetPos().y > 600 && ball->GetDirection().y < 0;
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(3, m_Player.GetLives());
    EXPECT_GT(m_Level->GetBoard()->GetPos().x, 800);
    for (int i = 0; i < 20; ++i) PlayFrame();
    EXPECT_LT(ball->GetPos().y, 600);
}

/// Each of the three keeps its time or ammunition when another of them comes, and all three act in
/// the same frames: the droid stands in the level, the field's clock runs, a press lays a mine.
TEST_F(BoardEffectsPlayTest, DroidForceFieldAndMinesRunSideBySide) {
    Play(300);
    CBoard* board = m_Level->GetBoard();
    AddByScript(L"droid");
    for (int i = 0; i < 100; ++i) PlayFrame();  // 1 s of the droid alone
    auto* droid = dynamic_cast<CDroidEffect*>(board->FindEffect(L"droid_effect"));
    ASSERT_NE(droid, nullptr);
    const float droidTime = droid->GetTimer().GetTime();
    EXPECT_NEAR(droidTime, 1000, 50);  // the time it has run
    AddByScript(L"force_field");
    AddByScript(L"mine");
    auto* field = dynamic_cast<CForceFieldlEffect*>(board->FindEffect(L"force_field_effect"));
    auto* mines = dynamic_cast<CMineSetterEffect*>(board->FindEffect(L"mine_effect"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(mines, nullptr);
    EXPECT_EQ(droid->GetTimer().GetTime(), droidTime);
    EXPECT_EQ(mines->GetAmmo(), 5);
    for (int i = 0; i < 100; ++i) PlayFrame();  // 1 s of the three
    m_Level->OnMouseDown({512, 400}, 0);
    PlayFrame();
    m_Level->OnMouseUp({512, 400}, 0);
    PlayFrame();
    EXPECT_EQ(mines->GetAmmo(), 4) << "a press lays one mine";
    ASSERT_NE(droid->GetDroid(), nullptr);
    EXPECT_NE(std::find(m_Level->GetBullets().begin(), m_Level->GetBullets().end(), droid->GetDroid()),
              m_Level->GetBullets().end());
    EXPECT_NEAR(droid->GetTimer().GetTime(), droidTime + 1020, 50);  // the droid's clock counts up,
    EXPECT_NEAR(field->GetTimer().GetTime(), 20000 - 1020, 50);      // the field's counts down
    for (const CEffect* effect : {static_cast<CEffect*>(droid), static_cast<CEffect*>(field),
                                  static_cast<CEffect*>(mines)})
        EXPECT_FALSE(effect->IsFinished());
}

}  // namespace
}  // namespace tarn::test
