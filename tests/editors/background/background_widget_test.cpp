// The background canvas under synthetic mouse input, with the widget tests' pictures.
#include "editors/background/background_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/background/time_line_widget.h"
#include "editors/common/free_transform_widget.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/label_widget.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::bge {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Vector;
using V = Vector<float>;
using namespace brio::gui::test_content;

/// A canvas whose questions are answered by the test.
class TestCanvas : public CBackgroundWidget {
public:
    TestCanvas() : CBackgroundWidget(L"hills") {}
    std::vector<std::wstring> asked;
    int answer = 1;

protected:
    int RunDialog(const std::wstring& id) override {
        asked.push_back(id);
        return answer;
    }
};

/// A 128 x 96 canvas in a parent that records its events; new objects are of the 8 x 8 picture
/// "blue".
class CanvasTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        parent = new EventLog();
        canvas = new TestCanvas();
        canvas->SetSize(128, 96);
        parent->AddWidget(canvas);
        canvas->SetResourceId(L"blue");
    }
    void Press(Vector<int> p, CBaseWidget::MouseButtons button = CBaseWidget::LeftButton) {
        for (bool broadcast : {false, true}) canvas->OnMouseDown(p, button, 0, broadcast);
    }
    void Move(Vector<int> p) {
        for (bool broadcast : {false, true}) canvas->OnMouseMove(p, 0, broadcast);
    }
    void Release(Vector<int> p, CBaseWidget::MouseButtons button = CBaseWidget::LeftButton) {
        for (bool broadcast : {false, true}) canvas->OnMouseUp(p, button, 0, broadcast);
    }
    void RightClick(Vector<int> p) {
        Press(p, CBaseWidget::RightButton);
        Release(p, CBaseWidget::RightButton);
    }
    /// The canvas's time line with a strip of 320 pixels over 60 seconds.
    void LoadTimeLine() {
        description = Parse(R"(<r><timeline_widget width="330" length="60" scale="1"/><t/></r>)");
        const brio::core::CSettingsGroup* root = description->GetFirstChildRef();
        canvas->GetTimeLine()->Load(*root->GetFirstChildRef(),
                                    *root->GetFirstChildRef()->GetNextSiblingRef());
    }
    /// The events the canvas raised since the last call, without their senders.
    std::wstring Events() {
        std::wstring text;
        for (const std::wstring& e : parent->events)
            text += (text.empty() ? L"" : L" ") + e.substr(e.find(L' ') + 1);
        parent->events.clear();
        return text;
    }
    static CBackgroundObjectState& State(const CBackgroundObjectControl& object, std::size_t i) {
        return *dynamic_cast<CBackgroundObjectState*>(object.GetKeyStates().at(i).get());
    }

    boost::intrusive_ptr<EventLog> parent;
    boost::intrusive_ptr<TestCanvas> canvas;
    std::unique_ptr<brio::core::CSettings> description;
};

TEST_F(CanvasTest, RightClickMakesANamedObjectCentredOnThePointer) {
    RightClick({40, 30});
    ASSERT_EQ(canvas->GetObjects().size(), 1u);
    CBackgroundObjectControl& first = *canvas->GetObjects()[0];
    EXPECT_EQ(canvas->GetSelectedObject(), &first);
    EXPECT_EQ(first.GetName(), L"blue");
    EXPECT_EQ(first.GetOffset(), V(36, 26));
    ASSERT_EQ(first.GetKeyStates().size(), 1u);
    EXPECT_EQ(first.GetKeyStates()[0]->GetTime(), 0);
    EXPECT_EQ(State(first, 0).GetPosition(), V(36, 26));
    EXPECT_EQ(first.GetSelectedKeyState(), first.GetKeyStates()[0].get());
    EXPECT_TRUE(first.IsOutline());
    EXPECT_NE(Events().find(L"on_select_object"), std::wstring::npos);

    RightClick({100, 80});
    ASSERT_EQ(canvas->GetObjects().size(), 2u);
    EXPECT_EQ(canvas->GetObjects()[1]->GetName(), L"blue0001");
    EXPECT_FALSE(first.IsOutline());
    const std::wstring events = Events();
    EXPECT_NE(events.find(L"on_add_object"), std::wstring::npos) << events;

    // The counter runs to 9999 and starts again at 0001; other bases count on their own.
    for (int n = 2; n <= 9999; ++n) canvas->MakeUniqueName(L"blue");
    EXPECT_EQ(canvas->MakeUniqueName(L"blue"), L"blue0001");
    EXPECT_EQ(canvas->MakeUniqueName(L"red"), L"red");
    EXPECT_EQ(canvas->MakeUniqueName(L"red"), L"red0001");
}

TEST_F(CanvasTest, DraggingMovesTheObjectAndWithStatesEveryKeyState) {
    for (bool withStates : {false, true}) {
        SCOPED_TRACE(withStates);
        canvas = new TestCanvas();
        canvas->SetSize(128, 96);
        parent->AddWidget(canvas);
        canvas->SetResourceId(L"blue");
        canvas->SetDragWithStates(withStates);
        RightClick({24, 24});
        CBackgroundObjectControl& object = *canvas->GetSelectedObject();
        object.SetOffset(60, 40);
        object.AddKeyStateAt(2, false);  // a second key state at (60, 40)
        object.SetOffset(20, 20);
        Events();

        Press({22, 23});
        EXPECT_EQ(Events(), L"on_select_path_point on_click_object");
        Move({32, 28});
        Move({35, 30});
        EXPECT_EQ(object.GetOffset(), V(33, 27));
        EXPECT_NE(Events().find(L"on_change_object"), std::wstring::npos);
        Release({35, 30});
        Move({50, 50});  // released: no drag
        EXPECT_EQ(object.GetOffset(), V(33, 27));
        EXPECT_EQ(State(object, 0).GetPosition(), V(33, 27));  // the selected key state took it
        EXPECT_EQ(State(object, 1).GetPosition(), withStates ? V(73, 47) : V(60, 40));
    }

    // An object with no_drag is selected but stays.
    CBackgroundObjectControl& object = *canvas->GetSelectedObject();
    object.SetNoDrag(true);
    canvas->SelectObject(nullptr);
    Events();
    Press({36, 30});
    EXPECT_EQ(canvas->GetSelectedObject(), &object);
    EXPECT_EQ(Events().rfind(L"on_select_path_point on_select_object", 0), 0u);
    EXPECT_EQ(Events(), L"");
    Move({60, 60});
    Release({60, 60});
    EXPECT_EQ(object.GetOffset(), V(33, 27));

    // Snapped to a path, the object slides along it and its key states stay.
    object.SetNoDrag(false);
    canvas->SetDragWithStates(true);
    CPathEditorControl& paths = *canvas->GetPathEditorControl();
    paths.AddPoint(V(10, 80));
    paths.AddPoint(V(110, 80));
    paths.FinishPath(false);
    paths.SetLineFlag(true);
    object.SetPath(paths.GetPaths().at(0));
    object.SetSnap(true);
    object.SetOffset(56, 76);  // centred on the path at (60, 80)
    ASSERT_EQ(object.GetOffset(), V(56, 76));
    const V second = State(object, 1).GetPosition();
    Press({60, 80});
    Move({75, 70});
    Release({75, 70});
    EXPECT_NEAR(object.GetOffset().x, 71, 1e-3);  // centred on the path point nearest to (75, 70)
    EXPECT_NEAR(object.GetOffset().y, 76, 1e-3);
    EXPECT_EQ(State(object, 1).GetPosition(), second);

    // A press beside every object clears the selection.
    Press({120, 5});
    EXPECT_EQ(canvas->GetSelectedObject(), nullptr);
}

TEST_F(CanvasTest, EndingPathsReleasesShortOnesAndAsksOnceAboutLongOnes) {
    canvas->SetTool(ToolCreatePath);
    Press({10, 10});
    EXPECT_NE(Events().find(L"add_path"), std::wstring::npos);
    RightClick({10, 10});
    EXPECT_NE(Events().find(L"delete_path"), std::wstring::npos);
    EXPECT_TRUE(canvas->asked.empty());
    canvas->DeleteSelectedPath();  // as the main window answers
    EXPECT_TRUE(canvas->GetPathEditorControl()->GetPaths().empty());

    Press({10, 10});
    Release({10, 10});
    Press({60, 10});
    Release({60, 10});
    RightClick({60, 10});
    EXPECT_EQ(canvas->asked, std::vector<std::wstring>{L"dialog_lock_path"});
    ASSERT_EQ(canvas->GetPathEditorControl()->GetPaths().size(), 1u);
    EXPECT_TRUE(canvas->GetPathEditorControl()->GetPaths()[0]->GetPath().IsClosed());
    RightClick({60, 10});
    canvas->SetTool(ToolSelect);
    EXPECT_EQ(canvas->asked.size(), 1u);
    EXPECT_EQ(Events().find(L"delete_path"), std::wstring::npos);
}

TEST_F(CanvasTest, AnObjectOnAShortPathLeavesItWhenThePathEnds) {
    RightClick({100, 80});
    CBackgroundObjectControl& object = *canvas->GetSelectedObject();
    canvas->SetTool(ToolCreatePath);
    Press({10, 10});
    const CPathEditorControl::PathPtr path = canvas->GetPathEditorControl()->GetSelectedPath();
    ASSERT_NE(path, nullptr);
    object.SetPath(path);
    object.SetSnap(true);
    object.AddKeyStateAt(1, false);
    canvas->SetTool(ToolSelect);  // ends the path of one point
    EXPECT_EQ(object.GetPath(), nullptr);
    EXPECT_FALSE(object.IsSnap());
    EXPECT_EQ(object.GetKeyStates().size(), 1u);
    EXPECT_TRUE(path->GetAttached().empty());
}

TEST_F(CanvasTest, TheFirstKeyStateStaysAtTimeZero) {
    LoadTimeLine();
    RightClick({40, 30});
    CBackgroundObjectControl& object = *canvas->GetSelectedObject();
    CTimeLineWidget& line = *canvas->GetTimeLine();
    line.SetValue(2);
    canvas->InsertKeyPoint(true);
    ASSERT_EQ(object.GetKeyStates().size(), 2u);
    EXPECT_TRUE(object.GetKeyStates()[0]->IsBeginAnim());
    EXPECT_EQ(object.GetSelectedKeyState(), object.GetKeyStates()[1].get());
    Events();

    line.SelectKeyPoint(0);
    EXPECT_EQ(object.GetSelectedKeyState(), object.GetKeyStates()[0].get());
    line.SetSelectedKeyPointTime(1.5f);
    canvas->OnChildAction(L"key_point_changed", &line);
    EXPECT_EQ(object.GetKeyStates()[0]->GetTime(), 0);
    EXPECT_EQ(line.GetSelectedKeyPointTime(), 0);
    EXPECT_EQ(line.GetValue(), 0);
    EXPECT_NE(Events().find(L"on_change_key_point"), std::wstring::npos);

    line.SelectKeyPoint(2);
    line.SetSelectedKeyPointTime(3);
    canvas->OnChildAction(L"key_point_changed", &line);
    EXPECT_FLOAT_EQ(object.GetKeyStates()[1]->GetTime(), 3);

    // Neither can the first be removed; the other can.
    line.SelectKeyPoint(0);
    canvas->RemoveKeyPoint();
    EXPECT_EQ(object.GetKeyStates().size(), 2u);
    line.SelectKeyPoint(3);
    canvas->RemoveKeyPoint();
    EXPECT_EQ(object.GetKeyStates().size(), 1u);
    EXPECT_EQ(line.GetKeyPointTimes().size(), 1u);
}

TEST_F(CanvasTest, InterpolationOfTheSelectedSegment) {
    LoadTimeLine();
    RightClick({40, 30});
    CBackgroundObjectControl& object = *canvas->GetSelectedObject();
    CTimeLineWidget& line = *canvas->GetTimeLine();
    line.SetValue(2);
    canvas->InsertKeyPoint(false);
    EXPECT_FALSE(canvas->EnableInterpolation());  // no segment selected
    object.SelectAnimationAt(1);
    Events();
    EXPECT_FALSE(canvas->DisableInterpolation());
    EXPECT_TRUE(canvas->EnableInterpolation());
    EXPECT_TRUE(object.GetKeyStates()[0]->IsBeginAnim());
    EXPECT_NE(Events().find(L"on_change_object"), std::wstring::npos);
    EXPECT_FALSE(canvas->EnableInterpolation());
    EXPECT_EQ(Events(), L"");
    // The refilled time line keeps the bar selected: toggling again acts on the same segment.
    EXPECT_FLOAT_EQ(line.GetSelectedAnimationStart(), 0);
    for (bool interpolate : {false, true, false}) {
        EXPECT_TRUE(interpolate ? canvas->EnableInterpolation() : canvas->DisableInterpolation());
        EXPECT_EQ(object.GetKeyStates()[0]->IsBeginAnim(), interpolate);
        EXPECT_FLOAT_EQ(line.GetSelectedAnimationStart(), 0);
    }
}

TEST_F(CanvasTest, ToolsOutsideTheRangeAndTheFrameAfterARemoval) {
    RightClick({40, 30});
    CBackgroundObjectControl& object = *canvas->GetSelectedObject();
    canvas->SetTool(ToolTransform);
    EXPECT_FALSE(canvas->GetFrame()->GetFlags() & brio::gui::FlagHidden);
    EXPECT_FALSE(object.IsOutline());
    EXPECT_EQ(canvas->GetFrame()->GetRect().x, 36);

    // The frame moved: the object and its selected key state follow.
    canvas->GetFrame()->SetLocation(V(50, 20), V(16, 12), 0);
    Events();
    canvas->OnChildAction(L"moved", canvas->GetFrame().get());
    EXPECT_EQ(object.GetOffset(), V(50, 20));
    EXPECT_EQ(object.GetSize(), V(16, 12));
    EXPECT_EQ(State(object, 0).GetPosition(), V(50, 20));
    EXPECT_EQ(Events(), L"on_change_object");

    canvas->SetTool(4);
    EXPECT_EQ(canvas->GetTool(), ToolTransform);
    EXPECT_FALSE(canvas->GetFrame()->GetFlags() & brio::gui::FlagHidden);

    EXPECT_TRUE(canvas->RemoveSelectedObject());
    EXPECT_FALSE(canvas->RemoveSelectedObject());
    Events();
    canvas->GetFrame()->SetLocation(V(0, 0), V(30, 30), 1);
    canvas->OnChildAction(L"rotated", canvas->GetFrame().get());
    EXPECT_EQ(Events(), L"");
    EXPECT_EQ(object.GetOffset(), V(50, 20));
    EXPECT_TRUE(canvas->GetObjects().empty());

    canvas->SetTool(-1);
    EXPECT_EQ(canvas->GetTool(), -1);
    EXPECT_TRUE(canvas->GetFrame()->GetFlags() & brio::gui::FlagHidden);
    RightClick({40, 30});
    Press({10, 10});
    EXPECT_TRUE(canvas->GetObjects().empty());
    EXPECT_TRUE(canvas->GetPathEditorControl()->GetPaths().empty());
}

TEST_F(CanvasTest, DoubleClickShowsTheTimeLineWhichThenTakesThePresses) {
    LoadTimeLine();
    RightClick({40, 30});
    EXPECT_TRUE(canvas->GetTimeLine()->GetFlags() & brio::gui::FlagHidden);
    EXPECT_FALSE(canvas->OnDoubleClick({5, 5}, 0, false));
    EXPECT_EQ(canvas->GetSelectedObject(), nullptr);
    EXPECT_TRUE(canvas->OnDoubleClick({40, 30}, 0, false));
    EXPECT_FALSE(canvas->GetTimeLine()->GetFlags() & brio::gui::FlagHidden);

    CTimeLineWidget& line = *canvas->GetTimeLine();
    line.SetOffset(0, 60);
    line.SetSize(128, 30);
    RightClick({100, 70});  // on the time line: no new object
    EXPECT_EQ(canvas->GetObjects().size(), 1u);
    canvas->SelectObject(nullptr);
    EXPECT_TRUE(line.GetFlags() & brio::gui::FlagHidden);
    RightClick({100, 70});
    EXPECT_EQ(canvas->GetObjects().size(), 2u);
}

/// The box at the right end of the time line closes it, pressed as every control is, and says so.
TEST_F(CanvasTest, TheTimeLinesCloseBoxClosesIt) {
    description = Parse(R"(<r><timeline_widget width="330" length="60" scale="1" timeline_template="line"/>
        <t><timeline_template id="line" close_image="button" font="small"/></t></r>)");
    const brio::core::CSettingsGroup* root = description->GetFirstChildRef();
    canvas->GetTimeLine()->Load(*root->GetFirstChildRef(), *root->GetFirstChildRef()->GetNextSiblingRef());
    RightClick({40, 30});
    EXPECT_TRUE(canvas->OnDoubleClick({40, 30}, 0, false));
    CTimeLineWidget& line = *canvas->GetTimeLine();
    line.SetOffset(0, 60);
    const brio::gui::CButtonWidget& close = *line.GetCloseButton();
    ASSERT_GT(close.GetSize().x, 0);
    EXPECT_TRUE(close.GetLabel() && !close.GetLabel()->GetText().empty()) << "labelled";
    const Vector<float> at = line.GetOffset() + close.GetOffset() + close.GetSize() * 0.5f;
    Events();
    Press({static_cast<int>(at.x), static_cast<int>(at.y)});
    Release({static_cast<int>(at.x), static_cast<int>(at.y)});
    EXPECT_TRUE(line.GetFlags() & brio::gui::FlagHidden);
}

// Shown at half its size from (10, 0), the canvas takes a press where it shows a point as a press on
// that point; its time line keeps its size on the screen and follows a drag pixel for pixel.
TEST_F(CanvasTest, AScaledDownCanvasTakesPressesAtThePointsItShows) {
    canvas->SetOffset(10, 0);
    canvas->SetViewScale(0.5f);
    const auto send = [this](Vector<int> p, int kind, CBaseWidget::MouseButtons button) {
        for (bool broadcast : {false, true}) {
            if (kind == 0) parent->OnMouseDown(p, button, 0, broadcast);
            if (kind == 1) parent->OnMouseMove(p, 0, broadcast);
            if (kind == 2) parent->OnMouseUp(p, button, 0, broadcast);
        }
    };
    send({30, 15}, 0, CBaseWidget::RightButton);  // shows the point (40, 30)
    send({30, 15}, 2, CBaseWidget::RightButton);
    ASSERT_EQ(canvas->GetObjects().size(), 1u);
    EXPECT_EQ(canvas->GetObjects()[0]->GetOffset(), V(36, 26));
    EXPECT_EQ(canvas->FindObjectAt(canvas->AdaptPos({30, 15})), canvas->GetObjects()[0].get());

    LoadTimeLine();
    CTimeLineWidget& line = *canvas->GetTimeLine();
    line.RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    line.SetOffset(0, 40);  // shown from (10, 20), 128 by 30
    line.SetSize(128, 30);
    const brio::misc::Poly<4> shown = line.GetPoly();
    EXPECT_EQ(shown.Point(2) - shown.Point(0), V(256, 60)) << "in the canvas's coordinates";
    send({15, 30}, 0, CBaseWidget::LeftButton);  // the line's frame, off its parts
    send({25, 30}, 1, CBaseWidget::LeftButton);
    send({25, 30}, 2, CBaseWidget::LeftButton);
    EXPECT_EQ(line.GetOffset(), V(20, 40)) << "10 pixels on the screen are 20 of the canvas";
    EXPECT_EQ(canvas->GetObjects().size(), 1u);
}

TEST_F(CanvasTest, PlayingGoesBackToTheSelectToolAndStopsEveryObject) {
    RightClick({20, 20});
    RightClick({60, 60});
    CBackgroundObjectControl& second = *canvas->GetSelectedObject();
    CBackgroundObjectControl& first = *canvas->GetObjects()[0];
    canvas->SetTool(ToolTransform);
    Events();
    canvas->Play();
    EXPECT_EQ(canvas->GetTool(), ToolSelect);
    EXPECT_TRUE(canvas->GetFrame()->GetFlags() & brio::gui::FlagHidden);
    EXPECT_TRUE(second.IsOutline());
    EXPECT_EQ(Events(), L"on_change_tool");
    EXPECT_EQ(second.GetAnimation().GetPlayState(), AnimationPlaying);
    EXPECT_EQ(first.GetAnimation().GetPlayState(), AnimationStopped);
    EXPECT_FALSE(canvas->IsPlayingAll());

    canvas->PlayAll();
    EXPECT_TRUE(canvas->IsPlayingAll());
    EXPECT_EQ(first.GetAnimation().GetPlayState(), AnimationPlaying);
    canvas->Pause();
    EXPECT_EQ(first.GetAnimation().GetPlayState(), AnimationPaused);
    canvas->Stop();
    EXPECT_FALSE(canvas->IsPlayingAll());
    EXPECT_EQ(second.GetAnimation().GetPlayState(), AnimationStopped);

    // Without a selected object Play and Pause do nothing.
    canvas->SelectObject(nullptr);
    canvas->PlayAll();
    Events();
    canvas->Pause();
    canvas->Play();
    EXPECT_EQ(first.GetAnimation().GetPlayState(), AnimationPlaying);
    EXPECT_EQ(Events(), L"");
}

TEST_F(CanvasTest, PlayRunsTheAnimationOverTimeWithTheTimeLineCursorFollowing) {
    LoadTimeLine();
    RightClick({20, 20});  // an 8 x 8 object at (16, 16): its key state at 0
    CBackgroundObjectControl& object = *canvas->GetSelectedObject();
    object.SetOffset(56, 16);
    object.AddKeyStateAt(2, true);
    CTimeLineWidget& line = *canvas->GetTimeLine();
    line.SetValue(2);  // the author looks at the last key state
    brio::core::CTimer& clock = *object.GetAnimationTimer();
    canvas->Play();
    Events();
    const struct {
        float seconds, x;
    } frames[] = {{0, 16}, {0.5f, 26}, {1, 36}, {1.5f, 46}, {2, 56}, {3, 56}};
    for (const auto& frame : frames) {
        clock.SetTime(frame.seconds * 1000);
        canvas->UpdateTree();
        EXPECT_FLOAT_EQ(object.GetOffset().x, frame.x) << frame.seconds;
        EXPECT_NEAR(line.GetValue(), std::min(frame.seconds, 2.0f), 1e-4) << frame.seconds;
    }
    EXPECT_EQ(Events(), L"");  // playing changes nothing to save

    canvas->Play();  // again from the start
    clock.SetTime(1000);
    canvas->UpdateTree();
    EXPECT_FLOAT_EQ(object.GetOffset().x, 36);
    EXPECT_NEAR(line.GetValue(), 1, 1e-4);
    canvas->Pause();
    line.SetValue(0.5f);  // scrubbing while paused shows that time and stays
    canvas->UpdateTree();
    EXPECT_FLOAT_EQ(object.GetOffset().x, 26);
    EXPECT_NEAR(line.GetValue(), 0.5f, 1e-4);
    canvas->Stop();
    canvas->UpdateTree();
    EXPECT_FLOAT_EQ(object.GetOffset().x, 16);
    EXPECT_NEAR(line.GetValue(), 0, 1e-4);
}

TEST_F(CanvasTest, PastedAnimationsAndObjectsReleasedFromTheirPath) {
    RightClick({20, 20});
    CBackgroundObjectControl& source = *canvas->GetSelectedObject();
    source.SetOffset(40, 40);
    source.AddKeyStateAt(1, true);
    RightClick({60, 60});
    CBackgroundObjectControl& target = *canvas->GetSelectedObject();
    Events();
    EXPECT_TRUE(canvas->PasteAnimation(source));
    EXPECT_EQ(target.GetKeyStates().size(), 2u);
    EXPECT_EQ(target.GetSelectedKeyState(), target.GetKeyStates()[0].get());
    EXPECT_NE(Events().find(L"on_change_object"), std::wstring::npos);

    canvas->SetTool(ToolCreatePath);
    Press({10, 80});
    Press({100, 80});
    canvas->SetTool(ToolSelect);
    const CPathEditorControl::PathPtr path = canvas->GetPathEditorControl()->GetPaths().at(0);
    target.SetPath(path);
    target.SetSnap(true);
    canvas->ReleaseSelectedObjectFromPath();
    EXPECT_EQ(target.GetPath(), nullptr);
    EXPECT_TRUE(target.IsSnap());  // unlike a released path, the object keeps its snap flag
    EXPECT_EQ(target.GetKeyStates().size(), 1u);
    EXPECT_TRUE(path->GetAttached().empty());

    canvas->SelectObject(nullptr);
    EXPECT_FALSE(canvas->PasteAnimation(source));
}

}  // namespace
}  // namespace tarn::bge
