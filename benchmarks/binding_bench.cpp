// Call overhead of a bound method with two int arguments against the same C++ function registered
// with the raw Lua C API; both run 10 million calls from one Lua loop per iteration. Run with
// --benchmark_repetitions to get the fastest repetition ("min") beside the mean and median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "binding/corvid/corvid.h"

namespace {

constexpr int CallsPerIteration = 10000000;

/// The fastest repetition: on a shared machine the least disturbed one.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

struct Adder {
    int Add(int a, int b) const { return a + b + base; }
    int base = 1;
};

int RawAdd(lua_State* L) {
    auto* adder = static_cast<Adder*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int a = static_cast<int>(lua_tonumber(L, 1));
    const int b = static_cast<int>(lua_tonumber(L, 2));
    lua_pushnumber(L, adder->Add(a, b));
    return 1;
}

void RunLoop(benchmark::State& state, lua_State* L, const char* loop) {
    if (luaL_loadstring(L, loop) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    lua_setglobal(L, "loop");
    for (auto _ : state) {
        lua_getglobal(L, "loop");
        lua_pushnumber(L, CallsPerIteration);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * CallsPerIteration);
}

void BM_RawCApiCall(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    Adder adder;
    lua_pushlightuserdata(L, &adder);
    lua_pushcclosure(L, &RawAdd, 1);
    lua_setglobal(L, "add");
    RunLoop(state, L, "local n = ... local add = add local s = 0 for i = 1, n do s = add(i, 2) end return s");
    lua_close(L);
}
BENCHMARK(BM_RawCApiCall)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// Runs `script` against a bound Adder registered as the global "adder".
void RunBoundLoop(benchmark::State& state, const char* script) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    {
        corvid::CHost host(L);
        auto* cls = new corvid::impl::CustomClass<Adder>("Adder");
        cls->DeclareMethod("Add", &Adder::Add);
        host.Insert(corvid::Namespace("")->AddClass(cls));
        Adder adder;
        corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr, Adder>(L, &host, &adder);
        lua_setglobal(L, "adder");
        RunLoop(state, L, script);
        lua_close(L);
    }
}

void BM_BoundMethodCall(benchmark::State& state) {
    RunBoundLoop(state, "local n = ... local o = adder local s = 0 for i = 1, n do s = o.Add(i, 2) end return s");
}
BENCHMARK(BM_BoundMethodCall)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_BoundMethodCallKeptClosure(benchmark::State& state) {
    RunBoundLoop(state, "local n = ... local f = adder.Add local s = 0 for i = 1, n do s = f(i, 2) end return s");
}
BENCHMARK(BM_BoundMethodCallKeptClosure)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace
