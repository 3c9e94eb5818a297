// A running level with a level script state as the level load makes it: the engine's interfaces,
// the level declaration at the root and the constant g_Level. Script reports (the binding library's
// and the game's) are read from standard error; message boxes are counted, not shown.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_bindings.h"
#include "binding/tarn/safe_bricks.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/script_thread_manager.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn::test {

class TarnBindingTest : public BrickFixture {
protected:
    TarnBindingTest() {
        brio::lua::CLua::SetReportSink({});
        brio::lua::CLua::SetMessageBoxFunction(&CountBox);
        s_Boxes = 0;
        CScriptThreadManager::Instance().SetQuiet(true);
        MakeLevel();
        m_Lua = std::make_unique<brio::lua::CLua>(L"", false);
        brio::lua::RegisterEngineBindings(*m_Lua);
        m_Lua->Insert(DeclareLevelBindings());
        m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("g_Level", m_Level.get())));
    }
    ~TarnBindingTest() override {
        m_Lua.reset();
        CScriptThreadManager::Instance().SetQuiet(false);
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
    }

    /// Runs a chunk; what it reported on standard error ("" for nothing).
    std::string Run(const std::string& code) {
        ::testing::internal::CaptureStderr();
        m_Lua->Run(code);
        return ::testing::internal::GetCapturedStderr();
    }
    /// tostring of an expression; a report comes first, then "=>" and the value.
    std::string Eval(const std::string& expression) {
        const std::string reports = Run("__result = tostring(" + expression + ")");
        lua_State* L = m_Lua->GetLuaState();
        lua_getglobal(L, "__result");
        const std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(none)";
        lua_pop(L, 1);
        Run("__result = nil");
        return reports.empty() ? value : reports + "=>" + value;
    }
    struct Case {
        const char* expression;
        const char* result;
    };
    template <std::size_t N>
    void ExpectAll(const Case (&cases)[N]) {
        for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
    void Collect() { lua_gc(m_Lua->GetLuaState(), LUA_GCCOLLECT, 0); }

    /// A brick of the level's list set up from a record of the test template.
    boost::intrusive_ptr<CBrick> AddBrick(const std::wstring& id, float x = 100, float y = 100) {
        le::Brick record = Record(Template());
        record.Id = id;
        record.Pos = {x, y};
        auto brick = Make(record);
        m_Level->AddBrick(brick);
        return brick;
    }
    /// Takes the brick out of the level's list and frees it, as a brick destroyed in play.
    void DestroyBrick(boost::intrusive_ptr<CBrick>& brick) {
        m_Level->GetBricks().remove(brick);
        m_Level->RemoveFromRenderList(brick.get());
        brick.reset();
    }

    static void CountBox(const char*, const char*) { ++s_Boxes; }
    static inline int s_Boxes = 0;
    std::unique_ptr<brio::lua::CLua> m_Lua;
};

}  // namespace tarn::test
