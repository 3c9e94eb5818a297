// A state for scripts from anyone: the sandbox's libraries and require, the instruction budget of a
// call and of each coroutine resume, and the memory limit. Each refusal is a plain Lua error, and the
// state's next call runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/level_reach.h"
#include "engine/lua/level_sandbox.h"
#include "engine/lua/lua.h"
#include "support/footprint_audit.h"
#include "support/offered_calls.h"
#include "support/temp_dir.h"

namespace brio::lua {
namespace {

constexpr std::uint64_t Budget = 200000;
constexpr std::size_t MemoryLimit = std::size_t{8} << 20;

class SandboxTest : public ::testing::Test {
protected:
    SandboxTest() : m_Folder("lua_sandbox") {
        CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
        std::filesystem::create_directories(m_Folder.Path() / "scripts" / "lib");
        std::ofstream(m_Folder.Path() / "scripts" / "lib" / "tool.lua") << "loads = (loads or 0) + 1\n"
                                                                           "return { name = ... }\n";
        std::ofstream(m_Folder.Path() / "outside.lua") << "escaped = true\n";
        StateOptions options;
        options.sandbox = true;
        options.scriptsFolder = (m_Folder.Path() / "scripts").wstring();
        options.instructionBudget = Budget;
        options.memoryLimit = MemoryLimit;
        m_Lua = std::make_unique<CLua>(L"", false, options);
    }
    ~SandboxTest() override {
        m_Lua.reset();
        CLua::SetReportSink(nullptr);
    }

    /// The value of expression as text ("nil" for nil), through a fresh call.
    std::string Eval(const std::string& expression) {
        m_Reports.clear();
        if (!m_Lua->Run("result = tostring(" + expression + ")")) return "<failed>";
        lua_State* L = m_Lua->GetLuaState();
        lua_getglobal(L, "result");
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }

    brio::test::TempDir m_Folder;
    std::vector<std::string> m_Reports;
    std::unique_ptr<CLua> m_Lua;
};

TEST_F(SandboxTest, KeepsTheSafeLibrariesOnly) {
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"io", "nil"},
        {"debug", "nil"},
        {"package", "nil"},
        {"lfs", "nil"},
        {"dofile", "nil"},
        {"loadfile", "nil"},
        {"os.execute", "nil"},
        {"os.remove", "nil"},
        {"os.rename", "nil"},
        {"os.getenv", "nil"},
        {"os.exit", "nil"},
        {"os.tmpname", "nil"},
        {"type(os.time()) .. type(os.clock()) .. type(os.date()) .. type(os.difftime(2, 1))",
         "numbernumberstringnumber"},
        {"string.rep('ab', 2) .. table.concat({1, 2}) .. math.floor(2.5)", "abab122"},
        {"coroutine.resume(coroutine.create(function() return 1 end))", "true"},
        {"loadstring('return 6 * 7')()", "42"},
        {"load('return 6 * 7')()", "42"},
        {"select(2, loadstring(string.dump(function() end)))", "precompiled chunks are not loaded"},
        {"newproxy", "nil"},
        {"select(2, xpcall(function() error('x', 0) end, function(e) return e .. '!' end))", "x!"},
        {"select('#', pcall(function() return 1, 2 end)) .. select(3, pcall(function() return 1, 2 end))",
         "32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Eval(c.expression), c.value);
        EXPECT_TRUE(m_Reports.empty());
    }
}

TEST_F(SandboxTest, RequireLoadsScriptsOfTheScriptsFolderOnce) {
    EXPECT_EQ(Eval("require('lib.tool').name .. require('lib.tool').name .. loads"), "lib.toollib.tool1");
    for (const char* name : {"lfs", "../outside", "..outside", "lib/tool", "socket.core", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Eval(std::string("require('") + name + "')"), "<failed>");
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_NE(m_Reports[0].find("module '" + std::string(name) + "' not found"), std::string::npos)
            << m_Reports[0];
    }
    EXPECT_EQ(Eval("escaped"), "nil");
    EXPECT_EQ(Eval("load(function() return 'x = 1' end)"), "<failed>");  // source text only
}


TEST_F(SandboxTest, RequireOpensOnlyARegularFileAndPricesItsReadFirst) {
    const std::filesystem::path scripts = m_Folder.Path() / "scripts";
    // A FIFO without a writer: its open would wait for ever.
    ASSERT_EQ(mkfifo((scripts / "pipe.lua").c_str(), 0600), 0);
    std::filesystem::create_directories(scripts / "folder.lua");
    // Comments past what the compiler takes: the file is not read.
    std::ofstream(scripts / "big.lua") << std::string(MaxCompiledBytes, '-') << "\nbig = true\n";
    const struct {
        const char* name;
        const char* reported;
    } cases[] = {
        {"pipe", "module 'pipe' not found in the scripts folder"},
        {"folder", "module 'folder' not found in the scripts folder"},
        {"big", "module 'big' is not read: it is 65548 bytes long, more than the compiler takes (65536)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Eval(std::string("require('") + c.name + "')"), "<failed>");
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_NE(m_Reports[0].find(c.reported), std::string::npos) << m_Reports[0];
    }
    EXPECT_EQ(Eval("big"), "nil");
    EXPECT_EQ(Eval("require('lib.tool').name"), "lib.tool");  // the state's next call runs
}
TEST_F(SandboxTest, ACallPastTheBudgetEndsWithAnErrorAndTheNextCallRuns) {
    const char* scripts[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        // Every resume has a budget of its own, but the call's total is bounded too.
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        m_Reports.clear();
        EXPECT_FALSE(m_Lua->Run(script));
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_NE(m_Reports[0].find("script stopped: it ran past its budget of 200000 instructions"),
                  std::string::npos)
            << m_Reports[0];
        EXPECT_EQ(Eval("1 + 1"), "2");
    }
}

// Every record a script call logs, through any channel, is priced as a report before it is written:
// a loop of records ends after its budget's worth of them (within the budget hook's interval), not
// after its instructions' worth.
TEST_F(SandboxTest, EveryRecordACallLogsIsPricedBeforeItIsWritten) {
    static int logged;
    logged = 0;
    lua_register(m_Lua->GetLuaState(), "logRecord", [](lua_State*) {
        ++logged;
        GetLog().LogString(core::Error, "a record");
        return 0;
    });
    EXPECT_FALSE(m_Lua->Run("while true do logRecord() end"));
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_NE(m_Reports[0].find("ran past its budget"), std::string::npos) << m_Reports[0];
    EXPECT_GT(logged, 0);
    EXPECT_LE(logged, 300);  // Budget / ReportWork(8) records: 19, then the hook's next interval
}

TEST_F(SandboxTest, EachResumeHasABudgetOfItsOwn) {
    // Three threads of two thirds of the budget each, resumed in one call, all finish.
    ASSERT_TRUE(
        m_Lua->Run("function spend() local n = 0 for i = 1, 40000 do n = n + i end return n end\n"
                   "threads = {}\n"
                   "for i = 1, 3 do threads[i] = coroutine.create(function() spend() coroutine.yield()"
                   " spend() end) end"));
    EXPECT_EQ(
        Eval("select(2, pcall(function() local done = 0\n"
             "for round = 1, 2 do for _, t in ipairs(threads) do assert(coroutine.resume(t)) end end\n"
             "for _, t in ipairs(threads) do if coroutine.status(t) == 'dead' then done = done + 1 end end\n"
             "return done end))"),
        "3");
    // A thread past its budget dies; the caller goes on.
    const std::string message =
        Eval("select(2, coroutine.resume(coroutine.create(function() while true do end end)))");
    EXPECT_EQ(message.find("[string \"result = tostring("), 0u) << message;  // where it stopped
    EXPECT_NE(message.find("]:1: script stopped: it ran past its budget of 200000 instructions"),
              std::string::npos);
}

TEST_F(SandboxTest, TheLibrarysWorkIsCountedAndWorkPastTheBudgetIsRefusedBeforeItRuns) {
    const struct {
        const char* script;
        const char* report;  ///< empty: the script runs
    } cases[] = {
        {"assert(select(2, string.rep('word ', 1000):gsub('%s+', ' ')) == 1000)", ""},
        {"assert(('a.b.c'):gsub('%.', '/') == 'a/b/c' and ('key = 1'):match('^(%w+)%s*=%s*(%d+)$') == 'key')",
         ""},
        {"assert(string.find(string.rep('a', 1000), 'b', 1, true) == nil)", ""},
        {"local t = {3, 1, 2} table.sort(t) assert(t[1] == 1 and collectgarbage('count') > 0)", ""},
        {"string.find(string.rep('a', 30), string.rep('a*', 12) .. 'b')",
         "pattern too complex for a subject of 30 characters"},
        {"string.rep('x', 1e6)",
         "string.rep: a result of 1000000 bytes is more than a script's budget makes"},
        {"local t = {} for i = 1, 1e4 do t[i] = i end table.sort(t)",
         "table.sort: 10000 elements are more than a script's budget sorts"},
        {"collectgarbage('setpause', 0)", "collectgarbage: option 'setpause' is not available"},
        // A single call whose work would pass the budget is refused before it starts: a set is read
        // whole for each character, an empty text is repeated all the same, a replacement is copied
        // at each match, each byte of a date's format may be a conversion, an item of a format may
        // write hundreds of bytes.
        {"string.find(string.rep('a', 1000), '[' .. string.rep('b', 1000) .. ']')",
         "pattern too complex for a subject of 1000 characters"},
        {"string.gmatch(string.rep('a', 1000), '%f[' .. string.rep('b', 1000) .. ']')",
         "pattern too complex for a subject of 1000 characters"},
        {"string.rep('', 2^31 - 1)",
         "string.rep: 2147483647 repetitions are more than a script's budget makes"},
        {"local s = ('x'):rep(0) .. ('').rep('', 1e9)", "string.rep: 1000000000 repetitions are more than"},
        {"string.rep('a', 100):gsub('a', string.rep('r', 1e5))",
         "pattern and replacement too costly for a subject of 100 characters"},
        {"assert(select(2, string.rep('a', 100):gsub('a', string.rep('r', 2e4), 2)) == 2)", ""},
        {"os.date(string.rep('%c', 5000))", "os.date: the format is more work than a script's budget allows"},
        {"assert(#os.date('%Y-%m-%d %H:%M:%S') == 19)", ""},
        {"local n = {} for i = 1, 4000 do n[i] = i end string.format(string.rep('%99d', 4000), unpack(n))",
         "string.format: the text is more work than a script's budget allows"},
        {"local s = string.rep('q', 1e5) string.format('%q%q%q%q%q%q', s, s, s, s, s, s)",
         "string.format: the text is more work than a script's budget allows"},
        {"assert(string.format('%5.2f|%s|%q|%%', 3.14159, 'a', 'b') == ' 3.14|a|\"b\"|%')", ""},
        {"local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 9) assert(table.remove(t, 1) == 0 and #t "
         "== 4)",
         ""},
        {"local t = {} for i = 1, 3e4 do t[i] = i end for k = 1, 10 do table.insert(t, 1, 0) end",
         "script stopped: it ran past its budget of"},
        // gfind is the bounded gmatch; sorting strings, converting and copying texts, joining a
        // table's elements are spent by what they read.
        {"string.gfind(string.rep('a', 30), string.rep('a*', 12) .. 'b')",
         "pattern too complex for a subject of 30 characters"},
        {"string.gfind('x', string.rep('a?', 300))()", "pattern too complex (it nests more than 200 items)"},
        {"local n = 0 for w in string.gfind('a b c', '%a') do n = n + 1 end assert(n == 3)", ""},
        {"local s, t = string.rep('\\0', 1e5), {} for i = 1, 100 do t[i] = s end table.sort(t)",
         "table.sort: 100 strings of 100000 bytes are more than a script's budget sorts"},
        {"local t = {'b', 'c', 'a'} table.sort(t) assert(table.concat(t) == 'abc')", ""},
        {"local t = {} for i = 1, 1e4 do t[i] = i end table.concat(t, ',')",
         "table.concat: joining the elements is more work than a script's budget allows"},
        // A text of the budget's size, made in steps of their own: copying it takes the budget.
        {"big = string.rep('x', 1e5)", ""},
        {"big = big .. big", ""},
        {"big = big .. big .. 'x'", ""},
        {"string.upper(big)", "budget"},
        {"string.reverse(big)", "budget"},
        {"assert(#big:sub(-10) == 10) big:lower()", "budget"},
        {"assert(('abc'):upper() == 'ABC' and ('abc'):reverse() == 'cba' and ('abcdef'):sub(2, -2) == "
         "'bcde')",
         ""},
        // Raising and catching errors, calls and reports are work beyond their instructions.
        {"n = 0 while true do n = n + 1 pcall(error, 'x') end", "script stopped: it ran past its budget of"},
        {"while true do xpcall(function() while true do end end, function() while true do end end) end",
         "script stopped: it ran past its budget of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        m_Reports.clear();
        EXPECT_EQ(m_Lua->Run(c.script), *c.report == '\0');
        if (*c.report) {
            ASSERT_EQ(m_Reports.size(), 1u);
            EXPECT_NE(m_Reports[0].find(c.report), std::string::npos) << m_Reports[0];
        }
        EXPECT_EQ(Eval("1 + 1"), "2");
    }
    // Each caught error counts a thousand instructions' worth.
    EXPECT_LT(std::stod(Eval("n")), Budget / 1000.0);
}

TEST_F(SandboxTest, TheCallsOfOneUpdateShareItsBudgetAndAStatePastItIsStopped) {
    StateOptions options;
    options.sandbox = true;
    options.instructionBudget = Budget;
    options.updateBudget = Budget + Budget / 2;
    CLua lua(L"", false, options);
    const char* spend = "local n = 0 for i = 1, 40000 do n = n + i end";  // about 80,000 instructions
    for (int update = 0; update < 3; ++update) {
        lua.BeginUpdate();
        EXPECT_TRUE(lua.Run(spend));
        EXPECT_TRUE(lua.Run(spend));
    }
    EXPECT_TRUE(m_Reports.empty());
    lua.BeginUpdate();
    EXPECT_TRUE(lua.Run(spend));
    EXPECT_TRUE(lua.Run(spend));
    EXPECT_FALSE(lua.IsStopped());
    EXPECT_FALSE(lua.Run("while true do pcall(function() while true do end end) end"));
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_NE(m_Reports[0].find("scripts stopped: one update ran past their budget of 300000 instructions"),
              std::string::npos)
        << m_Reports[0];
    EXPECT_TRUE(lua.IsStopped());
    // Nothing runs again, and nothing more is reported.
    lua.BeginUpdate();
    EXPECT_FALSE(lua.Run("ran = true"));
    lua.CallLuaFunction("print");
    EXPECT_EQ(m_Reports.size(), 1u);
    lua_getglobal(lua.GetLuaState(), "ran");
    EXPECT_TRUE(lua_isnil(lua.GetLuaState(), -1));
    lua_pop(lua.GetLuaState(), 1);
}

/// A state whose script time runs on a clock the test moves: by hand, and by step at every reading.
class ScriptClockTest : public SandboxTest {
protected:
    ScriptClockTest() {
        StateOptions options;
        options.sandbox = true;
        options.instructionBudget = 1'000'000'000;  // the clock, not the counts, stops these scripts
        options.updateTime = std::chrono::milliseconds(50);
        options.clock = [this] { return m_Now += m_Step; };
        m_Lua = std::make_unique<CLua>(L"", false, options);
        // pass(ms): the script's own work takes that long.
        lua_pushlightuserdata(m_Lua->GetLuaState(), this);
        lua_pushcclosure(
            m_Lua->GetLuaState(),
            [](lua_State* L) {
                auto* self = static_cast<ScriptClockTest*>(lua_touserdata(L, lua_upvalueindex(1)));
                self->m_Now += std::chrono::milliseconds(static_cast<int>(luaL_checknumber(L, 1)));
                return 0;
            },
            1);
        lua_setglobal(m_Lua->GetLuaState(), "pass");
    }

    std::chrono::nanoseconds m_Now{0};
    std::chrono::nanoseconds m_Step{0};
};

TEST_F(ScriptClockTest, TheCallsOfOneUpdateShareItsScriptTimeAndAStatePastItIsStopped) {
    for (int update = 0; update < 3; ++update) {
        m_Lua->BeginUpdate();
        EXPECT_TRUE(m_Lua->Run("pass(20)"));
        EXPECT_TRUE(m_Lua->Run("pass(20)"));
        m_Now += std::chrono::seconds(1);  // the program's own time between script calls
    }
    EXPECT_TRUE(m_Reports.empty());
    m_Lua->BeginUpdate();
    EXPECT_TRUE(m_Lua->Run("pass(40)"));
    // Read between instructions: a loop after the limit is stopped within a few thousand of them.
    EXPECT_FALSE(m_Lua->Run("pass(20) n = 0 while true do n = n + 1 end"));
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_NE(m_Reports[0].find("scripts stopped: one update ran past their time of 50 ms"),
              std::string::npos)
        << m_Reports[0];
    EXPECT_TRUE(m_Lua->IsStopped());
    lua_getglobal(m_Lua->GetLuaState(), "n");
    EXPECT_LT(lua_tonumber(m_Lua->GetLuaState(), -1), 20000.0);
    lua_pop(m_Lua->GetLuaState(), 1);
    m_Lua->BeginUpdate();
    EXPECT_FALSE(m_Lua->Run("ran = true"));
    EXPECT_EQ(m_Reports.size(), 1u);
}

TEST_F(ScriptClockTest, TheClockStopsWorkNoCountSees) {
    // Each reading of the clock finds a millisecond gone: whatever runs between readings, the
    // update is stopped once its readings add up to the limit.
    m_Step = std::chrono::milliseconds(1);
    const char* scripts[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local s = {} while true do s[1] = tostring(1) end",
        "local t = {} for i = 1, 1e6 do t[i] = i end table.sort(t, function(a, b) return a > b end)",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        m_Lua = nullptr;
        m_Reports.clear();
        StateOptions options;
        options.sandbox = true;
        options.instructionBudget = 1'000'000'000;
        options.updateTime = std::chrono::milliseconds(50);
        options.clock = [this] { return m_Now += m_Step; };
        m_Lua = std::make_unique<CLua>(L"", false, options);
        m_Lua->BeginUpdate();
        EXPECT_FALSE(m_Lua->Run(script));
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_NE(m_Reports[0].find("scripts stopped: one update ran past their time of 50 ms"),
                  std::string::npos)
            << m_Reports[0];
    }
}

/// The processor time of this thread, in milliseconds.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// On the thread's own processor clock a watchdog ends the update at its deadline, however long each
// instruction runs and wherever it runs: a comparison of strings of zero bytes (a piece of the C
// library's comparison per byte) runs for milliseconds, with the hook's interval a thousand of them.
TEST_F(SandboxTest, TheUpdatesDeadlineStopsInstructionsThatEachRunForMilliseconds) {
    constexpr int UpdateMilliseconds = 50;
    const std::string strings = "local s = string.rep('\\0', 60000) local t = s .. '' n = 0 ";
    const std::string compare = "while true do local b = s < t n = n + 1 end";
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"in the call", strings + compare},
        {"in a coroutine", strings + "coroutine.resume(coroutine.create(function() " + compare + " end))"},
        {"in a wrapped coroutine", strings + "coroutine.wrap(function() " + compare + " end)()"},
        {"behind pcall", strings + "while true do pcall(function() " + compare + " end) end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StateOptions options;
        options.sandbox = true;
        options.instructionBudget = 1'000'000'000;  // the deadline, not the counts, stops these scripts
        options.updateTime = std::chrono::milliseconds(UpdateMilliseconds);
        m_Lua = std::make_unique<CLua>(L"", false, options);
        m_Reports.clear();
        m_Lua->BeginUpdate();
        const double start = ThreadMilliseconds();
        EXPECT_FALSE(m_Lua->Run(c.script));
        const double spent = ThreadMilliseconds() - start;
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_NE(m_Reports[0].find("scripts stopped: one update ran past their time of 50 ms"),
                  std::string::npos)
            << m_Reports[0];
        // A few comparisons past the deadline (about 52 ms here), not the hook's interval of them (200 to
        // 300 ms).
        EXPECT_LT(spent, 2.5 * UpdateMilliseconds);
        EXPECT_TRUE(m_Lua->IsStopped());
    }
}

TEST_F(SandboxTest, MemoryPastTheLimitIsRefusedAndFreedAfterTheCall) {
    // Without a budget, whose count of allocated bytes would end the call first.
    StateOptions options;
    options.sandbox = true;
    options.memoryLimit = MemoryLimit;
    m_Lua = std::make_unique<CLua>(L"", false, options);
    const std::size_t before = m_Lua->GetMemoryUsed();
    EXPECT_FALSE(m_Lua->Run("local t, s = {}, string.rep('x', 1e6) for i = 1, 100 do t[i] = s .. i end"));
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_EQ(m_Reports[0], "not enough memory");
    EXPECT_LT(m_Lua->GetMemoryUsed(), before + MemoryLimit / 4);
    EXPECT_EQ(Eval("#string.rep('x', 1000)"), "1000");
    // Caught and tried again, the allocation still fails.
    EXPECT_EQ(Eval("select(2, pcall(function() local s = string.rep('x', 1e8) end)) .. "
                   "select(2, pcall(function() local s = string.rep('x', 1e8) end))"),
              "not enough memorynot enough memory");
}

// A sandboxed state with the value types and the clip classes, which no level state reaches but whose
// calls are the only overloads of their names.
TEST_F(SandboxTest, WhatEveryBoundCallOfASandboxedStateGrowsIsCountedAndReadingNeedsNoRoom) {
    StateOptions options;
    options.sandbox = true;
    options.memoryLimit = MemoryLimit;
    m_Lua = std::make_unique<CLua>(L"", false, options);
    brio::misc::RegisterBindings(*m_Lua);
    const struct {
        const char* script;
        std::size_t grown;  ///< at least, counted against the state
    } cases[] = {
        // The only overload of its name, called at once.
        {"p = brio.misc.anim.CPath() local v = brio.misc.FloatVector(1, 1) "
         "for i = 1, 1000 do p.AddAbsPoint(v, v, v) end",
         100000},
        // Found through a base class, and its closure kept.
        {"o = brio.misc.anim.CPathObject() local s = brio.misc.anim.CClipObjectState() "
         "local insert = o.InsertKeyState for i = 1, 4000 do insert(i, true, s, false) end",
         100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::size_t before = m_Lua->GetObjectMemoryCount();
        EXPECT_TRUE(m_Lua->Run(c.script)) << (m_Reports.empty() ? "" : m_Reports.back());
        EXPECT_GE(m_Lua->GetObjectMemoryCount(), before + c.grown);
        const test::FootprintAudit audit = test::AuditFootprints(*m_Lua);
        EXPECT_EQ(audit.live + audit.givenUp, audit.counted);
    }
    // A text of more than half the room left is read, and refused only where it could grow.
    ASSERT_TRUE(m_Lua->Run("p, o = nil, nil big = _T(string.rep('z', 1.2e6)) collectgarbage()"));
    EXPECT_EQ(Eval("big.find(_T('q'), 0) == big.find(_T('q'), 0)"), "true");
    EXPECT_TRUE(m_Reports.empty()) << m_Reports.front();
    EXPECT_EQ(Eval("big.append(big)"), "<failed>");
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_NE(m_Reports[0].find("not enough memory"), std::string::npos) << m_Reports[0];
    const test::FootprintAudit audit = test::AuditFootprints(*m_Lua);
    EXPECT_EQ(audit.live + audit.givenUp, audit.counted);
}

/// Objects of each engine class a level can make, for their metatables.
constexpr const char* EngineObjects =
    "local s = std.string() objects = {s, _T('x'), s.begin(), s.rbegin(), _T('x').begin(), "
    "_T('x').rbegin(), brio.misc.FloatVector(1, 2), brio.misc.FloatRect(0, 0, 1, 1), "
    "brio.graphics.Color(1, 2, 3, 4)}";

// Closed by default for work as the reach list is for reach: every C function of a state of the
// engine's level part is priced by its arguments before it runs or on a list of calls of bounded work.
TEST(LevelStateWorkTest, EveryCallALevelStateOffersIsPricedOrOfBoundedWork) {
    StateOptions options;
    options.sandbox = true;
    options.instructionBudget = Budget;
    CLua lua(L"", false, options);
    RegisterLevelEngineBindings(lua);
    const std::map<std::string, bool> calls = test::OfferedCalls(lua, EngineObjects);
    const std::vector<std::string> unpriced = test::UnlistedCalls(calls, {&EngineLevelBoundedCalls()});
    int priced = 0;
    for (const auto& [name, isPriced] : calls) priced += isPriced;
    EXPECT_TRUE(unpriced.empty()) << "neither priced nor of bounded work: "
                                  << ::testing::PrintToString(unpriced);
    EXPECT_GE(priced, 15);
    // The walk sees the library, its string metatable, the classes' methods and what the library makes.
    for (const char* name :
         {"string.gfind", "string.upper", "std.string:find", "ipairs()", "brio.misc.FloatVector:()",
          "brio.misc.FloatVector:__add", "std.wstring:__concat", "table.sort", "_T"})
        EXPECT_EQ(calls.count(name), 1u) << name;
    for (const char* name : {"print", "string.dump", "table.maxn"}) EXPECT_EQ(calls.count(name), 0u) << name;
}

TEST(LuaStateTest, AStateWithoutOptionsKeepsEveryLibrary) {
    CLua lua(L"", false);
    EXPECT_TRUE(
        lua.Run("assert(io.open and os.execute and os.getenv and lfs.mkdir and package.loadlib and "
                "debug.getregistry and dofile and loadfile and require)\n"
                "while_ok = 0 for i = 1, 3e6 do while_ok = i end"));
}

}  // namespace
}  // namespace brio::lua
