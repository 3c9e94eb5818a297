// Bound classes seen from Lua: namespaces, dot-form methods, properties, bases, const objects,
// ownership and operators.
#include <gtest/gtest.h>

#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

class ClassTest : public CorvidTest {
protected:
    ClassTest() {
        RegisterTestClasses(*m_Host);
        g_TrackedCounts = {};
        g_WidgetCounts = {};
    }
};

TEST_F(ClassTest, ClassesLiveUnderDottedNamesAndShareNamespaceTables) {
    EXPECT_EQ(Eval("type(test.shapes.Circle)"), "table");
    EXPECT_EQ(Eval("test.shapes.Circle.__CORVID_LUANAMESPACEDESCRIPTIONTAG"), "test.shapes.Circle");
    // A second declaration under "test" reuses the table that is already there.
    m_Host->Insert(corvid::Namespace("test")->AddFunction(corvid::Function("Later", &Npos)));
    EXPECT_EQ(Eval("test.Later()"), "4294967295");
    EXPECT_EQ(Eval("type(test.Tracked)"), "table");
}

TEST_F(ClassTest, AnExistingNamespaceTableBecomesTheClassTableAndKeepsItsFields) {
    ASSERT_EQ(Run("extra = { CVec2 = { kept = 5 } }"), "");
    auto* cls = new impl::CustomClass<Vec>("CVec2");
    cls->DeclareConstructor<double>();
    m_Host->Insert(corvid::Namespace("extra")->AddClass(cls));
    EXPECT_EQ(Eval("extra.CVec2.kept"), "5");
    EXPECT_EQ(Eval("__get_type(extra.CVec2(3))"), "extra.CVec2");
}

TEST_F(ClassTest, AClassWithoutConstructorsCannotBeCalled) {
    const std::string error = Run("local s = test.shapes.Shape()");
    EXPECT_NE(error.find("attempt to call"), std::string::npos) << error;
}

TEST_F(ClassTest, MethodsAreCalledWithTheDotForm) {
    ASSERT_EQ(Run("t = test.Tracked(5)"), "");
    EXPECT_EQ(Eval("t.Get()"), "5");
    EXPECT_EQ(Eval("t.Add(1, 2)"), "8");
    EXPECT_EQ(Eval("t.Twice(3)"), "30");
    ASSERT_EQ(Run("t.Set(9)"), "");
    EXPECT_EQ(Eval("t.value"), "9");
    // The colon form passes the object as an extra argument, which no overload takes.
    const std::string error = Run("t:Get()");
    EXPECT_NE(error.find("Can't match method to call 'test.Tracked.Get', candidates are:\nGet() const\n"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("Caused by: no one can be used.\n"), std::string::npos);
}

TEST_F(ClassTest, ASingleOverloadTakesNumbersAsTheScoredCallDoes) {
    // Add(int, int) const on an object of value 5, through a first lookup, a cached one and a kept
    // closure: every form reads its arguments as the general dispatcher would.
    ASSERT_EQ(Run("t = test.Tracked(5); add = t.Add"), "");
    struct Case {
        const char* arguments;
        const char* result;
    };
    // A boolean converts; a number is truncated toward zero, NaN reads as 0, and a number past the
    // 64-bit range is clamped to it before it is cut to int.
    const Case cases[] = {
        {"1, 2", "8"},     {"true, 2", "8"},   {"2.9, -0.9", "7"},         {"0/0, 2", "7"},
        {"1e300, 0", "4"}, {"-1e300, 0", "5"}, {"2^31, 0", "-2147483643"},
    };
    for (const Case& c : cases) {
        for (const char* form : {"t.Add", "t.Add", "add"})
            EXPECT_EQ(Eval(std::string(form) + "(" + c.arguments + ")"), c.result) << form << c.arguments;
    }
    for (const char* refused : {"t.Add('1', 2)", "add(1)", "add(1, 2, 3)", "add(nil, 2)"}) {
        const std::string error = Run(std::string("local r = ") + refused);
        EXPECT_NE(error.find("Can't match method to call 'test.Tracked.Add'"), std::string::npos)
            << refused << ": " << error;
    }
}

TEST_F(ClassTest, PropertiesReadAndAssign) {
    ASSERT_EQ(Run("t = test.Tracked(1); t.value = 3.9; t.flag = 1"), "");
    EXPECT_EQ(Eval("t.value"), "3");
    EXPECT_EQ(Eval("t.flag"), "true");
    EXPECT_NE(Run("t.value = 'x'")
                  .find("MemberClass::PerformNewIndexOperator: can't convert a variable to assign."),
              std::string::npos);
    EXPECT_EQ(Eval("t.value"), "3");
    EXPECT_EQ(Eval("t.Max"), "10");
    EXPECT_EQ(Eval("test.Tracked.Max"), "10");
}

TEST_F(ClassTest, UnknownNamesAndNonStringKeysAreReported) {
    ASSERT_EQ(Run("t = test.Tracked(1)"), "");
    EXPECT_EQ(Run("local x = t.nothing"), "MetaOperatorIndex: error - unknown symbol nothing.\n");
    EXPECT_EQ(Run("t.nothing = 1"), "MetaOperatorIndex: error - unknown symbol nothing.\n");
    EXPECT_EQ(Run("local x = t[1]"), "MetaOperatorIndex: panic - currently supports only string indexes.\n");
    EXPECT_EQ(Run("t[1] = 2"), "MetaOperatorNewIndex: panic - currently supports only string indexes.\n");
    EXPECT_EQ(Run("t.Max = 2"), "MetaOperatorIndex: error - unknown symbol Max.\n");
}

TEST_F(ClassTest, DerivedObjectsReachBaseMethodsPropertiesAndConstants) {
    ASSERT_EQ(Run("c = test.shapes.Circle()"), "");
    EXPECT_EQ(Eval("c.Kind()"), "circle");
    EXPECT_EQ(Eval("c.Base()"), "base of circle");
    EXPECT_EQ(Eval("c.id"), "7");
    EXPECT_EQ(Eval("c.radius"), "2.5");
    ASSERT_EQ(Run("c.id = 8"), "");
    EXPECT_EQ(Eval("c.id"), "8");
    // A derived object converts to a base-class parameter (cost 2).
    EXPECT_EQ(Eval("test.Describe(c)"), "circle");
    // Inserting copies base constants into the class table; the base's value wins over the class's.
    EXPECT_EQ(Eval("test.shapes.Square.Sides"), "0");
    EXPECT_EQ(Eval("test.shapes.Square().Sides"), "4");
}

TEST_F(ClassTest, ConstObjectsOfferOnlyConstMethodsAndRefuseAssignment) {
    ASSERT_EQ(Run("t = test.Tracked(2)"), "");
    EXPECT_EQ(Eval("t.Which()"), "non-const");
    ASSERT_EQ(Run("__const(t)"), "");
    EXPECT_EQ(Eval("t.Which()"), "const");
    EXPECT_EQ(Eval("t.Get()"), "2");
    EXPECT_EQ(Run("t.value = 5"),
              "MetaOperatorNewIndex: can't assign a value to a member 'value' of a const object.\n");
    EXPECT_EQ(Eval("t.value"), "2");
    const std::string error = Run("t.Set(1)");
    EXPECT_EQ(error,
              "Can't match method to call 'test.Tracked.Set const', candidates are:\nSet(int)\n"
              "Parameters are:\n* number\nCaused by: no one can be used.\n");
    ASSERT_EQ(Run("__const(t, false); t.Set(1)"), "");
    EXPECT_EQ(Eval("t.Get()"), "1");
}

TEST_F(ClassTest, ObjectsMadeByScriptsAreOwnedAndDestroyedOnce) {
    ASSERT_EQ(Run("local a = test.Tracked(1); local b = test.Tracked(2); b = nil; a = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.constructed, 2);
    EXPECT_EQ(g_TrackedCounts.destroyed, 2);
    // Closing the state deletes what is still referenced.
    ASSERT_EQ(Run("keep = test.Tracked(3)"), "");
    EXPECT_EQ(g_TrackedCounts.Alive(), 1);
}

TEST_F(ClassTest, ReferencesAreNotOwnedAndCastsNeverOwn) {
    Tracked native(4);
    g_StaticTracked = &native;
    ASSERT_EQ(Run("r = test.StaticTracked(); r2 = test.StaticTracked()"), "");
    EXPECT_EQ(Eval("r.Get()"), "4");
    EXPECT_EQ(Eval("__get_typeex(r)"), "test.Tracked");
    ASSERT_EQ(Run("r = nil; r2 = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.destroyed, 0);
    g_StaticTracked = nullptr;
}

TEST_F(ClassTest, AdoptPolicyOnAFactoryGivesTheResultToLua) {
    ASSERT_EQ(Run("a = test.MakeTracked(1)"), "");
    EXPECT_EQ(Eval("__get_typeex(a)"), "test.Tracked owned");
    ASSERT_EQ(Run("a = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.destroyed, 1);

    ASSERT_EQ(Run("b = test.MakeTrackedRaw(1)"), "");
    EXPECT_EQ(Eval("__get_typeex(b)"), "test.Tracked");
    lua_getglobal(m_L, "b");
    auto* record = impl::ToRecord(m_L, -1);
    ASSERT_NE(record, nullptr);
    std::unique_ptr<Tracked> leaked(static_cast<Tracked*>(record->object));
    lua_pop(m_L, 1);
    ASSERT_EQ(Run("b = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.destroyed, 1);
}

TEST_F(ClassTest, AnEmptyPolicyMeansNoneAndStaysTheCallers) {
    {
        impl::GenericMethodPolicy none;  // registration code passes empty policies from its stack
        auto* cls = new impl::CustomClass<Vec>("PolicyVec");
        cls->DeclareConstructor<double>(&none).DeclareMethod("Length", &Length, &none);
        m_Host->Insert(
            corvid::Namespace("p")->AddClass(cls)->AddFunction(corvid::Function("Raw", &MakeTracked, &none)));
    }
    EXPECT_EQ(Eval("p.PolicyVec(2).Length()"), "2");
    ASSERT_EQ(Run("r = p.Raw(5)"), "");
    EXPECT_EQ(Eval("__get_typeex(r)"), "test.Tracked");  // no policy: Lua does not own it
    lua_getglobal(m_L, "r");
    std::unique_ptr<Tracked> owned(static_cast<Tracked*>(impl::ToRecord(m_L, -1)->object));
    lua_pop(m_L, 1);
}

TEST_F(ClassTest, ScriptOwnedCountedObjectsAreReleasedThroughTheirCount) {
    // A counted pointer taken by native code keeps the object after the script lets it go.
    ASSERT_EQ(Run("w = test.Widget(); test.Keep(w)"), "");
    EXPECT_EQ(Eval("w.Count()"), "2");
    ASSERT_EQ(Run("w = nil"), "");
    Collect();
    EXPECT_EQ(g_WidgetCounts.destroyed, 0);
    EXPECT_EQ(g_KeptWidget->GetRefCount(), 1);
    Drop();
    EXPECT_EQ(g_WidgetCounts.destroyed, 1);

    // The script's reference keeps the object when native code drops its pointer first.
    ASSERT_EQ(Run("w = test.MakeWidget(); test.Keep(w); test.Drop()"), "");
    EXPECT_EQ(g_WidgetCounts.destroyed, 1);
    EXPECT_EQ(Eval("w.Count()"), "1");
    ASSERT_EQ(Run("w = nil"), "");
    Collect();
    EXPECT_EQ(g_WidgetCounts.destroyed, 2);
}

TEST_F(ClassTest, ACountedPointerTakesOverAScriptOwnedObject) {
    ASSERT_EQ(Run("w = test.Widget(); p = test.WidgetPtr(w)"), "");
    EXPECT_EQ(Eval("__get_typeex(w)"), "test.Widget");
    EXPECT_EQ(Eval("__get_typeex(p)"), "test.WidgetPtr owned");
    EXPECT_EQ(Eval("p.Count()"), "1");  // the counted pointer's class converts to the widget's
    ASSERT_EQ(Run("p = nil"), "");
    Collect();
    EXPECT_EQ(g_WidgetCounts.destroyed, 1);

    // Built implicitly for one call, the pointer takes nothing over from the call's arguments.
    ASSERT_EQ(Run("t = test.Tracked(1); w = test.Widget()"), "");
    EXPECT_EQ(Eval("test.PtrCount(t, w)"), "2");
    EXPECT_EQ(Eval("__get_typeex(t)"), "test.Tracked owned");
    EXPECT_EQ(Eval("__get_typeex(w)"), "test.Widget owned");
    EXPECT_EQ(Eval("w.Count()"), "1");
}

TEST_F(ClassTest, ACountedPointerIsFollowedToWhatItPointsToNow) {
    WidgetPtr ptr(new Widget);
    impl::CreateCustomLuaVariable<impl::ByPtr, WidgetPtr>(m_L, m_Host, &ptr);
    lua_setglobal(m_L, "p");
    ASSERT_EQ(Run("count = p.Count"), "");
    EXPECT_EQ(Eval("count()"), "1");
    ptr.p = new Widget;  // the first widget is gone
    EXPECT_EQ(g_WidgetCounts.destroyed, 1);
    Widget* second = ptr.p.get();
    EXPECT_EQ(Eval("count()"), "1");
    EXPECT_EQ(Eval("p.Count()"), "1");
    EXPECT_EQ(second->GetRefCount(), 1);
    // An empty pointer offers nothing of its target, and a kept closure reports it.
    ptr.p.reset();
    EXPECT_EQ(Run("count()"),
              "GenericClass::LuaMethodCallProxieFunction: panic - can't find GenericMethod Count!\n");
    WidgetPtr empty(nullptr);
    impl::CreateCustomLuaVariable<impl::ByPtr, WidgetPtr>(m_L, m_Host, &empty);
    lua_setglobal(m_L, "e");
    EXPECT_EQ(Run("local n = e.Count()"), "MetaOperatorIndex: error - unknown symbol Count.\n");
}

TEST_F(ClassTest, MethodClosuresKeepTheirObjectAlive) {
    ASSERT_EQ(Run("local c = test.shapes.Circle(); kind = c.Kind; base = c.Base; c = nil"), "");
    Collect();
    EXPECT_EQ(Eval("kind()"), "circle");
    // Another lookup through the same base does not change a kept closure.
    ASSERT_EQ(Run("local s = test.shapes.Square(); local other = s.Base"), "");
    EXPECT_EQ(Eval("base()"), "base of circle");
}

TEST_F(ClassTest, UnaryMinusCallsTheOperatorOnce) {
    ASSERT_EQ(Run("t = test.Tracked(6)"), "");
    EXPECT_EQ(Eval("-t"), "-6");
    EXPECT_EQ(Eval("tostring(test.string('abc'))"), "abc");
    EXPECT_EQ(Eval("test.string('abc').size()"), "3");
}

TEST_F(ClassTest, ExceptionsOfBoundCodeBecomeReports) {
    ASSERT_EQ(Run("t = test.Tracked(1)"), "");
    const std::string error = Run("t.Throw(5)");
    EXPECT_NE(error.find("C++ exception in 'test.Tracked.Throw(int)': "), std::string::npos) << error;
    EXPECT_EQ(Eval("t.Throw(1)"), "98");
}

TEST_F(ClassTest, ResultsByValueReferenceAndNullPointer) {
    ASSERT_EQ(Run("t = test.Tracked(3); c = t.Copy(); s = t.Self(); k = t.ConstSelf()"), "");
    EXPECT_EQ(Eval("__get_typeex(c)"), "test.Tracked owned");
    EXPECT_EQ(Eval("__get_typeex(s)"), "test.Tracked");
    EXPECT_EQ(Eval("__get_typeex(k)"), "test.Tracked const");
    EXPECT_EQ(Eval("t.Null()"), "nil");
    ASSERT_EQ(Run("s.Set(11)"), "");
    EXPECT_EQ(Eval("t.Get()"), "11");
    EXPECT_EQ(Eval("c.Get()"), "3");
    const int before = g_TrackedCounts.destroyed;
    ASSERT_EQ(Run("c = nil"), "");
    Collect();
    EXPECT_EQ(g_TrackedCounts.destroyed, before + 1);
}

TEST_F(ClassTest, ClassPropertiesAreReferencesIntoTheObject) {
    auto* holder = new impl::CustomClass<std::pair<Vec, int>>("Pair");
    holder->DeclareMember("first", &std::pair<Vec, int>::first);
    m_Host->Insert(corvid::Namespace("test")->AddClass(holder));
    std::pair<Vec, int> pair(Vec(1.5), 2);
    impl::CreateCustomLuaVariable<impl::ByPtr, const std::pair<Vec, int>>(m_L, m_Host, &pair);
    lua_setglobal(m_L, "p");
    EXPECT_EQ(Eval("p.first.x"), "1.5");
    EXPECT_EQ(Eval("__get_typeex(p.first)"), "test.Vec const");
    impl::CreateCustomLuaVariable<impl::ByPtr, std::pair<Vec, int>>(m_L, m_Host, &pair);
    lua_setglobal(m_L, "q");
    ASSERT_EQ(Run("q.first = 4; q.first.x = q.first.x + 1"), "");
    EXPECT_DOUBLE_EQ(pair.first.x, 5.0);
}

}  // namespace
}  // namespace corvid::test
