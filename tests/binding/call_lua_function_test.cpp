// Calling script functions by dotted name: lookup, arguments, the bool-result rule and the reports of
// a missing function, a bad result and a run error, with the stack as it was after every path.
#include "binding/corvid/call_lua_function.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/vector.h"
#include "engine/lua/engine_bindings.h"
#include "tests/binding/script_fixture.h"

namespace brio::test {
namespace {

class CallLuaFunctionTest : public ScriptStateTest {
protected:
    CallLuaFunctionTest() {
        Run(R"(
            calls = {}
            menu = { ["1"] = { f = function() return true end } }
            menu[2] = { f = function() return true end }
            function menu.answer() return menu.value end
            function menu.echo(x) return x end
            function menu.fail() error("broken handler") end
            function menu.record(a, b, c, d) calls[#calls + 1] = tostring(a) .. " " .. tostring(b) .. " " ..
                tostring(c) .. " " .. tostring(d) end
            menu.notfunction = 5
        )");
        m_Errors.clear();
    }
    lua_State* L() { return m_Lua.GetLuaState(); }
};

TEST_F(CallLuaFunctionTest, BoolResultsAndReports) {
    const std::string missing = "CallLuaFunction: error - can't find function ";
    const std::string badType = "CallLuaFunction: return value can't be converted to desired type.";
    struct Case {
        std::string function;
        const char* value;  // what menu.answer returns
        bool result;
        std::string report;
    };
    const Case cases[] = {
        {"menu.answer", "0.5", false, ""},
        {"menu.answer", "-1", true, ""},
        {"menu.answer", "true", true, ""},
        {"menu.answer", "false", false, ""},
        {"menu.answer", "'x'", false, badType},
        {"menu.answer", "nil", false, badType},
        {"menu.1.f", "0", true, ""},  // parts are string keys: menu["1"]
        {"menu.2.f", "0", false, missing + "menu.2.f."},
        {"menu.nothing", "0", false, missing + "menu.nothing."},
        {"nothing.at.all", "0", false, missing + "nothing.at.all."},
        {"menu.fail", "0", false, "broken handler"},
        {"menu.notfunction", "0", false, "attempt to call"},
        {"menu." + std::string(256, 'a'), "0", false, missing},
    };
    for (const Case& c : cases) {
        Run(std::string("menu.value = ") + c.value);
        m_Errors.clear();
        const int top = lua_gettop(L());
        EXPECT_EQ(corvid::CallLuaFunction<bool>(L(), c.function), c.result) << c.function << " " << c.value;
        if (c.report.empty())
            EXPECT_EQ(m_Errors, "") << c.function << " " << c.value;
        else
            EXPECT_NE(m_Errors.find(c.report), std::string::npos) << c.function << ": " << m_Errors;
        EXPECT_EQ(lua_gettop(L()), top) << c.function;
    }
}

TEST_F(CallLuaFunctionTest, ArgumentsOtherResultsAndTheNoResultForm) {
    const int top = lua_gettop(L());
    enum Kind { KindTwo = 2 };
    corvid::CallLuaFunction<void>(L(), "menu.record", std::wstring(L"pressed"), KindTwo, L'q', false);
    struct Unbound {};
    Unbound object;
    corvid::CallLuaFunction<void>(L(), "menu.record", &object, object, static_cast<Unbound*>(nullptr), 1.5f);
    EXPECT_EQ(Eval("calls[1]"), "pressed 2 q false");
    EXPECT_EQ(Eval("calls[2]"), "nil nil nil 1.5");  // objects of classes the state does not bind
    EXPECT_EQ(corvid::CallLuaFunction<std::string>(L(), "menu.echo", std::string("text")), "text");
    EXPECT_EQ(corvid::CallLuaFunction<std::wstring>(L(), "menu.echo", 7), L"");  // a number is no text
    EXPECT_NE(m_Errors.find("can't be converted"), std::string::npos);
    EXPECT_EQ(corvid::CallLuaFunction<int>(L(), "menu.echo", -2.75), -2);
    EXPECT_FLOAT_EQ(corvid::CallLuaFunction<float>(L(), "menu.echo", 0.25), 0.25f);
    EXPECT_TRUE(corvid::HasLuaFunction(L(), "menu.answer"));
    EXPECT_FALSE(corvid::HasLuaFunction(L(), "menu.notfunction"));
    EXPECT_FALSE(corvid::HasLuaFunction(L(), "menu.none"));
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(CallLuaFunctionTest, ObjectsOfBoundClassesArriveAsTheirValues) {
    misc::RegisterBindings(m_Lua);
    Run("function menu.sum(p, q) return p.X + p.Y + q.X end");
    const misc::Vector<int> point(3, 4);
    const misc::Vector<float> other(0.5f, 0);
    EXPECT_FLOAT_EQ(corvid::CallLuaFunction<float>(L(), "menu.sum", point, &other), 7.5f);
    EXPECT_EQ(m_Errors, "");
}

}  // namespace
}  // namespace brio::test
