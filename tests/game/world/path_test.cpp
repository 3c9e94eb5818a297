#include "game/level_data/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "support/log_service.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn {
namespace {

using test::Parse;

using V = Vector<float>;

void ExpectNear(const V& actual, const V& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectPosition(const PathPosition& actual, int point, float coefficient, float tolerance = 1e-3f) {
    EXPECT_EQ(actual.point, point);
    EXPECT_NEAR(actual.coefficient, coefficient, tolerance);
}

/// The square (0, 0), (100, 0), (100, 100), (0, 100) of straight segments: 400 long with its closing
/// segment, 300 without.
CPath Square(bool closed) {
    CPath path;
    for (const V& p : {V(0, 0), V(100, 0), V(100, 100), V(0, 100)}) path.AddPoint(p)->SetLine(true);
    path.GetPathPoint(0)->SetLine(true);
    path.SetClosed(closed);
    path.UpdateLength();
    return path;
}

TEST(PathTest, PositionsNameSegmentsEndingAtTheirPoint) {
    const CPath path = Square(false);
    EXPECT_EQ(PathPosition(), PathPosition(1, 0.0f));
    ExpectNear(path.GetPoint(PathPosition()), V(0, 0));
    ExpectNear(path.GetPoint({1, 1.0f}), V(100, 0));
    ExpectNear(path.GetPoint({3, 0.25f}), V(75, 100));
    // Index 0 and index n both name the closing segment from the last point to the first.
    ExpectNear(path.GetPoint({0, 0.5f}), V(0, 50));
    ExpectNear(path.GetPoint({4, 0.5f}), V(0, 50));
    EXPECT_FLOAT_EQ(path.GetLength(), 400.0f);
    EXPECT_FLOAT_EQ(path.GetPathPoint(0)->GetLength(), 100.0f);
}

TEST(PathTest, CurvedSegmentsUseTheLeavingAndArrivingHandles) {
    CPath path;
    path.AddPoint(V(0, 0));
    CPath::CPathPoint* end = path.AddPoint(V(100, 0));
    path.GetPathPoint(0)->GetSecond().SetPos(V(20, 80));
    end->GetFirst().SetPos(V(70, -60));
    path.UpdateLength();
    for (const float t : {0.0f, 0.3f, 0.8f, 1.0f})
        ExpectNear(path.GetPoint({1, t}),
                   brio::misc::GetBezierPos(V(0, 0), V(100, 0), V(20, 80), V(70, -60), t));
    EXPECT_GT(path.GetPathPoint(1)->GetLength(), 100.0f);
    end->SetLine(true);
    path.UpdateSegmentLength(1);
    ExpectNear(path.GetPoint({1, 0.3f}), V(30, 0));
    EXPECT_NEAR(path.GetPathPoint(1)->GetLength(), 100.0f, 1e-3f);
    // Moving a point carries its handles along; a handle moves alone.
    end->SetPos(V(110, 10));
    ExpectNear(end->GetFirst().GetPos(), V(80, -50));
    end->GetSecond().SetPos(V(0, 0));
    ExpectNear(end->GetPos(), V(110, 10));
    EXPECT_EQ(path.FindPointByControl(&end->GetSecond()), end);
    EXPECT_EQ(path.FindPointByControl(end), nullptr);
}

TEST(PathTest, DistancesAlongOpenAndClosedPaths) {
    const CPath open = Square(false);
    const CPath closed = Square(true);
    const struct {
        const CPath& path;
        float distance;
        int point;
        float coefficient;
    } cases[] = {
        {open, 50, 1, 0.5f},    {open, 150, 2, 0.5f},   {open, -50, 3, 0.5f},
        {open, 350, 3, 1.0f},   {open, -400, 1, 0.0f},  {closed, 350, 4, 0.5f},
        {closed, -50, 4, 0.5f}, {closed, 450, 1, 0.5f}, {closed, 0, 1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c.path == &open ? "open " : "closed ") << c.distance);
        ExpectPosition(c.path.GetPositionAtDistance(c.distance), c.point, c.coefficient);
    }
    EXPECT_NEAR(open.GetDistance({1, 0.5f}, {3, 0.5f}), 200.0f, 1e-3f);
    EXPECT_NEAR(open.GetDistance({3, 0.5f}, {1, 0.5f}), -200.0f, 1e-3f);
}

TEST(PathTest, InterpolateTakesTheShorterWayOnlyOnAClosedPath) {
    // From 10 along the path to 390 along it (on the closing segment).
    const PathPosition from(1, 0.1f), to(4, 0.9f);
    ExpectPosition(Square(true).Interpolate(from, to, 0.25f), 1, 0.05f);
    ExpectNear(Square(true).GetPoint(Square(true).Interpolate(from, to, 0.75f)), V(0, 5), 1e-2f);
    ExpectPosition(Square(false).Interpolate(from, {3, 0.9f}, 0.5f), 2, 0.5f);
    EXPECT_EQ(Square(true).Interpolate(from, to, 0.0f), from);
    EXPECT_EQ(Square(true).Interpolate(from, to, 1.0f), to);
}

TEST(PathTest, NearestPositionOfAPointOnTheCurve) {
    CPath path;
    path.AddPoint(V(0, 0));
    path.AddPoint(V(200, 50));
    path.AddPoint(V(120, 220));
    path.SetClosed(true);
    path.UpdateLength();
    for (const PathPosition& p : {PathPosition(1, 0.37f), PathPosition(2, 0.8f), PathPosition(3, 0.5f)}) {
        const PathPosition found = path.FindNearestPosition(path.GetPoint(p));
        EXPECT_EQ(found.point, p.point);
        EXPECT_NEAR(found.coefficient, p.coefficient, 0.01f);
    }
    ExpectPosition(Square(false).FindNearestPosition(V(40, -30)), 1, 0.4f);
}

TEST(PathTest, NewPointsGetHandlesAlongTheChords) {
    CPath path;
    CPath::CPathPoint* a = path.AddPoint(V(0, 0));
    ExpectNear(a->GetFirst().GetPos(), V(0, 0));
    CPath::CPathPoint* b = path.AddPoint(V(100, 0));
    EXPECT_FALSE(b->IsLine());
    ExpectNear(a->GetSecond().GetPos(), V(40, 0));
    ExpectNear(b->GetFirst().GetPos(), V(60, 0));
    CPath::CPathPoint* c = path.AddPoint(V(100, 100));
    ExpectNear(b->GetSecond().GetPos(), V(100, 40));
    ExpectNear(c->GetFirst().GetPos(), V(100, 60));
    const float d = 40.0f / std::sqrt(2.0f);
    ExpectNear(c->GetSecond().GetPos(), V(100 - d, 100 - d));
    ExpectNear(a->GetFirst().GetPos(), V(d, d));

    // Inserting halfway along the straight segment arriving at b.
    b->SetLine(true);
    path.UpdateLength();
    CPath::CPathPoint* m = path.InsertPoint(b, 0.5f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(path.IndexOf(m), 1);
    EXPECT_FALSE(m->IsLine());
    ExpectNear(m->GetPos(), V(50, 0));
    ExpectNear(m->GetFirst().GetPos(), V(10, 0));
    ExpectNear(m->GetSecond().GetPos(), V(90, 0));
    ExpectNear(a->GetSecond().GetPos(), V(40, 0));
    ExpectNear(b->GetFirst().GetPos(), V(60, 0));
    // Before the first point: on the closing segment, and it becomes the first point.
    CPath::CPathPoint* first = path.InsertPoint(a, 0.5f);
    EXPECT_EQ(path.IndexOf(first), 0);
    EXPECT_EQ(path.GetPointCount(), 5);

    CPath empty, other;
    CPath::CPathPoint* foreign = other.AddPoint(V(1, 1));
    EXPECT_EQ(empty.InsertPoint(foreign, 0.5f), nullptr);
    EXPECT_EQ(path.InsertPoint(foreign, 0.5f), nullptr);
}

TEST(PathTest, RemovePointReturnsTheOneThatTakesItsPlace) {
    CPath path = Square(false);
    CPath::CPathPoint* second = path.GetPathPoint(1);
    CPath::CPathPoint* third = path.GetPathPoint(2);
    EXPECT_EQ(path.RemovePoint(second), third);
    EXPECT_FLOAT_EQ(path.GetLength(), 100 * std::sqrt(2.0f) + 200);
    EXPECT_EQ(path.RemovePoint(path.GetPathPoint(2)), path.GetPathPoint(1));
    CPath other;
    EXPECT_EQ(path.RemovePoint(other.AddPoint(V(0, 0))), nullptr);
    CPath::CPathPoint* last = path.GetPathPoint(1);
    EXPECT_EQ(path.RemovePoint(path.GetPathPoint(0)), last);
    EXPECT_EQ(path.RemovePoint(path.GetPathPoint(0)), nullptr);
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_FLOAT_EQ(path.GetLength(), 0.0f);
}

TEST(PathTest, IdsComeFromOneCounter) {
    CPath first;
    CPath second;
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    const CPath copy(first);
    EXPECT_EQ(copy.GetId(), first.GetId());
    second.SetDefaultName();
    EXPECT_EQ(second.GetName(), L"Path " + std::to_wstring(second.GetId()));
}

TEST(PathTest, LoadReadsThePathEditorsText) {
    brio::test::LogService& log = brio::test::LogService::Instance();
    log.Clear();
    const int id = CPath::GetIdCounter() + 50;
    auto settings = Parse("<path  id=\"" + std::to_string(id) +
                          "\"  name=\"river\"  lock=\"true\"  even_distribution=\"true\" >\n"
                          "\t<point  x=\"10\"  y=\"20.500\"  line=\"1\" >\n"
                          "\t\t<first  x=\"5\"  y=\"20\" />\n\t\t<second  x=\"15\"  y=\"21\" />\n\t</point>\n"
                          "\t<knot  y=\"abc\" ><a x=\"1\" y=\"2\"/><b x=\"3\" y=\"4\"/></knot>\n</path>");
    CPath path;
    path.Load(settings->GetFirstChild());
    EXPECT_EQ(path.GetId(), id);
    EXPECT_EQ(CPath::GetIdCounter(), id);
    EXPECT_EQ(CPath().GetId(), id + 1);
    EXPECT_EQ(path.GetName(), L"river");
    EXPECT_TRUE(path.IsClosed());
    EXPECT_TRUE(path.IsEvenDistribution());
    ASSERT_EQ(path.GetPointCount(), 2);
    const CPath::CPathPoint& p = *path.GetPathPoint(0);
    ExpectNear(p.GetPos(), V(10, 20.5f));
    EXPECT_TRUE(p.IsLine());
    ExpectNear(p.GetFirst().GetPos(), V(5, 20));
    ExpectNear(p.GetSecond().GetPos(), V(15, 21));
    const CPath::CPathPoint& q = *path.GetPathPoint(1);
    ExpectNear(q.GetPos(), V(0, 0));  // x missing, y not a number
    EXPECT_FALSE(q.IsLine());
    ExpectNear(q.GetFirst().GetPos(), V(1, 2));
    ExpectNear(q.GetSecond().GetPos(), V(3, 4));
    EXPECT_GT(path.GetLength(), 0.0f);
    EXPECT_TRUE(log.HasRecord(L"core", L"abc"));

    const struct {
        const char* lock;
        bool closed;
    } locks[] = {{"0", false}, {"1", true}, {"true", true}, {"yes", false}, {"", false}};
    for (const auto& c : locks) {
        CPath loaded;
        loaded.Load(Parse(std::string("<path lock=\"") + c.lock + "\"/>")->GetFirstChild());
        EXPECT_EQ(loaded.IsClosed(), c.closed) << c.lock;
        EXPECT_EQ(loaded.GetPointCount(), 0);
        ExpectNear(loaded.GetPoint(PathPosition()), V(0, 0));
        ExpectPosition(loaded.GetPositionAtDistance(10), 1, 0);
    }
}

TEST(PathTest, WrittenPathReadsBack) {
    CPath path = Square(true);
    path.SetName(L"a<b");
    path.GetPathPoint(2)->SetLine(false);
    path.GetPathPoint(2)->GetFirst().SetPos(V(120.25f, 30));
    path.UpdateLength();
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement paths(writer, "paths");
        path.Write(paths);
    }
    const std::string text = test::WrittenText(writer);
    EXPECT_NE(text.find("lock=\"true\""), std::string::npos) << text;
    CPath read;
    read.Load(Parse(text)->GetFirstChild().GetFirstChild());
    EXPECT_EQ(read.GetId(), path.GetId());
    EXPECT_EQ(read.GetName(), L"a<b");
    EXPECT_TRUE(read.IsClosed());
    ASSERT_EQ(read.GetPointCount(), 4);
    ExpectNear(read.GetPathPoint(2)->GetFirst().GetPos(), V(120.25f, 30));
    EXPECT_FALSE(read.GetPathPoint(2)->IsLine());
    EXPECT_TRUE(read.GetPathPoint(3)->IsLine());
    EXPECT_NEAR(read.GetLength(), path.GetLength(), 1e-3f);
}

// Last in this file: it leaves the counter at its end.
TEST(PathTest, TheLargestIdStopsTheCounter) {
    CPath path;
    path.Load(Parse("<path id=\"2147483647\"/>")->GetFirstChild());
    EXPECT_EQ(CPath().GetId(), 2147483647);
    EXPECT_EQ(CPath().GetId(), 2147483647);
}

}  // namespace
}  // namespace tarn
