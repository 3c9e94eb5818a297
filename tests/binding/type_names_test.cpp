// Type queries, const marking and casts from scripts; descriptions of Lua values and native types.
#include <gtest/gtest.h>

#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

class TypeNamesTest : public CorvidTest {
protected:
    TypeNamesTest() { RegisterTestClasses(*m_Host); }
};

TEST_F(TypeNamesTest, TypeQueriesDescribeTheLastArgument) {
    ASSERT_EQ(Run("t = test.Tracked(1)"), "");
    struct Case {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"__get_type()", "nil"},
        {"__get_type(1, 'x')", "string"},
        {"__get_type({})", "table"},
        {"__get_type(print)", "function"},
        {"__get_type(t)", "test.Tracked"},
        {"__get_typeex(t)", "test.Tracked owned"},
        {"__get_typeex(__const(t))", "test.Tracked const owned"},
        {"__get_typeex(3)", "number"},
        {"__get_rtti_type(t)", "corvid::impl::CustomClass<corvid::test::Tracked>"},
        {"__get_rtti_type()", "nil"},
        {"__get_rtti_type(true)", "boolean"},
        {"__const()", "nil"},
        {"__const(5)", "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
}

TEST_F(TypeNamesTest, ACastOfAValueKeepsTheValueAlive) {
    ASSERT_EQ(Run("s = __cast(test.shapes.Circle(), 'test.shapes.Shape')\n"
                  "t = __cast(__cast(test.shapes.Circle(), 'test.shapes.Shape'), test.shapes.Circle)"),
              "");
    Collect();
    EXPECT_EQ(Eval("__cast(s, test.shapes.Circle).radius"), "2.5");
    EXPECT_EQ(Eval("t.radius"), "2.5");
}

TEST_F(TypeNamesTest, CastsFollowTheRealClassOfTheObject) {
    ASSERT_EQ(Run("c = test.shapes.Circle(); s = __cast(c, 'test.shapes.Shape')"), "");
    EXPECT_EQ(Eval("__get_typeex(s)"), "test.shapes.Shape");
    EXPECT_EQ(Eval("__get_type(__cast(s, test.shapes.Circle))"), "test.shapes.Circle");
    EXPECT_EQ(Eval("__cast(s, test.shapes.Circle).radius"), "2.5");
    EXPECT_EQ(Eval("__cast(s, 'test.shapes.Square')"), "nil");
    EXPECT_EQ(Eval("__get_typeex(__cast(__const(test.shapes.Circle()), 'test.shapes.Shape'))"),
              "test.shapes.Shape const");
    EXPECT_EQ(Run("__cast(c, 'nowhere.Nothing')"), "LuaCast: can't target generic class for nowhere.Nothing");
    EXPECT_EQ(Run("__cast(c)"), "LuaCast: missings parameters");
    EXPECT_EQ(Run("__cast(1, 'test.shapes.Shape')"), "LuaCast: missings parameters");
    EXPECT_EQ(Run("__cast(c, {})"), "LuaCast: can't retreive target type name");
    EXPECT_EQ(Eval("__cast_unsafe(c, 'nowhere.Nothing')"), "nil");
    EXPECT_EQ(Eval("__cast_unsafe(c, test.shapes.Shape).id"), "7");
    EXPECT_EQ(Run("__cast_unsafe(1, 'test.shapes.Shape')"), "LuaCastUnsafe: missings parameters");
}

TEST_F(TypeNamesTest, CastsBetweenSiblingBasesGoThroughTheDerivedClass) {
    struct Left {
        virtual ~Left() = default;
        int l = 1;
    };
    struct Right {
        virtual ~Right() = default;
        int r = 2;
    };
    struct Both : Left, Right {};
    auto* left = new impl::CustomClass<Left>("Left");
    left->DeclareMember("l", &Left::l);
    auto* right = new impl::CustomClass<Right>("Right");
    right->DeclareMember("r", &Right::r);
    auto* both = new impl::CustomClass<Both>("Both");
    both->DeclareConstructor<>().DeclareBase<Left>().DeclareBase<Right>();
    m_Host->Insert(corvid::Namespace("m")->AddClass(left)->AddClass(right)->AddClass(both));
    ASSERT_EQ(Run("b = m.Both(); l = __cast(b, m.Left)"), "");
    EXPECT_EQ(Eval("__cast(l, m.Right).r"), "2");
    EXPECT_EQ(Eval("b.r + b.l"), "3");
}

TEST_F(TypeNamesTest, LuaValuesAreListedOnePerLine) {
    lua_settop(m_L, 0);
    lua_pushnumber(m_L, 1);
    lua_pushnil(m_L);
    lua_pushstring(m_L, "x");
    EXPECT_STREQ(impl::DescribeLuaParams(m_L, 1).c_str(), "* number\n* lua type: nil\n* string\n");
    EXPECT_STREQ(impl::DescribeLuaParams(m_L, -1).c_str(), "* string\n");
    EXPECT_STREQ(impl::DescribeLuaParams(m_L, 4).c_str(), "None\n");
    lua_settop(m_L, 0);
    ASSERT_EQ(Run("k = __const(test.Tracked(1))"), "");
    lua_getglobal(m_L, "k");
    lua_pushlightuserdata(m_L, m_L);
    lua_newuserdata(m_L, 4);  // a userdata that is not a bound object
    EXPECT_STREQ(impl::DescribeLuaParams(m_L, 1).c_str(),
                 "* custom class: const test.Tracked\n* raw pointer\n* userdata\n");
    lua_settop(m_L, 0);
}

TEST_F(TypeNamesTest, NativeTypesHaveTheirNames) {
    EXPECT_STREQ((impl::SignatureText<bool, int, unsigned, unsigned long, float, double>(m_Host).c_str()),
                 "bool, int, unsigned, unsigned long, float, double");
    EXPECT_STREQ((impl::SignatureText<const float&, const int&>(m_Host).c_str()), "const float&, const int&");
    EXPECT_STREQ(
        (impl::SignatureText<char, wchar_t, const char*, const wchar_t*, const char&, const wchar_t&>(m_Host)
             .c_str()),
        "char, wchar_t, const char*, const wchar_t*, const char&, const wchar_t&");
    EXPECT_STREQ((impl::SignatureText<const Vec&, Vec&, Vec*, const Vec*, Vec>(m_Host).c_str()),
                 "const test.Vec&, test.Vec&, test.Vec*, const test.Vec*, test.Vec");
    struct Unbound {};
    EXPECT_STREQ(impl::SignatureText<const Unbound&>(m_Host).c_str(), "const unknown type&");
    EXPECT_STREQ(impl::SignatureText<>(m_Host).c_str(), "");
}

TEST_F(TypeNamesTest, ForeignUserdataIsNeverTakenForABoundObject) {
    lua_newuserdata(m_L, sizeof(impl::UserdataRecord));
    lua_setglobal(m_L, "foreign");
    EXPECT_EQ(Eval("__get_type(foreign)"), "userdata");
    EXPECT_NE(Run("test.Describe(foreign)").find("no one can be used"), std::string::npos);
    EXPECT_EQ(Eval("__get_type(io.stdout)"), "userdata");
}

}  // namespace
}  // namespace corvid::test
