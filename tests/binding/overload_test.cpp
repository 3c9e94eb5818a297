// Overload choice by argument cost, the failure reports, and the temporaries of implicit construction.
#include <gtest/gtest.h>

#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

class OverloadTest : public CorvidTest {
protected:
    OverloadTest() {
        RegisterTestClasses(*m_Host);
        g_VecCounts = {};
    }
};

TEST_F(OverloadTest, TheCheapestOverloadIsCalled) {
    struct Case {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"test.F(1)", "int"},
        {"test.F(true)", "bool"},
        {"test.H(nil)", "null"},
        {"test.H('text')", "text"},
        {"test.H(2)", "int"},
        {"test.H(false)", "int"},
        {"test.Npos()", "4294967295"},
        {"test.Wide('abc')", "abc"},
        {"test.Wide(nil)", "null"},
        {"test.FirstChar('q')", "q"},
        {"test.Length(2.5)", "2.5"},
        {"test.Sum(1, 2)", "3"},
        {"test.Sum(test.Vec(1), 2)", "3"},
        {"test.KindOf(nil)", "null"},
        {"test.KindOf(test.shapes.Square())", "square"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
}

TEST_F(OverloadTest, AFloatDoubleTieIsReportedAsAmbiguity) {
    EXPECT_EQ(Run("test.G(1.5)"),
              "Can't match function to call test.G, candidates are:\ntest.G(float)\ntest.G(double)\n"
              "Parameters are:\n* number\nCaused by: ambiguity.\n");
}

TEST_F(OverloadTest, AMismatchListsEveryCandidateAndTheArguments) {
    EXPECT_EQ(Run("test.F(nil, 'x')"),
              "Can't match function to call test.F, candidates are:\ntest.F(int)\ntest.F(bool)\n"
              "Parameters are:\n* lua type: nil\n* string\nCaused by: no one can be used.\n");
    EXPECT_EQ(Run("test.F()"),
              "Can't match function to call test.F, candidates are:\ntest.F(int)\ntest.F(bool)\n"
              "Parameters are:\nNone\nCaused by: no one can be used.\n");
    EXPECT_EQ(Run("test.Describe(1)"),
              "Can't match function to call test.Describe, candidates are:\n"
              "test.Describe(const test.shapes.Shape&)\nParameters are:\n* number\nCaused by: no one can be "
              "used.\n");
    EXPECT_EQ(Run("test.Tracked('x')"),
              "Can't match constructor to create test.Tracked, candidates are:\nTracked()\nTracked(int)\n"
              "Parameters are:\n* string\nCaused by: no one can be used.");
}

TEST_F(OverloadTest, ArgumentsOutsideTheirTypesDoNotMatch) {
    const char* failing[] = {"test.FirstChar('ab')", "test.FirstChar('')", "test.F('5')",
                             "test.H({})",           "test.F(1, 2)",       "test.Sum(1)",
                             "test.Npos(1)",         "test.Describe(nil)", "test.Unsigned(-1)"};
    for (const char* code : failing)
        EXPECT_NE(Run(code).find("no one can be used"), std::string::npos) << code;
}

TEST_F(OverloadTest, CostsMultiplyAcrossTheArguments) {
    lua_settop(m_L, 0);
    ASSERT_EQ(Run("c = test.shapes.Circle()"), "");
    lua_getglobal(m_L, "c");
    lua_pushnumber(m_L, 1);
    lua_pushnumber(m_L, 2);
    // Circle → Shape (conversion) and two numbers → Vec (implicit construction).
    EXPECT_EQ(impl::ParameterMatcher<const Shape&>::MatchParam(m_L, 1, true), 2);
    EXPECT_EQ(impl::ParameterMatcher<const Vec&>::MatchParam(m_L, 2, true), 3);
    EXPECT_EQ(impl::ParameterMatcher<const Vec&>::MatchParam(m_L, 2, false), impl::CostNoMatch);
    EXPECT_EQ((impl::MatchArguments<const Vec&, const Vec&>(m_L, 2, 0, true)), 9);
    EXPECT_EQ((impl::MatchArguments<const Shape&, const Vec&>(m_L, 1, 1, true)), impl::CostNoMatch);
    EXPECT_EQ((impl::MatchArguments<const Shape&, double, double>(m_L, 1, 0, true)), 2);
    EXPECT_EQ((impl::MatchArguments<>(m_L, 4, 0, true)), 1);
    lua_settop(m_L, 0);
}

TEST_F(OverloadTest, ImplicitTemporariesLiveUntilTheCallReturns) {
    const std::size_t depth = m_Host->GetHolderStackDepth();
    EXPECT_EQ(Eval("test.Sum(1.5, 2)"), "3.5");
    EXPECT_EQ(g_VecCounts.constructed, 2);
    EXPECT_EQ(g_VecCounts.destroyed, 2);
    EXPECT_EQ(m_Host->GetHolderStackDepth(), depth);
    // A failed choice makes none.
    EXPECT_NE(Run("test.Sum(1, 'x')"), "");
    EXPECT_EQ(g_VecCounts.constructed, 2);
}

TEST_F(OverloadTest, ALuaErrorRaisedInsideACallStillDestroysItsTemporaries) {
    g_ErrorState = m_L;
    const std::size_t depth = m_Host->GetHolderStackDepth();
    EXPECT_NE(Run("test.RaiseLuaError(1)").find("raised 5"), std::string::npos);
    EXPECT_EQ(g_VecCounts.constructed, 1);
    EXPECT_EQ(g_VecCounts.destroyed, 1);
    EXPECT_EQ(m_Host->GetHolderStackDepth(), depth);
}

TEST_F(OverloadTest, TheHolderStackPopsNewestFirst) {
    std::vector<int> order;
    struct Marker {
        Marker(std::vector<int>* o, int i) : order(o), id(i) {}
        ~Marker() { order->push_back(id); }
        std::vector<int>* order;
        int id;
    };
    {
        impl::ImplicitCreatedHolderScope outer(m_Host);
        m_Host->PushImplicitCreated(new Marker(&order, 1));
        {
            impl::ImplicitCreatedHolderScope inner(m_Host);
            m_Host->PushImplicitCreated(new Marker(&order, 2));
            m_Host->PushImplicitCreated(new Marker(&order, 3));
        }
        EXPECT_EQ(order, (std::vector<int>{3, 2}));
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST_F(OverloadTest, AConstObjectReachesANonConstReferenceOnlyThroughACopy) {
    ASSERT_EQ(Run("v = __const(test.Vec(1))"), "");
    EXPECT_EQ(Eval("test.Grow(v)"), "2");  // grew a temporary copy
    EXPECT_EQ(Eval("v.x"), "1");
    ASSERT_EQ(Run("w = test.Vec(1)"), "");
    EXPECT_EQ(Eval("test.Grow(w)"), "2");
    EXPECT_EQ(Eval("w.x"), "2");
    // Tracked has no constructor from a Tracked.
    EXPECT_NE(Run("test.Bump(__const(test.Tracked(1)))").find("Caused by: no one can be used."),
              std::string::npos);
}

TEST_F(OverloadTest, ImplicitConstructionDoesNotChain) {
    EXPECT_EQ(Eval("test.OuterX(test.Vec(4))"), "4");
    EXPECT_NE(Run("test.OuterX(4)").find("Caused by: no one can be used."), std::string::npos);
}

}  // namespace
}  // namespace corvid::test
