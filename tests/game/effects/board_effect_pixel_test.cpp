// Board effects drawn on a real renderer: a picture at both ends of the board, the right one mirrored,
// and every kind's drawing, debug marks included, on a board in play.
#include <gtest/gtest.h>

#include "engine/core/resource_manager.h"
#include "engine/graphics/renderer.h"
#include "game/effects/ball_catcher_effect.h"
#include "game/world/ball.h"
#include "tests/game/effects/board_kinds_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn::test {
namespace {

class BoardEffectPixelTest : public BoardKindsFixture {
protected:
    GlContent m_Content;
};

TEST_F(BoardEffectPixelTest, TheCatcherPictureSitsAtBothEndsOfTheBoard) {
    ASSERT_TRUE(m_Content.Open());
    Effects(R"(<effect id="catcher" type="ball_catcher_effect" effect_image_catcher="sun"
        effect_image_catcher_offset="2 0"/>)");
    const auto catcher = Make<CBoardEffect>(L"catcher");
    ASSERT_TRUE(m_Board->AddBoardEffect(catcher));
    m_Board->SetPos(64, 100);  // 100 by 40: the ends at 14 and 114, the top at 80
    m_Content.Frame([&](brio::graphics::CRenderer& r) { catcher->PostDraw(r); });
    EXPECT_EQ(0xFFFFFFu, m_Content.At(16, 81));
    EXPECT_EQ(0xFFFFFFu, m_Content.At(25, 89));
    EXPECT_EQ(0u, m_Content.At(15, 85)) << "shifted right by the offset";
    EXPECT_EQ(0xFFFFFFu, m_Content.At(111, 81));
    EXPECT_EQ(0xFFFFFFu, m_Content.At(103, 89));
    EXPECT_EQ(0u, m_Content.At(112, 85)) << "mirrored: shifted left by the offset";
    EXPECT_EQ(0u, m_Content.At(64, 85));
}

/// A ball held at the board's end is drawn over the catcher's picture there, not hidden under it.
TEST_F(BoardEffectPixelTest, AHeldBallIsDrawnOverTheCatcher) {
    ASSERT_TRUE(m_Content.Open());
    Effects(R"(<effect id="catcher" type="ball_catcher_effect" name="ball_catcher_effect"/>)");
    const auto catcher = Make<CBallCatcherEffect>(L"catcher");
    ASSERT_TRUE(m_Board->AddBoardEffect(catcher));
    m_Board->SetPos(64, 100);
    const auto ball = Ball(20, 70, 0, 100);
    ball->SetTexture(brio::core::CResourceManager::GetCurrent()->GetTexture(L"sun"));
    catcher->OnBallHitBoard(*ball);
    Frame();
    ASSERT_TRUE(ball->IsFrozen());
    const auto pos = ball->GetPos();
    m_Content.Frame([&](brio::graphics::CRenderer& r) { catcher->PostDraw(r); });
    EXPECT_EQ(0xFFFFFFu, m_Content.At(static_cast<int>(pos.x), static_cast<int>(pos.y)));
}

TEST_F(BoardEffectPixelTest, EveryKindDrawsOnABoardInPlay) {
    ASSERT_TRUE(m_Content.Open());
    LoadSettings(R"(<?xml version="1.0"?><settings debug_render="true"/>)");
    Effects(R"(<effect id="bonus_magnet" type="bonus_magnet_effect" name="bonus_magnet_effect"/>
        <effect id="magnet" type="balls_magnet_effect" name="balls_magnet_effect" effect_image_magnet="white"/>
        <effect id="aim" type="aim_ball_effect" name="aim_ball_effect" time="1000" path_radius="50" aim_image="sun"/>
        <effect id="field" type="force_field_effect" name="force_field_effect" time="1000" field_image_id="white"/>
        <effect id="transform" type="weapon_transform_effect" name="weapon_transform_effect"
            central_transformation="flicker" side_transformation="sun"/>
        <effect id="mines" type="mine_effect" name="mine_effect" ammo="3" reload_delay="0" mine_time="1000"
            mine_ball_image="sun" mine_texture_id="flicker"/>
        <effect id="droid" type="droid_effect" name="droid_effect" time="1000"/>)");
    for (const wchar_t* id : {L"bonus_magnet", L"magnet", L"aim", L"field", L"transform", L"mines", L"droid"})
        ASSERT_TRUE(m_Board->AddBoardEffect(Make<CBoardEffect>(id))) << id;
    Ball(60, 40, 0, -100);
    m_Board->OnButtonDown({0, 0});
    Frame();
    Frame();
    m_Content.Frame([&](brio::graphics::CRenderer& r) {
        m_Board->Draw(r);
        for (const EffectPtr& effect : m_Level->GetEffects()) effect->PostDraw(r);
    });
    const auto pos = m_Level->GetBalls().front()->GetPos();
    EXPECT_EQ(0xFFFFFFu, m_Content.At(static_cast<int>(pos.x) + 1, static_cast<int>(pos.y)))
        << "the mine ball picture, half size, over the ball";
}

}  // namespace
}  // namespace tarn::test
