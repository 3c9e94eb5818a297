// The script state: running scripts, its error report, the registry of states, LuaFileSystem,
// precompiled chunks and reloading of changed script files.
#include "engine/lua/lua.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "binding/corvid/corvid.h"
#include "engine/misc/file_watcher.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace brio::lua {
namespace {

std::vector<std::string> g_Boxes;

void CaptureBox(const char* title, const char* text) {
    g_Boxes.push_back(std::string(title) + "|" + text);
}

std::string Twice(const std::string& s) {
    return s + s;
}
int Half(int v) {
    return v / 2;
}

void WriteFile(const std::wstring& path, const std::string& text) {
    std::ofstream out(platform::NativePath(path), std::ios::binary | std::ios::trunc);
    out << text;
}

class LuaTest : public ::testing::Test {
protected:
    LuaTest() {
        g_Boxes.clear();
        CLua::SetMessageBoxFunction(&CaptureBox);
    }
    ~LuaTest() override { CLua::SetMessageBoxFunction(nullptr); }

    static double Number(CLua& lua, const char* global) {
        lua_getglobal(lua.GetLuaState(), global);
        const double value = lua_tonumber(lua.GetLuaState(), -1);
        lua_pop(lua.GetLuaState(), 1);
        return value;
    }
    static std::string Text(CLua& lua, const char* global) {
        lua_getglobal(lua.GetLuaState(), global);
        const char* text = lua_tostring(lua.GetLuaState(), -1);
        std::string value = text ? text : "<nil>";
        lua_pop(lua.GetLuaState(), 1);
        return value;
    }
};

TEST_F(LuaTest, RunsSourceTextAndReportsFailures) {
    CLua lua(L"", false);
    EXPECT_TRUE(lua.Run("a = 1 + 2"));
    EXPECT_EQ(Number(lua, "a"), 3);
    EXPECT_TRUE(lua.Run(std::wstring(L"b = 'wide'")));
    EXPECT_EQ(Text(lua, "b"), "wide");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(lua.Run("a = = 2"));
    EXPECT_FALSE(lua.Run("c = 1; error('100%s done %d')"));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_Boxes.size(), 2u);
    EXPECT_NE(g_Boxes[0].find("Lua Error!|[string \"a = = 2\"]:1:"), std::string::npos) << g_Boxes[0];
    // The text is shown as it is, never used as a format.
    EXPECT_NE(g_Boxes[1].find("100%s done %d"), std::string::npos) << g_Boxes[1];
    EXPECT_NE(errors.find("100%s done %d\n"), std::string::npos);
    // Globals set before the failure stay; the state goes on.
    EXPECT_EQ(Number(lua, "c"), 1);
    EXPECT_TRUE(lua.Run("d = 4"));
}

TEST_F(LuaTest, DeepPatternsAreAScriptErrorNotAStackOverflow) {
    // "a?" nests one matcher call per item: 200 are allowed, one more is refused before matching.
    CLua lua(L"", false);
    ASSERT_TRUE(
        lua.Run("s = string.rep('a', 300000)\n"
                "function deep(n) return string.rep('a?', n) end"));
    struct Case {
        const char* what;
        const char* script;
        bool runs;
    };
    const Case cases[] = {
        {"match at the bound", "r = string.match('aaa', deep(200))", true},
        {"match past the bound", "r = string.match('aaa', deep(201))", false},
        {"a pattern that would overflow the stack", "r = string.match(s, deep(300000))", false},
        {"as a method", "r = s:match(deep(300000))", false},
        {"find", "r = string.find(s, deep(300000))", false},
        {"find of plain text", "r = string.find(s, deep(300000), 1, true)", true},
        {"gmatch", "for w in string.gmatch(s, deep(300000)) do end", false},
        {"gsub", "r = string.gsub(s, deep(300000), '')", false},
        {"captures count", "r = string.match('ab', string.rep('()', 30) .. 'a')", true},
        {"sets and escapes nest nothing", "r = string.match('a', string.rep('[%a?*]', 300) .. '%b()%f[%w]')",
         true},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        g_Boxes.clear();
        EXPECT_EQ(lua.Run(c.script), c.runs) << c.what;
        if (!c.runs) {
            ASSERT_EQ(g_Boxes.size(), 1u) << c.what;
            EXPECT_NE(g_Boxes[0].find("pattern too complex"), std::string::npos) << g_Boxes[0];
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(lua.Run("r = ('key=value'):match('(%w+)=(%w+)')"));
    EXPECT_EQ(Text(lua, "r"), "key");
}

TEST_F(LuaTest, ABindingFailureIsReportedAndTheScriptGoesOn) {
    CLua lua(L"", false);
    lua.Insert(corvid::Namespace("t")
                   ->AddFunction(corvid::Function("Half", &Half))
                   ->AddFunction(corvid::Function("Twice", &Twice)));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(lua.Run("n = select('#', t.Half('x')); after = t.Half(9)"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Number(lua, "n"), 0);
    EXPECT_EQ(Number(lua, "after"), 4);
    const std::string expected =
        "Can't match function to call t.Half, candidates are:\nt.Half(int)\nParameters are:\n* string\n"
        "Caused by: no one can be used.\n";
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_EQ(g_Boxes[0], std::string("Lua Error!|") + expected);
    EXPECT_NE(errors.find(expected + "\n"), std::string::npos);
    // Nothing binds std::string here, so the argument cannot be converted: the one report is the
    // failed choice.
    g_Boxes.clear();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(lua.Run("t.Twice('a')"));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_NE(g_Boxes[0].find("Caused by: no one can be used."), std::string::npos);
}

TEST_F(LuaTest, AReportSinkReplacesTheDefaultReport) {
    std::vector<std::string> seen;
    CLua::SetReportSink([&seen](const std::string& text) { seen.push_back(text); });
    CLua lua(L"", false);
    lua.ReportError("%d%%", 50);
    CLua::SetReportSink(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"50%"});
    EXPECT_TRUE(g_Boxes.empty());
}

TEST_F(LuaTest, AnErrorValueWithoutTextIsReportedWithAPlaceholder) {
    CLua lua(L"", false);
    lua_State* L = lua.GetLuaState();
    lua_settop(L, 0);
    const struct {
        const char* script;
        const char* report;
    } cases[] = {
        {"error({})", "(error object is not a string)"},
        {"error(nil)", "(error object is not a string)"},
        {"error(io.stdout)", "(error object is not a string)"},
        {"error(setmetatable({}, {__tostring = function() return 'x' end}))", "(error object is not a string)"},
        {"error(5, 0)", "5"},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        g_Boxes.clear();
        EXPECT_FALSE(lua.Run(c.script)) << c.script;
        EXPECT_EQ(g_Boxes, std::vector<std::string>{std::string("Lua Error!|") + c.report}) << c.script;
        EXPECT_EQ(lua_gettop(L), 0) << c.script;
    }
    // Called directly, the value at the top is reported and taken; the values below stay.
    g_Boxes.clear();
    lua_pushnumber(L, 1);
    lua_newtable(L);
    lua.ReportLuaError();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(g_Boxes, std::vector<std::string>{"Lua Error!|(error object is not a string)"});
    lua_settop(L, 0);
}

TEST_F(LuaTest, StatesAreFoundByTheirId) {
    auto first = std::make_unique<CLua>(L"main", false);
    EXPECT_EQ(CLua::GetLua(L"main"), first.get());
    EXPECT_EQ(first->GetId(), L"main");
    EXPECT_EQ(CLua::GetLua(L"other"), nullptr);
    {
        CLua unnamed(L"", false);
        EXPECT_EQ(CLua::GetLua(L""), nullptr);
    }
    {
        CLua second(L"main", false);  // the earlier entry stays
        EXPECT_EQ(CLua::GetLua(L"main"), first.get());
    }
    EXPECT_EQ(CLua::GetLua(L"main"), first.get());
    first.reset();
    EXPECT_EQ(CLua::GetLua(L"main"), nullptr);
}

TEST_F(LuaTest, LuaFileSystemIsOpenInEveryState) {
    CLua lua(L"", false);
    EXPECT_TRUE(lua.Run("dir = lfs.currentdir(); same = require('lfs') == lfs"));
    EXPECT_EQ(Text(lua, "dir"), std::filesystem::current_path().string());
    EXPECT_EQ(Text(lua, "same"), "<nil>");  // booleans have no text form
    lua_getglobal(lua.GetLuaState(), "same");
    EXPECT_TRUE(lua_toboolean(lua.GetLuaState(), -1));
    lua_pop(lua.GetLuaState(), 1);
    // lfs raises its errors through the C++ state like any Lua error.
    EXPECT_TRUE(lua.Run("ok, message = pcall(lfs.attributes, {})"));
    EXPECT_NE(Text(lua, "message"), "<nil>");
}

TEST_F(LuaTest, LoadsSourceAndPrecompiledScriptFiles) {
    test::TempDir dir("lua");
    const std::wstring source = dir.File("a.lua");
    WriteFile(source, "loaded = (loaded or 0) + 1\nreturn 7\n");
    CLua lua(L"", false);
    lua_State* L = lua.GetLuaState();
    const int top = lua_gettop(L);
    lua.LoadScript(source);
    EXPECT_EQ(Number(lua, "loaded"), 1);
    ASSERT_EQ(lua_gettop(L), top + 1);  // the chunk's result stays on the stack
    EXPECT_EQ(lua_tonumber(L, -1), 7);
    lua_settop(L, top);

    // A chunk dumped by this Lua.
    ASSERT_EQ(luaL_loadstring(L, "dumped = 'yes'"), 0);
    std::string bytes;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &bytes);
    lua_pop(L, 1);
    const std::wstring dumped = dir.File("dumped.luac");
    WriteFile(dumped, bytes);
    lua.LoadScript(std::string(platform::NativePath(dumped)).c_str());
    EXPECT_EQ(Text(lua, "dumped"), "yes");

    // A chunk made by the Lua 5.1 compiler.
    const std::string compiled = platform::NativePath(dir.File("compiled.luac"));
    const std::wstring compiledSource = dir.File("compiled.lua");
    WriteFile(compiledSource, "compiled = 6 * 7\n");
    const std::string command =
        "luac5.1 -o '" + compiled + "' '" + platform::NativePath(compiledSource) + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "luac5.1 is not installed";
    lua.LoadScript(compiled.c_str());
    EXPECT_EQ(Number(lua, "compiled"), 42);
    EXPECT_TRUE(g_Boxes.empty());
}

TEST_F(LuaTest, AMissingFileIsReported) {
    CLua lua(L"", false);
    testing::internal::CaptureStderr();
    lua.LoadScript(L"no/such/script.lua");
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_NE(g_Boxes[0].find("cannot open no/such/script.lua"), std::string::npos) << g_Boxes[0];
    EXPECT_NE(errors.find("cannot open"), std::string::npos);
}

TEST_F(LuaTest, APipeOrFolderIsReportedAtOnce) {
    brio::test::TempDir dir("lua");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.lua").c_str(), 0600), 0);
    CLua lua(L"", false);
    testing::internal::CaptureStderr();
    lua.LoadScript(dir.File("pipe.lua"));  // would wait for a writer
    lua.LoadScript(dir.Path().wstring());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_Boxes.size(), 2u);
    for (const std::string& box : g_Boxes)
        EXPECT_NE(box.find("not a regular file"), std::string::npos) << box;
}

TEST_F(LuaTest, ChangedScriptFilesAreRunAgain) {
    misc::CFileWatcher::SetDisabled(false);
    test::TempDir dir("lua");
    const std::wstring script = dir.File("watched.lua");
    const std::wstring broken = dir.File("broken.lua");
    WriteFile(script, "runs = (runs or 0) + 1\n");
    WriteFile(broken, "this is not lua");
    CLua lua(L"", true);
    CLua plain(L"", false);
    lua.LoadScript(script);
    plain.LoadScript(script);
    testing::internal::CaptureStderr();
    lua.LoadScript(broken);  // watched although it failed
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Number(lua, "runs"), 1);
    g_Boxes.clear();

    // Each file is replaced in one step, so the watcher finds one change per file.
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
    test::ReplaceFile(platform::NativePath(script), "runs = (runs or 0) + 10\n", later);
    test::ReplaceFile(platform::NativePath(broken), "fixed = true\n", later);
    const auto fixed = [&] {
        lua_getglobal(lua.GetLuaState(), "fixed");
        const bool value = lua_toboolean(lua.GetLuaState(), -1);
        lua_pop(lua.GetLuaState(), 1);
        return value;
    };
    // Both files may not be seen in the same pass; the deadline is only for a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while ((Number(lua, "runs") == 1 || !fixed()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lua.CheckFileChanges();
        plain.CheckFileChanges();
    }
    EXPECT_EQ(Number(lua, "runs"), 11);  // run again in the same state, nothing reset
    EXPECT_TRUE(fixed());
    lua.CheckFileChanges();
    EXPECT_EQ(Number(lua, "runs"), 11);  // no new changes: nothing runs
    EXPECT_EQ(Number(plain, "runs"), 1);
    EXPECT_TRUE(g_Boxes.empty());
    misc::CFileWatcher::SetDisabled(true);
}

TEST_F(LuaTest, RegisteringTheEngineInterfaceLeavesTheStateUsable) {
    CLua lua(L"", false);
    RegisterEngineBindings(lua);
    EXPECT_TRUE(lua.Run("x = __get_type(lfs)"));
    EXPECT_EQ(Text(lua, "x"), "table");
}

}  // namespace
}  // namespace brio::lua
