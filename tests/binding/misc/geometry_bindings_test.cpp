// Geometry value classes of brio.misc: constructors, conversions, operators and references.
#include "tests/binding/misc/misc_fixture.h"

namespace brio::misc::test {
namespace {

using GeometryBindingsTest = MiscBindingsTest;

TEST_F(GeometryBindingsTest, VectorsConstructConvertAndCombine) {
    ASSERT_EQ(Run("m = brio.misc; fv = m.FloatVector(1, 2); iv = m.IntVector(1, 1)"
                  "function s(v) return v.X .. ',' .. v.Y end"),
              "");
    const Case cases[] = {
        {"m.FloatVector(3, 4).ModSqr()", "25"},
        {"s(fv + iv) .. __get_typeex(fv + iv)", "2,3brio.misc.FloatVector owned"},
        {"s(iv + fv) .. __get_typeex(iv + fv)", "2,3brio.misc.IntVector owned"},
        {"s(m.IntVector(1, 0) + m.FloatVector(-0.5, 0))", "0,0"},
        {"s(m.IntVector(1, 0) - m.FloatVector(0.5, 0))", "1,0"},
        {"s(m.IntVector(7, -7) / 2)", "3,-3"},
        {"s(m.IntVector(7, -7) / 0)", "0,0"},
        {"s(m.IntVector(2.9, -2.9))", "2,-2"},
        {"s(m.IntVector(m.FloatVector(2.9, -2.9)))", "2,-2"},
        {"s(-fv)", "-1,-2"},
        {"s(fv * 2)", "2,4"},
        {"s(fv / 2)", "0.5,1"},
        {"fv.Dot(iv)", "3"},
        {"m.IntVector(1, 1).Dot(m.FloatVector(0.7, 0.7))", "1"},
        {"fv == m.FloatVector(1, 2)", "true"},
        {"fv == m.IntVector(1, 2)", "false"},
        {"s(m.FloatVector(1, 1) * m.FloatMatrix(1, 0, 0, 0, 1, 0, 5, 6, 1))", "6,7"},
        {"s(m.IntVector(1, 1) * m.FloatMatrix(1.5, 0, 0, 0, 1, 0, 0, 0, 1))", "1,1"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(Fails("local v = brio.misc.FloatVector()"));
    EXPECT_TRUE(Fails("local v = brio.misc.IntVector(1)"));
    EXPECT_TRUE(Fails("local v = 2 * brio.misc.FloatVector(1, 1)"));
    EXPECT_TRUE(Fails("local v = brio.misc.FloatMatrix() * brio.misc.FloatVector(1, 1)"));
}

TEST_F(GeometryBindingsTest, RectanglesFollowTheHalfOpenRules) {
    ASSERT_EQ(Run("m = brio.misc; r = m.FloatRect(0, 0, 10, 10)"
                  "function s(v) return v.X .. ',' .. v.Y .. ',' .. v.Width .. ',' .. v.Height end"),
              "");
    const Case cases[] = {
        {"r.IsContains(0, 0)", "true"},
        {"r.IsContains(10, 5)", "false"},
        {"r.IsContains(m.FloatRect(0, 0, 10, 10))", "true"},
        {"r.IsContains(m.IntRect(1, 1, 2, 2))", "true"},
        {"r.IsIntersects(m.FloatRect(10, 0, 5, 5))", "false"},
        {"s(r.GetIntersection(m.FloatRect(10, 0, 5, 5)))", "10,0,0,5"},
        {"s(r.GetIntersection(m.FloatRect(20, 20, 5, 5)))", "0,0,0,0"},
        {"s(r.GetUnion(m.FloatRect(20, 20, 5, 5)))", "0,0,25,25"},
        {"s(m.FloatRect(m.FloatVector(5, 1), m.FloatVector(2, 4)))", "2,1,3,3"},
        {"s(m.IntRect(m.FloatRect(1.9, -1.9, 2.5, 2.5)))", "1,-1,2,2"},
        {"r == m.FloatRect(0, 0, 10, 10)", "true"},
        {"r == m.FloatRect(0, 0, 10, 9)", "false"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(Fails("r.IsContains(m.FloatVector(1, 1))"));
}

TEST_F(GeometryBindingsTest, Poly4CornersAreReferencesAndOperatorsCopy) {
    ASSERT_EQ(Run("m = brio.misc; v = m.FloatVector; "
                  "p = m.Poly4FromPoints(v(0, 0), v(2, 0), v(2, 2), v(0, 2))"
                  "q = m.Poly4FromPoints(v(0, 2), v(2, 2), v(2, 0), v(0, 0))"
                  "function s(p) local t = {} for i = 0, 3 do local c = p.Point(i)"
                  " t[#t + 1] = c.X .. ',' .. c.Y end return table.concat(t, ' ') end"),
              "");
    const Case cases[] = {
        {"s(m.Poly4())", "0,0 0,0 0,0 0,0"},
        {"p.IsContains(1, 1)", "true"},
        {"p.IsContains(0, 0)", "false"},
        {"p.IsContains(1, 0)", "false"},
        {"q.IsContains(1, 1)", "true"},
        {"p.IsIntersects(m.Poly4FromRect(m.FloatRect(1, 1, 2, 2)))", "true"},
        {"p.IsIntersects(m.Poly4FromRect(m.FloatRect(0.5, 0.5, 1, 1)))", "true"},
        {"p.IsIntersects(m.Poly4FromRect(m.FloatRect(2, 0, 2, 2)))", "false"},
        {"s(p + m.IntVector(1, 1))", "1,1 3,1 3,3 1,3"},
        {"s(p * m.MatrixTranslation(1, 0)) .. ' / ' .. s(p)", "1,0 3,0 3,2 1,2 / 0,0 2,0 2,2 0,2"},
        {"s(p * 2)", "0,0 4,0 4,4 0,4"},
        {"p == p + m.FloatVector(0.0005, 0)", "true"},
        {"p == p + m.FloatVector(0.002, 0)", "false"},
        {"p.Point(7).X", "0"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("p.Scale(2, 3)"), "");
    EXPECT_EQ(Eval("s(p)"), "0,0 4,0 4,6 0,6");
    ASSERT_EQ(Run("p.Point(0).X = 9"), "");
    EXPECT_EQ(Eval("p.Point(0).X"), "9");
    EXPECT_TRUE(Fails("__const(p).Scale(1, 1)"));
    EXPECT_TRUE(Fails("__const(p).Point(0).X = 1"));
}

TEST_F(GeometryBindingsTest, MatricesLocationsAndPairs) {
    ASSERT_EQ(Run("m = brio.misc; t = m.FloatMatrix(1, 0, 0, 0, 1, 0, 5, 6, 1)"
                  "l = m.Location(m.Poly4FromPoints(m.FloatVector(0, 0), m.FloatVector(2, 0),"
                  " m.FloatVector(2, 2), m.FloatVector(0, 2)))"
                  "function s(v) return v.X .. ',' .. v.Y end"),
              "");
    const Case cases[] = {
        {"t.Elem(2, 1)", "6"},
        {"(t / 2).Elem(2, 0)", "2.5"},
        {"(t * 2).Elem(0, 0)", "2"},
        {"(-t).Elem(1, 1)", "-1"},
        {"(t + t).Elem(2, 1)", "12"},
        {"(t - t).Elem(2, 1)", "0"},
        {"t.Elem(5, 0)", "0"},
        {"m.FloatMatrix().Elem(0, 0)", "0"},
        {"t * m.MatrixIdentity() == t", "true"},
        {"s(m.FloatVector(1, 1) * (t * m.MatrixScale(2, 2)))", "12,14"},
        {"s(l.Pos) .. ' ' .. s(l.Contour.Point(0)) .. ' ' .. l.Angle", "1,1 -1,-1 0"},
        {"s(l.GetAbsPos(m.FloatVector(0.5, 0.5)))", "1,1"},
        {"s(l.GetAbsPos(m.FloatVector(0, 0)))", "0,0"},
        {"s(l.GetPolyPos(m.FloatVector(2, 2)))", "1,1"},
        {"s(m.Location().Pos)", "0,0"},
        {"tostring(m.BoolFloatPair().first) .. m.BoolFloatPair().second", "false0"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("l.Pos.X = 5"), "");
    EXPECT_EQ(Eval("s(l.Pos)"), "5,1");
    ASSERT_EQ(Run("l.Pos = m.IntVector(3, 4)"), "");
    EXPECT_EQ(Eval("s(l.Pos)"), "3,4");
    EXPECT_TRUE(Fails("l.Pos = 'x'"));
    EXPECT_EQ(Eval("s(l.Pos)"), "3,4");
}

}  // namespace
}  // namespace brio::misc::test
