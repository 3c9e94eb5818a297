#include "editors/common/path_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editors/common/path_editor_control.h"
#include "engine/core/settings.h"
#include "engine/gui/image_widget.h"

namespace tarn {
namespace {

using brio::misc::Vector;
using Marker = CPathEditor::MarkerPtr;

Marker SizedMarker(float size) {
    Marker marker(new brio::gui::CImageWidget());
    marker->SetSize(size, size);
    return marker;
}

/// A path of points at x = 0, 100, 200, ... on y = 0.
boost::intrusive_ptr<CPathEditor> Row(int count, bool closed = false) {
    boost::intrusive_ptr<CPathEditor> path(new CPathEditor(SizedMarker(10)));
    for (int i = 0; i < count; ++i) path->AddPoint(Vector<float>(100.0f * i, 0));
    path->GetPath().SetClosed(closed);
    path->GetPath().UpdateLength();
    return path;
}

TEST(PathEditorTest, EditsKeepAttachedPositionsInPlace) {
    struct Case {
        const char* what;
        int points;
        bool closed;
        std::function<void(CPathEditor&)> edit;
        std::vector<PathPosition> before, after;
    };
    auto point = [](CPathEditor& p, int i) { return p.GetPath().GetPathPoint(i); };
    const Case cases[] = {
        {"insert at the second point", 4, false, [&](CPathEditor& p) { p.InsertPoint(point(p, 1), 0.5f); },
         {{1, 0.25f}, {1, 0.75f}, {2, 0.4f}, {3, 1.0f}}, {{1, 0.5f}, {2, 0.5f}, {3, 0.4f}, {4, 1.0f}}},
        {"insert at the first point splits the closing segment", 4, true,
         [&](CPathEditor& p) { p.InsertPoint(point(p, 0), 0.5f); },
         {{4, 0.25f}, {4, 0.75f}, {1, 0.5f}}, {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}}},
        {"remove inner point 1", 4, false, [&](CPathEditor& p) { p.RemovePoint(point(p, 1)); },
         {{1, 0.5f}, {2, 0.5f}, {3, 0.2f}}, {{1, 0.25f}, {1, 0.75f}, {2, 0.2f}}},
        {"open a closed path", 4, true, [](CPathEditor& p) { EXPECT_TRUE(p.SetClosed(false)); },
         {{4, 0.3f}, {4, 0.6f}, {2, 0.5f}}, {{3, 1.0f}, {1, 0.0f}, {2, 0.5f}}},
        {"closing a closed path again changes nothing", 4, true, [](CPathEditor& p) { EXPECT_FALSE(p.SetClosed(true)); },
         {{4, 0.3f}}, {{4, 0.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = Row(c.points, c.closed);
        std::vector<PathPosition> positions = c.before;
        for (PathPosition& p : positions) path->Attach(&p);
        c.edit(*path);
        ASSERT_EQ(positions.size(), c.after.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_EQ(positions[i].point, c.after[i].point) << i;
            EXPECT_NEAR(positions[i].coefficient, c.after[i].coefficient, 1e-6) << i;
        }
        for (PathPosition& p : positions) path->Detach(&p);
        EXPECT_TRUE(path->GetAttached().empty());
    }
}

TEST(PathEditorTest, InsertKeepsTheSplitSegmentsKindAndAnEmptyPathInsertsNothing) {
    auto path = Row(3);
    path->GetPath().GetPathPoint(2)->SetLine(true);
    CPath::CPathPoint* inserted = path->InsertPoint(path->GetPath().GetPathPoint(2), 0.5f);
    ASSERT_NE(inserted, nullptr);
    EXPECT_TRUE(inserted->IsLine());
    EXPECT_FLOAT_EQ(inserted->GetPos().x, 150.0f);
    auto empty = Row(0);
    EXPECT_EQ(empty->InsertPoint(inserted, 0.5f), nullptr);
    EXPECT_EQ(empty->RemovePoint(inserted), nullptr);
}

TEST(PathEditorTest, BoundingRectangles) {
    auto empty = Row(0);
    const auto none = empty->GetBoundingRect();
    EXPECT_EQ(std::vector<float>({none.x, none.y, none.width, none.height}), std::vector<float>({0, 0, 0, 0}));

    auto one = Row(0);
    one->AddPoint(Vector<float>(30, 40));
    auto r = one->GetBoundingRect();
    EXPECT_EQ(std::vector<float>({r.x, r.y, r.width, r.height}), std::vector<float>({30, 40, 0, 0}));

    // Closed, one point: the curve from the point back to itself through its own handles.
    one->GetPath().SetClosed(true);
    one->GetPath().GetPathPoint(0)->GetFirst().SetPos(Vector<float>(0, 80));
    one->GetPath().GetPathPoint(0)->GetSecond().SetPos(Vector<float>(60, 80));
    r = one->GetBoundingRect();
    EXPECT_FLOAT_EQ(r.y, 40);
    EXPECT_NEAR(r.height, 30, 0.01);  // 3/4 of the way to the handles' line
    EXPECT_NEAR(r.x, 21.34f, 0.01);  // the curve swings both ways in x
    EXPECT_NEAR(r.width, 17.32f, 0.01);

    // A straight segment whose handles stand off the line still widens the rectangle.
    auto line = Row(2);
    CPath::CPathPoint* end = line->GetPath().GetPathPoint(1);
    end->SetLine(true);
    line->GetPath().GetPathPoint(0)->GetSecond().SetPos(Vector<float>(0, -40));
    end->GetFirst().SetPos(Vector<float>(100, -40));
    r = line->GetBoundingRect();
    EXPECT_NEAR(r.y, -30, 0.01);
    EXPECT_NEAR(r.height, 30, 0.01);
}

TEST(PathEditorTest, PointHitsAndIds) {
    auto path = Row(0);
    path->AddPoint(Vector<float>(0, 0));
    path->AddPoint(Vector<float>(4, 0));  // the markers overlap
    EXPECT_EQ(path->FindPointAt(Vector<float>(3, 2)), path->GetPath().GetPathPoint(0));
    EXPECT_EQ(path->FindPointAt(Vector<float>(9, 5)), path->GetPath().GetPathPoint(1));  // edge included
    EXPECT_EQ(path->FindPointAt(Vector<float>(9.5f, 0)), nullptr);
    EXPECT_FALSE(path->IsComplete());

    const CPathEditor copy(SizedMarker(10), path->GetPath());
    EXPECT_EQ(copy.GetPath().GetId(), path->GetPath().GetId());
    EXPECT_TRUE(copy.IsComplete());
    const CPathEditor next(SizedMarker(10));
    EXPECT_EQ(next.GetPath().GetId(), CPath::GetIdCounter());
    EXPECT_GT(next.GetPath().GetId(), path->GetPath().GetId());
}

TEST(PathEditorTest, TransformStartsFromTheCapturedShape) {
    auto path = Row(3);  // 0..200 on y = 0
    path->CaptureTransform({0, -50, 200, 100});
    path->ApplyTransform({0, -50, 400, 100}, 0);
    path->ApplyTransform({0, -50, 400, 100}, 0);  // no accumulation
    EXPECT_FLOAT_EQ(path->GetPath().GetPathPoint(2)->GetPos().x, 400);
    EXPECT_FLOAT_EQ(path->GetPath().GetPathPoint(1)->GetPos().x, 200);
    EXPECT_NEAR(path->GetPath().GetLength(), 800, 1);  // the closing segment counts as well

    // A half turn about the rectangle's centre mirrors the points.
    path->ApplyTransform({0, -50, 400, 100}, 3.14159265f);
    EXPECT_NEAR(path->GetPath().GetPathPoint(0)->GetPos().x, 400, 0.01);
    EXPECT_NEAR(path->GetPath().GetPathPoint(2)->GetPos().x, 0, 0.01);

    // A rectangle of no height keeps every coordinate finite.
    path->CaptureTransform({0, 0, 200, 0});
    path->ApplyTransform({10, 10, 300, 50}, 0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(path->GetPath().GetPathPoint(i)->GetPos().x));
        EXPECT_TRUE(std::isfinite(path->GetPath().GetPathPoint(i)->GetPos().y));
    }
}

TEST(PathEditorTest, WritesThePathsElementAndReadsItBack) {
    CPath path;
    path.SetName(L"Ann's <path>");
    path.AddPoint(Vector<float>(10, 20.5f));
    path.AddPoint(Vector<float>(-3, 4))->SetLine(true);
    path.SetClosed(true);
    path.SetEvenDistribution(true);
    path.GetPathPoint(0)->GetFirst().SetPos(Vector<float>(1, 2));
    path.GetPathPoint(0)->GetSecond().SetPos(Vector<float>(0.25f, -1));
    path.GetPathPoint(1)->GetFirst().SetPos(Vector<float>(5, 6));
    path.GetPathPoint(1)->GetSecond().SetPos(Vector<float>(7, 8));
    CPathEditorControl control(nullptr);
    control.AddPath(path);
    std::string file;
    control.WritePaths(file, 1);
    const std::string id = std::to_string(path.GetId());
    EXPECT_EQ(file,
              "\t<paths>\n"
              "\t\t<path  id=\"" + id + "\"  name=\"Ann&apos;s &lt;path&gt;\"  lock=\"true\"  even_distribution=\"true\" >\n"
              "\t\t\t<point  x=\"10\"  y=\"20.500\"  line=\"0\" >\n"
              "\t\t\t\t<first  x=\"1\"  y=\"2\" />\n"
              "\t\t\t\t<second  x=\"0.250\"  y=\"-1\" />\n"
              "\t\t\t</point>\n"
              "\t\t\t<point  x=\"-3\"  y=\"4\"  line=\"1\" >\n"
              "\t\t\t\t<first  x=\"5\"  y=\"6\" />\n"
              "\t\t\t\t<second  x=\"7\"  y=\"8\" />\n"
              "\t\t\t</point>\n"
              "\t\t</path>\n"
              "\t</paths>\n");

    brio::core::CSettings settings;
    const std::string document = "<?xml version=\"1.0\"?>\n" + file;
    ASSERT_TRUE(settings.ParseXml(document.data(), document.size()));
    CPathEditorControl loaded(nullptr);
    loaded.LoadPaths(*settings.GetFirstChildRef());
    ASSERT_EQ(loaded.GetPaths().size(), 1u);
    const CPath& back = loaded.GetPaths()[0]->GetPath();
    EXPECT_FALSE(loaded.GetPaths()[0]->IsComplete());
    EXPECT_EQ(back.GetId(), path.GetId());
    EXPECT_EQ(back.GetName(), path.GetName());
    EXPECT_TRUE(back.IsClosed());
    EXPECT_TRUE(back.IsEvenDistribution());
    ASSERT_EQ(back.GetPointCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CPath::CPathPoint& a = *path.GetPathPoint(i);
        const CPath::CPathPoint& b = *back.GetPathPoint(i);
        EXPECT_EQ(a.GetPos(), b.GetPos());
        EXPECT_EQ(a.GetFirst().GetPos(), b.GetFirst().GetPos());
        EXPECT_EQ(a.GetSecond().GetPos(), b.GetSecond().GetPos());
        EXPECT_EQ(a.IsLine(), b.IsLine());
    }
}

/// Records the notices of a path control.
class Owner : public brio::gui::CWidget {
public:
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override {
        events.push_back(event + (sender ? L" from a widget" : L""));
    }
    std::vector<std::wstring> events;
};

class PathEditorControlTest : public ::testing::Test {
protected:
    PathEditorControlTest() {
        control.GetPointMarker()->SetSize(10, 10);
        control.GetHandleMarker()->SetSize(6, 6);
    }
    /// Creates a finished path through the points.
    CPathEditorControl::PathPtr Make(const std::vector<Vector<float>>& points, bool closed = false) {
        for (const auto& p : points) control.AddPoint(p);
        const auto path = control.GetSelectedPath();
        control.FinishPath(closed);
        return path;
    }

    Owner owner;
    CPathEditorControl control{&owner};
};

TEST_F(PathEditorControlTest, CreatingFinishingAndDeleting) {
    EXPECT_TRUE(control.AddPoint(Vector<float>(0, 0)));
    const auto path = control.GetSelectedPath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPath().GetName(), L"Path " + std::to_wstring(path->GetPath().GetId()));
    EXPECT_EQ(control.GetSelectedPoint(), path->GetPath().GetPathPoint(0));
    EXPECT_FALSE(control.AddPoint(Vector<float>(100, 0)));
    EXPECT_FALSE(control.AddPoint(Vector<float>(100, 100)));
    EXPECT_FALSE(control.FinishPath(true));
    EXPECT_TRUE(path->GetPath().IsClosed());
    EXPECT_EQ(control.GetPaths().size(), 1u);

    // A path of one point is dropped when finished.
    EXPECT_TRUE(control.AddPoint(Vector<float>(300, 0)));
    EXPECT_TRUE(control.FinishPath(false));
    EXPECT_EQ(control.GetPaths().size(), 1u);
    EXPECT_EQ(control.GetSelectedPath(), nullptr);

    // Deleting a point of a three-point path keeps it with the next point selected; of a two-point
    // path deletes the path.
    control.SelectAt(Vector<float>(100, 0));
    EXPECT_FALSE(control.DeletePoint());
    EXPECT_EQ(control.GetSelectedPoint(), path->GetPath().GetPathPoint(1));
    EXPECT_EQ(control.GetSelectedPoint()->GetPos(), Vector<float>(100, 100));
    EXPECT_TRUE(control.DeletePoint());
    EXPECT_TRUE(control.GetPaths().empty());
    EXPECT_TRUE(control.IsNewPathPending());
    EXPECT_FALSE(control.DeletePoint());  // nothing selected
}

TEST_F(PathEditorControlTest, SelectingPointsHandlesAndCurves) {
    const auto first = Make({{0, 0}, {100, 0}, {100, 100}}, true);
    const auto second = Make({{0, 0}, {0, 100}});  // overlaps the first at (0, 0)
    owner.events.clear();

    EXPECT_TRUE(control.SelectAt(Vector<float>(2, 2)));
    EXPECT_EQ(control.GetSelectedPath(), second);
    EXPECT_FALSE(control.SelectAt(Vector<float>(50, 50)));  // empty space
    EXPECT_EQ(control.GetSelectedPath(), nullptr);
    EXPECT_EQ(owner.events, (std::vector<std::wstring>{L"on_select_path_point", L"on_select_path_point"}));

    // The closing segment of the closed path: from (100, 100) back to (0, 0); its point 0.
    EXPECT_TRUE(control.SelectOnCurve(Vector<float>(52, 48), 7.0f));
    EXPECT_EQ(control.GetSelectedPath(), first);
    EXPECT_EQ(control.GetSelectedPoint(), first->GetPath().GetPathPoint(0));
    EXPECT_TRUE(control.IsSegmentHit());
    EXPECT_FALSE(control.SelectOnCurve(Vector<float>(300, 300), 7.0f));
    EXPECT_EQ(owner.events.size(), 3u);  // a miss on the curves sends nothing

    // Handles are grabbed only while shown; the second hit wins over the first.
    control.SelectAt(Vector<float>(100, 0));
    CPath::CPathPoint* corner = control.GetSelectedPoint();
    corner->GetSecond().SetPos(Vector<float>(130, 0));
    EXPECT_FALSE(control.SelectAt(Vector<float>(130, 2)));  // not shown: nothing there
    EXPECT_EQ(control.GetSelectedHandle(), nullptr);
    control.SelectAt(Vector<float>(100, 0));
    control.SetShowHandles(true);
    EXPECT_TRUE(control.SelectAt(Vector<float>(130, 2)));
    EXPECT_EQ(control.GetSelectedHandle(), &corner->GetSecond());
    EXPECT_EQ(control.GetSelectedPoint(), corner);
}

TEST_F(PathEditorControlTest, DraggingPointsHandlesAndPaths) {
    const auto path = Make({{0, 0}, {100, 0}, {200, 0}});
    CPath::CPathPoint* middle = path->GetPath().GetPathPoint(1);
    const Vector<float> first = middle->GetFirst().GetPos(), second = middle->GetSecond().GetPos();
    control.BeginPointDrag(Vector<float>(100, 0));
    control.DragPoint(Vector<float>(110, 20));
    control.EndPointDrag();
    EXPECT_EQ(middle->GetPos(), Vector<float>(110, 20));
    EXPECT_EQ(middle->GetFirst().GetPos(), first + Vector<float>(10, 20));
    EXPECT_EQ(middle->GetSecond().GetPos(), second + Vector<float>(10, 20));

    control.SetShowHandles(true);
    const Vector<float> handle = middle->GetFirst().GetPos();
    control.BeginPointDrag(handle);
    control.DragPoint(handle + Vector<float>(0, 30));
    EXPECT_EQ(middle->GetFirst().GetPos(), handle + Vector<float>(0, 30));
    EXPECT_EQ(middle->GetPos(), Vector<float>(110, 20));

    EXPECT_TRUE(control.BeginPathDrag(Vector<float>(200, 0)));
    EXPECT_TRUE(path->IsHighlighted());
    control.DragPath(Vector<float>(205, 5));
    control.EndPathDrag();
    EXPECT_FALSE(path->IsHighlighted());
    EXPECT_EQ(path->GetPath().GetPathPoint(0)->GetPos(), Vector<float>(5, 5));
    EXPECT_FALSE(control.BeginPathDrag(Vector<float>(500, 500)));
}

TEST_F(PathEditorControlTest, ListLookupsAndAStalePointIsNotKept) {
    const auto a = Make({{0, 0}, {100, 0}});
    const auto b = Make({{0, 200}, {100, 200}});
    b->SetName(L"b");
    EXPECT_EQ(control.FindPath(L"b"), b);
    EXPECT_EQ(control.FindPathById(a->GetPath().GetId()), a);
    EXPECT_EQ(control.FindPath(L"none"), nullptr);
    control.SelectAt(Vector<float>(0, 0));
    EXPECT_EQ(control.SelectPathByIndex(1), b);
    EXPECT_EQ(control.GetSelectedPoint(), nullptr);  // a's point does not follow onto b
    control.SelectAt(Vector<float>(0, 200));
    control.InsertPoint();
    EXPECT_EQ(b->GetPath().GetPointCount(), 3);
    EXPECT_TRUE(control.SetLineFlag(true));
    EXPECT_FALSE(control.SetLineFlag(true));
    EXPECT_EQ(control.GetPointCount(), 3u);
    control.DeleteCurrentPath();
    EXPECT_EQ(control.GetPaths().size(), 1u);
    EXPECT_EQ(control.GetPointCount(), 0u);
    control.Clear();
    EXPECT_TRUE(control.GetPaths().empty());
    EXPECT_EQ(control.SelectPathByIndex(0), nullptr);
}

}  // namespace
}  // namespace tarn
