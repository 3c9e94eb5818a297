// Properties and constants: data members by kind, free-function properties, and replaced names.
#include <gtest/gtest.h>

#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

enum Mode { ModeA = 0, ModeB = 3 };

struct Props {
    int count = 0;
    bool on = false;
    Mode mode = ModeB;
    Vec pos{1};
    const Vec* ref = nullptr;
    int hidden = 5;
};
int GetHidden(Props& p) {
    return p.hidden;
}
void SetHidden(Props& p, int v) {
    p.hidden = v;
}

class PropertyTest : public CorvidTest {
protected:
    PropertyTest() {
        RegisterTestClasses(*m_Host);
        auto* cls = new impl::CustomClass<Props>("Props");
        cls->DeclareMember("count", &Props::count)
            .DeclareMember("on", &Props::on)
            .DeclareMember("mode", &Props::mode)
            .DeclareMember("pos", &Props::pos)
            .DeclareMember("ref", &Props::ref)
            .DeclareFreeProperty("hidden", &GetHidden, &SetHidden)
            .DeclareFreeProperty("readonly", &GetHidden)
            .DeclareMember("dup", &Props::count)
            .DeclareMember("dup", &Props::on)
            .AddEnumConstant("Dup", 1)
            .AddEnumConstant("Dup", 2);
        m_Host->Insert(corvid::Namespace("props")->AddClass(cls));
        impl::CreateCustomLuaVariable<impl::ByPtr, Props>(m_L, m_Host, &m_Props);
        lua_setglobal(m_L, "p");
    }
    Props m_Props;
};

TEST_F(PropertyTest, ArithmeticAndBoolMembersConvertTheirValue) {
    struct Case {
        const char* assignment;
        const char* read;
        const char* expected;
    };
    const Case cases[] = {
        {"p.count = true", "p.count", "1"},    {"p.count = 2.9", "p.count", "2"},
        {"p.count = -2.9", "p.count", "-2"},   {"p.on = 0.5", "p.on", "false"},
        {"p.on = 1", "p.on", "true"},          {"p.on = false", "p.on", "false"},
        {"p.hidden = 7.5", "p.readonly", "7"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.assignment), "") << c.assignment;
        EXPECT_EQ(Eval(c.read), c.expected) << c.assignment;
    }
    EXPECT_EQ(m_Props.hidden, 7);
}

TEST_F(PropertyTest, RefusedAssignmentsReportAndLeaveTheValue) {
    struct Case {
        const char* assignment;
        const char* error;
    };
    const Case cases[] = {
        {"p.count = 'x'", "MemberClass::PerformNewIndexOperator: can't convert a variable to assign.\n"},
        {"p.pos = 'x'", "MemberClass::PerformNewIndexOperator: can't convert a variable to assign.\n"},
        {"p.mode = 0", "MemberClass::PerformNewIndexOperator: left value has no assign operator.\n"},
        {"p.ref = test.Vec(1)", "MemberClass::PerformNewIndexOperator: can't assign to a const variable.\n"},
        {"p.readonly = 1",
         "FreePropertyClass::PerformNewIndexOperator: can't assign - no setter available.\n"},
        {"p.hidden = 'x'",
         "FreePropertyClass::PerformNewIndexOperator: can't convert params to call setter.\nParameters "
         "are:\n* string\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.assignment), c.error) << c.assignment;
    EXPECT_EQ(m_Props.count, 0);
    EXPECT_EQ(m_Props.mode, ModeB);
    EXPECT_EQ(m_Props.hidden, 5);
    EXPECT_DOUBLE_EQ(m_Props.pos.x, 1.0);
    EXPECT_EQ(Eval("p.mode"), "3");
    EXPECT_EQ(Eval("p.ref"), "nil");
}

int CallSetter(lua_State* L) {
    auto* property = static_cast<impl::GenericMember*>(lua_touserdata(L, 1));
    auto* record = static_cast<impl::UserdataRecord*>(lua_touserdata(L, 2));
    return property->PerformNewIndexOperator(L, record, 3);
}

// Scripts cannot reach this check (the newindex metamethod refuses const objects first).
TEST_F(PropertyTest, AFreePropertyRefusesAConstObject) {
    impl::FreePropertyClass<Props, int, int> property(&GetHidden, &SetHidden);
    impl::UserdataRecord record{&m_Props, nullptr, 0, 1, 0, impl::RecordMagic};
    lua_pushcfunction(m_L, &CallSetter);
    lua_pushlightuserdata(m_L, &property);
    lua_pushlightuserdata(m_L, &record);
    lua_pushnumber(m_L, 9);
    ASSERT_NE(lua_pcall(m_L, 3, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(m_L, -1),
                 "FreePropertyClass::PerformNewIndexOperator: can't change property at const object.\n");
    lua_pop(m_L, 1);
    EXPECT_EQ(m_Props.hidden, 5);
}

TEST_F(PropertyTest, ClassMembersAreLiveReferencesThatKeepTheOwnersConstness) {
    ASSERT_EQ(Run("local pos = p.pos; pos.x = 4"), "");
    EXPECT_DOUBLE_EQ(m_Props.pos.x, 4.0);
    m_Props.pos.x = 6;
    EXPECT_EQ(Eval("p.pos.x"), "6");
    ASSERT_EQ(Run("p.pos = 2"), "");  // assigned from a temporary built from the number
    EXPECT_DOUBLE_EQ(m_Props.pos.x, 2.0);
    ASSERT_EQ(Run("__const(p)"), "");
    EXPECT_EQ(Eval("__get_typeex(p.pos)"), "test.Vec const");
    EXPECT_EQ(Run("p.pos.x = 1"),
              "MetaOperatorNewIndex: can't assign a value to a member 'x' of a const object.\n");
}

TEST_F(PropertyTest, ASecondDeclarationOfANameReplacesTheFirst) {
    EXPECT_EQ(Eval("p.dup"), "false");  // the bool member, not the int
    EXPECT_EQ(Eval("p.Dup"), "2");
    EXPECT_EQ(Eval("props.Props.Dup"), "2");
}

}  // namespace
}  // namespace corvid::test
