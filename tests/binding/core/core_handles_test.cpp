// brio.core handles whose object went elsewhere: destroyed timers, groups of a dropped tree, and the
// adoption of script-made groups by a parent.
#include <gtest/gtest.h>

#include <string>

#include "binding/corvid/corvid.h"
#include "binding/std/std_bindings.h"
#include "engine/core/timer.h"
#include "tests/binding/script_fixture.h"

namespace brio::core {
namespace {

constexpr const char* Released = "ParameterMatcher::ExtractParam: panic - the object is gone.\n";

class CoreHandlesTest : public test::ScriptStateTest {
protected:
    CoreHandlesTest() {
        corvid::RegisterStdBindings(m_Lua);
        core::RegisterBindings(m_Lua);
        m_Lua.Insert(corvid::Namespace("")->AddConstant(corvid::Constant("time", &m_Time)));
    }
    void Collect() { lua_gc(m_Lua.GetLuaState(), LUA_GCCOLLECT, 0); }

    CTimeManager m_Time{[] { return 0.0; }};
};

TEST_F(CoreHandlesTest, ATimerAScriptRemovesStopsAndIsReleasedWhenTheProgramDestroysIt) {
    ASSERT_EQ(Run("t = time.AttachTimer('t', nil); c = t.AttachTimer('c'); k = c.GetK; u = "
                  "time.AttachTimer('u', nil)"),
              "");
    CTimer* const timers[] = {m_Time.GetTimer(L"t"), m_Time.GetTimer(L"u")};
    // The program may hold the timers: a script's removal takes them out of the tree, never frees them.
    ASSERT_EQ(Run("t.Destroy(); time.RemoveTimer(u)"), "");
    for (const wchar_t* id : {L"t", L"c", L"u"}) EXPECT_EQ(m_Time.GetTimer(id), nullptr);
    EXPECT_EQ(Eval("c.GetK() + k() + t.GetTime() + u.GetTime()"), "2");
    EXPECT_EQ(timers[0]->GetId() + timers[1]->GetId(), L"tu");
    // The program's destruction releases every handle, which are collected without a second one.
    for (CTimer* timer : timers) m_Time.RemoveTimer(timer);
    for (const char* code :
         {"t.GetId()", "c.GetK()", "k()", "time.RemoveTimer(c)", "c.AttachTimer('d')", "u.Pause(true)"})
        EXPECT_EQ(Run(code), Released) << code;
    EXPECT_EQ(Run("t = nil; c = nil; k = nil; u = nil; collectgarbage()"), "");
}

TEST_F(CoreHandlesTest, AGroupOfADroppedTreeKeepsTheTreeAlive) {
    ASSERT_EQ(Run("function load()\n"
                  "  local s = brio.core.CSettings(); local level = brio.core.CSettingsGroup('level')\n"
                  "  level.AddChild(brio.core.CSettingsGroup('brick'), 'brick'); s.AddChild(level, 'level')\n"
                  "  return s.GetChildRef('level', false)\n"
                  "end\n"
                  "level = load(); brick = level.GetChildRef('brick', false); level = nil\n"
                  "collectgarbage(); collectgarbage()"),
              "");
    EXPECT_EQ(Eval("brick.GetId()"), "brick");
    // A group its parent removed is released; the parent stays whole.
    ASSERT_EQ(
        Run("root = brio.core.CSettingsGroup('root'); root.AddChild(brio.core.CSettingsGroup('x'), 'x')\n"
            "x = root.GetChildRef('x', false); root.RemoveChild(x)"),
        "");
    EXPECT_EQ(Run("x.GetId()"), Released);
    EXPECT_EQ(Eval("root.EnumChildren('')"), "0");
}

TEST_F(CoreHandlesTest, AdoptionLeavesOneOwnerAndARefusalLeavesTheScriptsObject) {
    // Added to itself: refused, and the script still owns a whole group.
    ASSERT_EQ(Run("g = brio.core.CSettingsGroup('g'); g.AddChild(g, 'self')"), "");
    EXPECT_EQ(Eval("__get_typeex(g)"), "brio.core.CSettingsGroup owned");
    EXPECT_EQ(Eval("g.EnumChildren('')"), "0");
    ASSERT_EQ(Run("g = nil; collectgarbage()"), "");

    // Adopted by a parent: the handle no longer owns the group, which lives and dies with the parent.
    ASSERT_EQ(Run("p = brio.core.CSettingsGroup('p'); c = brio.core.CSettingsGroup('c'); p.AddChild(c, 'c')"),
              "");
    EXPECT_EQ(Eval("__get_typeex(c)"), "brio.core.CSettingsGroup");
    EXPECT_EQ(Eval("p.GetChildRef('c', false).GetId()"), "c");
    ASSERT_EQ(Run("p = nil; collectgarbage(); collectgarbage()"), "");
    EXPECT_EQ(Run("c.GetId()"), Released);

    // Through an explicit shared pointer, which a refused adoption leaves the only owner.
    ASSERT_EQ(Run("q = brio.core.CSettingsGroup('q'); ptr = brio.core.SettingsGroupPtrT(q)\n"
                  "ptr.get().AddChild(ptr, 'self')"),
              "");
    EXPECT_EQ(Eval("__get_typeex(q)"), "brio.core.CSettingsGroup");
    EXPECT_EQ(Eval("q.EnumChildren('')"), "0");
    ASSERT_EQ(Run("ptr = nil; collectgarbage()"), "");
    EXPECT_EQ(Run("q.GetId()"), Released);
}

}  // namespace
}  // namespace brio::core
