// brio.gui: windows (child windows, modal runs, the base routing from script handlers), the cursor and
// the GUI effects, and a window from a content folder whose script builds and drives its widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/gui/cursor.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/gui/window.h"
#include "platform/fake/window_system.h"
#include "support/stepped_modal_loop.h"
#include "support/temp_dir.h"
#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

/// The widgets' time manager, driven by hand; it outlives every script state and the effects in it.
double g_Now = 0;
core::CTimeManager& Time() {
    static core::CTimeManager time{[] { return g_Now; }};
    return time;
}

class WindowBindingTest : public GuiBindingTest {
protected:
    WindowBindingTest() { graphics::CImage::SetTimeManager(&Time()); }
    ~WindowBindingTest() override { graphics::CImage::SetTimeManager(nullptr); }
    void Advance(double ms) {
        g_Now += ms;
        Time().Update();
    }
};

TEST_F(WindowBindingTest, CursorIsOneObjectShowingNothingUntilSet) {
    ASSERT_EQ(Run("a = brio.gui.g_Cursor.Instance() b = brio.gui.g_Cursor.Instance()"), "");
    EXPECT_EQ(Native<CCursor>("a"), &CCursor::Instance());
    EXPECT_EQ(Native<CCursor>("b"), &CCursor::Instance());
    const Case cases[] = {
        {"a.GetCursor()", "3"},
        {"(function() a.SetCursor(1) return b.GetCursor() end)()", "1"},
        {"a.IsCustomCursorsEnabled()", "false"},
    };
    ExpectAll(cases);
    CCursor::Instance().SetCursor(CCursor::None);
}

TEST_F(WindowBindingTest, EffectsMadeInAScriptRunOnTheWidget) {
    ASSERT_EQ(Run(R"(
        w = brio.gui.CWidget('w', 0, 0)
        w.SetOffset(5, 5)
        w.AddEffect(brio.gui.CPositionChangeEffect(brio.misc.FloatVector(40, 60), 0, 0, nil))
        fade = brio.gui.CColorChangeEffectPtrT(brio.gui.CColorChangeEffect(brio.graphics.Color(0, 0, 0, 0), 1000, 0, nil))
        w.AddEffect(fade)
    )"),
              "");
    auto* widget = Native<CWidget>("w");
    widget->UpdateTree();
    EXPECT_EQ(Eval("w.GetOffset().X .. ' ' .. w.GetOffset().Y"), "40 60");
    Advance(500);
    widget->UpdateTree();
    EXPECT_EQ(Eval("w.GetColor().Red .. ' ' .. w.GetColor().Alpha"), "127 127");
    EXPECT_EQ(widget->GetEffects().size(), 1u);  // the landed position effect has left
    EXPECT_EQ(Eval("fade.get().IsDead()"), "false");
    ASSERT_EQ(Run("fade.get().SetDead(true)"), "");
    widget->UpdateTree();
    EXPECT_TRUE(widget->GetEffects().empty());
    EXPECT_EQ(Eval("fade.get().IsDead()"), "true");
    ASSERT_EQ(Run("w = nil fade = nil"), "");
    Collect();
}

TEST_F(WindowBindingTest, ChildWindowsAndPositions) {
    ASSERT_EQ(Run(R"(
        top = brio.gui.CWindow()
        top.SetOffset(10, 20)
        top.RemoveChildWindow()
        child = brio.gui.CBaseWindow('child')
        child.SetOffset(1, 2)
        top.AddChildWindow(child)
        child = nil
    )"),
              "");
    Collect();
    const Case cases[] = {
        {"top.GetChildWindow().get().GetId()", "child"},
        {"top.GetChildWindow().get().GetAbsPos(false).X", "0"},
        {"top.GetChildWindow().get().GetAbsPos(true).Y", "22"},
        {"__get_type(top.GetChildWindow().get().GetParentWindow())", "brio.gui.CBaseWindow"},
        {"top.GetParentWindow()", "nil"},
        {"top.IsCanDrag()", "true"},
        {"(function() top.RemoveChildWindow() return top.GetChildWindow().get() end)()", "nil"},
        {"brio.gui.CWindow(brio.graphics.CImage(nil), 'bg').GetId()", "bg"},
    };
    ExpectAll(cases);
}

TEST_F(WindowBindingTest, AWindowThatWouldBecomeItsOwnAncestorIsRefused) {
    // mid is shown by top, then taken by other: its parent window is other, top still shows it.
    ASSERT_EQ(Run(R"(
        W = brio.gui.CBaseWindow
        top = W('top') mid = W('mid') other = W('other')
        top.AddChildWindow(mid)
        other.AddChildWindow(mid)
    )"),
              "");
    const char* hostile[] = {
        "top.AddChildWindow(top)", "top.DoModal(top)",     "mid.AddChildWindow(other)",
        "mid.DoModal(other)",      "mid.AddChildWindow(top)", "mid.DoModal(top)",
    };
    for (const char* call : hostile) EXPECT_TRUE(Fails(call)) << call;
    Native<CBaseWindow>("top")->UpdateTree();
    Native<CBaseWindow>("other")->UpdateTree();
    const Case cases[] = {
        {"top.GetChildWindow().get().GetId()", "mid"},
        {"mid.GetChildWindow().get()", "nil"},
        {"mid.GetParentWindow().GetId()", "other"},
        {"(function() mid.AddChildWindow(W('leaf')) return mid.GetChildWindow().get().GetId() end)()",
         "leaf"},
    };
    ExpectAll(cases);
}

TEST_F(WindowBindingTest, SuperHandlersRunTheBaseRoutingOnly) {
    ASSERT_EQ(Run(R"(
        win = {}
        calls = 0
        function win.OnChar(w, ch, keys, data, broadcast)
            calls = calls + 1
            return w.SuperOnChar(ch, keys, data, broadcast)
        end
        function win.OnKeyDown(w, key, keys, data, broadcast)
            calls = calls + 1
            return w.SuperOnKeyDown(key, keys, data, broadcast)
        end
        window = brio.gui.CWindow()
    )"),
              "");
    auto* window = Native<CWindow>("window");
    window->SetLua(&m_Lua);
    window->SetScriptTable("win");
    EXPECT_FALSE(window->OnChar(L'a', 0, 0, false));
    EXPECT_FALSE(window->OnKeyDown(65, 0, 0, true));
    EXPECT_EQ(Eval("calls"), "2");
    EXPECT_EQ(
        Run("window.SuperOnChildAction('pressed', nil) window.SuperOnMouseDown(brio.misc.IntVector(1, 1), "
            "brio.gui.CBaseWidget.LeftButton, 0, false)"),
        "");
    EXPECT_EQ(Eval("calls"), "2");
}

TEST_F(WindowBindingTest, ScriptRunsAModalWindowThatEndsItselfFromItsHandler) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope{fake};
    brio::test::SteppedModalLoop loop;
    core::CApplication app;
    app.SetSystemIntegration(&loop);
    ASSERT_EQ(Run(R"(
        dlg = {}
        function dlg.OnKeyDown(w, key) w.EndModal(key) return true end
        top = brio.gui.CWindow()
        dialog = brio.gui.CWindow()
    )"),
              "");
    Native<CWindow>("dialog")->SetLua(&m_Lua);
    Native<CWindow>("dialog")->SetScriptTable("dlg");
    auto* top = Native<CWindow>("top");
    bool late = false;
    loop.steps = {[&] { top->OnKeyDown(1, 0, 0, false); }, [&] { late = true; }};
    EXPECT_EQ(Eval("top.DoModal(dialog)"), "1");
    EXPECT_FALSE(late);
    EXPECT_EQ(Eval("top.GetChildWindow().get()"), "nil");
    EXPECT_EQ(Eval("top.DoModal(nil)"), "0");
}

TEST_F(WindowBindingTest, EndModalOutsideTheWindowsOwnModalLoopDoesNothingAndIsReported) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope{fake};
    brio::test::SteppedModalLoop loop;
    core::CApplication app;
    app.SetSystemIntegration(&loop);
    ASSERT_EQ(Run("top = brio.gui.CWindow() dialog = brio.gui.CWindow() inner = brio.gui.CWindow()"), "");
    EXPECT_NE(Run("brio.gui.CWindow().EndModal(1)"), "");  // no modal loop at all
    EXPECT_FALSE(loop.exit);
    // In dialog's loop top runs none; in inner's loop, opened from dialog's, dialog cannot end its own.
    std::string outer, late, twice;
    int step = 0;
    loop.steps = {[&] {
                      if (step++ == 0) {
                          outer = Run("top.EndModal(2)");
                          Run("r = dialog.DoModal(inner)");
                      } else {
                          late = Run("dialog.EndModal(3)");
                          Run("inner.EndModal(4)");
                      }
                  },
                  [&] { twice = Run("dialog.EndModal(5) dialog.EndModal(6)"); }};
    Run("res = top.DoModal(dialog)");
    EXPECT_EQ(Eval("res .. ' ' .. r"), "5 4");
    EXPECT_NE(outer, "");
    EXPECT_NE(late, "");
    EXPECT_NE(twice, "");
}

TEST_F(WindowBindingTest, WindowScriptBuildsItsWidgetsAndAnswersAClick) {
    brio::test::TempDir dir{"guibind"};
    std::ofstream(dir.Path() / "gui.xml") << R"(<?xml version="1.0"?>
        <GUI><menus><window id="main" lua="guibind_test" lua_table="menu" x="10" y="20"/></menus></GUI>)";
    std::ofstream(dir.Path() / "menu.lua") << R"(
        menu = {}
        function menu.DoUpdate(w)
            if menu.built then return end
            menu.built = true
            local label = brio.gui.CLabelWidget(nil, 'before', 'caption', 0, 0)
            w.AddWidget(label)
            local ok = brio.gui.CButtonWidget(brio.graphics.CImage(nil), nil, 'ok', 0, 0)
            ok.SetOffset(4, 4)
            ok.SetSize(20, 10)
            w.AddWidget(ok)
        end
        function menu.OnChildAction(w, event, sender)
            if event == 'pressed' and __cast(sender, brio.gui.CButtonWidget) then
                __cast(w.GetWidget('caption').get(), brio.gui.CLabelWidget).SetText('after')
            end
        end
    )";
    lua::CLua state(L"guibind_test", false);
    lua::RegisterEngineBindings(state);
    state.LoadScript((dir.Path() / "menu.lua").wstring());
    RegisterWidgetTypes();
    core::CSettings settings;
    ASSERT_TRUE(settings.LoadXml((dir.Path() / "gui.xml").wstring()));
    boost::intrusive_ptr<CWindow> window(new CWindow());
    window->Load(description::FindWindow(settings, L"main"), description::GetTemplates(settings));
    window->UpdateTree();
    lua_gc(state.GetLuaState(), LUA_GCCOLLECT, 0);
    auto label = boost::dynamic_pointer_cast<CLabelWidget>(window->GetWidget(L"caption", false));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"before");
    for (bool broadcast : {false, true}) window->OnMouseDown({10, 8}, CBaseWidget::LeftButton, 0, broadcast);
    for (bool broadcast : {false, true}) window->OnMouseUp({10, 8}, CBaseWidget::LeftButton, 0, broadcast);
    EXPECT_EQ(label->GetText(), L"after");
    EXPECT_EQ(m_Errors, "");
}

}  // namespace
}  // namespace brio::gui::test
