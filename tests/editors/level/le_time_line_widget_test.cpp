// The level editor's time line under synthetic input: frames and times, the segments between key
// points, presses and drags on the scale, key-point selection and drags with and without Control,
// the close button, the panel drag and the scroll bars.
// The panel below is 128 x 90: the labels take x 0 .. 30, the scale lies at x 30 .. 120, y 0 .. 20,
// the bars (10 high) below it; frame f of the first bar lies at (40 + 5 f, 24) with no scrolling.
#include "editors/level/le_time_line_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/scroll_widget.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::le {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Vector;
using namespace brio::gui::test_content;
using TL = CTimeLineWidget;

const char* const Panel = R"(<le_timeline id="main" width="128" height="90" length="10" frames_per_second="10"
        step_line="5" font="small" keypoint_image="kp" anim_image_normal="an" anim_image_assigned="aa"
        anim_bar_image="grey" back_image="navy" scale_bar_image="grey" thumb_image="th">
      <button_widget id="button_close" image="button"/>
      <label_widget id="panel_labels"/>
      <label_widget id="panel_main" x="30"><label_widget id="panel_scale" height="20"/>
        <label_widget id="panel_animations"/></label_widget>
      <label_widget id="panel_animation_bar" height="10" width="1"/>
      <vertical_scroll width="8"/><horizontal_scroll vertical="false" height="8"/>
    </le_timeline>)";

class LevelTimeLineTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        const std::uint32_t states[] = {Cyan, Yellow, Red, Grey};
        LoadPictures({{"kp", 16, 8, [&](int x) { return states[x / 4]; }},
                      {"an", 16, 6, [&](int x) { return x < 8 ? Blue : Red; }},
                      {"aa", 16, 6, [&](int x) { return x < 8 ? Magenta : Red; }},
                      {"th", 4, 8, [](int) { return Yellow; }}});
        line = Load(Panel);
    }
    boost::intrusive_ptr<TL> Load(const std::string& xml, int fps = 30, float step = 5) {
        boost::intrusive_ptr<TL> made(new TL(L"", 0, fps, step));
        made->Load(Parse(xml)->GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
        parent->AddWidget(made);
        return made;
    }
    // Input as the GUI root sends it: routed, then broadcast.
    void Press(Vector<int> p, int keys = 0, CBaseWidget::MouseButtons button = CBaseWidget::LeftButton) {
        for (bool broadcast : {false, true}) parent->OnMouseDown(p, button, keys, broadcast);
    }
    void Move(Vector<int> p) {
        for (bool broadcast : {false, true}) parent->OnMouseMove(p, 0, broadcast);
    }
    void Release(Vector<int> p) {
        for (bool broadcast : {false, true}) parent->OnMouseUp(p, CBaseWidget::LeftButton, 0, broadcast);
    }
    /// The point of a frame on a bar, in the panel's coordinates (no scrolling).
    static Vector<int> OnBar(int frame, int bar = 0) { return {40 + 5 * frame + 1, 24 + 10 * bar}; }
    static std::vector<int> Frames(const TL::CAnimationBarWidget& bar) {
        std::vector<int> frames;
        for (const auto& point : bar.GetKeyPoints()) frames.push_back(point->GetFrame());
        return frames;
    }
    static std::vector<std::pair<int, int>> Segments(const TL::CAnimationBarWidget& bar) {
        std::vector<std::pair<int, int>> segments;
        for (const auto& s : bar.GetAnimations())
            segments.emplace_back(s->GetLeft()->GetFrame(), s->GetRight()->GetFrame());
        return segments;
    }

    boost::intrusive_ptr<EventLog> parent{new EventLog()};
    boost::intrusive_ptr<TL> line;
};

TEST_F(LevelTimeLineTest, FramesTimesAndTheFrameRate) {
    EXPECT_EQ(line->GetTotalFrames(), 100);
    TL thirty(L"", 0, 30, 5);
    EXPECT_EQ(thirty.FrameToTime(1), 33);
    EXPECT_EQ(thirty.FrameToTime(30), 990);
    EXPECT_EQ(TL(L"", 0, 0, 5).GetFramesPerSecond(), 20);
    // "frames_per_second" 0 gives 20, a missing one keeps the constructor's, whose 0 gives 20 too.
    EXPECT_EQ(Load(R"(<le_timeline frames_per_second="0"/>)")->GetFramesPerSecond(), 20);
    EXPECT_EQ(Load(R"(<le_timeline length="2"/>)", 25)->GetFramesPerSecond(), 25);
    EXPECT_EQ(Load(R"(<le_timeline length="2"/>)", 25)->GetTotalFrames(), 50);
    EXPECT_EQ(Load(R"(<le_timeline/>)", 0)->GetFramesPerSecond(), 20);

    const std::pair<int, const wchar_t*> labels[] = {
        {0, L"00:00"}, {65, L"01:05"}, {125, L"02:05"}, {3725, L"62:05"}};
    for (const auto& [seconds, text] : labels) EXPECT_EQ(TimeToText(seconds), text) << seconds;
}

TEST_F(LevelTimeLineTest, AStepBelowOnePixelNeverDivides) {
    // A step of 0 (and a frame rate of 0) would divide by zero in the labels' spacing and the frame
    // under the pointer; the step becomes 1.
    const auto flat = Load(std::string(Panel).replace(std::string(Panel).find("step_line=\"5\""), 13,
                                                      "step_line=\"0\" frames_per_second=\"0\""),
                           0, 0);
    EXPECT_EQ(flat->GetStep(), 1.0f);
    EXPECT_EQ(TL(L"", 0, 10, 0.25f).GetStep(), 1.0f);
    parent->RemoveWidget(line);
    parent->UpdateTree();
    Draw(*parent);
    Press({40, 5});
    Release({40, 5});
    EXPECT_EQ(flat->GetCurrentFrame(), 0);
}

TEST_F(LevelTimeLineTest, TicksEveryFrameAndLongerOnesOnWholeSeconds) {
    // White within one pixel of x at row y.
    auto tick = [](const std::vector<std::uint32_t>& pixels, int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            if (At(pixels, x + dx, y) == White) return true;
        return false;
    };
    // The scale is 20 high: ticks reach down to 6, the ones of whole seconds (10 frames) to 10.
    auto pixels = Draw(*parent);
    EXPECT_TRUE(tick(pixels, 40 + 5, 3));  // frame 1
    EXPECT_FALSE(tick(pixels, 40 + 5, 8));
    EXPECT_EQ(At(pixels, 40 + 7, 3), Grey);  // between frames
    EXPECT_TRUE(tick(pixels, 40, 8));        // frame 0
    EXPECT_TRUE(tick(pixels, 40 + 50, 8));   // frame 10
    EXPECT_FALSE(tick(pixels, 40 + 50, 12));
    EXPECT_FALSE(tick(pixels, 40 + 45, 8));  // frame 9

    // Four frames scrolled: frame 10 is 20 pixels further left, and the scale stays in its panel.
    line->GetHorizontalScroll()->SetValue(4);
    pixels = Draw(*parent);
    EXPECT_TRUE(tick(pixels, 40 + 30, 8));
    EXPECT_FALSE(tick(pixels, 40 + 50, 8));
    EXPECT_NE(At(pixels, 28, 3), White);
}

TEST_F(LevelTimeLineTest, KeyPointsMakeSegmentsBetweenNeighbours) {
    EXPECT_EQ(TL(L"", 0, 10, 5).AddAnimationBar(L"layer", 1), nullptr);  // not loaded
    TL::CAnimationBarWidget* bar = line->AddAnimationBar(L"layer", 7);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetUserData(), 7);
    int datum = 0;
    TL::CKeyPointWidget* ten = bar->InsertKeyPoint(10, false, &datum);
    EXPECT_EQ(ten->GetUserData(), &datum);
    bar->InsertKeyPoint(30, false, nullptr);
    EXPECT_TRUE(Segments(*bar) == (std::vector<std::pair<int, int>>{{10, 30}}));
    bar->InsertKeyPoint(20, true, nullptr);
    EXPECT_TRUE(Segments(*bar) == (std::vector<std::pair<int, int>>{{10, 20}, {20, 30}}));
    bar->InsertKeyPoint(5, false, nullptr);
    EXPECT_TRUE(Segments(*bar) == (std::vector<std::pair<int, int>>{{5, 10}, {10, 20}, {20, 30}}));
    bar->InsertKeyPoint(40, false, nullptr);
    EXPECT_TRUE(Segments(*bar) == (std::vector<std::pair<int, int>>{{5, 10}, {10, 20}, {20, 30}, {30, 40}}));
    EXPECT_EQ(Frames(*bar), (std::vector<int>{5, 10, 20, 30, 40}));
    EXPECT_EQ(bar->InsertKeyPoint(10, true, nullptr), ten);  // the frame has one already
    EXPECT_FALSE(ten->IsInterpolate());
    EXPECT_EQ(bar->GetKeyPointByFrame(20)->GetFrame(), 20);
    EXPECT_EQ(bar->GetKeyPointByFrame(25), nullptr);
    EXPECT_EQ(bar->GetNearestKeyPointByFrame(25)->GetFrame(), 20);
    EXPECT_EQ(bar->GetNearestKeyPointByFrame(4), nullptr);

    // Key points above the segments; each centred on its frame, a segment from centre to centre.
    EXPECT_GE(ten->GetLayer(), 200u);
    EXPECT_LT(bar->GetAnimations().front()->GetLayer(), 200u);
    EXPECT_EQ(ten->GetOffset(), Vector<float>(10 + 50 - 2, 0));
    const auto& first = *bar->GetAnimations().begin();
    EXPECT_EQ(first->GetOffset().x, 10 + 25);
    EXPECT_EQ(first->GetSize(), Vector<float>(25, 6));

    // The segment from the interpolated key point 20 is drawn assigned; SetAssigned sets its left end.
    parent->UpdateTree();
    const auto& third = *std::next(bar->GetAnimations().begin(), 2);
    EXPECT_TRUE(third->IsAssigned());
    const Vector<int> at(30 + 10 + 5 * 25, 21);  // frame 25 at 165: scroll so that it shows
    line->GetHorizontalScroll()->SetValue(10);   // 50 pixels to the left
    auto pixels = Draw(*parent);
    EXPECT_EQ(At(pixels, at.x - 50, at.y), Magenta);
    EXPECT_EQ(At(pixels, at.x - 50 - 50, at.y), Blue);  // frame 15, in 10 .. 20, is plain
    first->SetAssigned(true);
    EXPECT_TRUE(bar->GetKeyPoints().front()->IsInterpolate());
    pixels = Draw(*parent);
    EXPECT_EQ(At(pixels, 33, 21), Magenta);  // frame 5 .. 10, its left part scrolled out

    bar->Clear();
    EXPECT_TRUE(bar->GetKeyPoints().empty());
    EXPECT_TRUE(bar->GetAnimations().empty());
}

TEST_F(LevelTimeLineTest, PressesAndDragsOnTheScale) {
    parent->Take();
    Press({31, 5});  // left of frame 0
    EXPECT_EQ(line->GetCurrentFrame(), 0);
    EXPECT_EQ(parent->Take(), L"main value_changed");
    Move({40 + 5 * 12 + 1, 5});
    EXPECT_EQ(line->GetCurrentFrame(), 12);
    Move({2000, 50});  // far right, off the scale: the last frame
    EXPECT_EQ(line->GetCurrentFrame(), 99);
    Release({2000, 50});
    Move({60, 5});
    EXPECT_EQ(line->GetCurrentFrame(), 99);
    EXPECT_EQ(parent->Take(), L"main value_changed; main value_changed");
    parent->UpdateTree();
    const auto* thumb = line->GetScaleBar()->GetThumb();
    EXPECT_EQ(thumb->GetOffset().x + thumb->GetSize().x / 2, 10 + 99 * 5);

    // Scrolled to the end, the right edge of the scale is the last frame.
    line->GetHorizontalScroll()->SetValue(1000);
    Press({119, 5});
    Release({119, 5});
    EXPECT_EQ(line->GetCurrentFrame(), 99);
    // A press on the thumb starts a drag without moving the frame.
    line->SetCurrentFrame(90, false);
    parent->UpdateTree();
    const int thumbX = 30 + static_cast<int>(line->GetScaleBar()->GetOffset().x + 10 + 90 * 5);
    parent->Take();
    Press({thumbX, 3});
    EXPECT_EQ(line->GetCurrentFrame(), 90);
    EXPECT_TRUE(line->GetScaleBar()->IsDragging());
    Move({thumbX - 10, 3});
    EXPECT_EQ(line->GetCurrentFrame(), 88);
    Release({thumbX - 10, 3});
    EXPECT_EQ(parent->Take(), L"main value_changed");
}

TEST_F(LevelTimeLineTest, SelectingAKeyPointDeselectsEveryMarkerAndSetsTheFrameFirst) {
    TL::CAnimationBarWidget* first = line->AddAnimationBar(L"a", 0);
    TL::CAnimationBarWidget* second = line->AddAnimationBar(L"b", 1);
    for (int f : {2, 6}) first->InsertKeyPoint(f, false, nullptr);
    second->InsertKeyPoint(4, false, nullptr);
    second->InsertKeyPoint(8, false, nullptr);
    parent->Take();
    Press({40 + 5 * 5, 34});  // the segment 4 .. 8 of the second bar
    Release({40 + 5 * 5, 34});
    const auto& segment = second->GetAnimations().front();
    EXPECT_TRUE(segment->IsSelected());
    EXPECT_EQ(parent->Take(), L"animation selected");

    Press(OnBar(6));
    const auto& six = first->GetKeyPoints().back();
    EXPECT_TRUE(six->IsSelected());
    EXPECT_EQ(six->GetButtonState(), brio::gui::CButtonWidget::StatePressed);
    EXPECT_FALSE(segment->IsSelected());
    EXPECT_EQ(segment->GetButtonState(), brio::gui::CButtonWidget::StateNormal);
    EXPECT_EQ(line->GetCurrentFrame(), 6);
    EXPECT_EQ(parent->Take(), L"main value_changed; keypoint selected");
    Move(OnBar(1));  // stops one short of frame 2
    Release(OnBar(1));
    EXPECT_EQ(six->GetFrame(), 3);
    EXPECT_EQ(parent->Take(), L"keypoint key_point_changed");
    EXPECT_EQ(six->GetButtonState(), brio::gui::CButtonWidget::StatePressed);  // until another is selected
    EXPECT_EQ(line->GetAnimationBars().size(), 2u);
    EXPECT_EQ(line->GetAnimationBars().front().second->GetText(), L"a");
}

TEST_F(LevelTimeLineTest, DraggedKeyPointsStopShortOfTheirNeighboursAndControlTakesTheLaterOnes) {
    struct Case {
        const char* what;
        int from;
        int keys;
        int to;  // the frame under the pointer
        bool lockLast;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"right, to one before the next", 6, 0, 200, false, {2, 9, 10}},
        {"left, to one after the previous", 6, 0, -20, false, {2, 3, 10}},
        {"the last to the last frame", 10, 0, 200, false, {2, 6, 99}},
        {"the first to frame 0", 2, 0, -20, false, {0, 6, 10}},
        {"with Control the later ones follow", 2, brio::gui::ControlPressed, 4, false, {4, 8, 12}},
        {"with Control from the middle", 6, brio::gui::ControlPressed, 8, false, {2, 8, 12}},
        {"a locked key point stays", 2, brio::gui::ControlPressed, 4, true, {4, 8, 10}},
        {"with Control still one short of the next", 2, brio::gui::ControlPressed, 9, false, {5, 9, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line->Clear();
        TL::CAnimationBarWidget* bar = line->AddAnimationBar(L"layer", 0);
        for (int f : {2, 6, 10}) bar->InsertKeyPoint(f, false, nullptr);
        bar->GetKeyPoints().back()->SetLock(c.lockLast);
        Press(OnBar(c.from), c.keys);
        ASSERT_TRUE(bar->IsDragging());
        Move({OnBar(c.to).x, 60});
        Release({OnBar(c.to).x, 60});
        EXPECT_FALSE(bar->IsDragging());
        EXPECT_EQ(Frames(*bar), c.frames);
    }
}

TEST_F(LevelTimeLineTest, CloseButtonPanelDragAndScrollBars) {
    parent->Take();
    Press({124, 4});
    Release({124, 4});
    EXPECT_EQ(parent->Take(), L"main timeline_close");
    EXPECT_EQ(line->GetOffset(), Vector<float>(0, 0));

    // A press no child takes moves the whole panel.
    Press({10, 60});
    Move({20, 65});
    Move({25, 70});
    Release({25, 70});
    EXPECT_EQ(line->GetOffset(), Vector<float>(15, 10));
    Move({60, 80});
    EXPECT_EQ(line->GetOffset(), Vector<float>(15, 10));
    line->SetOffset(0, 0);

    // Ten bars of 10 in 62 pixels: the vertical bar moves bars and labels together.
    for (int i = 0; i < 10; ++i) line->AddAnimationBar(L"layer", i);
    EXPECT_EQ(line->GetVerticalScroll()->GetMaxValue(), 100);
    line->GetVerticalScroll()->SetValue(30);
    EXPECT_EQ(line->GetAnimationsContainer()->GetOffset(), Vector<float>(0, -30));
    EXPECT_EQ(line->GetLabelsContainer()->GetOffset(), Vector<float>(0, -30));
    EXPECT_EQ(line->GetAnimationBars().back().first->GetOffset(), Vector<float>(0, 90));
    // The horizontal one moves the scale and the bars by the same number of frames.
    line->GetHorizontalScroll()->SetValue(4);
    EXPECT_EQ(line->GetScaleBar()->GetOffset().x, -20);
    EXPECT_EQ(line->GetAnimationsContainer()->GetOffset().x, -20);
    EXPECT_EQ(line->GetScaleBar()->GetDrawer()->GetFirstFrame(), 2);
    line->Clear();
    EXPECT_TRUE(line->GetAnimationBars().empty());
    EXPECT_EQ(line->GetVerticalScroll()->GetValue(), 0);
}

}  // namespace
}  // namespace tarn::le
