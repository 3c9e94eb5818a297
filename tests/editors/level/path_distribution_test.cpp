#include "editors/level/path_distribution.h"

#include <gtest/gtest.h>

#include "editors/common/path_editor.h"
#include "tests/editors/level/controls_fixture.h"

namespace tarn::le::test {
namespace {

class PathDistributionTest : public ControlsTest {
protected:
    PathDistributionTest() : m_List(nullptr, *m_Tree) {
        m_Layer = AddLayer();
        m_List.InsertLayer(m_Layer, nullptr);
        m_Line->GetPath().SetEvenDistribution(true);
    }
    /// Straight segments through the points; the closing one runs from the last back to the first.
    CPathEditorControl::PathPtr AddPath(const std::vector<Vector<float>>& points, bool closed, bool even) {
        CPath path;
        for (const Vector<float>& point : points) path.AddPoint(point)->SetLine(true);
        path.SetClosed(closed);
        path.SetEvenDistribution(even);
        path.UpdateLength();
        return m_Paths->AddPath(path);
    }
    boost::intrusive_ptr<CImageControl> AddImage(float x, const CPathEditorControl::PathPtr& path,
                                                 bool snap) {
        Image record = Named<Image>(L"image");
        record.Pos = {x, 0};
        const auto image = Make<CImageControl>(record, TreeNodeImage, m_Layer->GetNode());
        m_Layer->AddControl(image,
                            m_Layer->GetControls().empty() ? nullptr : m_Layer->GetControls().back().get());
        image->SetSnap(snap);
        image->SetPathEditor(path);
        return image;
    }

    LayerList m_List;
    LayerPtr m_Layer;
};

TEST_F(PathDistributionTest, SnappedObjectsSpreadOverTheCourse) {
    // (0, 0) -> (50, 0) -> (40, 0): 60 along the open course, 100 with the closing segment of 40.
    const std::vector<Vector<float>> line = {{0, 0}, {50, 0}, {40, 0}};
    const struct {
        const char* name;
        std::vector<Vector<float>> points;
        bool closed;
        bool even;
        std::vector<float> x;
    } cases[] = {
        {"open", line, false, true, {0, 15, 30, 45}},
        {"locked", line, true, true, {0, 25, 50, 25}},  // 75 is 15 along the closing segment
        {"not distributing", line, false, false, {5, 6, 7, 8}},
        {"one point", {{0, 0}}, false, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Layer = AddLayer();
        m_List.Clear();
        m_List.InsertLayer(m_Layer, nullptr);
        const auto path = AddPath(c.points, c.closed, c.even);
        const auto other = AddImage(70, m_Line, true);  // another path
        const auto loose = AddImage(48, path, false);   // follows without snapping
        std::vector<boost::intrusive_ptr<CImageControl>> images;
        for (float x : {5.0f, 6.0f, 7.0f, 8.0f}) images.push_back(AddImage(x, path, true));
        std::vector<Vector<float>> before;
        for (const auto& image : images) before.push_back(image->GetPos());

        EXPECT_EQ(DistributeEvenly(m_List, *m_Paths, path.get()), c.even);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const float expected = c.even ? c.x[i] : before[i].x;
            EXPECT_NEAR(images[i]->GetPos().x, expected, 0.01f) << i;
            EXPECT_NEAR(images[i]->GetPos().y, 0.0f, 0.01f) << i;
        }
        EXPECT_EQ(other->GetPos(), Vector<float>(70, 0));
        EXPECT_EQ(loose->GetPos(), Vector<float>(48, 0));
    }
}

TEST_F(PathDistributionTest, ASpreadIsSavedAndReplayedWhereTheCanvasShowsIt) {
    // A closed triangle of 300; the two pictures stand close together, each with a key state.
    const auto path = AddPath({{0, 0}, {100, 0}, {100, 100}}, true, true);
    const auto first = AddImage(10, path, true), second = AddImage(20, path, true);
    for (const auto& image : {first, second}) {
        image->SetPos(image->GetPos().x, 0);  // snapped onto its path
        ASSERT_TRUE(image->AddKeyState(0.0f));
    }
    second->SetPos(60, 0);
    ASSERT_TRUE(second->AddKeyState(2.0f));  // a second state 40 further on: it moves along the path
    ASSERT_TRUE(second->ApplyState(second->GetKeyState(0), nullptr, 0.0f));  // the canvas at time 0
    const CPath& course = path->GetPath();
    ASSERT_TRUE(DistributeEvenly(m_List, *m_Paths, path.get()));

    EXPECT_NEAR(course.GetDistance(first->GetPathPosition(), second->GetPathPosition()),
                course.GetLength() / 2, 0.5f);

    for (const auto& image : {first, second}) {
        Image saved;
        image->WriteRecord(saved);
        // The game and a reopened level start from the first key state.
        ASSERT_FALSE(saved.Animation.States.empty());
        const Vector<float> played = course.GetPoint(saved.Animation.States.front()->GetPathPosition());
        EXPECT_NEAR(played.x, image->GetPos().x, 0.01f);
        EXPECT_NEAR(played.y, image->GetPos().y, 0.01f);
        EXPECT_EQ(saved.Animation.PathPos, image->GetPathPosition());
        const auto reopened = Make<CImageControl>(saved, TreeNodeImage, m_Layer->GetNode());
        reopened->SetPathEditor(path);
        ASSERT_TRUE(reopened->ApplyState(reopened->GetKeyState(0), nullptr, 0.0f));
        EXPECT_NEAR(reopened->GetPos().x, image->GetPos().x, 0.01f);
        EXPECT_NEAR(reopened->GetPos().y, image->GetPos().y, 0.01f);
    }
    // The moving one keeps its course: its states lie as far apart as before.
    EXPECT_NEAR(course.GetDistance(second->GetKeyState(0)->GetPathPosition(),
                                   second->GetKeyState(1)->GetPathPosition()),
                40.0f, 0.01f);
    // A second spread (a dialog cancelled, a save) places nothing elsewhere.
    const Vector<float> at = second->GetPos();
    ASSERT_TRUE(DistributeEvenly(m_List, *m_Paths, path.get()));
    EXPECT_NEAR(second->GetPos().x, at.x, 0.01f);
    EXPECT_NEAR(second->GetPos().y, at.y, 0.01f);
}

TEST_F(PathDistributionTest, TheSelectedPathStandsInAndAPathWithoutObjectsPlacesNothing) {
    const auto path = AddPath({{0, 0}, {40, 0}}, false, true);
    EXPECT_FALSE(DistributeEvenly(m_List, *m_Paths, nullptr));  // nothing selected
    m_Paths->SetCurrentPath(path);
    EXPECT_FALSE(DistributeEvenly(m_List, *m_Paths, nullptr));  // no snapped objects
    const auto first = AddImage(30, path, true);
    const auto second = AddImage(35, path, true);
    EXPECT_TRUE(DistributeEvenly(m_List, *m_Paths, nullptr));
    EXPECT_EQ(first->GetPos(), Vector<float>(0, 0));
    EXPECT_EQ(second->GetPos(), Vector<float>(20, 0));

    second->SetPos(35, 0);
    m_Paths->SetCurrentPath(nullptr);
    DistributeAllPaths(m_List, *m_Paths);
    EXPECT_EQ(second->GetPos(), Vector<float>(20, 0));
}

TEST_F(PathDistributionTest, DeletingAPathRecordReleasesItsObjects) {
    Level level;
    level.Data.Paths.push_back(m_Line->GetPath());
    const auto image = AddImage(30, m_Line, true);

    EXPECT_FALSE(DeletePathRecord(level, m_List, m_Line->GetPath().GetId() + 100));
    EXPECT_EQ(image->GetPath(), &m_Line->GetPath());
    EXPECT_EQ(level.Data.Paths.size(), 1u);

    EXPECT_TRUE(DeletePathRecord(level, m_List, m_Line->GetPath().GetId()));
    EXPECT_TRUE(level.Data.Paths.empty());
    EXPECT_EQ(image->GetPath(), nullptr);
    EXPECT_FALSE(image->IsSnap());
    EXPECT_EQ(image->GetPathEditor(), m_Line);
}

}  // namespace
}  // namespace tarn::le::test
