// A brick in play, headless: a level of walls, a 3-hit-point brick with a destroy script and a sure
// bonus, and a ball-group body driven into it through the physics step until it breaks, scores, runs
// its script and drops a capsule that falls out of the level.
#include <gtest/gtest.h>

#include <memory>

#include "binding/corvid/call_lua_function.h"
#include "engine/lua/lua.h"
#include "game/physics/physics_manager.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

/// A ball that breaks what it hits.
class HittingBall : public CBall {
public:
    void HitBrick(physics::IPhysicsOwner& brick, const brio::misc::Vector<float>& point,
                  const brio::misc::Vector<float>& /*normal*/) override {
        ++hits;
        if (auto* hit = dynamic_cast<CBrick*>(&brick)) hit->Hit(point);
    }
    int hits = 0;
};

class BrickPlayTest : public test::BrickFixture {
protected:
    BrickPlayTest() {
        LoadSettings(R"(<?xml version="1.0"?><Templates><feed_back_templates>
            <feed_back_template id="grow" type="resize" awaking_time="100" sleeping_time="200" resize_x="0.2" resize_y="0.2"/>
            </feed_back_templates></Templates>)");
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="wide" script="apply_wide"/></Bonuses>)");
        LoadSettings(R"(<?xml version="1.0"?><Constants><bonus><speeds min_start_speed="300" max_start_speed="300"/>
            <direction direction="90" spread="0"/></bonus></Constants>)");
        MakeLevel();
        m_Level->SetRect({0, 0, 800, 600});
        physics::CPhysicsManager::Instance().CreateWalls();
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        m_Lua = lua.get();
        m_Level->SetScript(std::move(lua));
        m_Lua->Run("function ManageThreads() end\n"
                   "function CreateScript(name, ...) _G[name](...) end\n"
                   "function Broken() return broken or '' end");
    }

    /// One frame: the physics step, then the level.
    void Frame() {
        Advance(20);
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
        m_Level->Update();
    }
    /// Sends the ball up into the brick; frames until it has hit once more.
    void Throw(HittingBall& ball) {
        const int before = ball.hits;
        ball.GetBody().SetPos(400, 450);
        ball.GetBody().SetVelocity(0, -400);
        for (int i = 0; i < 50 && ball.hits == before; ++i) Frame();
        ASSERT_EQ(ball.hits, before + 1);
        ball.GetBody().SetPos(700, 500);  // out of the way
        ball.GetBody().SetVelocity(0, 0);
    }

    brio::lua::CLua* m_Lua = nullptr;
};

TEST_F(BrickPlayTest, ABrickBreaksScoresRunsItsScriptAndDropsACapsule) {
    le::Brick record = Record(Template("feed_back=\"grow\""), 3);
    record.Pos = {400, 300};
    record.PhysicalState = CBrick::PhysicalStatic;
    record.Score = 90;
    record.Bonuses = {{L"wide", 100}};
    record.Scripts[2] = "broken = 'yes'";
    auto brick = Make(record);
    m_Level->AddBrick(brick);
    HittingBall ball;

    for (const wchar_t* shown : {L"hp2", L"hp1"}) {
        Throw(ball);
        for (int i = 0; i < 20; ++i) Frame();  // the feedback's 300 ms
        EXPECT_EQ(Shown(*brick), shown);
    }
    Throw(ball);
    EXPECT_TRUE(brick->IsDead());
    EXPECT_EQ(m_Player.GetScore(), 0);  // still in its feedback
    EXPECT_TRUE(m_Level->GetBonuses().empty());
    for (int i = 0; i < 20 && !m_Level->GetBricks().empty(); ++i) Frame();
    for (int i = 0; i < 20 && m_Level->GetBonuses().empty(); ++i) Frame();
    EXPECT_EQ(Shown(*brick), L"hp0");
    EXPECT_EQ(m_Player.GetScore(), 90);
    EXPECT_EQ(corvid::CallLuaFunction<std::string>(m_Lua->GetLuaState(), "Broken"), "yes");
    ASSERT_EQ(m_Level->GetBonuses().size(), 1u);
    const float startY = m_Level->GetBonuses().front()->GetPos().y;
    EXPECT_NEAR(startY, 300, 10);
    for (int i = 0; i < 100 && !m_Level->GetBonuses().empty(); ++i) Frame();
    EXPECT_TRUE(m_Level->GetBonuses().empty());  // fell out at the bottom
}

}  // namespace
}  // namespace tarn
