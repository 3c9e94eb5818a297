#include "editors/background/time_line_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/gui/scroll_widget.h"

namespace tarn::bge {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Vector;

TEST(TimeLineScaleTest, ScaleClampAndTimeText) {
    CTimeLineWidget::CScaleWidget strip(brio::graphics::CImage(), nullptr, L"", 0, 0);
    const std::pair<float, float> scales[] = {{0, 0.1f}, {0.1f, 0.1f}, {0.15f, 0.15f}, {100, 60}};
    for (const auto& [given, kept] : scales) {
        strip.SetScale(given);
        EXPECT_FLOAT_EQ(strip.scale, kept) << given;
    }
    const std::pair<float, const wchar_t*> times[] = {
        {0, L"00:00:00"}, {12.25f, L"00:12:25"}, {75.5f, L"01:15:50"}, {600, L"10:00:00"}, {3600, L"60:00:00"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(FormatTime(seconds), text) << seconds;
    EXPECT_EQ(strip.GetDrawer(), nullptr);  // no font: nothing draws ticks or labels

    strip.step = 5;
    strip.scale = 1;
    strip.length = 60;
    strip.SetValueFromPixel(-10);
    EXPECT_EQ(strip.value, 0);
    strip.SetValueFromPixel(50);
    EXPECT_FLOAT_EQ(strip.value, 10);
    strip.SetValueFromPixel(5000);
    EXPECT_FLOAT_EQ(strip.value, 60);
}

/// Records the time line's events.
class Parent : public brio::gui::CWidget {
public:
    void OnChildAction(const std::wstring& event, brio::gui::CWidget*) override { events.push_back(event); }
    std::wstring Take() {
        std::wstring text;
        for (const auto& e : events) text += (text.empty() ? L"" : L" ") + e;
        events.clear();
        return text;
    }
    std::vector<std::wstring> events;
};

/// A time line loaded from an element without pictures: the strip has the given width, scale 1,
/// step 5, length 60; key points get a width of 4 and a height of 4.
class TimeLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Load(R"(<timeline_widget width="330" length="60" scale="1"/>)");
    }
    void Load(const std::string& element) {
        const std::string text = "<?xml version=\"1.0\"?><r>" + element + "<t/></r>";
        settings = std::make_unique<brio::core::CSettings>();
        ASSERT_TRUE(settings->ParseXml(text.data(), text.size()));
        line = new CTimeLineWidget(brio::graphics::CImage(), brio::graphics::CImage(), brio::graphics::CImage(),
                                   brio::graphics::CImage(), L"", L"", nullptr, L"", 0, 0);
        const brio::core::CSettingsGroup* root = settings->GetFirstChildRef();
        line->Load(*root->GetFirstChildRef(), *root->GetFirstChildRef()->GetNextSiblingRef());
        parent = new Parent();
        parent->AddWidget(line);
    }
    std::vector<float> Points() const {
        const auto times = line->GetKeyPointTimes();
        return {times.begin(), times.end()};
    }
    std::vector<std::pair<float, float>> Bars() const {
        const auto times = line->GetAnimationTimes();
        return {times.begin(), times.end()};
    }
    /// The x of a time in the time line's coordinates.
    float X(float time) const { return line->GetStrip()->GetOffset().x + line->GetStrip()->TimeToX(time); }
    void SizeKeyPoints() {
        for (std::size_t i = 0; line->GetKeyPointWidget(i); ++i) line->GetKeyPointWidget(i)->SetSize(4, 4);
    }

    std::unique_ptr<brio::core::CSettings> settings;
    boost::intrusive_ptr<Parent> parent;
    boost::intrusive_ptr<CTimeLineWidget> line;
};

TEST_F(TimeLineTest, LoadAndZoom) {
    EXPECT_FLOAT_EQ(line->GetScale(), 1);
    EXPECT_EQ(line->GetSize().x, 330);
    EXPECT_EQ(line->GetStrip()->GetSize().x, 320);
    Load(R"(<timeline_widget width="100" length="60"/>)");
    EXPECT_FLOAT_EQ(line->GetScale(), 0.1f);  // a missing scale reads 0

    line->SetScale(1);
    EXPECT_TRUE(line->OnMouseWheel({0, 0}, 120, 0, false));
    EXPECT_FLOAT_EQ(line->GetScale(), 0.9f);
    EXPECT_TRUE(line->OnMouseWheel({0, 0}, -120, 0, false));
    EXPECT_NEAR(line->GetScale(), 1.0f, 1e-6);
    EXPECT_TRUE(line->OnMouseWheel({0, 0}, -120, 0, false));
    EXPECT_NEAR(line->GetScale(), 2.0f, 1e-6);
    for (int i = 0; i < 100; ++i) line->OnMouseWheel({0, 0}, -120, 0, false);
    EXPECT_FLOAT_EQ(line->GetScale(), 60);
}

TEST_F(TimeLineTest, KeyPointsAndBars) {
    EXPECT_TRUE(line->InsertKeyPoint(5));
    EXPECT_EQ(parent->Take(), L"key_point_selected");
    EXPECT_TRUE(Bars().empty());
    EXPECT_TRUE(line->InsertKeyPoint(2));
    EXPECT_EQ(Bars(), (std::vector<std::pair<float, float>>{{2, 5}}));
    EXPECT_TRUE(line->InsertKeyPoint(3));
    EXPECT_EQ(Bars(), (std::vector<std::pair<float, float>>{{2, 3}, {3, 5}}));
    EXPECT_TRUE(line->InsertKeyPoint(7));
    EXPECT_EQ(Bars(), (std::vector<std::pair<float, float>>{{2, 3}, {3, 5}, {5, 7}}));
    EXPECT_TRUE(line->InsertKeyPoint(1));
    EXPECT_EQ(Bars(), (std::vector<std::pair<float, float>>{{1, 2}, {2, 3}, {3, 5}, {5, 7}}));
    EXPECT_EQ(Points(), (std::vector<float>{1, 2, 3, 5, 7}));
    EXPECT_FLOAT_EQ(line->GetSelectedKeyPointTime(), 1);

    parent->Take();
    EXPECT_FALSE(line->InsertKeyPoint(3));          // at a key point
    EXPECT_FALSE(line->InsertKeyPoint(3.0005f));    // just after one
    EXPECT_EQ(Points().size(), 5u);
    EXPECT_EQ(parent->Take(), L"");
    EXPECT_TRUE(line->InsertKeyPoint(4.9995f));     // just before one
    EXPECT_EQ(Points().size(), 6u);
    EXPECT_EQ(parent->Take(), L"key_point_selected");

    line->SetAnimationAssigned(2.5f);
    line->SelectKeyPoint(7);
    EXPECT_EQ(parent->Take(), L"key_point_selected value_changed");
    EXPECT_FLOAT_EQ(line->GetValue(), 7);
    line->ClearKeyPoints();
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(Bars().empty());
    EXPECT_EQ(line->GetSelectedKeyPointTime(), -1);
    EXPECT_EQ(line->GetSelectedAnimationStart(), -1);
}

TEST_F(TimeLineTest, DraggedKeyPointsStopAtTheirNeighbours) {
    for (float t : {0.0f, 2.0f, 4.0f, 60.0f}) line->InsertKeyPoint(t);
    SizeKeyPoints();
    line->SetScale(1);  // places the key points again
    const float y = line->GetStrip()->GetSize().y - 2;
    struct Case {
        std::size_t index;
        float to;
        float expected;
    };
    // Dragged far past a neighbour, a key point stops exactly at the neighbour's time.
    const Case cases[] = {{1, X(30), 4}, {1, X(-5), 0}, {2, X(1), 2}, {3, X(70), 60}, {0, X(-10), 0}};
    for (const Case& c : cases) {
        const auto widget = line->GetKeyPointWidget(c.index);
        const Vector<int> at(static_cast<int>(widget->GetOffset().x + 2), static_cast<int>(y));
        ASSERT_TRUE(line->OnMouseDown(at, CBaseWidget::LeftButton, 0, false)) << c.index;
        parent->Take();
        line->OnMouseMove({static_cast<int>(c.to), at.y}, 0, false);
        EXPECT_EQ(parent->Take(), L"key_point_changed value_changed");
        line->OnMouseUp({static_cast<int>(c.to), at.y}, CBaseWidget::LeftButton, 0, false);
        EXPECT_FLOAT_EQ(Points()[c.index], c.expected) << c.index;
        line->ClearKeyPoints();
        for (float t : {0.0f, 2.0f, 4.0f, 60.0f}) line->InsertKeyPoint(t);
        SizeKeyPoints();
        line->SetScale(1);
    }
}

TEST_F(TimeLineTest, PressesOnTheStripAndTheScrollBar) {
    // The upper half of the strip sets the time; a drag follows it.
    line->SetSize(330, 40);
    line->GetStrip()->SetSize(320, 20);
    parent->Take();
    ASSERT_TRUE(line->OnMouseDown({static_cast<int>(X(10)), 1}, CBaseWidget::LeftButton, 0, false));
    EXPECT_NEAR(line->GetValue(), 10, 0.21);
    line->OnMouseMove({static_cast<int>(X(20)), 1}, 0, false);
    line->OnMouseUp({static_cast<int>(X(20)), 1}, CBaseWidget::LeftButton, 0, false);
    EXPECT_NEAR(line->GetValue(), 20, 0.21);
    EXPECT_EQ(line->GetThumb()->GetOffset().x + line->GetThumb()->GetSize().x / 2,
              line->GetStrip()->TimeToX(line->GetValue()));
    EXPECT_EQ(parent->Take(), L"value_changed value_changed value_changed");
    // So does its lower half, where the time labels stand, and left of time 0 it is 0: the time line
    // stays where it is.
    const std::pair<Vector<int>, float> presses[] = {{{static_cast<int>(X(30)), 15}, 30.0f}, {{11, 19}, 0.0f}};
    for (const auto& [at, time] : presses) {
        ASSERT_TRUE(line->OnMouseDown(at, CBaseWidget::LeftButton, 0, false));
        line->OnMouseMove(at + Vector<int>(0, 4), 0, false);
        line->OnMouseUp(at, CBaseWidget::LeftButton, 0, false);
        EXPECT_NEAR(line->GetValue(), time, 0.21) << at.x;
        EXPECT_EQ(line->GetOffset(), Vector<float>(0, 0)) << at.x;
    }
    // Elsewhere the whole time line moves; the pointer then stands where it was pressed.
    ASSERT_TRUE(line->OnMouseDown({50, 30}, CBaseWidget::LeftButton, 0, false));
    line->OnMouseMove({60, 35}, 0, false);
    line->OnMouseUp({50, 30}, CBaseWidget::LeftButton, 0, false);
    EXPECT_EQ(line->GetOffset(), Vector<float>(10, 5));

    // With a scroll bar: hidden while the whole length shows.
    boost::intrusive_ptr<brio::gui::CScrollWidget> scroll(new brio::gui::CScrollWidget());
    scroll->SetSize(100, 10);
    boost::intrusive_ptr<CTimeLineWidget> scrolled(new CTimeLineWidget(
        brio::graphics::CImage(), brio::graphics::CImage(), brio::graphics::CImage(), brio::graphics::CImage(), L"",
        L"", scroll, L"", 0, 0));
    const brio::core::CSettingsGroup* root = settings->GetFirstChildRef();
    scrolled->Load(*root->GetFirstChildRef(), *root->GetFirstChildRef()->GetNextSiblingRef());
    scrolled->SetScale(1);  // 320 pixels of 5 a second: 64 s visible of 60
    EXPECT_TRUE(scroll->GetFlags() & brio::gui::FlagHidden);
    scrolled->SetScale(0.5f);  // 32 s visible
    EXPECT_FALSE(scroll->GetFlags() & brio::gui::FlagHidden);
}

TEST_F(TimeLineTest, TheCloseButtonHidesTheTimeLine) {
    parent->Take();
    line->OnChildAction(L"pressed", line->GetCloseButton().get());
    EXPECT_EQ(line->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled),
              brio::gui::FlagHidden | brio::gui::FlagDisabled);
    EXPECT_EQ(parent->Take(), L"timeline_hide");
    line->OnChildAction(L"pressed", nullptr);  // from no known child: nothing
    EXPECT_EQ(parent->Take(), L"");
}

TEST_F(TimeLineTest, DegenerateSizesStayFinite) {
    Load(R"(<timeline_widget width="0" length="0" scale="0" step_line="0"/>)");
    EXPECT_TRUE(line->InsertKeyPoint(0));
    line->SetValue(5);
    EXPECT_EQ(line->GetValue(), 0);
    EXPECT_TRUE(std::isfinite(line->GetThumb()->GetOffset().x));
    EXPECT_TRUE(std::isfinite(line->GetKeyPointWidget(0)->GetOffset().x));
    line->OnMouseMove({10, 10}, 0, false);
}

}  // namespace
}  // namespace tarn::bge
