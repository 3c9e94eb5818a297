// Every special-object kind at once: a "special_objects.xml" with one entry of each kind, each object
// made by the factory and placed with its own ball in a level built in code, played for 500 updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/effects/ball_effect.h"
#include "game/effects/effects_factory.h"
#include "game/level_data/level_object.h"
#include "game/level_data/special_object_param.h"
#include "game/world/special/special_objects_factory.h"
#include "support/temp_dir.h"
#include "tests/game/world/special_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

constexpr const char* SpecialObjectsXml = R"(<?xml version="1.0"?><SpecialObjects>
    <special_object id="entrance_portal_special_object" type="entrance_portal_special_object"/>
    <special_object id="exit" type="exit_portal_special_object"/>
    <special_object id="generator" type="ball_generator_special_object"/>
    <special_object id="fire" type="ball_transformer_special_object" ball_effect="fire_ball_effect" time="1500"/>
    <special_object id="changer" type="direction_changer_special_object" time="2000" speed_up_time="200"
        speed_down_time="300" speed="0.5"/>
    <special_object id="black_hole_special_object" type="black_hole_special_object"/>
</SpecialObjects>)";

class PlainBallEffect : public CBallEffect {
public:
    PlainBallEffect() : CBallEffect(L"") {}
    BallEffectPtr Clone() const override { return BallEffectPtr(new PlainBallEffect); }
};

class SpecialPlayTest : public test::SpecialFixture {
protected:
    SpecialPlayTest() {
        RegisterSpecialObjectTypes();
        CEffectsFactory::Instance().Register(L"plain_ball_effect",
                                             [](const std::wstring&) { return EffectPtr(new PlainBallEffect); });
        LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="fire_ball_effect_impl" type="plain_ball_effect"/></Effects>)");
        std::ofstream(m_Dir.Path() / "special_objects.xml") << SpecialObjectsXml;
        EXPECT_TRUE(m_App.GetSettings().LoadXml(m_Dir.File("special_objects.xml")));
        physics::CPhysicsManager::Instance().CreateWalls();  // around the field, as a level's load makes them
    }
    void Place(const wchar_t* templateId, const wchar_t* id, Vector<float> pos, le::CSpecialObjectParam* param) {
        le::CSpecialObject record;
        record.Template = templateId;
        record.Id = id;
        record.Pos = pos;
        record.Size = Vector<float>(60.0f, 60.0f);
        record.Param.reset(param);
        SpecialObjectPtr object = CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(templateId);
        ASSERT_NE(object, nullptr) << "made by the factory";
        ASSERT_TRUE(object->InitFromRecord(record));
        m_Level->AddSpecialObject(object);
    }

    brio::test::TempDir m_Dir{"special_play"};
};

TEST_F(SpecialPlayTest, EveryKindPlaysWithoutLosingABallExceptThroughTheFloor) {
    auto* portal = new le::CPortalParam;
    portal->SetExitPortal(L"out");
    auto* hole = new le::CBlackHoleParam;
    hole->SetRadius(150);
    hole->SetMass(2000000);
    Place(L"entrance_portal_special_object", L"in", {150, 300}, portal);
    Place(L"exit", L"out", {1050, 150}, nullptr);
    Place(L"generator", L"gen", {350, 500}, nullptr);
    Place(L"fire", L"fire", {600, 250}, nullptr);
    Place(L"changer", L"turn", {850, 500}, nullptr);
    Place(L"black_hole_special_object", L"hole", {600, 600}, hole);
    ASSERT_EQ(m_Level->GetSpecialObjects().size(), 6u);
    // One ball heading straight for each object.
    for (const auto& [pos, velocity] : {std::pair{Vector<float>(150, 550), Vector<float>(0, -300)},
                                        {Vector<float>(1050, 650), Vector<float>(0, -300)},
                                        {Vector<float>(350, 750), Vector<float>(0, -300)},
                                        {Vector<float>(600, 50), Vector<float>(0, 300)},
                                        {Vector<float>(850, 750), Vector<float>(0, -300)},
                                        {Vector<float>(450, 750), Vector<float>(100, -300)}})
        Ball(pos, velocity);

    const brio::misc::Rect<float> field = m_Level->GetRect();
    int mostBalls = 0;
    bool portalUsed = false, transformed = false;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        mostBalls = std::max(mostBalls, m_Level->EnumBalls() + m_Level->EnumInvisibleBalls());
        portalUsed = portalUsed || m_Level->EnumInvisibleBalls() > 0;
        for (const CLevel::BallPtr& ball : m_Level->GetBalls()) transformed = transformed || !ball->GetBallEffects().empty();
        for (const CLevel::Balls* list : {&m_Level->GetBalls(), &m_Level->GetInvisibleBalls()})
            for (const CLevel::BallPtr& ball : *list) {
                const Vector<float> p = ball->GetPos();
                ASSERT_TRUE(p.x >= field.x && p.x <= field.x + field.width && p.y >= field.y)
                    << "ball out at " << p.x << ", " << p.y << " after " << i << " updates";
            }
    }
    EXPECT_GT(mostBalls, 6);  // the generator's copy
    EXPECT_TRUE(portalUsed);
    EXPECT_TRUE(transformed);
}

}  // namespace
}  // namespace tarn
