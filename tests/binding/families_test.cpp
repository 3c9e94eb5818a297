// Bound methods and functions: argument kinds, the exact argument count, and the call policies.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

std::string Which(double) {
    return "double";
}
std::string Which(bool) {
    return "bool";
}
int Count() {
    return 0;
}
Tracked* NullTracked() {
    return nullptr;
}
/// An object that native code takes over (as a container taking an element would).
struct Adoptee {
    explicit Adoptee(int v) : value(v) { ++g_TrackedCounts.constructed; }
    ~Adoptee() { ++g_TrackedCounts.destroyed; }
    int value;
};
Adoptee* g_Taken = nullptr;
void GiveUp(Adoptee& a) {
    g_Taken = &a;
}
void Take(Adoptee* a) {
    g_Taken = a;
}
Adoptee MakeAdoptee(int v) {
    return Adoptee(v);
}

static_assert(std::is_same_v<impl::MethodClass2<Tracked, true, int, int, int>,
                             impl::MethodClass<Tracked, true, int, int, int>>);
static_assert(std::is_same_v<impl::GlobalMethodClass1<Tracked, false, int, int>,
                             impl::GlobalMethodClass<Tracked, false, int, int>>);
static_assert(std::is_same_v<impl::FunctionClass0<int>, impl::FunctionClass<int>>);

class FamiliesTest : public CorvidTest {
protected:
    FamiliesTest() {
        RegisterTestClasses(*m_Host);
        g_TrackedCounts = {};
        auto* adopted = new impl::CustomClass<Adoptee>("Adopted");
        adopted->DeclareConstructor<int>().DeclareMethod("GiveUp", &GiveUp, impl::NewAdoptPolicy(0));
        m_Host->Insert(
            corvid::Namespace("fam")
                ->AddClass(adopted)
                ->AddFunction(corvid::Function("Which", static_cast<std::string (*)(double)>(&Which)))
                ->AddFunction(corvid::Function("Which", static_cast<std::string (*)(bool)>(&Which)))
                ->AddFunction(corvid::Function("Count", &Count))
                ->AddFunction(corvid::Function("NullTracked", &NullTracked, impl::NewAdoptPolicy(-1)))
                ->AddFunction(corvid::Function("Take", &Take, impl::NewAdoptPolicy(1)))
                ->AddFunction(corvid::Function("MakeAdoptee", &MakeAdoptee)));
        g_Taken = nullptr;
    }
};

TEST_F(FamiliesTest, ArgumentKindsMatchOnlyTheirLuaValues) {
    struct Case {
        const char* call;
        const char* result;  // "" for no match
    };
    const Case cases[] = {
        {"test.FirstChar('q')", "q"},
        {"test.FirstChar('')", ""},
        {"test.FirstChar('ab')", ""},
        {"test.FirstChar(1)", ""},
        {"test.Unsigned('5')", ""},
        {"test.Unsigned(true)", "1"},
        {"test.Unsigned(4294967295)", "4294967295"},
        {"test.H(nil)", "null"},
        {"fam.Which(true)", "bool"},  // boolean 1 against number 2
        {"fam.Which(0.5)", "double"},
        {"fam.Count()", "0"},
        {"fam.Count(1)", ""},
    };
    for (const Case& c : cases) {
        if (*c.result) {
            EXPECT_EQ(Eval(c.call), c.result) << c.call;
        } else {
            EXPECT_NE(Run(std::string("local x = ") + c.call).find("Caused by: no one can be used.\n"),
                      std::string::npos)
                << c.call;
        }
    }
}

TEST_F(FamiliesTest, AdoptingTheObjectClearsItsOwnedFlag) {
    ASSERT_EQ(Run("a = fam.Adopted(3); a.GiveUp()"), "");
    EXPECT_EQ(Eval("__get_typeex(a)"), "fam.Adopted");
    ASSERT_EQ(Run("a = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.destroyed, 0);
    std::unique_ptr<Adoptee> taken(g_Taken);
    EXPECT_EQ(taken->value, 3);
}

// A value returned by a call lives inside its userdata: native code can't take it over, so the call
// is refused with a report, and the value is still destroyed once, by the collector.
TEST_F(FamiliesTest, AdoptingAValueHeldInItsUserdataIsRefused) {
    for (const char* call : {"b.GiveUp()", "fam.Take(b)"}) {
        ASSERT_EQ(Run("b = fam.MakeAdoptee(4)"), "") << call;
        const int destroyed = g_TrackedCounts.destroyed;
        EXPECT_EQ(Run(call),
                  "AdoptPolicy: error - a value the script holds can't be given up; the call is refused.\n")
            << call;
        EXPECT_EQ(g_Taken, nullptr) << call;
        ASSERT_EQ(Run("b = nil"), "");
        Collect();
        EXPECT_EQ(g_TrackedCounts.destroyed, destroyed + 1) << call;
    }
    ASSERT_EQ(Run("a = fam.Adopted(5); fam.Take(a)"), "");  // a constructed object still can be
    std::unique_ptr<Adoptee> taken(g_Taken);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->value, 5);
}

TEST_F(FamiliesTest, AdoptingANilResultChangesNothing) {
    EXPECT_EQ(Eval("fam.NullTracked()"), "nil");
}

TEST_F(FamiliesTest, AReferenceResultIsASecondViewOfTheSameObject) {
    ASSERT_EQ(Run("t = test.Tracked(1); s = t.Self(); s.value = 8"), "");
    EXPECT_EQ(Eval("t.value"), "8");
    ASSERT_EQ(Run("t.Set(2)"), "");
    EXPECT_EQ(Eval("s.Get()"), "2");
    ASSERT_EQ(Run("s = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.destroyed, 0);  // the view owned nothing
}

TEST_F(FamiliesTest, SignaturesNameTheMethodItsParametersAndConstness) {
    EXPECT_EQ(Run("test.Tracked(1).Add(1)"),
              "Can't match method to call 'test.Tracked.Add', candidates are:\nAdd(int, int) const\n"
              "Parameters are:\n* number\nCaused by: no one can be used.\n");
}

}  // namespace
}  // namespace corvid::test
