// brio.gui: the widget bases, counted-pointer classes, child iterators, conversions, down-casts and
// argument matching.
#include <gtest/gtest.h>

#include "binding/corvid/call_lua_function.h"
#include "binding/std/std_bindings.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/gui/base_window.h"
#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

TEST_F(GuiBindingTest, ConstantsReachDerivedTablesButNotCountedPointerTables) {
    const Case cases[] = {
        {"brio.gui.CWindow.FlagHidden", "1"},
        {"brio.gui.CWindow.LeftButton", "0"},
        {"brio.gui.CWindow.AnchorLeft", "nil"},
        {"brio.gui.CWidgetPtrT.AnchorLeft", "nil"},
        {"brio.gui.CLabelWidget.BroadcastOnChar", "1"},
        {"brio.gui.CButtonWidget.AnchorLeft", "1"},
        {"brio.gui.CBaseWidget.FlagDead", "8"},
        {"brio.gui.CWidget.LayerAlwaysOnTop", "4294967295"},
        {"brio.gui.JustifyLeft", "-1"},
        {"brio.gui.JustifyBottom", "1"},
    };
    ExpectAll(cases);
}

TEST_F(GuiBindingTest, InsetsTakeTopSecondAndAreReadOnlyThroughAWidget) {
    ASSERT_EQ(
        Run("f = brio.gui.FloatInsets(1, 2, 3, 4) i = brio.gui.IntInsets() w = brio.gui.CWidget('w', 0, 0)"),
        "");
    const Case cases[] = {
        {"f.Left", "1"},
        {"f.Top", "2"},
        {"f.Right", "3"},
        {"f.Bottom", "4"},
        {"i.Left + i.Top + i.Right + i.Bottom", "0"},
        {"brio.gui.IntInsets(1.5, 2, 3, 4).Left", "1"},
        {"__get_typeex(w.GetInsets())", "brio.gui.FloatInsets const"},
    };
    ExpectAll(cases);
    EXPECT_NE(Run("w.GetInsets().Left = 5"), "");
    ASSERT_EQ(Run("w.SetInsets(f) f.Left = 9"), "");
    EXPECT_EQ(Eval("w.GetInsets().Left"), "1");  // the widget keeps its own copy
}

TEST_F(GuiBindingTest, LayersFlagsAndAnchorsReadBackAsStored) {
    ASSERT_EQ(Run("w = brio.gui.CWidget('w', 3, 5)"), "");
    const Case cases[] = {
        {"w.GetLayer()", "3"},
        {"w.GetBroadcastMask()", "5"},
        {"(function() w.SetLayer(brio.gui.CWidget.LayerAlwaysOnTop) return w.GetLayer() end)()",
         "4294967295"},
        {"(function() w.SetAnchors(48) return w.GetAnchors() end)()", "48"},
        {"(function() w.SetFlags(3) w.RemFlags(1) w.AddFlags(16) return w.GetFlags() end)()", "18"},
        {"tostring(w.GetId())", "w"},
        {"w.IsFocused()", "false"},
    };
    ExpectAll(cases);
}

TEST_F(GuiBindingTest, ChildrenAreAddedFoundRemovedAndWalked) {
    ASSERT_EQ(Run(R"(
        p = brio.gui.CWidget('p', 0, 0)
        p.AddWidget(brio.gui.CWidget('a', 0, 0))
        p.AddWidget(brio.gui.CWidget('b', 0, 0))
        p.AddWidget(brio.gui.CWidgetPtrT(nil))
        function ids(w)
            local t, it = {}, w.GetWidgets()
            while not it.IsEnd() do
                local c = it.Get().get()
                t[#t + 1] = tostring(c.GetId()) .. c.GetLayer()
                it.Next()
            end
            return table.concat(t, ' ')
        end
    )"),
              "");
    const Case cases[] = {
        {"ids(p)", "b1 a1"},  // both layer 1, the second ahead
        {"__get_type(p.GetWidget('nobody'))", "brio.gui.CWidgetPtrT"},
        {"p.GetWidget('nobody').get()", "nil"},
        {"p.GetWidget('a', true).get().GetId()", "a"},
        {"p.RemoveWidget(nil)", "false"},
        {"p.RemoveWidget(brio.gui.CWidget('x', 0, 0))", "false"},
        {"p.RemoveWidget(p.GetWidget('a'))", "true"},
        {"p.GetWidget('a').get().GetFlags()", "8"},  // found, dead, until the next update
        {"ids(brio.gui.CWidget('e', 0, 0))", ""},
    };
    ExpectAll(cases);
    Native<CWidget>("p")->UpdateTree();
    EXPECT_EQ(Eval("ids(p)"), "b1");
    // Next on an ended iterator starts again; Get there is an empty pointer.
    EXPECT_EQ(Eval("(function() local it = p.GetWidgets() it.Next() local e = it.Get().get() it.Next() "
                   "return tostring(e) .. ' ' .. tostring(it.Get().get().GetId()) end)()"),
              "nil b");
    EXPECT_EQ(Eval("__get_typeex(brio.gui.CWidget('c', 0, 0).GetWidgets())"),
              "brio.gui.CBaseWidget.WidgetIteratorT owned");
    EXPECT_EQ(Eval("__get_typeex(__const(p).GetWidgets().Get())"), "brio.gui.CWidgetPtrT owned");
}

TEST_F(GuiBindingTest, AWidgetThatWouldBecomeItsOwnChildOrAncestorIsRefused) {
    // a holds b holds c; the window w holds a among its widgets.
    ASSERT_EQ(Run(R"(
        W = brio.gui.CWidget
        a = W('a', 0, 0) b = W('b', 0, 0) c = W('c', 0, 0)
        a.AddWidget(b) b.AddWidget(c)
        w = brio.gui.CBaseWindow('w') w.AddWidget(a)
    )"),
              "");
    const char* hostile[] = {
        "a.AddWidget(a)", "b.AddWidget(a)", "c.AddWidget(a)", "c.AddWidget(b)", "c.AddWidget(c)",
    };
    for (const char* call : hostile) EXPECT_TRUE(Fails(call)) << call;
    Native<CBaseWindow>("w")->UpdateTree();  // no loop to walk
    const Case cases[] = {
        {"a.GetWidget('c', true).get().GetId()", "c"},
        {"c.GetWidget('a', true).get()", "nil"},
        {"(function() c.AddWidget(W('leaf', 0, 0)) return c.GetWidget('leaf').get().GetId() end)()", "leaf"},
    };
    ExpectAll(cases);
    // The native call refuses the same loops, logged.
    CWidget* a = Native<CWidget>("a");
    CWidget* c = Native<CWidget>("c");
    c->AddWidget(CBaseWidget::WidgetPtr(a));
    EXPECT_EQ(c->GetWidget(L"a", true), nullptr);
    a->AddWidget(CBaseWidget::WidgetPtr(a));
    EXPECT_EQ(a->GetWidget(L"a", false), nullptr);
}

TEST_F(GuiBindingTest, ACursorsElementIsTheScriptsOwnCopyThatNoSwapWritesBack) {
    ASSERT_EQ(Run("a = brio.gui.CWidget('a', 0, 0) b = brio.gui.CWidget('b', 0, 0) a.AddWidget(b)\n"
                  "w = brio.gui.CBaseWindow('w') w.AddWidget(a)"),
              "");
    // The widget itself, its ancestor, an empty pointer: each swap changes the script's copy only.
    for (const char* other :
         {"brio.gui.CWidgetPtrT(b)", "brio.gui.CWidgetPtrT(a)", "brio.gui.CWidgetPtrT(nil)"})
        EXPECT_EQ(Run(std::string("local p = ") + other +
                      " b.GetWidgets().Get().swap(p) a.GetWidgets().Get().swap(p)"),
                  "")
            << other;
    ASSERT_EQ(Run("kept = a.GetWidgets().Get()"), "");
    Native<CBaseWindow>("w")->UpdateTree();
    Native<CBaseWindow>("w")->RemoveDeadWidgets();
    EXPECT_EQ(Eval("a.GetWidgets().Get().get().GetId()"), "b");
    // The copy holds its widget after the list let go of it.
    ASSERT_EQ(Run("a.RemoveAllWidgets() b = nil"), "");
    Native<CWidget>("a")->RemoveDeadWidgets();
    Collect();
    EXPECT_EQ(Eval("a.GetWidgets().IsEnd()"), "true");
    EXPECT_EQ(Eval("kept.get().GetId()"), "b");
}

TEST_F(GuiBindingTest, ACursorOverTheChildrenOfAWidgetDestroyedElsewhereIsAtItsEnd) {
    boost::intrusive_ptr<CWidget> native(new CWidget(L"n", 0, 0));
    native->AddWidget(CBaseWidget::WidgetPtr(new CWidget(L"c", 0, 0)));
    ASSERT_EQ(Run("function keep(w) it = w.GetWidgets() cit = __const(w).GetWidgets() end"), "");
    corvid::CallLuaFunction<void>(m_Lua.GetLuaState(), "keep", native.get());
    EXPECT_EQ(Eval("it.Get().get().GetId()"), "c");
    native.reset();
    const Case cases[] = {
        {"it.IsEnd()", "true"},
        {"cit.IsEnd()", "true"},
        {"it.Get().get()", "nil"},
        {"(function() it.Next() return it.IsEnd() end)()", "true"},
    };
    ExpectAll(cases);
}

TEST_F(GuiBindingTest, ObjectsLiveAsLongAsTheirLastReference) {
    ASSERT_EQ(
        Run("p = brio.gui.CWidget('p', 0, 0) p.AddWidget(ProbeWidget('kept')) lost = ProbeWidget('lost')"
            " held = brio.gui.CWidgetPtrT(ProbeWidget('held'))"),
        "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 0);
    ASSERT_EQ(Run("lost = nil"), "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 1);
    EXPECT_EQ(Eval("p.GetWidget('kept').get().GetId()"), "kept");
    EXPECT_EQ(Eval("held.get().GetId()"), "held");
    ASSERT_EQ(Run("p.RemoveAllWidgets() held = nil"), "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 3);
    // An iterator keeps the widget whose children it walks, and the object that `get` of a counted
    // pointer gave keeps that pointer.
    ASSERT_EQ(Run("it = ProbeWidget('walked').GetWidgets() p.AddWidget(ProbeWidget('child')) "
                  "child = p.GetWidget('child').get()"),
              "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 3);
    ASSERT_EQ(Run("it = nil p.RemoveAllWidgets()"), "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 4);
    EXPECT_EQ(Eval("child.GetId()"), "child");
    ASSERT_EQ(Run("child = nil"), "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 5);
    // A child read through a cursor is a counted pointer of the script's own: the child lives while
    // the script holds it, and a plain reference to a widget destroyed elsewhere is refused.
    ASSERT_EQ(Run("p.AddWidget(ProbeWidget('last')) last = p.GetWidgets().Get().get()"), "");
    Collect();
    ASSERT_EQ(Run("p.RemoveAllWidgets()"), "");
    Native<CWidget>("p")->RemoveDeadWidgets();
    EXPECT_EQ(ProbeWidget::destroyed, 5);
    EXPECT_EQ(Eval("last.GetId()"), "last");
    ASSERT_EQ(Run("last = nil"), "");
    Collect();
    EXPECT_EQ(ProbeWidget::destroyed, 6);
    // A window made for a counted pointer from a string stays alive while the pointer holds it.
    ASSERT_EQ(Run("wp = brio.gui.CBaseWindowPtrT(std.wstring('made'))"), "");
    Collect();
    EXPECT_EQ(Eval("wp.get().GetId()"), "made");
}

TEST_F(GuiBindingTest, AnEffectUnderATimerAScriptsWrapperTookAlongEndsWhereItStands) {
    core::CTimeManager time{[] { return 0.0; }};
    m_Lua.Insert(corvid::Namespace("")->AddConstant(corvid::Constant("time", &time)));
    ASSERT_EQ(Run("w = brio.gui.CWidget('w', 0, 0)\n"
                  "copy = brio.core.CTimerWrapper(brio.core.CTimerWrapper(time.AttachTimer('p', nil)))\n"
                  "to = brio.misc.FloatVector(10, 0)\n"
                  "w.AddEffect(brio.gui.CPositionChangeEffect(to, 100, 0, copy.Get()))\n"
                  "copy = nil"),
              "");
    Collect();  // the copy's clone goes, and the effect's timer under it
    CWidget* widget = Native<CWidget>("w");
    ASSERT_NE(widget, nullptr);
    widget->UpdateTree();
    widget->UpdateTree();
    EXPECT_TRUE(widget->GetEffects().empty());
    ASSERT_EQ(Run("w = nil"), "");
    Collect();
}

TEST_F(GuiBindingTest, CountedPointersSwapAndConvert) {
    ASSERT_EQ(Run(R"(
        a = brio.gui.CWidgetPtrT(brio.gui.CWidget('one', 0, 0))
        b = brio.gui.CWidgetPtrT(brio.gui.CWidget('two', 0, 0))
        a.swap(b)
        p = brio.gui.CWidget('p', 0, 0)
        p.AddWidget(a)
        win = brio.gui.CWindowPtrT(brio.gui.CWindow())
    )"),
              "");
    const Case cases[] = {
        {"a.get().GetId()", "two"},
        {"b.get().GetId()", "one"},
        {"a.GetLayer()", "1"},  // members of the pointee through the pointer
        {"p.GetWidget('two').get() ~= nil", "true"},
        {"__cast(a, brio.gui.CBaseWidget).GetId()", "two"},
        {"win.GetChildWindow().get()", "nil"},
        {"__get_typeex(__const(win.get()).GetChildWindow())", "brio.gui.CBaseWindowPtrT const owned"},
        {"win.GetAbsPos(false).X", "0"},
    };
    ExpectAll(cases);
    EXPECT_NE(Run("__const(a).swap(b)"), "");
}

TEST_F(GuiBindingTest, DownCastsFollowTheDynamicType) {
    ASSERT_EQ(Run(R"(
        p = brio.gui.CWidget('p', 0, 0)
        p.AddWidget(brio.gui.CButtonWidget(brio.graphics.CImage(nil), nil, 'b', 0, 0))
        w = p.GetWidget('b').get()
    )"),
              "");
    const Case cases[] = {
        {"__get_type(w)", "brio.gui.CWidget"},
        {"__get_type(__cast(w, 'brio.gui.CButtonWidget'))", "brio.gui.CButtonWidget"},
        {"__cast(w, brio.gui.CLabelWidget)", "nil"},
        {"__cast(w, 'brio.gui.CWindow')", "nil"},
        {"__get_type(__cast(__cast(w, brio.misc.CRefCountedObj), brio.gui.CButtonWidget))",
         "brio.gui.CButtonWidget"},
    };
    ExpectAll(cases);
    Collect();
    EXPECT_EQ(Eval("__cast(w, 'brio.gui.CButtonWidget').GetButtonState()"), "0");  // the cast never owned
}

TEST_F(GuiBindingTest, ArgumentsAreMatchedByKindAndRefusedWithTheCandidates) {
    ASSERT_EQ(Run("w = brio.gui.CWidget('w', 0, 0) win = brio.gui.CWindow() bw = brio.gui.CBaseWindow('bw')"),
              "");
    const Case cases[] = {
        {"(function() w.SetFlags(true) return w.GetFlags() end)()", "1"},  // a boolean for an int
        {"(function() win.SetCanDrag(0) return win.IsCanDrag() end)()", "false"},
        {"win.SuperOnChar('a', 0, 0, false)", "false"},
        {"ProbeWidget('p').Pick(1)", "int"},
        {"ProbeWidget('p').Pick(true)", "bool"},
        {"(function() w.SetChildFocused(nil) return 1 end)()", "1"},
        {"__get_type(brio.gui.CLabelWidget(nil, 'text', 'id', 0, 0))", "brio.gui.CLabelWidget"},
        {"__get_type(brio.gui.CPositionChangeEffect(brio.misc.FloatVector(1, 2), 0, 0, nil))",
         "brio.gui.CPositionChangeEffect"},
    };
    ExpectAll(cases);
    EXPECT_NE(Run("win.SuperOnChar('ab', 0, 0, false)"), "");
    EXPECT_NE(Run("win.SuperOnChar('', 0, 0, false)"), "");
    // A window is no CWidget; a CWindowPtrT reaches CBaseWidget parameters through its class.
    EXPECT_NE(Run("w.SetChildFocused(bw)"), "");
    EXPECT_EQ(Run("brio.gui.CEffect().InitWidget(brio.gui.CWindowPtrT(win))"), "");
    const std::string report = Run("w.GetWidget(1, 2, 3)");
    EXPECT_NE(report.find("Can't match method to call 'brio.gui.CBaseWidget.GetWidget'"), std::string::npos)
        << report;
    EXPECT_NE(report.find("GetWidget(const std.wstring&, bool) const"), std::string::npos) << report;
    const Case signatures[] = {
        {"win.SuperOnChar()", "SuperOnChar(wchar_t, int, int, bool)"},
        {"win.SuperOnMouseDown()", "SuperOnMouseDown(const brio.misc.IntVector&, int, int, bool)"},
        {"win.DoModal()", "DoModal(brio.gui.CBaseWindowPtrT)"},
        {"w.RemoveWidget()", "RemoveWidget(brio.gui.CWidgetPtrT)"},
        {"w.AddWidget()", "AddWidget(const brio.gui.CWidgetPtrT&)"},
        {"brio.gui.CWidget()", "CWidget(const std.wstring&, unsigned, int)"},
        {"brio.gui.FloatInsets(1)", "FloatInsets(float, float, float, float)"},
        {"brio.gui.CWidgetPtrT(1, 2)", "CWidgetPtrT(brio.gui.CWidget*)"},
        {"brio.gui.CWidgetPtrT(nil).swap()", "swap(brio.gui.CWidgetPtrT&)"},
    };
    for (const Case& c : signatures) {
        const std::string text = Run(c.expression);
        EXPECT_NE(text.find(c.result), std::string::npos) << c.expression << ": " << text;
    }
    EXPECT_NE(Run("__const(w).SetFlags(1)"), "");
    EXPECT_NE(Run("brio.gui.CWidget(1)"), "");
    EXPECT_NE(Run("brio.gui.CBaseWidget()"), "");  // no constructor: not callable
    EXPECT_EQ(Eval("w.GetFlags()"), "1");          // nothing was called
}

TEST_F(GuiBindingTest, GetLogIsTheLuaChannel) {
    ASSERT_EQ(Run("log = brio.gui.GetLog() other = brio.lua.GetLog()"), "");
    EXPECT_EQ(Native<core::CSubSystemLogClient>("log"), &lua::GetLog());
    EXPECT_EQ(Native<void>("log"), Native<void>("other"));
}

}  // namespace
}  // namespace brio::gui::test

namespace brio::gui::test {
namespace {

/// A state with the GUI interface but neither the core nor the utility interface.
class PartialStateTest : public brio::test::ScriptStateTest {
protected:
    PartialStateTest() {
        corvid::RegisterStdBindings(m_Lua);
        gui::RegisterBindings(m_Lua);
    }
};

TEST_F(PartialStateTest, PushesOfUnboundClassesAreReportedAndPushNothing) {
    EXPECT_EQ(Run("log = brio.gui.GetLog()"),
              "CreateCustomLuaVariable<ByPtr> can't find GenericClass for "
              "corvid::impl::CustomClass<brio::core::CSubSystemLogClient>!\n");
    EXPECT_EQ(Eval("log"), "nil");
    EXPECT_EQ(Run("size = brio.gui.CWidget('w', 0, 0).GetPreferredSize()"),
              "CreateCustomLuaVariable<ByVal> can't find GenericClass for "
              "corvid::impl::CustomClass<brio::misc::Vector<float> >!\n");
    EXPECT_EQ(Eval("size"), "nil");
    EXPECT_EQ(Eval("brio.gui.CWidget('w', 4, 0).GetLayer()"), "4");  // the rest works
}

}  // namespace
}  // namespace brio::gui::test
