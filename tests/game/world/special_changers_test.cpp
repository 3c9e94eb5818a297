// The special objects that change balls: generator, transformer and direction changer, each made by
// the factory from a test "special_objects" entry and placed in a level built in code with one ball.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>

#include "game/effects/ball_appearance_effects.h"
#include "game/effects/ball_effect.h"
#include "game/effects/effects_factory.h"
#include "game/level_data/level_object.h"
#include "game/world/special/ball_changers.h"
#include "game/world/special/special_objects_factory.h"
#include "tests/game/fx/recording_audio_device.h"
#include "tests/game/world/special_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

class TestBallEffect : public CBallEffect {
public:
    TestBallEffect() : CBallEffect(L"") {}
    BallEffectPtr Clone() const override { return BallEffectPtr(new TestBallEffect); }
};

class SpecialChangersTest : public test::SpecialFixture {
protected:
    SpecialChangersTest() {
        RegisterSpecialObjectTypes();
        CEffectsFactory::Instance().Register(L"test_ball_effect",
                                             [](const std::wstring&) { return EffectPtr(new TestBallEffect); });
        CEffectsFactory::Instance().Register(L"test_plain_effect",
                                             [](const std::wstring& name) { return EffectPtr(new CEffect(name)); });
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="fire_ball_effect_impl" type="test_ball_effect"/>
            <effect id="plain_effect_impl" type="test_plain_effect"/></Effects>)");
        LoadSettings(R"(<?xml version="1.0"?><SpecialObjects>
            <special_object id="generator" type="ball_generator_special_object" sound="pop"/>
            <special_object id="fire" type="ball_transformer_special_object" ball_effect="fire_ball_effect" time="1500"/>
            <special_object id="plain" type="ball_transformer_special_object" ball_effect="plain_effect" time="10"/>
            <special_object id="changer" type="direction_changer_special_object" time="2000"
                speed_up_time="200" speed_down_time="300" speed="0.5" sound="whoosh"/>
            </SpecialObjects>)");
    }

    SpecialObjectPtr Place(const wchar_t* id, Vector<float> pos, float angle = 0.0f) {
        le::CSpecialObject record;
        record.Id = id;
        record.Pos = pos;
        record.Size = Vector<float>(60.0f, 60.0f);
        record.Angle = angle;
        SpecialObjectPtr object = CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(id);
        EXPECT_TRUE(object && object->InitFromRecord(record));
        m_Level->AddSpecialObject(object);
        return object;
    }
};

TEST_F(SpecialChangersTest, GeneratorAddsOneCopyOfTheEnteringBall) {
    test::RecordingSounds sounds(m_Time, {L"pop"});
    Place(L"generator", Vector<float>(400.0f, 400.0f));
    Ball(Vector<float>(250.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    Steps(60);
    EXPECT_EQ(m_Level->EnumBalls(), 2);
    EXPECT_EQ(sounds.Plays(), 1);
}

TEST_F(SpecialChangersTest, GeneratorMakesNoBallBeyondTheLevelsLimit) {
    // Constants/ball/max_balls = 2, set in the document the level reads.
    auto limit = boost::make_shared<brio::core::CSettingsGroup>(L"max_balls");
    limit->AddAttribute(L"value", L"2");
    m_App.GetSettings().GetChildRef(L"Constants")->GetChildRef(L"ball")->AddChild(limit);
    test::RecordingSounds sounds(m_Time, {L"pop"});
    Place(L"generator", Vector<float>(400.0f, 400.0f));
    Place(L"generator", Vector<float>(700.0f, 400.0f));
    Ball(Vector<float>(250.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    Steps(120);
    EXPECT_EQ(m_Level->EnumBalls(), 2);
    EXPECT_EQ(sounds.Plays(), 1);  // no sound for the refused copies
}

TEST_F(SpecialChangersTest, TransformerAttachesItsBallEffectWithItsTime) {
    Place(L"fire", Vector<float>(400.0f, 400.0f));
    CLevel::BallPtr ball = Ball(Vector<float>(250.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    for (int i = 0; i < 40 && ball->GetBallEffects().empty(); ++i) Steps(1);
    ASSERT_EQ(ball->GetBallEffects().size(), 1u);
    EXPECT_NE(dynamic_cast<TestBallEffect*>(ball->GetBallEffects().front().get()), nullptr);
    // Counted down by at most the frame it came in.
    EXPECT_NEAR(ball->GetBallEffects().front()->GetTime(), 1500.0f, 16.5f);
    Steps(20);
    EXPECT_EQ(ball->GetBallEffects().size(), 1u) << "one effect for one passage";
}

TEST_F(SpecialChangersTest, TransformerDropsAnEffectThatIsNoBallEffect) {
    Place(L"plain", Vector<float>(400.0f, 400.0f));
    CLevel::BallPtr ball = Ball(Vector<float>(250.0f, 400.0f), Vector<float>(300.0f, 0.0f));
    Steps(40);
    EXPECT_TRUE(ball->GetBallEffects().empty());
    EXPECT_TRUE(ball->GetEffects().empty());
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"Effect \"plain_effect_impl\" of a ball transformer is no ball effect"));
}

TEST_F(SpecialChangersTest, DirectionChangersTurnTheBallAndShareOneBoost) {
    test::RecordingSounds sounds(m_Time, {L"whoosh"});
    const float right = static_cast<float>(M_PI / 2.0);
    SpecialObjectPtr first = Place(L"changer", Vector<float>(300.0f, 400.0f), right);
    SpecialObjectPtr second = Place(L"changer", Vector<float>(700.0f, 400.0f), static_cast<float>(M_PI));
    EXPECT_NEAR(first->GetAngle(), right, 1e-6f);
    CLevel::BallPtr ball = Ball(Vector<float>(300.0f, 600.0f), Vector<float>(0.0f, -300.0f));
    for (int i = 0; i < 80 && !ball->FindEffect(CIncressBallSpeedEffect::Name); ++i) Steps(1);
    auto* boost = dynamic_cast<CIncressBallSpeedEffect*>(ball->FindEffect(CIncressBallSpeedEffect::Name));
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->GetDirectionChanger(), first.get());
    EXPECT_NEAR(ball->GetDirection().x, 1.0f, 0.01f);

    for (int i = 0; i < 120 && boost->GetDirectionChanger() != second.get(); ++i) Steps(1);
    EXPECT_EQ(boost->GetDirectionChanger(), second.get());
    EXPECT_NEAR(ball->GetDirection().y, 1.0f, 0.01f);  // angle pi points down
    int boosts = 0;
    for (const EffectPtr& effect : ball->GetEffects()) boosts += effect->GetName() == CIncressBallSpeedEffect::Name;
    EXPECT_EQ(boosts, 1);
    EXPECT_EQ(sounds.Plays(), 2);  // each changer at the ball
}

}  // namespace
}  // namespace tarn
