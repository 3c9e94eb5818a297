// tarn.bge: the background editor's window made by a script and used as a brio.gui.CWindow, and its
// registration for the background editor only.
#include "binding/bge/bge_bindings.h"

#include <gtest/gtest.h>

#include "game/common/script_registrations.h"
#include "tests/binding/script_fixture.h"

namespace tarn::bge {
namespace {

class BgeBindingsTest : public brio::test::ScriptStateTest {
protected:
    BgeBindingsTest() { brio::lua::RegisterEngineBindings(m_Lua); }
};

TEST_F(BgeBindingsTest, AScriptMakesTheWindowAndUsesItAsAWindow) {
    bge::RegisterBindings(m_Lua);
    ASSERT_EQ(Run("w = tarn.bge.CBackgroundEditorMainWindow()"), "");
    const Case cases[] = {
        // Window methods, and functions that take a brio.gui.CWindow.
        {"(function() w.SetCanDrag(false); return w.IsCanDrag() end)()", "false"},
        {"brio.gui.CWindowPtrT(w) ~= nil", "true"},
        {"(function() local p = brio.gui.CWindow(); p.AddChildWindow(brio.gui.CWindowPtrT(w));"
         " local c = p.GetChildWindow(); p.RemoveChildWindow(); return c ~= nil end)()",
         "true"},
        // No backgrounds file here: an empty editor.
        {"(function() w.LoadBackgrounds(); return true end)()", "true"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(Fails("tarn.bge.CBackgroundEditorMainWindow(1)"));
    EXPECT_TRUE(Fails("tarn.bge.CBackgroundEditorMainWindow('a', 2)"));
}

TEST_F(BgeBindingsTest, OnlyTheBackgroundEditorGetsTheInterface) {
    RunScriptRegistrations(m_Lua, ScriptTable::Game);
    EXPECT_EQ(Eval("tarn == nil or tarn.bge == nil"), "true");
    RunScriptRegistrations(m_Lua, ScriptTable::BackgroundEditor);
    EXPECT_EQ(Eval("tarn.bge.CBackgroundEditorMainWindow ~= nil"), "true");
}

}  // namespace
}  // namespace tarn::bge
