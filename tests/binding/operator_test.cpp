// Operators: generators over both operands by position, member functions in operator form, and
// constness of the object.
#include <gtest/gtest.h>

#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

struct Num {
    double v;
    Num Scaled(float k) const { return Num{v * k}; }
};
Num operator+(Num& a, int b) {
    return Num{a.v + b};
}
Num operator-(int a, const Num& b) {
    return Num{a - b.v};
}
bool operator==(Num& a, const Num& b) {
    return a.v == b.v;
}
bool operator<(const Num& a, const Num& b) {
    return a.v < b.v;
}
Num* MakeNum(double v) {
    return new Num{v};
}

class OperatorTest : public CorvidTest {
protected:
    OperatorTest() {
        auto* cls = new impl::CustomClass<Num>("Num");
        cls->DeclareFactoryConstructor<&MakeNum>()
            .DeclareMember("v", &Num::v)
            .DeclareOperator<impl::OpAdd, 0, 1, int>()
            .DeclareOperator<impl::OpSub, 1, 0, int>()
            .DeclareOperator<impl::OpEq, 0, 1, impl::SelfTypeTag>()
            .DeclareOperator<impl::OpLt, 1, 1, impl::ConstSelfTypeTag>()
            .DeclareOperatorMethod(impl::OpMul, &Num::Scaled);
        m_Host->Insert(corvid::Namespace("ops")->AddClass(cls));
    }
};

TEST_F(OperatorTest, OperandsAreMatchedByPosition) {
    ASSERT_EQ(Run("a = ops.Num(2); b = ops.Num(2); c = ops.Num(5)"), "");
    struct Case {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"(a + 3).v", "5"}, {"(a + true).v", "3"}, {"(10 - a).v", "8"},
        {"a == b", "true"}, {"a == c", "false"},   {"a < c", "true"},
        {"c < a", "false"}, {"(a * 1.5).v", "3"},  {"__get_typeex(a + 1)", "ops.Num owned"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
}

TEST_F(OperatorTest, AnOperandOnTheWrongSideDoesNotMatch) {
    ASSERT_EQ(Run("a = ops.Num(2)"), "");
    EXPECT_EQ(Run("local x = 3 + a"),
              "Can't match method to call 'ops.Num.__add', candidates are:\n__add(ops.Num&, int)\n"
              "Parameters are:\n* number\n* custom class: ops.Num\nCaused by: no one can be used.\n");
    EXPECT_NE(Run("local x = a - 3").find("Caused by: no one can be used."), std::string::npos);
    EXPECT_NE(Run("local x = 2 * a").find("'ops.Num.__mul'"), std::string::npos);
}

TEST_F(OperatorTest, ConstObjectsReachOnlyConstOperators) {
    ASSERT_EQ(Run("a = __const(ops.Num(2)); b = ops.Num(3)"), "");
    EXPECT_EQ(Eval("a < b"), "true");
    EXPECT_EQ(Eval("(10 - a).v"), "8");
    EXPECT_EQ(Eval("(a * 2).v"), "4");
    EXPECT_NE(Run("local x = a + 1").find("'ops.Num.__add const'"), std::string::npos);
    EXPECT_NE(Run("local x = a == ops.Num(2)").find("Caused by: no one can be used."), std::string::npos);
}

}  // namespace
}  // namespace corvid::test
