// Brick scripts: the numbered functions of a level, starting them through CreateScript on
// destruction and collisions, and the restrained brick's death on contact.
#include <gtest/gtest.h>

#include <memory>

#include "binding/corvid/call_lua_function.h"
#include "engine/lua/lua.h"
#include "game/physics/collision_rules.h"
#include "game/world/ball.h"
#include "game/world/script_syntax.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

class BrickScriptTest : public test::BrickFixture {
protected:
    BrickScriptTest() {
        MakeLevel();
        NewScriptState();
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
    }
    ~BrickScriptTest() override { brio::lua::CLua::SetReportSink(nullptr); }

    /// A fresh state, as a level load gives, whose CreateScript notes what it was asked to start
    /// (the function name and whether the second object arrived) and runs it at once.
    void NewScriptState() {
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        m_Lua = lua.get();
        m_Level->SetScript(std::move(lua));
        m_Lua->Run("started = ''\n"
                   "function Wait() end\n"
                   "function CreateScript(name, self, other) started = started .. name .. ';' "
                   "if _G[name] then _G[name](self, other) end end\n"
                   "function Started() return started end");
    }
    std::string Started() { return corvid::CallLuaFunction<std::string>(m_Lua->GetLuaState(), "Started"); }
    le::Brick Scripted(const char* brick, const char* ball, const char* destroy) {
        le::Brick record = Record(Template());
        record.Scripts = {brick, ball, destroy};
        return record;
    }

    brio::lua::CLua* m_Lua = nullptr;
    std::vector<std::string> m_Reports;
};

TEST_F(BrickScriptTest, FunctionsAreNumberedPerBrickAndLevel) {
    auto first = Make(Scripted("a = 1", "b = 1", "c = 1"));
    EXPECT_EQ(first->GetDestroyFunction(), "brick_script0_destroy");
    EXPECT_EQ(first->GetBrickCollisionFunction(), "brick_script0_brickcoll");
    EXPECT_EQ(first->GetBallCollisionFunction(), "brick_script0_ballcoll");
    auto plain = Make(Scripted("", "", ""));
    EXPECT_EQ(CBrick::ScriptCounter, 1);
    auto second = Make(Scripted("", "b = 2", ""));
    EXPECT_EQ(second->GetBallCollisionFunction(), "brick_script1_ballcoll");
    EXPECT_EQ(second->GetDestroyFunction(), "");
    EXPECT_EQ(second->GetBrickCollisionFunction(), "");
    NewScriptState();
    EXPECT_EQ(Make(Scripted("", "", "c = 2"))->GetDestroyFunction(), "brick_script0_destroy");
}

TEST_F(BrickScriptTest, DestructionRunsTheDestroyScript) {
    auto brick = Make(Scripted("", "", "destroyed = (self == nil) and 'nil self' or 'self'"));
    brick->SetDead(true);
    brick->Destroy();
    EXPECT_EQ(Started(), "brick_script0_destroy;");
    m_Lua->Run("function Destroyed() return destroyed end");
    EXPECT_EQ(corvid::CallLuaFunction<std::string>(m_Lua->GetLuaState(), "Destroyed"), "nil self");
}

TEST_F(BrickScriptTest, CollisionHooks) {
    struct Case {
        const char* name;
        bool dead;
        int state;
        bool immortal;
        bool byBall;
        const char* started;
        bool deadAfter;
    };
    const Case cases[] = {
        {"brick on a living brick", false, 0, false, false, "brick_script0_brickcoll;", false},
        {"brick on a dead brick", true, 0, false, false, "", true},
        {"ball on a dead brick", true, 0, false, true, "brick_script0_ballcoll;", true},
        {"brick on a restrained immortal", false, 3, true, false, "brick_script0_brickcoll;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptState();
        le::Brick record = Scripted("x = 1", "y = 1", "");
        record.PhysicalState = c.state;
        record.Flags = c.immortal ? CBrick::FlagImmortal : 0;
        auto brick = Make(record);
        if (c.dead) brick->SetDead(true);
        CBrick other;
        CBall ball;
        if (c.byBall)
            brick->OnBallCollision(ball);
        else
            brick->OnBrickCollision(other);
        EXPECT_EQ(Started(), c.started);
        EXPECT_EQ(brick->IsDead(), c.deadAfter);
    }
}

TEST_F(BrickScriptTest, ClearingIgnoreBricksRestoresContactsForABrickCollisionScript) {
    auto brick = Make(Scripted("x = 1", "", ""));
    EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBricks), physics::GroupModeReport);
    brick->RaiseFlag(CBrick::FlagIgnoreOtherBricks);
    EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBricks), physics::GroupModeIgnore);
    brick->ClearFlag(CBrick::FlagIgnoreOtherBricks);
    EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBricks), physics::GroupModeReport);
    EXPECT_EQ(brick->GetBody().GetGroup(), physics::GroupBricks);
}

TEST_F(BrickScriptTest, ARestrainedBrickDiesOnAWallEvenWhenImmortal) {
    le::Brick record = Record(Template());
    record.PhysicalState = CBrick::PhysicalRestrainMovement;
    record.Flags = CBrick::FlagImmortal;
    auto restrained = Make(record);
    auto plain = Make(Record(Template()));
    restrained->OnWallCollision();
    plain->OnWallCollision();
    EXPECT_TRUE(restrained->IsDead());
    EXPECT_FALSE(plain->IsDead());
}

TEST_F(BrickScriptTest, AMissingFunctionIsReportedAndABadScriptLeavesTheBrickPlaying) {
    m_Lua->Run("CreateScript = nil");
    auto brick = Make(Scripted("", "b = 1", ""));
    CBall ball;
    brick->OnBallCollision(ball);
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_EQ(m_Reports[0], "CallLuaFunction: error - can't find function CreateScript.");
    brick->Hit({100, 90});
    EXPECT_EQ(brick->GetHp(), 2);
}

TEST_F(BrickScriptTest, AScriptThatDoesNotCompileIsReportedOnceByBrickFieldAndLineAndNeverStarted) {
    le::Brick record = Scripted("", "a = 1\nthis is not lua", "");
    record.Id = L"wall 3";
    auto brick = Make(record);
    auto twin = Make(record);  // a copy of the brick: the same script, no second report
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_EQ(m_Reports[0], "Brick \"wall 3\", On Ball Collision script, line 2: '=' expected near 'is'");
    EXPECT_EQ(brick->GetBallCollisionFunction(), "");
    CBall ball;
    brick->OnBallCollision(ball);
    twin->OnBallCollision(ball);
    EXPECT_EQ(Started(), "");
    EXPECT_EQ(m_Reports.size(), 1u);
    NewScriptState();  // the level loaded again: reported again, once
    Make(record);
    Make(record);
    EXPECT_EQ(m_Reports.size(), 2u);
}

TEST(ScriptSyntaxTest, LinesAreCountedInTheTypedText) {
    const struct {
        const char* text;
        const char* head;
        const char* error;
    } cases[] = {
        {"x = 1", BrickScriptHeads[0], ""},
        {"return", BrickScriptHeads[2], ""},
        {"x =", BrickScriptHeads[1], "line 1: unexpected symbol near 'end'"},
        {"x = 1\nif x then\ny = 2", BrickScriptHeads[0], "line 3: 'end' expected near '<eof>'"},
        {"if x then\nwhile y do", BrickScriptHeads[2],
         "line 2: 'end' expected (to close 'if' at line 1) near '<eof>'"},
        {"x = 1\nend", LevelScriptHead, "line 2: '<eof>' expected near 'end'"},
        {"a b", LevelScriptHead, "line 1: '=' expected near 'b'"},
        {"if x then\ny = 2", LevelScriptHead, "line 2: 'end' expected near '<eof>'"},
        {"if x then\nwhile y do", LevelScriptHead,
         "line 2: 'end' expected (to close 'if' at line 1) near '<eof>'"},
    };
    for (const auto& c : cases) EXPECT_EQ(FindScriptSyntaxError(c.text, c.head), c.error) << c.text;
}

}  // namespace
}  // namespace tarn
