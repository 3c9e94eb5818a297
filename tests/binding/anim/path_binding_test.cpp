#include "tests/binding/anim/anim_fixture.h"

namespace brio::misc::test {
namespace {

using PathBindingTest = AnimBindingTest;

TEST_F(PathBindingTest, NewPathIsClosedAndEmpty) {
    ASSERT_EQ(Run("p = anim.CPath(); off = V(7, 8)"), "");
    ExpectAll({{"p.IsClosed()", "true"},
               {"p.EnumPoints()", "0"},
               {"p.EnumSegments()", "0"},
               {"p.GetPosByCoef(0.5).x", "-1"},
               {"p.GetPosByCoef(0.5).y", "-1"},
               {"p.GetCoefByPos(V(3, 4), off)", "0"},
               {"off.x", "7"},
               {"p.GetPoint(0)", "nil"},
               {"p.GetSegmentByCoef(0)", "nil"},
               {"p.GetPoints().IsEnd()", "true"},
               {"p.InsertPoint(0.5)", "nil"},
               {"p.EnumPoints()", "0"}});
}

TEST_F(PathBindingTest, PointsSegmentsAndCoefficients) {
    ASSERT_EQ(Run("p = anim.CPath(); p.SetClosed(false)\n"
                  "a = p.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0))\n"
                  "b = p.AddAbsPoint(V(100, 50), V(100, 50), V(100, 50))\n"),
              "");
    ExpectAll({{"p.EnumPoints()", "2"},
               {"p.EnumSegments()", "1"},
               {"p.GetPointNum(a)", "0"},
               {"p.GetPointNum(p.GetPoint(1))", "1"},
               {"p.GetPoint(-1)", "nil"},
               {"p.GetPoint(2)", "nil"},
               {"p.GetPosByCoef(1).x", "100"},
               {"p.GetPosByCoef(7).x", "100"},
               {"p.GetPosByCoef(-5).x", "0"},
               {"p.GetSegmentByCoef(7)", "nil"},
               {"p.GetSegmentNum(p.GetSegment(0))", "0"},
               {"p.GetSegment(1)", "nil"}});
    // Local coordinates after re-measuring lie inside the unit square.
    ExpectAll({{"p.GetPoint(1).Pos.x", "1"}, {"p.GetPoint(0).Pos.y", "0"}});
    ASSERT_EQ(Run("p.SetClosed(true)"), "");
    ExpectAll({{"p.EnumSegments()", "2"}, {"math.abs(p.GetPosByCoef(1).x) < 0.01", "true"}});

    // The nearer end of the segment, and the offset leading from it to the position.
    ASSERT_EQ(Run("p.SetClosed(false); off = V(); q = p.GetPointByPos(V(80, 40), off)"), "");
    ExpectAll({{"p.GetPointNum(q)", "1"}, {"off.x", "-20"}, {"off.y", "-10"}});
}

TEST_F(PathBindingTest, LocalPointsIteratorsAndDeletion) {
    ASSERT_EQ(Run("p = anim.CPath()\n"
                  "pt = anim.CPath.Point(V(1.5, 0.5), V(0, 0), V(0, 0))\n"
                  "r = p.AddLocalPoint(pt)\n"
                  "p.AddLocalPoint(anim.CPath.Point(V(0, 0), V(0, 0), V(0, 0)))\n"
                  "p.AddLocalPoint(anim.CPath.Point(V(1, 1), V(1, 1), V(1, 1)))\n"
                  "n = 0; it = p.GetPoints()\n"
                  "while not it.IsEnd() do n = n + 1; last = it.Get(); it.Next() end\n"
                  "s = 0; sit = p.GetSegments()\n"
                  "while not sit.IsEnd() do s = s + 1; sit.Next() end\n"),
              "");
    ExpectAll({{"r", "nil"},
               {"n", "2"},
               {"s", "2"},
               {"last.Pos.x", "1"},
               {"anim.Point", "nil"}});

    // Deleting a point of another path changes nothing.
    ASSERT_EQ(Run("other = anim.CPath(); o = other.AddAbsPoint(V(5, 5), V(5, 5), V(5, 5))\n"
                  "p.DeletePoint(o)"),
              "");
    ExpectAll({{"p.EnumPoints()", "2"}, {"p.GetPointNum(o)", "-1"}});
    ASSERT_EQ(Run("p.DeletePoint(p.GetPoint(0))"), "");
    EXPECT_EQ(Eval("p.EnumPoints()"), "1");
}

TEST_F(PathBindingTest, PointsOfAPathAreReadOnlyAndChangedThroughACopy) {
    ASSERT_EQ(Run("p = anim.CPath(); p.SetClosed(false)\n"
                  "p.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0))\n"
                  "p.AddAbsPoint(V(10, 20), V(10, 20), V(10, 20))\n"
                  "first = p.GetPoint(0)"),
              "");
    EXPECT_NE(Run("first.Pos.x = 0.5"), "");
    EXPECT_NE(Run("first.ControlPoints(0).x = 0.5"), "");
    ASSERT_EQ(Run("copy = anim.CPath.Point(first); copy.Pos = V(0.5, 0.5); p.SetPoint(first, copy)"), "");
    ExpectAll({{"p.GetPosByCoef(0).x", "5"}, {"p.GetPosByCoef(0).y", "10"}});

    // Copies of a path keep its points.
    ASSERT_EQ(Run("q = anim.CPath(p)"), "");
    ExpectAll({{"q.EnumPoints()", "2"}, {"q.IsClosed()", "false"}});
}

TEST_F(PathBindingTest, ControlPointsAndTheSpareVector) {
    ASSERT_EQ(Run("pt = anim.CPath.Point(V(1, 2), V(3, 4), V(5, 6))\n"
                  "pt.ControlPoints(1).x = 50\n"
                  "pt.ControlPoints(2).x = 9"),
              "");
    ExpectAll({{"pt.ControlPoints(0).x", "3"},
               {"pt.ControlPoints(1).x", "50"},
               {"pt.Pos.y", "2"},
               {"anim.CPath.Point(V(0, 0), V(0, 0), V(0, 0)).ControlPoints(2).x", "9"},
               {"anim.CPath.Point(V(0, 0), V(0, 0), V(0, 0)).ControlPoints(-1).x", "9"}});
}

}  // namespace
}  // namespace brio::misc::test
