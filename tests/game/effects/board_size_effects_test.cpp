// The board size step and the life loss ghost.
#include <gtest/gtest.h>

#include "game/effects/board_size_effects.h"
#include "game/physics/collision_rules.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

class BoardSizeEffectsTest : public BoardKindsFixture {
protected:
    BoardSizeEffectsTest() {
        Effects(R"(<effect id="grow" type="board_change_size_effect" grow="true" time="1"/>
            <effect id="shrink" type="board_change_size_effect" grow="false" time="1"/>
            <effect id="grow_untimed" type="board_change_size_effect" grow="true" time="0"/>
            <effect id="ghost" type="life_loss_effect" name="life_loss_effect" dead_board_alpha="60"/>)");
    }
};

TEST_F(BoardSizeEffectsTest, OneStepWithinTheSizeRange) {
    const struct {
        int from;
        const wchar_t* id;
        bool accepted;
        int to;
    } cases[] = {{2, L"grow", true, 3}, {2, L"shrink", true, 1}, {4, L"grow", false, 4}, {0, L"shrink", false, 0}};
    for (const auto& c : cases) {
        m_Board->SetSizeIndex(c.from, true);
        const EffectPtr step = CEffectsFactory::Instance().CreateAndLoadEffect(c.id);
        ASSERT_TRUE(step);
        EXPECT_EQ(c.accepted, m_Board->AddEffectByOrder(step)) << c.from;
        EXPECT_EQ(c.to, m_Board->GetSizeIndex()) << c.from;
        EXPECT_TRUE(step->IsFinished());
        Frame();
        EXPECT_TRUE(m_Board->GetEffects().empty());
    }
    m_Board->SetSizeIndex(3, true);
    EXPECT_TRUE(m_Board->AddEffectByOrder(CEffectsFactory::Instance().CreateAndLoadEffect(L"grow")));
    EXPECT_FALSE(m_Board->AddEffectByOrder(CEffectsFactory::Instance().CreateAndLoadEffect(L"grow")));
    EXPECT_EQ(4, m_Board->GetSizeIndex());
    Frame();
    EXPECT_FLOAT_EQ(140, m_Board->GetSize().x);
}

TEST_F(BoardSizeEffectsTest, AZeroTimeFailsTheLoadButTheFactoryStepStillApplies) {
    for (const wchar_t* time : {L"0", L"5", L""}) {
        brio::core::CSettingsGroup element(L"effect");
        if (*time) element.AddAttribute(L"time", time);
        EXPECT_EQ(std::wstring(time) == L"5", CBoardChangeSizeEffect().Load(element));
    }

    m_Board->SetSizeIndex(2, true);
    EXPECT_TRUE(m_Board->AddEffectByOrder(CEffectsFactory::Instance().CreateAndLoadEffect(L"grow_untimed")));
    EXPECT_EQ(3, m_Board->GetSizeIndex());
}

TEST_F(BoardSizeEffectsTest, TheGhostCancelsTheRestOnceAndRemovingItRestoresTheBoard) {
    const BoardEffectPtr other(new CBoardEffect(L"balls_magnet_effect"));
    ASSERT_TRUE(m_Board->AddBoardEffect(other));
    m_Board->SetAlpha(180);
    const auto ghost = Make<CLifeLossEffect>(L"ghost");
    ASSERT_TRUE(ghost);
    ASSERT_TRUE(m_Board->AddBoardEffect(ghost));
    EXPECT_TRUE(other->IsFinished());
    EXPECT_FLOAT_EQ(60, m_Board->GetAlpha());
    EXPECT_EQ(physics::GroupModeIgnore, m_Board->GetBody().GetGroupMode(physics::GroupBalls));
    Frame();

    const BoardEffectPtr later(new CBoardEffect(L"aim_ball_effect"));
    ASSERT_TRUE(m_Board->AddBoardEffect(later));
    const auto second = Make<CLifeLossEffect>(L"ghost");
    EXPECT_FALSE(m_Board->AddBoardEffect(second));
    EXPECT_TRUE(second->IsFinished());
    EXPECT_FALSE(ghost->IsFinished());
    EXPECT_FALSE(later->IsFinished());

    EXPECT_TRUE(m_Board->RemoveEffect(ghost.get()));
    EXPECT_FLOAT_EQ(255, m_Board->GetAlpha());
    for (const int group : {physics::GroupBalls, physics::GroupBoard, physics::GroupBonuses, physics::GroupGems})
        EXPECT_EQ(physics::GroupModeTable, m_Board->GetBody().GetGroupMode(group)) << group;
}

}  // namespace
}  // namespace tarn::test
