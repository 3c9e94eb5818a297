#include "engine/anim/path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brio::misc::anim {
namespace {

using V = Vector<float>;

CPath::Point LocalPoint(float x, float y) {
    return CPath::Point{V(x, y), V(x, y), V(x, y)};
}

// A straight open path from (100, 100) to (260, 100) with its control points on the anchors, plus a
// point below so the bounding box is not degenerate.
CPath StraightPath() {
    CPath path;
    path.SetClosed(false);
    path.AddAbsPoint(V(100, 100), V(100, 100), V(100, 100));
    path.AddAbsPoint(V(260, 100), V(260, 100), V(260, 100));
    return path;
}

void ExpectNear(const V& actual, const V& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PathTest, NewPathIsClosedAndTwoPointsMakeTwoSegments) {
    CPath path;
    EXPECT_TRUE(path.IsClosed());
    ASSERT_NE(path.AddLocalPoint(LocalPoint(0, 0)), nullptr);
    ASSERT_NE(path.AddLocalPoint(LocalPoint(1, 1)), nullptr);
    ASSERT_EQ(path.EnumSegments(), 2);
    EXPECT_EQ(path.GetSegment(0)->from, path.GetPoint(0));
    EXPECT_EQ(path.GetSegment(0)->to, path.GetPoint(1));
    EXPECT_EQ(path.GetSegment(1)->from, path.GetPoint(1));
    EXPECT_EQ(path.GetSegment(1)->to, path.GetPoint(0));
    EXPECT_NEAR(path.GetTotalLength(), 2.0f * std::sqrt(2.0f), 0.001f);

    path.SetClosed(false);
    EXPECT_EQ(path.EnumSegments(), 1);
    EXPECT_FALSE(path.IsClosed());
    path.SetClosed(true);
    EXPECT_EQ(path.EnumSegments(), 2);
}

TEST(PathTest, AddLocalPointOutsideUnitSquareIsRefused) {
    CPath path;
    EXPECT_EQ(path.AddLocalPoint(LocalPoint(1.2f, 0.5f)), nullptr);
    EXPECT_EQ(path.AddLocalPoint(LocalPoint(0.5f, -0.1f)), nullptr);
    EXPECT_EQ(path.EnumPoints(), 0);
    EXPECT_NE(path.AddLocalPoint(LocalPoint(1.0f, 0.0f)), nullptr);
}

TEST(PathTest, FewerThanTwoPointsHaveNoSegments) {
    CPath path;
    V offset(7, 7);
    EXPECT_EQ(path.GetPosByCoef(0.5f), V(-1, -1));
    path.AddLocalPoint(LocalPoint(0.5f, 0.5f));
    EXPECT_EQ(path.EnumSegments(), 0);
    EXPECT_EQ(path.GetPosByCoef(0.5f), V(-1, -1));
    EXPECT_EQ(path.GetCoefByPos(V(3, 3), offset), 0.0f);
    EXPECT_EQ(offset, V(7, 7));
    EXPECT_EQ(path.GetSegmentByCoef(0.0f), nullptr);
    EXPECT_EQ(path.GetPointByPos(V(3, 3), offset), path.GetPoint(0));
}

TEST(PathTest, StraightSegmentCoefficientAndPositionRoundTrip) {
    CPath path = StraightPath();
    // All anchors on one horizontal line: the bounding box is degenerate, the location stays.
    EXPECT_EQ(path.GetLocation().Pos, V(0, 0));
    EXPECT_NEAR(path.GetTotalLength(), 160.0f, 0.01f);
    ExpectNear(path.GetPosByCoef(0.5f), V(180, 100));
    ExpectNear(path.GetPosByCoef(0.0f), V(100, 100));
    ExpectNear(path.GetPosByCoef(1.0f), V(260, 100));
    ExpectNear(path.GetPosByCoef(2.0f), V(260, 100));

    V offset;
    EXPECT_NEAR(path.GetCoefByPos(V(180, 100), offset), 0.5f, 0.001f);
    // Within a piece the curve parameter is taken as linear in length, so a round trip is exact at
    // the samples and off by a little between them where the curve's speed changes (near the ends).
    const float cases[] = {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f};
    for (float c : cases) EXPECT_NEAR(path.GetCoefByPos(path.GetPosByCoef(c), offset), c, 0.003f) << c;
}

TEST(PathTest, PointBesideThePathGivesNearestCoefficientAndOffset) {
    CPath path = StraightPath();
    V offset;
    EXPECT_NEAR(path.GetCoefByPos(V(140, 105), offset), 0.25f, 0.001f);
    ExpectNear(offset, V(0, -5));
    EXPECT_NEAR(std::sqrt(offset.ModSqr()), 5.0f, 0.001f);

    // Before the start the first anchor is nearest.
    EXPECT_NEAR(path.GetCoefByPos(V(90, 100), offset), 0.0f, 0.001f);
    ExpectNear(offset, V(10, 0));

    const CPath::Point* nearest = path.GetPointByPos(V(250, 103), offset);
    EXPECT_EQ(nearest, path.GetPoint(1));
    ExpectNear(offset, V(-10, 3));
}

TEST(PathTest, CurvedPathIsNormalisedIntoItsBoundingBox) {
    CPath path;
    path.SetClosed(false);
    path.AddAbsPoint(V(0, 0), V(50, -50), V(0, 0));
    path.AddAbsPoint(V(100, 100), V(100, 100), V(50, 150));
    const Location& location = path.GetLocation();
    const Rect<float> r = path.GetBoundRect();
    ExpectNear(location.Pos, V(r.x + r.width / 2, r.y + r.height / 2));
    EXPECT_EQ(location.Angle, 0.0f);
    for (const CPath::Point& p : path.GetPoints()) {
        EXPECT_GE(p.a.x, 0.0f);
        EXPECT_LE(p.a.x, 1.0f);
        EXPECT_GE(p.a.y, 0.0f);
        EXPECT_LE(p.a.y, 1.0f);
    }
    // The anchors keep their absolute places.
    ExpectNear(path.GetPosByCoef(0.0f), V(0, 0));
    ExpectNear(path.GetPosByCoef(1.0f), V(100, 100));
    EXPECT_GT(path.GetTotalLength(), std::sqrt(2.0f) * 100.0f);
    V offset;
    for (float c : {0.2f, 0.5f, 0.8f}) EXPECT_NEAR(path.GetCoefByPos(path.GetPosByCoef(c), offset), c, 0.01f);

    // Moving the location carries the curve.
    Location moved = location;
    moved.Pos = moved.Pos + V(10, 20);
    path.SetLocation(moved);
    ExpectNear(path.GetPosByCoef(0.0f), V(10, 20));
}

TEST(PathTest, InsertPointSplitsTheSegment) {
    CPath path = StraightPath();
    const CPath::Point* added = path.InsertPoint(0.5f);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(path.EnumPoints(), 3);
    EXPECT_EQ(path.EnumSegments(), 2);
    EXPECT_EQ(path.GetPointNum(added), 1);
    EXPECT_EQ(added->p1, added->a);
    EXPECT_EQ(added->p2, added->a);
    ExpectNear(path.GetLocation().GetAbsPos(added->a), V(180, 100));
    EXPECT_EQ(path.GetSegment(0)->to, added);
    EXPECT_EQ(path.GetSegment(1)->from, added);
    EXPECT_NEAR(path.GetTotalLength(), 160.0f, 0.01f);

    CPath empty;
    EXPECT_EQ(empty.InsertPoint(0.5f), nullptr);
}

TEST(PathTest, InsertPointOnClosingSegmentAppendsThePoint) {
    CPath path;
    path.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0));
    path.AddAbsPoint(V(100, 0), V(100, 0), V(100, 0));
    path.AddAbsPoint(V(100, 100), V(100, 100), V(100, 100));
    ASSERT_EQ(path.EnumSegments(), 3);
    const float total = path.GetTotalLength();
    const CPath::Point* added = path.InsertPoint(0.95f);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(path.GetPointNum(added), 3);
    ASSERT_EQ(path.EnumSegments(), 4);
    EXPECT_EQ(path.GetSegment(3)->from, added);
    EXPECT_EQ(path.GetSegment(3)->to, path.GetPoint(0));
    EXPECT_NEAR(path.GetTotalLength(), total, 0.05f);
}

TEST(PathTest, DeletePointKeepsSegmentsJoined) {
    struct Case {
        bool closed;
        int deleted;
        int segments;
    };
    const Case cases[] = {{false, 0, 2}, {false, 1, 2}, {false, 3, 2},
                          {true, 0, 3},  {true, 2, 3},  {true, 3, 3}};
    for (const Case& c : cases) {
        CPath path;
        path.SetClosed(c.closed);
        for (V v : {V(0, 0), V(100, 0), V(100, 100), V(0, 100)}) path.AddAbsPoint(v, v, v);
        path.DeletePoint(path.GetPoint(c.deleted));
        ASSERT_EQ(path.EnumPoints(), 3) << c.deleted;
        ASSERT_EQ(path.EnumSegments(), c.segments) << c.closed << c.deleted;
        float sum = 0.0f;
        for (const CPath::Segment& s : path.GetSegments()) {
            EXPECT_GE(path.GetPointNum(s.from), 0);
            EXPECT_GE(path.GetPointNum(s.to), 0);
            sum += s.length;
        }
        EXPECT_NEAR(path.GetTotalLength(), sum, 0.001f);
        // Consecutive segments chain through the remaining points in order.
        int index = 0;
        for (const CPath::Segment& s : path.GetSegments()) {
            EXPECT_EQ(path.GetPointNum(s.from), index);
            EXPECT_EQ(path.GetPointNum(s.to), (index + 1) % 3);
            ++index;
        }
    }
}

TEST(PathTest, DeleteDownToOnePointLeavesNoSegments) {
    CPath path;
    path.AddLocalPoint(LocalPoint(0, 0));
    path.AddLocalPoint(LocalPoint(1, 1));
    path.DeletePoint(path.GetPoint(1));
    EXPECT_EQ(path.EnumPoints(), 1);
    EXPECT_EQ(path.EnumSegments(), 0);
    EXPECT_EQ(path.GetTotalLength(), 0.0f);
    CPath::Point stranger;
    path.DeletePoint(&stranger);
    EXPECT_EQ(path.EnumPoints(), 1);
}

TEST(PathTest, SetPointResamplesAndNormalises) {
    CPath path = StraightPath();
    CPath::Point value = *path.GetPoint(1);
    // Local coordinates of the degenerate location are absolute ones.
    value.a = value.p1 = value.p2 = V(100, 220);
    path.SetPoint(path.GetPoint(1), value);
    EXPECT_NEAR(path.GetTotalLength(), 120.0f, 0.01f);
    ExpectNear(path.GetPosByCoef(1.0f), V(100, 220));
    const Rect<float> r = path.GetBoundRect();
    EXPECT_NEAR(r.height, 120.0f, 0.01f);
}

TEST(PathTest, IndexLookupsRejectOutOfRange) {
    CPath path = StraightPath();
    EXPECT_EQ(path.GetPoint(-1), nullptr);
    EXPECT_EQ(path.GetPoint(2), nullptr);
    EXPECT_EQ(path.GetSegment(1), nullptr);
    EXPECT_EQ(path.GetSegmentNum(path.GetSegment(0)), 0);
    CPath::Point stranger;
    EXPECT_EQ(path.GetPointNum(&stranger), -1);
    EXPECT_EQ(path.GetPoint(0)->ControlPoints(5), V(0, 0));
}

TEST(PathTest, CopyIsExactAndIndependent) {
    CPath path;
    path.SetClosed(false);
    path.AddAbsPoint(V(0, 0), V(50, -50), V(0, 0));
    path.AddAbsPoint(V(100, 100), V(100, 100), V(50, 150));
    CPath copy(path);
    ASSERT_EQ(copy.EnumSegments(), 1);
    EXPECT_EQ(copy.GetSegment(0)->from, copy.GetPoint(0));
    EXPECT_FLOAT_EQ(copy.GetTotalLength(), path.GetTotalLength());
    ExpectNear(copy.GetPosByCoef(0.4f), path.GetPosByCoef(0.4f), 0.0001f);
    path.DeletePoint(path.GetPoint(1));
    EXPECT_EQ(copy.EnumPoints(), 2);

    CPath assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetSegment(0)->to, assigned.GetPoint(1));
}

}  // namespace
}  // namespace brio::misc::anim
