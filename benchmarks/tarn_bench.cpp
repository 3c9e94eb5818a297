// A level script walking 400 bricks and reading each one's hit points: through the level's brick
// iterator (GetBricks, a counted pointer per brick), through the safe-brick iterator (GetAllBricks,
// the brick check on every use), and through raw Lua C functions doing the same walk, all in one run;
// BM_RawHandleWalk adds to the raw walk what a handle per brick costs Lua itself.
// The counter per_brick gives the time per brick; the goals are the level's iterator at most three
// times the raw cost and safe handles at most twice.
#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>
#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_bindings.h"
#include "engine/core/application.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/physics/physics_manager.h"
#include "game/player/player.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace {

constexpr int BrickCount = 400;

double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

/// The raw walk: a cursor into the level's brick list as a full userdata.
using Cursor = tarn::CLevel::Bricks::iterator;
tarn::CLevel* g_RawLevel = nullptr;

int RawBegin(lua_State* L) {
    new (lua_newuserdata(L, sizeof(Cursor))) Cursor(g_RawLevel->GetBricks().begin());
    return 1;
}
int RawIsEnd(lua_State* L) {
    lua_pushboolean(L, *static_cast<Cursor*>(lua_touserdata(L, 1)) == g_RawLevel->GetBricks().end());
    return 1;
}
int RawHp(lua_State* L) {
    lua_pushnumber(L, (**static_cast<Cursor*>(lua_touserdata(L, 1)))->GetHp());
    return 1;
}
int RawNext(lua_State* L) {
    ++*static_cast<Cursor*>(lua_touserdata(L, 1));
    return 0;
}

/// The least a script's it.Get().GetHp() needs in raw Lua C: a userdata owning a counted pointer with
/// a finalizer per brick, and for the dot-form call a closure that carries it.
using Handle = boost::intrusive_ptr<tarn::CBrick>;
int RawHandleHp(lua_State* L) {
    lua_pushnumber(L, (*static_cast<Handle*>(lua_touserdata(L, lua_upvalueindex(1))))->GetHp());
    return 1;
}
int RawHandleIndex(lua_State* L) {
    lua_pushvalue(L, 1);
    lua_pushcclosure(L, &RawHandleHp, 1);
    return 1;
}
int RawHandleGc(lua_State* L) {
    static_cast<Handle*>(lua_touserdata(L, 1))->~Handle();
    return 0;
}
int RawGet(lua_State* L) {
    new (lua_newuserdata(L, sizeof(Handle))) Handle(**static_cast<Cursor*>(lua_touserdata(L, 1)));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}

class LevelScript {
public:
    LevelScript() : m_Level(nullptr, &m_Player, false) {
        for (int i = 0; i < BrickCount; ++i) {
            boost::intrusive_ptr<tarn::CBrick> brick(new tarn::CBrick(&m_Level));
            brick->SetHp(i % 5 + 1);
            m_Level.AddBrick(brick);
        }
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        brio::lua::RegisterEngineBindings(m_Lua);
        m_Lua.Insert(tarn::DeclareLevelBindings());
        m_Lua.Insert(corvid::Namespace("")->AddConstant(corvid::Constant("g_Level", &m_Level)));
        g_RawLevel = &m_Level;
        lua_State* L = m_Lua.GetLuaState();
        lua_register(L, "raw_begin", &RawBegin);
        lua_register(L, "raw_is_end", &RawIsEnd);
        lua_register(L, "raw_hp", &RawHp);
        lua_register(L, "raw_next", &RawNext);
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, &RawHandleIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, &RawHandleGc);
        lua_setfield(L, -2, "__gc");
        lua_pushcclosure(L, &RawGet, 1);
        lua_setglobal(L, "raw_get");
    }
    ~LevelScript() { g_RawLevel = nullptr; }

    void Run(benchmark::State& state, const char* walk) {
        lua_State* L = m_Lua.GetLuaState();
        if (luaL_loadstring(L, walk) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            return;
        }
        lua_setglobal(L, "walk");
        for (auto _ : state) {
            lua_getglobal(L, "walk");
            if (lua_pcall(L, 0, 1, 0) != 0) {
                state.SkipWithError(lua_tostring(L, -1));
                return;
            }
            benchmark::DoNotOptimize(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        state.counters["per_brick"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * BrickCount,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

private:
    brio::core::CApplication m_App;
    tarn::CPlayer m_Player{nullptr};
    tarn::CLevel m_Level;
    brio::lua::CLua m_Lua{L"", false};
};

LevelScript& Script() {
    static auto* script = new LevelScript;  // one level for the whole run, as in the game
    return *script;
}

void BM_RawWalk(benchmark::State& state) {
    Script().Run(state,
                 "local s, c = 0, raw_begin() while not raw_is_end(c) do s = s + raw_hp(c) raw_next(c) end return s");
}
BENCHMARK(BM_RawWalk)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_RawHandleWalk(benchmark::State& state) {
    Script().Run(
        state,
        "local s, c = 0, raw_begin() while not raw_is_end(c) do s = s + raw_get(c).GetHp() raw_next(c) end "
        "return s");
}
BENCHMARK(BM_RawHandleWalk)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_LevelIteratorWalk(benchmark::State& state) {
    Script().Run(state,
                 "local s, it = 0, g_Level.GetBricks() while not it.IsEnd() do s = s + it.Get().GetHp() it.Next() end "
                 "return s");
}
BENCHMARK(BM_LevelIteratorWalk)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_SafeHandleWalk(benchmark::State& state) {
    Script().Run(state,
                 "local s, it = 0, g_Level.GetAllBricks() while not it.IsEnd() do s = s + it.GetHp() it.Next() end "
                 "return s");
}
BENCHMARK(BM_SafeHandleWalk)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

}  // namespace
