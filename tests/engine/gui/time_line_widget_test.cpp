// The key-frame time line: frame and time conversions, key points and the animations between them,
// selection and dragging under synthetic input, the close button, missing part templates, drawing.
// The time line below has its bars at x = 20 (4 pixels per frame, scale offset 2, bars 10 high).
#include "engine/gui/time_line_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/scroll_widget.h"
#include "tests/engine/gui/gui_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using B = CBaseWidget;
using TL = CTimeLineWidget;

const char* const FullTimeLine = R"(<time_line_widget id="tl" width="120" height="40" frames_per_second="30"
        total_frames="20" pixels_per_frame="4" scale_offset="2">
      <keypoint image="kp"/><anim_bar image="bar"/><anim_normal image="anim"/><anim_assigned image="anim2"/>
      <label_widget id="panel_labels" width="20" height="40"/>
      <label_widget id="panel_bars" x="20" width="100" height="40"/>
      <button_widget id="button_close" image="close" x="112" y="32"/>
    </time_line_widget>)";

class TimeLineTest : public test_content::GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        const std::uint32_t states[] = {test_content::Red, test_content::Yellow, test_content::Cyan, test_content::Grey};
        LoadPictures({{"kp", 16, 6, [&](int x) { return states[x / 4]; }},
                      {"bar", 4, 10, [](int) { return test_content::Grey; }},
                      {"anim", 16, 4, [](int) { return test_content::Green; }},
                      {"anim2", 16, 4, [](int) { return test_content::Cyan; }},
                      {"close", 32, 8, [](int) { return test_content::White; }}});
    }
    void TearDown() override {
        parent.RemoveAllWidgets();
        GuiContent::TearDown();
    }
    boost::intrusive_ptr<TL> Make(const std::string& xml) {
        boost::intrusive_ptr<TL> tl(new TL());
        tl->Load(Parse(xml)->GetFirstChild(), core::CSettingsGroup::GetEmptyGroup());
        parent.AddWidget(tl);
        return tl;
    }
    static std::wstring Spans(const TL::CAnimationBarWidget& bar) {
        std::wstring all;
        for (auto it = bar.GetAnimations(); !it.IsEnd(); it.Next())
            all += (all.empty() ? L"" : L" ") + std::to_wstring(it.Get()->GetLeft()->GetFrame()) + L"-" +
                   std::to_wstring(it.Get()->GetRight()->GetFrame());
        return all;
    }
    void Press(const Vector<int>& p) {
        for (bool broadcast : {false, true}) parent.OnMouseDown(p, B::LeftButton, 0, broadcast);
    }
    void Release(const Vector<int>& p) {
        for (bool broadcast : {false, true}) parent.OnMouseUp(p, B::LeftButton, 0, broadcast);
    }

    test_content::EventLog parent;
};

TEST_F(TimeLineTest, FramesTimesAndPositions) {
    struct Case {
        int fps;
        bool toTime;
        int in, out;
    };
    const Case cases[] = {
        {30, true, 30, 990},  {30, false, 990, 29},  {30, false, 1000, 30}, {30, false, -40, -1},
        {25, true, 30, 1200}, {25, false, 1200, 30}, {1001, true, 5, 0},    {1001, true, 1000, 0},
        {0, true, 5, 0},      {0, false, 5, 0},
    };
    for (const Case& c : cases) {
        auto tl = Make("<time_line_widget frames_per_second=\"" + std::to_string(c.fps) + "\"/>");
        EXPECT_EQ(c.toTime ? tl->FrameToTime(c.in) : tl->TimeToFrame(c.in), c.out)
            << c.fps << (c.toTime ? " frame " : " ms ") << c.in;
    }
    struct Pos {
        float pixelsPerFrame;
        float x;
        int frame;
    };
    const Pos positions[] = {{4, 0, 0}, {4, 2, 0}, {4, 17.6f, 3}, {4, -3, -1}, {4, 18, 4}, {0, 50, 0}};
    for (const Pos& p : positions) {
        auto tl = Make("<time_line_widget scale_offset=\"2\" pixels_per_frame=\"" +
                       std::to_string(p.pixelsPerFrame) + "\"/>");
        EXPECT_EQ(tl->GetFrameByPos(p.x), p.frame) << p.pixelsPerFrame << " at " << p.x;
        EXPECT_EQ(tl->GetPosByFrame(3), p.pixelsPerFrame * 3 + 2);
    }
}

TEST_F(TimeLineTest, KeyPointsKeepOneAnimationBetweenNeighbours) {
    auto tl = Make(FullTimeLine);
    TL::CAnimationBarWidget* bar = tl->AddAnimationBar(L"ball", 7);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(tl->GetAnimationBarByUserData(7), bar);
    EXPECT_EQ(tl->GetAnimationBarByUserData(8), nullptr);
    EXPECT_TRUE(bar->GetKeyPoints().IsEnd());
    TL::CKeyPointWidget* k10 = bar->InsertKeyPoint(10, false, 1);
    TL::CKeyPointWidget* k20 = bar->InsertKeyPoint(20, false, 2);
    EXPECT_EQ(Spans(*bar), L"10-20");
    EXPECT_EQ(bar->InsertKeyPoint(10, true, 9), k10);
    EXPECT_FALSE(k10->IsInterpolate());
    EXPECT_EQ(k10->GetTag(), 1);
    EXPECT_EQ(bar->EnumKeyPoints(), 2u);

    struct Nearest {
        int frame;
        const TL::CKeyPointWidget* point;
    };
    const Nearest nearest[] = {{5, nullptr}, {10, k10}, {15, k10}, {25, k20}};
    for (const Nearest& n : nearest) EXPECT_EQ(bar->GetNearestKeyPointByFrame(n.frame), n.point) << n.frame;
    EXPECT_EQ(bar->GetKeyPointByFrame(15), nullptr);

    TL::CKeyPointWidget* k15 = bar->InsertKeyPoint(15, false, 3);
    EXPECT_EQ(Spans(*bar), L"10-15 15-20");
    EXPECT_TRUE(bar->RemoveKeyPoint(k15));
    EXPECT_EQ(Spans(*bar), L"10-20");
    EXPECT_FALSE(bar->RemoveKeyPoint(nullptr));
    EXPECT_FALSE(bar->RemoveKeyPoint(k15));

    TL::CKeyPointWidget* k5 = bar->InsertKeyPoint(5, false, 0);
    bar->InsertKeyPoint(25, false, 0);
    EXPECT_EQ(Spans(*bar), L"5-10 10-20 20-25");
    // Animations below the key points, each family numbered in list order.
    std::vector<unsigned int> layers;
    for (auto it = bar->GetAnimations(); !it.IsEnd(); it.Next()) layers.push_back(it.Get()->GetLayer());
    for (auto it = bar->GetKeyPoints(); !it.IsEnd(); it.Next()) layers.push_back(it.Get()->GetLayer());
    EXPECT_EQ(layers, (std::vector<unsigned int>{100, 101, 102, 200, 201, 202, 203}));
    EXPECT_TRUE(bar->RemoveKeyPoint(k5));
    EXPECT_TRUE(bar->RemoveKeyPoint(bar->GetKeyPointByFrame(25)));
    EXPECT_EQ(Spans(*bar), L"10-20");

    // The animation's assigned flag becomes its left key point's interpolate flag.
    bar->GetAnimations().Get()->SetAssigned(true);
    EXPECT_TRUE(k10->IsInterpolate());

    // A locked key point keeps its frame and raises nothing.
    parent.events.clear();
    k20->SetLock(true);
    k20->SetFrame(12, true);
    EXPECT_EQ(k20->GetFrame(), 20);
    EXPECT_EQ(parent.Take(), L"");
    k20->SetLock(false);
    k20->SetFrame(18, true);
    EXPECT_EQ(parent.Take(), L"tl key_point_changed");

    EXPECT_TRUE(tl->RemoveAnimationBar(*bar));
    EXPECT_FALSE(tl->RemoveAnimationBar(*bar));
    EXPECT_EQ(tl->EnumAnimationBars(), 0u);
    EXPECT_EQ(bar->EnumKeyPoints(), 2u);  // left as it was
}

TEST_F(TimeLineTest, SelectingAndDraggingUnderInput) {
    auto tl = Make(FullTimeLine);
    TL::CAnimationBarWidget* first = tl->AddAnimationBar(L"a", 1);
    TL::CAnimationBarWidget* second = tl->AddAnimationBar(L"b", 2);
    first->InsertKeyPoint(10, false, 0);
    first->InsertKeyPoint(14, false, 0);
    second->InsertKeyPoint(2, false, 0);
    second->InsertKeyPoint(8, false, 0);
    parent.events.clear();

    // The animation of the second bar (frames 2 to 8: x 20 + 10 .. 20 + 34, y 13 .. 17).
    Press({40, 15});
    Release({40, 15});
    EXPECT_EQ(parent.Take(), L"tl animation_selected");
    ASSERT_NE(tl->GetSelectedAnimation(), nullptr);
    EXPECT_EQ(tl->GetSelectedAnimation()->GetLeft()->GetFrame(), 2);

    // The key point at frame 10 of the first bar (x 20 + 40 .. 20 + 44, y 2 .. 8).
    Press({62, 5});
    EXPECT_EQ(parent.Take(), L"tl value_changed; tl key_point_selected");
    EXPECT_EQ(tl->GetSelectedAnimation(), nullptr);  // the other bar's selection went
    ASSERT_NE(tl->GetSelectedKeyPoint(), nullptr);
    EXPECT_EQ(tl->GetSelectedKeyPoint()->GetFrame(), 10);
    EXPECT_EQ(tl->GetCurrentFrame(), 10);
    EXPECT_TRUE(first->IsKeyPointSelected());

    struct Step {
        int x;
        int frame;
        const wchar_t* actions;
    };
    const Step steps[] = {
        {70, 12, L"tl key_point_changed"},  // 8 pixels: two frames on
        {71, 12, L""},                      // the same frame
        {90, 13, L"tl key_point_changed"},  // stops before its neighbour at 14
        {10, 0, L"tl key_point_changed"},   // and at the start of the scale
    };
    for (const Step& s : steps) {
        parent.OnMouseMove({s.x, 5}, 0, false);
        EXPECT_EQ(tl->GetSelectedKeyPoint()->GetFrame(), s.frame) << s.x;
        EXPECT_EQ(parent.Take(), s.actions) << s.x;
    }
    Release({10, 5});
    EXPECT_EQ(parent.Take(), L"tl key_point_changing_ended");
    EXPECT_EQ(Spans(*first), L"0-14");

    // Not draggable: the key point stays.
    tl->SetDraggable(false);
    Press({22, 5});
    parent.Take();
    parent.OnMouseMove({40, 5}, 0, false);
    Release({40, 5});
    EXPECT_EQ(parent.Take(), L"");
    EXPECT_EQ(first->GetKeyPointByFrame(0), tl->GetSelectedKeyPoint());

    // The close button.
    Press({115, 35});
    Release({115, 35});
    EXPECT_EQ(parent.Take(), L"tl timeline_close");

    tl->Clear();
    EXPECT_EQ(tl->EnumAnimationBars(), 0u);
    EXPECT_EQ(first->EnumKeyPoints(), 0u);
    EXPECT_FALSE(first->IsKeyPointSelected());
}

TEST_F(TimeLineTest, ScrollBarsMoveTheBars) {
    auto tl = Make(R"(<time_line_widget id="tl" width="120" height="40" total_frames="50" pixels_per_frame="4"
        scale_offset="2"><anim_bar image="bar"/><keypoint image="kp"/>
      <label_widget id="panel_labels" width="20" height="15"/><label_widget id="panel_bars" x="20" width="100" height="15"/>
      <scroll_widget id="across" vertical="false" x="20" y="34" width="100" height="6"/>
      <scroll_widget id="down" x="114" width="6" height="15"/></time_line_widget>)");
    TL::CAnimationBarWidget* first = tl->AddAnimationBar(L"a", 1);
    TL::CAnimationBarWidget* second = tl->AddAnimationBar(L"b", 2);
    auto across = boost::dynamic_pointer_cast<CScrollWidget>(tl->GetWidget(L"across", false));
    auto down = boost::dynamic_pointer_cast<CScrollWidget>(tl->GetWidget(L"down", false));
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(across->GetMaxValue(), 202);  // the scale's length
    EXPECT_EQ(across->GetPageSize(), 100);  // the bar panel's width
    EXPECT_EQ(down->GetMaxValue(), 20);     // two bars of 10
    EXPECT_EQ(down->GetPageSize(), 15);
    parent.events.clear();
    across->SetValue(30);
    down->SetValue(5);
    EXPECT_EQ(first->GetOffset(), Vector<float>(-30, -5));
    EXPECT_EQ(second->GetOffset(), Vector<float>(-30, 5));
    EXPECT_EQ(parent.Take(), L"");  // the scroll bars' events stay inside
    // A key point under the scrolled scale still lands on the frame of the pointer.
    TL::CKeyPointWidget* point = first->InsertKeyPoint(10, false, 0);
    Press({20 + 42 - 30, 1});
    EXPECT_EQ(tl->GetSelectedKeyPoint(), point);
}

TEST_F(TimeLineTest, MissingPartsAndPanels) {
    log.Clear();
    auto tl = Make(R"(<time_line_widget id="bare"><anim_bar image="bar"/></time_line_widget>)");
    for (const wchar_t* part : {L"keypoint", L"anim_assigned", L"anim_normal"})
        EXPECT_EQ(log.FindRecords(L"gui", std::wstring(L"no \"") + part + L"\" part").size(), 1u) << part;
    EXPECT_EQ(log.FindRecords(L"gui", L"no \"anim_bar\"").size(), 0u);
    EXPECT_EQ(tl->AddAnimationBar(L"x", 1), nullptr);  // no bar panel

    auto partial =
        Make(R"(<time_line_widget id="partial"><label_widget id="panel_bars" width="50" height="30"/>
        </time_line_widget>)");
    TL::CAnimationBarWidget* bar = partial->AddAnimationBar(L"x", 1);
    ASSERT_NE(bar, nullptr);  // no label panel: the name is left out of sight
    TL::CKeyPointWidget* point = bar->InsertKeyPoint(3, false, 0);
    EXPECT_EQ(point->GetSize(), Vector<float>(0, 0));  // no picture
    bar->InsertKeyPoint(5, false, 0);
    EXPECT_EQ(Spans(*bar), L"3-5");
}

TEST_F(TimeLineTest, DrawsTwoBarsAndAnAnimation) {
    auto tl = Make(FullTimeLine);
    TL::CAnimationBarWidget* first = tl->AddAnimationBar(L"a", 1);
    tl->AddAnimationBar(L"b", 2);
    first->InsertKeyPoint(10, false, 0);
    first->InsertKeyPoint(20, false, 0);
    const std::vector<std::uint32_t> pixels = Draw(*tl);
    struct Case {
        const char* what;
        int x, y;
        std::uint32_t color;
    };
    const Case cases[] = {
        {"first bar", 25, 5, test_content::Grey},        {"key point at 10", 62, 5, test_content::Red},
        {"animation", 80, 5, test_content::Green},       {"first bar above the animation", 80, 1, test_content::Grey},
        {"key point at 20", 102, 5, test_content::Red},  {"second bar", 80, 15, test_content::Grey},
        {"below the bars", 80, 25, test_content::Black}, {"label panel", 10, 5, test_content::Black},
    };
    for (const Case& c : cases) EXPECT_EQ(At(pixels, c.x, c.y), c.color) << c.what;
}

}  // namespace
}  // namespace brio::gui
