#include "tests/binding/anim/anim_fixture.h"

#include <string>

#include "binding/std/container_binding.h"

namespace brio::misc::test {
namespace {

using ClipBindingTest = AnimBindingTest;

TEST_F(ClipBindingTest, NamesConstantsAndKinds) {
    ExpectAll({{"anim.CPathObject.GetClassType()", "path"},
               {"anim.CParticleObject.GetClassType()", "particle"},
               {"anim.CImageObject.GetClassType()", "image"},
               {"anim.CClipViewObject.GetClassType()", "clip"},
               {"anim.CPathObject().GetType()", "path"},
               {"anim.CImageObject('').GetType()", "image"},
               {"anim.CClipObject['AnimationTypeOn\xF1" "e']", "0"},
               {"anim.CClipObject.AnimationTypeOnce", "nil"},
               {"anim.CClipObject.AnimationTypePingPong", "2"},
               {"anim.CClipObject.AnimationDirectionBackward", "1"},
               {"anim.CClipObject.FlipVertical", "2"},
               {"anim.CClip.FlipHorizontal", "1"},
               {"type(anim.CClip.GetClipsInfo)", "function"},
               {"type(anim.CClip.ReloadClips)", "function"},
               {"type(anim.CClipObject.KeyState)", "table"},
               {"anim.KeyState", "nil"}});
    // A clip object is abstract to scripts; its kinds are.
    EXPECT_NE(Run("anim.CClipObject()"), "");
    EXPECT_EQ(Run("anim.CClip()"), "");
}

TEST_F(ClipBindingTest, KeyStatesDriveTheObject) {
    ASSERT_EQ(Run("o = anim.CImageObject('')\n"
                  "s = anim.CClipObjectState(); s.Pos = V(0, 0)\n"
                  "first = o.InsertKeyState(0, true, s, false)\n"
                  "s.Pos = V(100, 20)\n"
                  "second = o.InsertKeyState(1000, false, s, false)\n"
                  "again = o.InsertKeyState(1000, false, s, false)\n"
                  "o.SetTime(500, true)"),
              "");
    ExpectAll({{"first", "true"},
               {"second", "true"},
               {"again", "false"},
               {"o.EnumKeyStates()", "2"},
               {"o.GetPeriodTime()", "1000"},
               {"o.GetPos().x", "50"},
               {"o.GetPos().y", "10"},
               {"o.FindKeyState(500)", "nil"},
               {"o.FindKeyState(1000).State.Pos.x", "100"}});

    // Member writes change the key state in place; an unfit value is refused.
    ASSERT_EQ(Run("k = o.FindKeyState(0); k.Interpolate = false; k.State.Angle = 2"), "");
    EXPECT_NE(Run("k.State = 5"), "");
    ASSERT_EQ(Run("o.SetTime(500, true)"), "");
    ExpectAll({{"o.GetPos().x", "0"}, {"o.FindKeyState(0).State.Angle", "2"}});

    // Iteration, then removal.
    ASSERT_EQ(Run("n = 0; it = o.GetKeyStates()\n"
                  "while not it.IsEnd() do n = n + it.Get().Time; it.Next() end\n"
                  "gone = o.DeleteKeyState(o.FindKeyState(1000), false)\n"
                  "other = anim.CPathObject(); other.InsertKeyState(0, false, s, false)\n"
                  "foreign = o.DeleteKeyState(other.FindKeyState(0), false)"),
              "");
    ASSERT_EQ(Run("o.GetKeyStates().Get().Time = 5"), "");
    EXPECT_EQ(Eval("o.FindKeyState(5) ~= nil"), "true");
    EXPECT_NE(Run("__const(__cast(o, anim.CImageObject)).GetKeyStates().Get().Time = 6"), "");
    EXPECT_EQ(Eval("o.FindKeyState(6)"), "nil");
    ExpectAll({{"n", "1000"}, {"gone", "true"}, {"foreign", "false"}, {"o.EnumKeyStates()", "1"}});
    ASSERT_EQ(Run("kept = o.GetKeyStates().Get() found = o.FindKeyState(5) o.ClearKeyStates()"), "");
    ExpectAll({{"o.GetKeyStates().IsEnd()", "true"}, {"o.GetTime()", "0"}, {"o.GetPeriodTime()", "0"}});
    // A key state a script kept is gone with its entry, whichever way it was taken and removed.
    for (const char* stale : {"local t = kept.Time", "local t = found.Time", "found.Time = 1"})
        EXPECT_NE(Run(stale).find("the object is gone"), std::string::npos) << stale;
    ASSERT_EQ(Run("o.InsertKeyState(7, false, s, false) k = o.FindKeyState(7) o.DeleteKeyState(k, false)"),
              "");
    EXPECT_NE(Run("local t = k.State").find("the object is gone"), std::string::npos);
}

// A key state taken through a handle the script does not own lives exactly as long as its object,
// whichever way it was taken: once the object is gone (no edit of its list), every use is refused.
TEST_F(ClipBindingTest, KeyStatesOfAnObjectThatWentAreRefused) {
    ASSERT_EQ(Run("img = anim.CImageObject('') s = anim.CClipObjectState()\n"
                  "do local po = anim.CPathObject(); po.InsertKeyState(0, true, s, false); img.SetPath(po) end\n"
                  "found = img.GetPath().FindKeyState(0)\n"
                  "walked = img.GetPath().GetKeyStates().Get()\n"
                  "constant = __const(img.GetPath()).GetKeyStates().Get()\n"
                  "state = img.GetPath().FindKeyState(0).State\n"
                  "assert(found.Time == 0 and walked.Interpolate and constant.Time == 0 and state.Angle == 0)\n"
                  "collectgarbage() collectgarbage()"),
              "");
    ASSERT_EQ(Eval("img.GetPath()"), "nil");
    for (const char* stale : {"local t = found.Time", "found.Time = 1", "local t = walked.Interpolate",
                              "local t = constant.Time", "local a = state.Angle", "state.Angle = 1"})
        EXPECT_NE(Run(stale).find("the object is gone"), std::string::npos) << stale;
}

// The key states of objects a script makes and drops leave no edition behind, whether the object
// was tracked (a path object) or not: the count stays a few sweeps' worth, not one per object.
TEST_F(ClipBindingTest, DroppedObjectsLeaveNoEditionsOfTheirKeyStates) {
    constexpr int objects = 1000;
    ASSERT_EQ(Run("s = anim.CClipObjectState() collectgarbage()"), "");
    const std::size_t before = corvid::impl::EditionCount();
    ASSERT_EQ(Run("for i = 1, " + std::to_string(objects) + " do\n"
                  "  local o = i % 2 == 0 and anim.CImageObject('') or anim.CPathObject()\n"
                  "  o.InsertKeyState(0, true, s, false) local k = o.FindKeyState(0) k.Time = 1\n"
                  "  o = nil k = nil collectgarbage()\n"
                  "end"),
              "");
    EXPECT_LT(corvid::impl::EditionCount(), before + objects / 10);
}

TEST_F(ClipBindingTest, AnimationTypeAndDirectionIgnoreLargeValues) {
    ASSERT_EQ(Run("o = anim.CPathObject(); o.SetAnimationType(3); t3 = o.GetAnimationType()\n"
                  "o.SetAnimationType(2); o.SetAnimationDirection(2); d2 = o.GetAnimationDirection()\n"
                  "s = anim.CClipObjectState(); o.InsertKeyState(1000, false, s, false)\n"
                  "o.SetTime(1500, false)"),
              "");
    ExpectAll({{"t3", "0"},
               {"o.GetAnimationType()", "2"},
               {"d2", "0"},
               {"o.GetTime()", "500"},
               {"o.GetPeriodTime()", "2000"}});
}

TEST_F(ClipBindingTest, PathObjectsHoldTheirPath) {
    ASSERT_EQ(Run("p = anim.CPath(); p.SetClosed(false)\n"
                  "p.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0)); p.AddAbsPoint(V(10, 0), V(10, 0), V(10, 0))\n"
                  "po = anim.CPathObject(p)\n"
                  "img = anim.CImageObject('')\n"
                  "img.SetPath(po); img.SnapToPath(true)"),
              "");
    ExpectAll({{"po.GetPathData().EnumPoints()", "2"},
               {"po.IsClosed()", "false"},
               {"img.GetPath().GetType()", "path"},
               {"img.IsSnapToPath()", "true"},
               {"anim.CImageObject('').GetPath()", "nil"}});
    // A bare path would become a temporary the object keeps pointing to: refused. Nil clears.
    EXPECT_NE(Run("img.SetPath(p)"), "");
    EXPECT_EQ(Eval("img.GetPath().GetType()"), "path");
    ASSERT_EQ(Run("img.SetPath(nil)"), "");
    EXPECT_EQ(Eval("img.GetPath()"), "nil");
    // Flags of the common interface reach the kind's own operations.
    ASSERT_EQ(Run("img.SetFlipFlags(1); img.AddFlipFlags(2); img.RemFlipFlags(1)"), "");
    EXPECT_EQ(Eval("img.GetFlipFlags()"), "2");
}

TEST_F(ClipBindingTest, AnObjectForgetsAPathTheScriptLetGo) {
    ASSERT_EQ(Run("p = anim.CPath(); p.SetClosed(false)\n"
                  "p.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0)); p.AddAbsPoint(V(10, 0), V(10, 0), V(10, 0))\n"
                  "img = anim.CImageObject('')\n"
                  "s = anim.CClipObjectState(); s.Pos = V(5, 0)\n"
                  "do local po = anim.CPathObject(p); img.SetPath(po); img.SnapToPath(true) end\n"
                  "img.InsertKeyState(0, true, s, false)\n"
                  "collectgarbage(); collectgarbage()"),
              "");
    // The key states and the clock run on, free of the path; the object follows none.
    ASSERT_EQ(Run("s.Pos = V(8, 0); img.InsertKeyState(1000, false, s, false); img.SetTime(500, true)"), "");
    ExpectAll({{"img.GetPath()", "nil"}, {"img.IsSnapToPath()", "true"}, {"img.GetPos().x", "6.5"}});
}

}  // namespace
}  // namespace brio::misc::test
