// The special-object kinds in a level built in code, each with one ball, the physics stepped by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/settings_group.h"
#include "game/level_data/level_object.h"
#include "game/world/special/black_hole.h"
#include "game/world/special/portals.h"
#include "tests/game/fx/recording_audio_device.h"
#include "tests/game/world/special_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

class SpecialKindsTest : public test::SpecialFixture {
protected:
    /// With a sound, the kind is loaded from an entry naming it.
    template <typename Kind>
    boost::intrusive_ptr<Kind> Place(const wchar_t* id, Vector<float> pos, le::CSpecialObjectParam* param,
                                     const wchar_t* sound = nullptr) {
        boost::intrusive_ptr<Kind> object(new Kind);
        if (sound) {
            brio::core::CSettingsGroup entry(L"special_object");
            entry.AddAttribute(L"sound", sound);
            EXPECT_TRUE(object->Load(entry));
        }
        le::CSpecialObject record;
        record.Id = id;
        record.Pos = pos;
        record.Size = Vector<float>(60.0f, 60.0f);
        record.Param.reset(param);
        EXPECT_TRUE(object->InitFromRecord(record));
        m_Level->AddSpecialObject(object);
        return object;
    }
    static le::CPortalParam* Portal(const wchar_t* exit) {
        auto* param = new le::CPortalParam;
        param->SetExitPortal(exit);
        return param;
    }
    static float Speed(const CBall& ball) { return std::sqrt(ball.GetVelocity().ModSqr()); }
};

TEST_F(SpecialKindsTest, EntrancePortalSendsTheBallOutOfItsExitAtTheSameSpeed) {
    test::RecordingSounds sounds(m_Time, {L"in", L"out"});
    Place<CEntrancePortal>(L"in", Vector<float>(300.0f, 400.0f), Portal(L"out"), L"in");
    Place<CExitPortal>(L"out", Vector<float>(700.0f, 200.0f), nullptr, L"out");
    CLevel::BallPtr ball = Ball(Vector<float>(150.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    const float speed = Speed(*ball);

    bool hidden = false;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        hidden = hidden || m_Level->EnumInvisibleBalls() == 1;
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(m_Level->EnumBalls(), 1);
    EXPECT_EQ(m_Level->EnumInvisibleBalls(), 0);
    EXPECT_NEAR(ball->GetPos().y, 200.0f, 40.0f);
    EXPECT_GT(ball->GetPos().x, 720.0f);
    EXPECT_NEAR(Speed(*ball), speed, speed * 0.02f);
    EXPECT_GT(ball->GetVelocity().x, 0.0f);
    EXPECT_EQ(sounds.Plays(), 2) << "the entrance as the ball goes in, the exit as it comes out";
}

TEST_F(SpecialKindsTest, EntranceWithoutExitLogsOnceAndLeavesTheBallAlone) {
    Place<CEntrancePortal>(L"in", Vector<float>(300.0f, 400.0f), Portal(L"nowhere"));
    CLevel::BallPtr ball = Ball(Vector<float>(150.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    Steps(60);
    EXPECT_EQ(m_Level->EnumBalls(), 1);
    EXPECT_GT(ball->GetPos().x, 400.0f);
    EXPECT_NEAR(ball->GetPos().y, 400.0f, 1.0f);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"finds no exit portal \"nowhere\"").size(), 1u);
}

TEST_F(SpecialKindsTest, KindsRefuseParametersOfAnotherKind) {
    le::CSpecialObject record;
    record.Id = L"odd";
    record.Size = Vector<float>(60.0f, 60.0f);
    record.Param.reset(new le::CPortalParam);
    EXPECT_FALSE(CBlackHole().InitFromRecord(record));
    record.Param.reset(new le::CBlackHoleParam);
    EXPECT_FALSE(CEntrancePortal().InitFromRecord(record));
}

TEST_F(SpecialKindsTest, BlackHoleBendsAHeadOnBallToTheSideOfItsSpin) {
    struct Case {
        bool clockwise;
        float sign;  // of the ball's drift in y: clockwise turns a ball left of the centre upwards
    } const cases[] = {{true, -1.0f}, {false, 1.0f}};
    for (const Case& c : cases) {
        auto* param = new le::CBlackHoleParam;
        param->SetRadius(400.0f);
        param->SetMass(4.0e6f);
        param->SetClockwise(c.clockwise);
        auto hole = Place<CBlackHole>(L"hole", Vector<float>(600.0f, 400.0f), param);
        CLevel::BallPtr ball = Ball(Vector<float>(250.0f, 400.0f), Vector<float>(200.0f, 0.0f));
        Steps(30);
        EXPECT_GT(ball->GetVelocity().y * c.sign, 1.0f) << c.clockwise;
        EXPECT_GT((ball->GetPos().y - 400.0f) * c.sign, 0.5f) << c.clockwise;
        EXPECT_NEAR(Speed(*ball), 200.0f, 2.0f) << c.clockwise;  // bent, at the ball's own speed
        ball->SetDead(true);
        hole->SetDead(true);
        Steps(1);
    }
}

TEST_F(SpecialKindsTest, ABallCrossingTheBlackHolePlaysItsSoundOnce) {
    test::RecordingSounds sounds(m_Time, {L"hole"});
    auto* param = new le::CBlackHoleParam;
    param->SetRadius(1.0f);
    param->SetMass(1.0f);
    Place<CBlackHole>(L"hole", Vector<float>(300.0f, 400.0f), param, L"hole");
    Ball(Vector<float>(150.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    Steps(10);
    EXPECT_EQ(sounds.Plays(), 0);
    Steps(50);
    EXPECT_EQ(sounds.Plays(), 1);
}

TEST_F(SpecialKindsTest, BlackHolePullIsBoundedNearTheCentreAndNoneOutside) {
    auto* param = new le::CBlackHoleParam;
    param->SetRadius(100.0f);
    param->SetMass(1000.0f);
    auto hole = Place<CBlackHole>(L"hole", Vector<float>(500.0f, 500.0f), param);
    const float rim = std::sqrt(hole->GetPull(Vector<float>(510.0f, 500.0f), 1.0f).ModSqr());
    EXPECT_NEAR(std::sqrt(hole->GetPull(Vector<float>(500.01f, 500.0f), 1.0f).ModSqr()), rim, rim * 0.001f);
    EXPECT_EQ(hole->GetPull(Vector<float>(500.0f, 500.0f), 1.0f).ModSqr(), 0.0f);
    EXPECT_EQ(hole->GetPull(Vector<float>(601.0f, 500.0f), 1.0f).ModSqr(), 0.0f);

    auto* empty = new le::CBlackHoleParam;
    empty->SetMass(-5.0f);
    auto idle = Place<CBlackHole>(L"idle", Vector<float>(500.0f, 500.0f), empty);
    EXPECT_EQ(idle->GetPull(Vector<float>(510.0f, 500.0f), 1.0f).ModSqr(), 0.0f);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Black hole \"idle\" has no radius or mass").size(), 1u);
}

}  // namespace
}  // namespace tarn
