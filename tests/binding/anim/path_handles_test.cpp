// Handles to the parts of a path: points and segments a deletion removed, walks over changed point
// lists, and parts that outlive the script's last reference to their path.
#include "tests/binding/anim/anim_fixture.h"

namespace brio::misc::test {
namespace {

constexpr const char* Released = "ParameterMatcher::ExtractParam: panic - the object is gone.\n";

class PathHandlesTest : public AnimBindingTest {
protected:
    PathHandlesTest() {
        EXPECT_EQ(Run("p = anim.CPath(); p.SetClosed(false)\n"
                      "a = p.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0))\n"
                      "b = p.AddAbsPoint(V(10, 0), V(10, 0), V(10, 0))\n"
                      "c = p.AddAbsPoint(V(20, 0), V(20, 0), V(20, 0))\n"),
                  "");
    }
};

TEST_F(PathHandlesTest, ADeletedPointOrSegmentIsReleased) {
    ASSERT_EQ(Run("s = p.GetSegment(1); cp = a.ControlPoints; p.DeletePoint(a); p.DeletePoint(c)"), "");
    for (const char* code : {"local x = a.Pos", "a.Pos = V(1, 1)", "cp(0)", "a.ControlPoints(1)",
                             "p.GetPointNum(a)", "p.DeletePoint(a)", "p.GetSegmentNum(s)"})
        EXPECT_EQ(Run(code), Released) << code;
    ExpectAll({{"p.EnumPoints()", "1"}, {"p.GetPointNum(b)", "0"}});
}

TEST_F(PathHandlesTest, AWalkRefusesAnEntryRemovedUnderIt) {
    ASSERT_EQ(Run("it = p.GetPoints(); it.Next(); p.DeletePoint(b)"), "");
    for (const char* code : {"it.Get()", "it.Next()", "it.IsEnd()"})
        EXPECT_NE(Run(code).find("C++ exception in '"), std::string::npos) << code;
    // A walk past the end stays there.
    ASSERT_EQ(Run("w = p.GetSegments(); w.Next(); w.Next(); w.Next()"), "");
    ExpectAll({{"w.IsEnd()", "true"}, {"w.Get()", "nil"}});
}

TEST_F(PathHandlesTest, PartsKeepTheirPathAlive) {
    ASSERT_EQ(Run("function make() local q = anim.CPath(); q.AddAbsPoint(V(3, 4), V(3, 4), V(3, 4))\n"
                  "  return q.GetPoint(0), q.GetPoints() end\n"
                  "pt, walk = make(); p = nil; a = nil; b = nil; c = nil\n"
                  "collectgarbage(); collectgarbage()"),
              "");
    ExpectAll({{"pt.Pos.x", "3"}, {"walk.Get().Pos.y", "4"}, {"walk.IsEnd()", "false"}});
}

}  // namespace
}  // namespace brio::misc::test
