// The level editor's path tools and batch-moving tool on a level of the content's editor window,
// driven by synthetic presses, moves, releases and keys through the GUI root: selecting and moving
// paths with their snapped objects, creating paths with the object tree following, the edit tool's
// point menu, and sliding a path's objects together.
#include "editors/level/path_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/common/free_transform_widget.h"
#include "editors/level/batch_moving_tool.h"
#include "engine/gui/context_menu.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/tree_widget.h"
#include "engine/misc/string_table.h"
#include "tests/editors/level/le_window_fixture.h"

namespace tarn::le {
namespace {

using brio::gui::FlagHidden;
using Window = CLevelEditorMainWindow;
using Texts = std::vector<std::wstring>;

class PathToolsTest : public LevelEditorCanvasTest {
protected:
    void SetUp() override {
        LevelEditorCanvasTest::SetUp();
        // The window's events reach its script table: the test keeps their names.
        ASSERT_TRUE(m_Lua.Run(
            "tarn_le_window = {OnChildAction = function(w, e, s) events = (events or '') .. e .. ';' end}"));
    }

    /// The tools' events the window passed on since the last call, each followed by ";".
    std::string TakeToolEvents() {
        std::string events = TakeEvents();
        const std::string control = "on_select_path_point;";
        for (std::size_t at; (at = events.find(control)) != std::string::npos;)
            events.erase(at, control.size());
        return events;
    }
    /// The events the window passed on since the last call, each followed by ";".
    std::string TakeEvents() {
        lua_getglobal(m_Lua.GetLuaState(), "events");
        const char* text = lua_tostring(m_Lua.GetLuaState(), -1);
        const std::string events = text ? text : "";
        lua_pop(m_Lua.GetLuaState(), 1);
        EXPECT_TRUE(m_Lua.Run("events = nil"));
        return events;
    }

    /// A straight path through the points (line segments, so distances are plain sums).
    static CPath Rail(const wchar_t* name, std::vector<Vector<float>> points, bool closed = false) {
        CPath path;
        path.SetName(name);
        for (const Vector<float>& point : points) path.AddPoint(point)->SetLine(true);
        path.SetClosed(closed);
        path.UpdateLength();
        return path;
    }
    /// An 8 by 8 picture following the path at that distance along it.
    static Image OnRail(const wchar_t* id, const CPath& path, float distance, bool snap, std::int32_t order) {
        const PathPosition position = path.GetPositionAtDistance(distance);
        const Vector<float> at = path.GetPoint(position);
        Image image = Picture(id, L"red", at.x, at.y, order);
        image.Animation.Path = path.GetName();
        image.Animation.IsSnap = snap;
        image.Animation.PathPos = position;
        return image;
    }
    static Layer OneLayer(std::vector<Image> images) {
        Layer layer;
        layer.Id = L"layer";
        layer.Objects.Images = std::move(images);
        return layer;
    }

    /// The level point p in the root's coordinates over the current tool.
    LParam At(const Vector<float>& p) {
        Vector<float> at = p + m_Editor->GetViewScrollOffset();
        for (const brio::gui::CWidget* w = m_Editor->GetTool(m_Editor->GetCurrentTool()); w;
             w = dynamic_cast<const brio::gui::CWidget*>(w->GetParent()))
            at = at + w->GetOffset();
        return MakeLParam(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    void Press(std::uint32_t message, const Vector<float>& p) {
        Send(message, message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, At(p));
    }
    void Drag(const Vector<float>& from, const Vector<float>& to) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(to));
        Send(WM_LBUTTONUP, 0, At(to));
    }
    template <class Tool>
    Tool& Use(int index) {
        m_Editor->SelectTool(index);
        auto* tool = dynamic_cast<Tool*>(m_Editor->GetTool(index));
        EXPECT_NE(tool, nullptr);
        TakeEvents();
        return *tool;
    }
    CControl& Control(const wchar_t* name) {
        CControl* control = m_Editor->GetLayers().FindControl(name);
        EXPECT_NE(control, nullptr) << brio::misc::WideToUtf8(name);
        return *control;
    }
    CPathEditorControl& Paths() {
        return static_cast<CLevelEditorMainWindow::CToolSelectPath*>(m_Editor->GetTool(ToolSelectPath))
            ->GetPaths();
    }
    /// The texts of the path nodes of the tree, in order.
    Texts PathNodes() {
        Texts texts;
        const TreeNode* folder = m_Editor->GetObjectTree()->GetFirstNode()->GetNextSibling();
        for (const TreeNode* node = folder->GetFirstChild(); node; node = node->GetNextSibling())
            texts.push_back(node->GetText());
        return texts;
    }
};

/// Positions after float arithmetic: within a hundredth.
::testing::AssertionResult Near(const Vector<float>& actual, const Vector<float>& expected) {
    if (std::fabs(actual.x - expected.x) < 0.01f && std::fabs(actual.y - expected.y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of ("
                                         << expected.x << ", " << expected.y << ")";
}

bool Has(const std::string& events, const char* event) {
    return events.find(std::string(event) + ";") != std::string::npos;
}

TEST_F(PathToolsTest, OnlyTheLeftButtonSelectsAPathAndEmptySpaceHidesTheFrame) {
    OpenLevel({OneLayer({})},
              {Rail(L"rail", {{100, 100}, {200, 150}}), Rail(L"other", {{100, 300}, {200, 300}})});
    auto& tool = Use<Window::CToolSelectPath>(ToolSelectPath);
    EXPECT_TRUE(tool.GetFrame()->GetFlags() & FlagHidden);
    // A right press is swallowed, a middle one is not; neither selects.
    EXPECT_TRUE(tool.OnMouseDown({150, 125}, brio::gui::CBaseWidget::RightButton, 0, false));
    EXPECT_FALSE(tool.OnMouseDown({150, 125}, brio::gui::CBaseWidget::MiddleButton, 0, false));
    Press(WM_RBUTTONDOWN, {150, 125});
    EXPECT_EQ(Paths().GetSelectedPath(), nullptr);
    EXPECT_EQ(TakeEvents(), "");

    // A left press on a segment selects its path, frames it and selects its node alone.
    Drag({150, 126}, {150, 126});
    ASSERT_NE(Paths().GetSelectedPath(), nullptr);
    EXPECT_EQ(Paths().GetSelectedPath()->GetPath().GetName(), L"rail");
    EXPECT_FALSE(tool.GetFrame()->GetFlags() & FlagHidden);
    EXPECT_TRUE(Has(TakeEvents(), "selection_changed"));
    brio::gui::CTreeWidget::SelectedNodesT selected;
    m_Editor->GetObjectTree()->GetSelectedNodes(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->GetText(), L"rail");

    // A double click on a path reports it; off the paths it does not.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At({200, 300}));
    EXPECT_TRUE(Has(TakeEvents(), "path_double_click"));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At({400, 500}));
    EXPECT_FALSE(Has(TakeEvents(), "path_double_click"));
    Drag({150, 126}, {150, 126});
    TakeEvents();

    // Empty space: the frame goes, the control still reports the cleared selection, the tool does not.
    Drag({400, 500}, {400, 500});
    EXPECT_EQ(Paths().GetSelectedPath(), nullptr);
    EXPECT_TRUE(tool.GetFrame()->GetFlags() & FlagHidden);
    const std::string events = TakeEvents();
    EXPECT_TRUE(Has(events, "on_select_path_point")) << events;
    EXPECT_FALSE(Has(events, "selection_changed")) << events;

    // The tree chooses the path back; switching tools resets the tool and clears it.
    TreeNode* other = m_Editor->GetObjectTree()->FindNodeByUserData(
        reinterpret_cast<std::intptr_t>(Paths().GetPaths()[1].get()));
    ASSERT_NE(other, nullptr);
    other->RaiseFlag(TreeNode::FlagSelected);
    tool.SyncSelection(*m_Editor->GetObjectTree(), false);
    EXPECT_EQ(Paths().GetSelectedPath(), Paths().GetPaths()[1]);
    EXPECT_FALSE(tool.GetFrame()->GetFlags() & FlagHidden);
    m_Editor->SelectTool(ToolEditPath);
    EXPECT_EQ(Paths().GetSelectedPath(), nullptr);
    EXPECT_TRUE(Has(TakeEvents(), "selection_changed"));
}

TEST_F(PathToolsTest, DraggingOrNudgingAPathMovesItsSnappedObjectsWithIt) {
    const CPath rail = Rail(L"rail", {{100, 100}, {200, 150}});
    OpenLevel({OneLayer({OnRail(L"on", rail, 50, true, 0), OnRail(L"off", rail, 20, false, 1)})}, {rail});
    Use<Window::CToolSelectPath>(ToolSelectPath);
    const Vector<float> on = Control(L"on").GetPos();
    const Vector<float> off = Control(L"off").GetPos();
    // Pressing on a point and dragging moves the path at once.
    Drag({100, 100}, {110, 105});
    ASSERT_NE(Paths().GetSelectedPath(), nullptr);
    const CPath& path = Paths().GetSelectedPath()->GetPath();
    EXPECT_TRUE(Near(path.GetPathPoint(0)->GetPos(), {110, 105}));
    EXPECT_TRUE(Near(path.GetPathPoint(1)->GetPos(), {210, 155}));
    EXPECT_TRUE(Near(Control(L"on").GetPos(), on + Vector<float>(10, 5)));
    EXPECT_EQ(Control(L"off").GetPos(), off) << "not snapped";
    TakeEvents();
    // Again on the selected path: it moves without a new selection.
    Drag({210, 155}, {210, 165});
    EXPECT_TRUE(Near(path.GetPathPoint(0)->GetPos(), {110, 115}));
    EXPECT_FALSE(Has(TakeEvents(), "selection_changed"));

    const struct {
        int key;
        Vector<float> step;
    } arrows[] = {{VK_LEFT, {-1, 0}}, {VK_RIGHT, {1, 0}}, {VK_UP, {0, -1}}, {VK_DOWN, {0, 1}}};
    for (const auto& arrow : arrows) {
        const Vector<float> start = path.GetPathPoint(0)->GetPos();
        const Vector<float> object = Control(L"on").GetPos();
        Key(arrow.key);
        EXPECT_TRUE(Near(path.GetPathPoint(0)->GetPos(), start + arrow.step)) << arrow.key;
        EXPECT_TRUE(Near(Control(L"on").GetPos(), object + arrow.step)) << arrow.key;
    }
    EXPECT_EQ(Control(L"off").GetPos(), off);
}

TEST_F(PathToolsTest, CreatingPathsTheTreeFollowsAndAOnePointPathIsDropped) {
    const CPath rail = Rail(L"rail", {{100, 100}, {200, 100}});
    OpenLevel({OneLayer({})}, {rail});
    Use<Window::CToolCreatePath>(ToolCreatePath);
    EXPECT_EQ(PathNodes(), (Texts{L"rail"}));
    // The first click starts a path, the next ones add points; a right click keeps two points.
    Press(WM_LBUTTONDOWN, {50, 50});
    EXPECT_EQ(TakeToolEvents(), "add_path;");
    ASSERT_EQ(Paths().GetPaths().size(), 2u);
    const CPathEditorControl::PathPtr made = Paths().GetPaths()[1];
    const std::wstring name = L"Path " + std::to_wstring(made->GetPath().GetId());
    EXPECT_EQ(made->GetPath().GetName(), name);
    EXPECT_EQ(PathNodes(), (Texts{L"rail", name}));
    Press(WM_LBUTTONDOWN, {90, 50});
    EXPECT_EQ(TakeToolEvents(), "");
    Press(WM_RBUTTONDOWN, {90, 50});
    EXPECT_EQ(TakeToolEvents(), "");
    EXPECT_EQ(made->GetPath().GetPointCount(), 2);
    EXPECT_FALSE(made->GetPath().IsClosed());

    // One point and a right click, or a change of tool: the path and its node go.
    for (bool rightClick : {true, false}) {
        Press(WM_LBUTTONDOWN, {300, 300});
        EXPECT_EQ(TakeToolEvents(), "add_path;");
        EXPECT_EQ(PathNodes().size(), 3u);
        if (rightClick)
            Press(WM_RBUTTONDOWN, {300, 300});
        else
            m_Editor->SelectTool(ToolCreatePath);
        EXPECT_EQ(TakeToolEvents(), "delete_path;") << rightClick;
        EXPECT_EQ(Paths().GetPaths().size(), 2u);
        EXPECT_EQ(PathNodes(), (Texts{L"rail", name}));
    }
}

/// The item texts of the edit tool's open menu.
Texts MenuTexts(const Window::CToolEditPath& tool) {
    Texts texts;
    if (const brio::gui::CContextMenu* menu = tool.GetMenu())
        for (std::size_t i = 0; i < menu->GetItemCount(); ++i)
            texts.push_back(menu->GetItemButton(i)->GetLabel()->GetText());
    return texts;
}

TEST_F(PathToolsTest, TheEditToolsMenuOffersWhatThePressHit) {
    brio::misc::CStringTable::Instance().SetFileName(
        (std::filesystem::path(TARN_CONTENT_DIR) / "properties/strings.xml").wstring());
    CPath rail = Rail(L"rail", {{100, 100}, {200, 100}, {300, 100}});
    rail.GetPathPoint(2)->SetLine(false);
    rail.UpdateLength();
    const CPath other = Rail(L"other", {{100, 300}, {200, 300}});
    OpenLevel({OneLayer({OnRail(L"on", rail, 150, true, 0)})}, {rail, other});
    auto& tool = Use<Window::CToolEditPath>(ToolEditPath);
    EXPECT_TRUE(Paths().IsShowHandles());
    const struct {
        Vector<float> at;
        Texts items;
    } presses[] = {
        {{200, 100}, {L"Delete point", L"Cancel"}},
        {{250, 100}, {L"Straight", L"Insert point", L"Cancel"}},
        {{150, 100}, {L"Curve", L"Insert point", L"Cancel"}},
        {{400, 500}, {}},
    };
    for (const auto& press : presses) {
        const brio::gui::CContextMenu* before = tool.GetMenu();
        Press(WM_RBUTTONDOWN, press.at);
        if (press.items.empty()) {
            EXPECT_EQ(tool.GetMenu(), before) << "no new menu";
            EXPECT_EQ(Paths().GetSelectedPoint(), nullptr);
        } else {
            EXPECT_EQ(MenuTexts(tool), press.items) << press.at.x;
            EXPECT_EQ(tool.GetMenu()->GetParent(), &tool);
        }
    }
    // A choice: the curved segment becomes straight and the snapped object stays on the path.
    Press(WM_RBUTTONDOWN, {250, 100});
    ASSERT_EQ(MenuTexts(tool).size(), 3u);
    tool.GetMenu()->OnChildAction(L"pressed", tool.GetMenu()->GetItemButton(0));
    EXPECT_EQ(tool.GetMenu(), nullptr);
    const CPath& path = Paths().GetPaths()[0]->GetPath();
    EXPECT_TRUE(path.GetPathPoint(2)->IsLine());
    EXPECT_TRUE(Near(Control(L"on").GetPos(), path.GetPoint(Control(L"on").GetPathPosition())));
    // Inserting a point on the first segment.
    Press(WM_RBUTTONDOWN, {150, 100});
    tool.GetMenu()->OnChildAction(L"pressed", tool.GetMenu()->GetItemButton(1));
    EXPECT_EQ(path.GetPointCount(), 4);
    // Leaving the tool hides the handles and clears the selection.
    m_Editor->SelectTool(ToolSelectControl);
    EXPECT_FALSE(Paths().IsShowHandles());
    EXPECT_EQ(Paths().GetSelectedPoint(), nullptr);
    brio::misc::CStringTable::Instance().SetFileName(L"");
}

TEST_F(PathToolsTest, DeletingAPointOfATwoPointPathDropsThePathAfterItsObjects) {
    const CPath rail = Rail(L"rail", {{100, 100}, {200, 100}});
    OpenLevel({OneLayer({OnRail(L"on", rail, 50, true, 0)})}, {rail});
    auto& tool = Use<Window::CToolEditPath>(ToolEditPath);
    ASSERT_EQ(Control(L"on").GetPathEditor(), Paths().GetPaths()[0]);
    const Vector<float> on = Control(L"on").GetPos();
    Press(WM_RBUTTONDOWN, {200, 100});
    ASSERT_NE(tool.GetMenu(), nullptr);
    // The first item pressed; the designer is asked first, as an object follows the path.
    Steps({Answer(1)});
    tool.GetMenu()->OnChildAction(L"pressed", tool.GetMenu()->GetItemButton(0));
    EXPECT_EQ(m_Modals, Texts{L"dialog_delete_followed_path"});
    EXPECT_TRUE(Paths().GetPaths().empty());
    EXPECT_TRUE(m_Editor->GetCurrentLevel()->GetContent().Paths.empty()) << "the record";
    EXPECT_EQ(Control(L"on").GetPathEditor(), nullptr);
    EXPECT_EQ(Control(L"on").GetPath(), nullptr);
    EXPECT_FALSE(Control(L"on").IsSnap());
    EXPECT_EQ(Control(L"on").GetPos(), on);
    EXPECT_TRUE(PathNodes().empty());
}

TEST_F(PathToolsTest, DeletingAPathThatObjectsFollowAsksNamingHowManyFollowIt) {
    const CPath rail = Rail(L"rail", {{100, 100}, {200, 100}});
    const CPath lone = Rail(L"lone", {{100, 50}, {200, 50}});
    struct Case {
        const char* what;
        const wchar_t* path;
        bool byKey;  // else by deleting the last point but one
        int answer;
        const wchar_t* asked;  // null: not asked
        bool deleted;
    };
    const Case cases[] = {
        {"Delete key, no", L"rail", true, 0, L"Objects following it, which stop moving: 2", false},
        {"Delete key, yes", L"rail", true, 1, L"Objects following it, which stop moving: 2", true},
        {"its last point, no", L"rail", false, 0, L"Objects following it, which stop moving: 2", false},
        {"a path nothing follows", L"lone", true, 1, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCampaigns();
        OpenLevel({OneLayer({OnRail(L"a", rail, 20, true, 0), OnRail(L"b", rail, 60, true, 1),
                             OnRail(L"loose", rail, 80, false, 2)})},
                  {rail, lone});
        const CPathEditorControl::PathPtr path = Paths().FindPath(c.path);
        ASSERT_NE(path, nullptr);
        std::wstring asked;
        Steps({[&] {
            m_Modals.push_back(Top()->GetId());
            asked = dynamic_cast<brio::gui::CLabelWidget&>(*Top()->GetWidget(L"text", false)).GetText();
            Top()->EndModal(c.answer);
        }});
        if (c.byKey) {
            m_Editor->GetObjectTree()
                ->FindNodeByUserData(reinterpret_cast<std::intptr_t>(path.get()))
                ->RaiseFlag(TreeNode::FlagSelected);
            Key(VK_DELETE);
        } else {
            auto& tool = Use<Window::CToolEditPath>(ToolEditPath);
            Press(WM_RBUTTONDOWN, {200, 100});
            ASSERT_NE(tool.GetMenu(), nullptr);
            tool.GetMenu()->OnChildAction(L"pressed", tool.GetMenu()->GetItemButton(0));
        }
        EXPECT_EQ(asked, c.asked ? c.asked : L"");
        EXPECT_EQ(Paths().FindPath(c.path) == nullptr, c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(Control(L"a").GetPathEditor(), path);
            EXPECT_TRUE(Control(L"b").IsSnap());
            EXPECT_EQ(path->GetPath().GetPointCount(), 2);
        }
    }
}

TEST_F(PathToolsTest, BatchMovingSlidesASnappedPathsObjectsKeepingTheirDistances) {
    // An open course of 100 (the closing segment back to the start does not count) and a closed one
    // of 400 round a square.
    const CPath open = Rail(L"open", {{100, 100}, {200, 100}});
    const CPath square = Rail(L"square", {{100, 300}, {200, 300}, {200, 400}, {100, 400}}, true);
    const struct {
        const CPath& path;
        float lead;                 // the lead's distance after the drag
        std::vector<float> others;  // the distances of the objects at lead - 20 and lead + 30 before
    } drags[] = {
        {open, 60, {40, 90}},    {open, 10, {90, 40}},  // behind the start: counted back from the end
        {open, 80, {60, 10}},                           // beyond the end: wrapped
        {square, 10, {390, 40}}, {square, 380, {360, 10}},
    };
    for (const auto& drag : drags) {
        const CPath& path = drag.path;
        OpenLevel({OneLayer({Picture(L"cover", L"red", 0, 0, 0), OnRail(L"behind", path, 20, true, 1),
                             OnRail(L"lead", path, 40, true, 2), OnRail(L"ahead", path, 70, true, 3),
                             OnRail(L"loose", path, 50, false, 4)})},
                  {path});
        // A picture that follows no path lies over the lead: it is passed over.
        Control(L"cover").SetPos(Control(L"lead").GetPos().x, Control(L"lead").GetPos().y);
        auto& tool = Use<Window::CToolBatchMoving>(ToolBatchMoving);
        const Vector<float> loose = Control(L"loose").GetPos();
        const CPath& shown = *Control(L"lead").GetPath();
        const Vector<float> from = Control(L"lead").GetPos() + Vector<float>(2, 2);
        const Vector<float> to = shown.GetPoint(shown.GetPositionAtDistance(drag.lead)) + Vector<float>(2, 2);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        ASSERT_TRUE(tool.IsMoving()) << drag.lead;
        EXPECT_EQ(tool.GetLeadControl(), &Control(L"lead"));
        EXPECT_EQ(tool.GetMovedControls().size(), 3u);
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(to));
        Send(WM_LBUTTONUP, 0, At(to));
        EXPECT_FALSE(tool.IsMoving());
        auto at = [&shown](float distance) { return shown.GetPoint(shown.GetPositionAtDistance(distance)); };
        EXPECT_TRUE(Near(Control(L"lead").GetPos(), at(drag.lead))) << drag.lead;
        EXPECT_TRUE(Near(Control(L"behind").GetPos(), at(drag.others[0]))) << drag.lead;
        EXPECT_TRUE(Near(Control(L"ahead").GetPos(), at(drag.others[1]))) << drag.lead;
        EXPECT_EQ(Control(L"loose").GetPos(), loose) << "not snapped";
        EXPECT_EQ(m_Editor->GetLayers().GetLayers()[0]->GetKeyPoints().size(), 1u) << "the move recorded";
        m_Root.SetMainWindow(nullptr);
        m_Editor.reset();
        ResetCampaigns();
    }
}

TEST_F(PathToolsTest, APressOffTheSnappedObjectsStartsNoMove) {
    const CPath rail = Rail(L"rail", {{100, 100}, {200, 100}});
    OpenLevel({OneLayer({OnRail(L"loose", rail, 50, false, 0)})}, {rail});
    auto& tool = Use<Window::CToolBatchMoving>(ToolBatchMoving);
    const Vector<float> loose = Control(L"loose").GetPos();
    for (const Vector<float>& at : {loose, Vector<float>(400, 400)}) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(at));
        EXPECT_FALSE(tool.IsMoving());
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(at + Vector<float>(20, 0)));
        Send(WM_LBUTTONUP, 0, At(at + Vector<float>(20, 0)));
        EXPECT_EQ(Control(L"loose").GetPos(), loose);
    }
    EXPECT_TRUE(m_Editor->GetLayers().GetLayers()[0]->GetKeyPoints().empty()) << "nothing recorded";
}

TEST(WrapPathDistanceTest, DistancesComeIntoTheCourseAndAnEmptyCourseGivesZero) {
    CPath open;
    open.AddPoint({0, 0})->SetLine(true);
    open.AddPoint({100, 0})->SetLine(true);
    open.UpdateLength();
    CPath closed(open);
    closed.SetClosed(true);
    closed.UpdateLength();
    CPath point;
    point.AddPoint({5, 5});
    point.UpdateLength();
    const struct {
        const CPath& path;
        float distance, wrapped;
    } cases[] = {
        {open, 30, 30},    {open, -30, 70},    {open, 130, 30}, {open, -230, 70}, {open, 100, 0},
        {closed, 250, 50}, {closed, -50, 150}, {point, 30, 0},  {point, -30, 0},  {CPath(), 12, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WrapPathDistance(c.path, c.distance), c.wrapped, 0.001f) << c.distance;
}

}  // namespace
}  // namespace tarn::le
