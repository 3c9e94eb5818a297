// The host: names, namespaces, constants, global lookups and the host's own error report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/corvid/call_lua_function.h"
#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

using HostTest = CorvidTest;

TEST(ShortStringTest, KeepsTextInlineOrOnTheHeapAndOrdersShorterFirst) {
    const impl::ShortString inline13("abcdefghijklm");
    const impl::ShortString heap14("abcdefghijklmn");
    EXPECT_STREQ(inline13.c_str(), "abcdefghijklm");
    EXPECT_STREQ(heap14.c_str(), "abcdefghijklmn");
    impl::ShortString copy = heap14;
    copy = copy + "." + inline13;
    EXPECT_STREQ(copy.c_str(), "abcdefghijklmn.abcdefghijklm");
    copy = "x";
    EXPECT_STREQ(copy.c_str(), "x");
    EXPECT_TRUE(impl::ShortString("zz") < impl::ShortString("aaa"));
    EXPECT_TRUE(impl::ShortString("ab") < impl::ShortString("b\xff"));
    EXPECT_TRUE(impl::ShortString("a\x01") < impl::ShortString("a\xff"));  // unsigned bytes
    EXPECT_FALSE(impl::ShortString("ab") < impl::ShortString("ab"));
}

TEST_F(HostTest, TheHostIsFoundFromTheState) {
    EXPECT_EQ(GetHost(m_L), m_Host);
    EXPECT_EQ(m_Host->GetLuaState(), m_L);
    lua_State* other = luaL_newstate();
    EXPECT_EQ(GetHost(other), nullptr);
    lua_close(other);
}

TEST_F(HostTest, NamespacesPrefixTheirItemsInnermostFirst) {
    auto* inner = corvid::Namespace("gui");
    inner->AddFunction(corvid::Function("Npos", &Npos));
    auto* outer = corvid::Namespace("brio")->AddNamespace(inner);
    ASSERT_EQ(outer->GetFunctions().size(), 1u);
    EXPECT_STREQ(outer->GetFunctions()[0]->GetQualifiedName().c_str(), "brio.gui.Npos");
    EXPECT_STREQ(outer->GetFunctions()[0]->GetName().c_str(), "Npos");
    m_Host->Insert(outer);
    EXPECT_EQ(Eval("brio.gui.Npos()"), "4294967295");
}

TEST_F(HostTest, AnInsertFilterLeavesOutItemsMethodsPropertiesAndOperators) {
    std::vector<std::string> asked;
    m_Host->SetInsertFilter([&asked](const char* name, const char* method) {
        asked.push_back(std::string(name) + (method ? ":" + std::string(method) : ""));
        const std::string member = method ? method : "";
        return std::string(name) != "k.Npos" && std::string(name) != "k.Answer" && member != "Set" &&
               member != "value" && member != "__unm" && !(std::string(name) == "k.Vec" && member == "()");
    });
    auto* tracked = new impl::CustomClass<Tracked>("Tracked");
    tracked->DeclareConstructor<int>()
        .DeclareMethod("Get", &Tracked::Get)
        .DeclareMethod("Set", &Tracked::Set)
        .DeclareMember("value", &Tracked::value)
        .DeclareMember("flag", &Tracked::flag)
        .DeclareOperatorMethod(impl::OpUnm, &Tracked::Negate);
    auto* vec = new impl::CustomClass<Vec>("Vec");
    vec->DeclareConstructor<double>();
    m_Host->Insert(corvid::Namespace("k")
                       ->AddClass(tracked)
                       ->AddClass(vec)
                       ->AddFunction(corvid::Function("Npos", &Npos))
                       ->AddConstant(corvid::Constant("Answer", 42)));
    EXPECT_EQ(asked, (std::vector<std::string>{"k.Tracked", "k.Tracked:Get", "k.Tracked:Set",
                                               "k.Tracked:flag", "k.Tracked:value", "k.Tracked:__unm",
                                               "k.Tracked:()", "k.Vec", "k.Vec:()", "k.Npos", "k.Answer"}));
    EXPECT_EQ(Eval("k.Tracked(3).Get()"), "3");
    EXPECT_EQ(Eval("k.Tracked(3).flag"), "false");
    EXPECT_NE(Eval("pcall(function() return k.Tracked(3).value end)"), "true");
    EXPECT_NE(Eval("pcall(function() return -k.Tracked(3) end)"), "true");
    EXPECT_NE(Eval("pcall(function() return k.Vec(1) end)"), "true");  // "()" names the constructors
    EXPECT_EQ(Eval("tostring(k.Npos) .. tostring(k.Answer)"), "nilnil");
    EXPECT_NE(Eval("pcall(function() k.Tracked(3).Set(4) end)"), "true");
}

TEST_F(HostTest, ConstantsBecomePlainValues) {
    Tracked live(12);
    m_Host->Insert(corvid::Namespace("")->AddClass(new impl::CustomClass<Tracked>("Tracked")));
    m_Host->Insert(corvid::Namespace("")
                       ->AddConstant(corvid::Constant("g_Live", &live))
                       ->AddConstant(corvid::Constant("g_Null", static_cast<Tracked*>(nullptr)))
                       ->AddNamespace(corvid::Namespace("k")->AddConstant(corvid::Constant("Answer", 42))));
    EXPECT_EQ(Eval("__get_typeex(g_Live)"), "Tracked");
    EXPECT_EQ(Eval("g_Null"), "nil");
    EXPECT_EQ(Eval("k.Answer"), "42");
}

TEST_F(HostTest, FunctionsOfOneNameAreOverloadsAndMayLiveInClassTables) {
    RegisterTestClasses(*m_Host);
    m_Host->Insert(corvid::Namespace("test")->AddNamespace(corvid::Namespace("Tracked")->AddFunction(
        corvid::Function("Make", &MakeTracked, impl::NewAdoptPolicy(-1)))));
    EXPECT_EQ(Eval("test.Tracked.Make(3).Get()"), "3");
    EXPECT_EQ(Eval("test.Tracked(4).Get()"), "4");
    ASSERT_NE(m_Host->FindFunctions("test.F"), nullptr);
    EXPECT_EQ(m_Host->FindFunctions("test.F")->size(), 2u);
    EXPECT_NE(m_Host->FindClassByName("test.shapes.Circle"), nullptr);
    EXPECT_EQ(m_Host->FindClassByName("Circle"), nullptr);
    EXPECT_EQ(m_Host->FindClass(impl::ClassTypeOf<Circle>()), m_Host->FindClassByName("test.shapes.Circle"));
}

TEST_F(HostTest, FindLuaObjectPushesOnlyWhatItFinds) {
    ASSERT_EQ(Run("game = { update = function() end, n = 5 }"), "");
    const int top = lua_gettop(m_L);
    ASSERT_TRUE(FindLuaObject(m_L, "game.update"));
    EXPECT_TRUE(lua_isfunction(m_L, -1));
    lua_pop(m_L, 1);
    ASSERT_TRUE(FindLuaObject(m_L, "game"));
    lua_pop(m_L, 1);
    const char* missing[] = {"game.n.x", "game.none", "nothing", "nothing.at.all", "game.", ""};
    for (const char* name : missing) {
        EXPECT_FALSE(FindLuaObject(m_L, name)) << name;
        EXPECT_EQ(lua_gettop(m_L), top) << name;
    }
}

TEST_F(HostTest, TheBindingKeepsNothingInTheGlobalsAndItsLookupsRunNoScriptMetatable) {
    RegisterTestClasses(*m_Host);
    // Each row runs on a state that made objects of its classes and looked up their methods first.
    const struct {
        const char* script;
        const char* result;  ///< of the expression `result`
    } cases[] = {
        // Nothing of the binding is a global, nor a key or value of one (a light userdata).
        {"local found = {} for k, v in pairs(_G) do if type(k) ~= 'string' or type(v) == 'userdata' or "
         "k:find('CORVID') then found[#found + 1] = tostring(k) end end result = table.concat(found, ' ')",
         ""},
        {"result = tostring(getmetatable(test.Tracked(1)))", "false"},
        // What a script writes under the old names is its own.
        {"___CORVID_HOST_PTR = nil __CORVID_LUAOPERATORCLOSURESSTORAGE = {['test.Vec'] = {__gc = error}} "
         "local v = test.Vec(2) result = tostring(v.x + test.Tracked(3).Get())",
         "5"},
        {"___CORVID_HOST_PTR = io.stdout result = tostring(test.Tracked(4).Get())", "4"},
        // The globals' metatable is not asked for what the binding keeps.
        {"rawset(_G, '___CORVID_HOST_PTR', nil) setmetatable(_G, {__index = function(t, k) "
         "error('no global ' .. tostring(k)) end, __newindex = function() error('read only') end}) "
         "rawset(_G, 'result', tostring(test.Tracked(5).Get()))",
         "5"},
    };
    const auto result = [this] {
        lua_pushstring(m_L, "result");
        lua_rawget(m_L, LUA_GLOBALSINDEX);
        const std::string text = lua_isstring(m_L, -1) ? lua_tostring(m_L, -1) : "(none)";
        lua_pop(m_L, 1);
        return text;
    };
    ASSERT_EQ(Run("local t = test.Tracked(1) t.Get() t.Get() local v = test.Vec(1) local c = v.x"), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), "");
        EXPECT_EQ(result(), c.result);
        Collect();
    }
    // A call that fails reports through the host, found without the globals' metatable; a later
    // insertion writes past __newindex.
    ASSERT_EQ(Run("rawset(_G, 'fails', function() error('failed') end)"), "");
    CallLuaFunction<void>(m_L, "fails");
    m_Host->Insert(corvid::Namespace("later")->AddFunction(corvid::Function("Npos", &Npos)));
    EXPECT_EQ(Run("rawset(_G, 'result', tostring(rawget(_G, 'later').Npos()))"), "");
    EXPECT_EQ(result(), "4294967295");
}

TEST_F(HostTest, TheHostsReportRaisesTheTextAsALuaError) {
    m_Host->Insert(
        corvid::Namespace("")->AddFunction(corvid::Function("F", static_cast<std::string (*)(int)>(&F))));
    const std::string error = Run("F('%s%n')");
    EXPECT_NE(error.find("Parameters are:\n* string\n"), std::string::npos) << error;
    // An unbound base is reported when the class is inserted; the other items of the declaration stay.
    struct Lonely {};
    struct Child : Lonely {};
    auto* child = new impl::CustomClass<Child>("Child");
    child->DeclareConstructor<>().DeclareBase<Lonely>();
    testing::internal::CaptureStderr();
    m_Host->Insert(corvid::Namespace("")->AddClass(child)->AddFunction(corvid::Function("Npos", &Npos)));
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find(
                  "ClassUpCastConvertAdapter::GetTargetGenericClass: panic - can't find generic class for "
                  "corvid::impl::CustomClass<"),
              std::string::npos)
        << stderrText;
    EXPECT_EQ(Eval("Npos()"), "4294967295");
}

}  // namespace
}  // namespace corvid::test
