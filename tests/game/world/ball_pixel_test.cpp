// The ball drawn on a real renderer: its picture turned and placed on the body, hidden by flag 1, and
// its rolling speed cut to the size's limit.
#include <gtest/gtest.h>

#include "engine/graphics/renderer.h"
#include "game/common/timer_names.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class BallPixelTest : public LevelFixture {
protected:
    BallPixelTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        LoadSettings(R"(<?xml version="1.0"?><Constants><ball><sizes medium="20"/><mass medium="1"/></ball>
            <difficulty_levels><ball_max_speed normal="10000"/></difficulty_levels></Constants>)");
    }
    boost::intrusive_ptr<CBall> MakeBall(const wchar_t* image, const wchar_t* vel) {
        boost::intrusive_ptr<CBall> ball(new CBall);
        brio::core::CSettingsGroup group(L"ball_template");
        group.AddAttribute(L"image", image);
        group.AddAttribute(L"vel", vel);
        group.AddAttribute(L"pos", L"64 64");
        ball->Load(group);
        ball->SetDirection(0, -1);
        return ball;
    }

    GlContent m_Content;
};

TEST_F(BallPixelTest, ThePictureCoversTheBodyUnlessHidden) {
    ASSERT_TRUE(m_Content.Open());
    boost::intrusive_ptr<CBall> ball = MakeBall(L"disc", L"0 -10");
    m_Content.Frame([&](brio::graphics::CRenderer& r) { ball->Draw(r); });
    EXPECT_EQ(m_Content.At(64, 64), 0xFFFFFFu);
    EXPECT_EQ(m_Content.At(64, 80), 0u) << "the disc is 20 across";
    ball->RaiseFlag(CBall::FlagHidden);
    m_Content.Frame([&](brio::graphics::CRenderer& r) { ball->Draw(r); });
    EXPECT_EQ(m_Content.At(64, 64), 0u);
}

TEST_F(BallPixelTest, TheRollingSpeedIsCutToTheSizesLimit) {
    ASSERT_TRUE(m_Content.Open());
    struct Case {
        const wchar_t* vel;
        bool frozen;
        float k;
    } const cases[] = {
        {L"0 -10", false, 10 / (20 * 3.14f)},  // under the limit of 1
        {L"0 -1000", false, 1},
        {L"0 -10", true, 0.5f},  // the stop rate
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<CBall> ball = MakeBall(L"flicker", c.vel);
        if (c.frozen) ball->RaiseFlag(CBall::FlagFrozen);
        Advance(20);
        ball->Update();
        EXPECT_NEAR(ball->GetPicture().GetAnimationK(), c.k, 0.001f) << c.vel << c.frozen;
    }
}

}  // namespace
}  // namespace tarn::test
