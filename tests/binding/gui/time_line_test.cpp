// brio.gui: the time line with its bars, key points, animations and iterators, and the
// transformation widget, from scripts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings.h"
#include "engine/gui/time_line_widget.h"
#include "engine/gui/widget_factory.h"
#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

class TimeLineBindingTest : public GuiBindingTest {
protected:
    TimeLineBindingTest() {
        RegisterWidgetTypes();
        const std::string xml = R"(<?xml version="1.0"?><time_line_widget id="tl" width="120" height="40"
            frames_per_second="30" total_frames="20" pixels_per_frame="4" scale_offset="2">
          <label_widget id="panel_labels" width="20" height="40"/>
          <label_widget id="panel_bars" x="20" width="100" height="40"/></time_line_widget>)";
        EXPECT_TRUE(m_Description.ParseXml(xml.data(), xml.size()));
        m_TimeLine->Load(*m_Description.GetChildren().front(), core::CSettingsGroup::GetEmptyGroup());
        lua_State* L = m_Lua.GetLuaState();
        corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(L, &m_Lua, m_TimeLine.get());
        lua_setglobal(L, "tl");
        EXPECT_EQ(Run(R"(
            bar = tl.AddAnimationBar('bar', 7)
            k10 = bar.InsertKeyPoint(10, false, 1)
            k20 = bar.InsertKeyPoint(20, true, 2)
            function spans(b)
                local out, it = {}, b.GetAnimations()
                while not it.IsEnd() do
                    local a = it.Get()
                    out[#out + 1] = a.GetLeft().GetFrame() .. '-' .. a.GetRight().GetFrame()
                    it.Next()
                end
                return table.concat(out, ' ')
            end
        )"),
                  "");
    }

    core::CSettings m_Description;
    boost::intrusive_ptr<CTimeLineWidget> m_TimeLine{new CTimeLineWidget()};
};

TEST_F(TimeLineBindingTest, FramesTimesAndLookups) {
    const Case cases[] = {
        {"tl.FrameToTime(30)", "990"},
        {"tl.TimeToFrame(990)", "29"},
        {"tl.TimeToFrame(1000)", "30"},
        {"tl.TimeToFrame(-40)", "-1"},
        {"tl.GetFrameByPos(tl.GetPosByFrame(5))", "5"},
        {"tl.EnumAnimationBars()", "1"},
        {"tl.GetAnimationBarByUserData(7).GetUserData()", "7"},
        {"tl.GetAnimationBarByUserData(8)", "nil"},
        {"bar.GetNearestKeyPointByFrame(5)", "nil"},
        {"bar.GetNearestKeyPointByFrame(15).GetFrame()", "10"},
        {"bar.GetNearestKeyPointByFrame(25).GetFrame()", "20"},
        {"bar.GetKeyPointByFrame(15)", "nil"},
        {"bar.InsertKeyPoint(10, true, 9).IsInterpolate()", "false"},  // the existing one, unchanged
        {"bar.EnumKeyPoints()", "2"},
        {"bar.RemoveKeyPoint(nil)", "false"},
        {"spans(bar)", "10-20"},
    };
    ExpectAll(cases);
}

TEST_F(TimeLineBindingTest, KeyPointsSplitAndRejoinAnimations) {
    ASSERT_EQ(Run("k15 = bar.InsertKeyPoint(15, false, 3)"), "");
    EXPECT_EQ(Eval("spans(bar)"), "10-15 15-20");
    EXPECT_EQ(Eval("bar.RemoveKeyPoint(k15)"), "true");
    EXPECT_EQ(Eval("spans(bar)"), "10-20");
    // Key points come in frame order; a locked one keeps its frame.
    ASSERT_EQ(Run("k10.SetLock(true) k10.SetFrame(3, true)"), "");
    EXPECT_EQ(Eval(R"((function()
        local out, it = {}, bar.GetKeyPoints()
        while not it.IsEnd() do out[#out + 1] = it.Get().GetFrame() it.Next() end
        return table.concat(out, ',')
    end)())"),
              "10,20");
}

TEST_F(TimeLineBindingTest, ReadOnlyBarsRefuseChanges) {
    // The const twin gives a bar whose non-const members are refused.
    EXPECT_TRUE(Fails("bar.GetAnimations().Get().GetLeft().SetFrame(1, false)"));
    EXPECT_EQ(Eval("tl.GetAnimationBars().Get().first.get().GetUserData()"), "7");
    EXPECT_EQ(Eval("tl.GetAnimationBars().Get().second.get() ~= nil"), "true");
    EXPECT_EQ(Eval("bar.GetKeyPoints().IsEnd()"), "false");
    ASSERT_EQ(Run("bar.Clear()"), "");
    EXPECT_EQ(Eval("bar.GetKeyPoints().IsEnd()"), "true");
    EXPECT_EQ(Eval("bar.GetAnimations().IsEnd()"), "true");
    EXPECT_EQ(Eval("tl.RemoveAnimationBar(bar)"), "true");
    EXPECT_EQ(Eval("tl.EnumAnimationBars()"), "0");
}

TEST_F(TimeLineBindingTest, ConstTwinsGiveReadOnlyParts) {
    EXPECT_TRUE(Fails("__const(tl).GetAnimationBarByUserData(7).InsertKeyPoint(3, false, 0)"));
    EXPECT_EQ(Eval("__const(tl).GetAnimationBarByUserData(7).GetNearestKeyPointByFrame(12).GetFrame()"), "10");
    // An element read through a cursor is a copy: changing it leaves the bar list alone.
    EXPECT_EQ(Run("local e = __const(tl).GetAnimationBars().Get() e.first = nil"), "");
    EXPECT_EQ(Eval("tl.GetAnimationBars().Get().first.get() ~= nil"), "true");
}

TEST_F(TimeLineBindingTest, TransformationWidgetMovesAndReports) {
    const Case constants[] = {
        {"brio.gui.CTransformationWidget.FlagMaintainRatio", "8"},
        {"brio.gui.CTransformationWidget.DragAll", "4"},
        {"brio.gui.CTransformationWidget().GetTransformFlags()", "7"},
        {"brio.gui.CTransformationWidget('t').GetDragType()", "0"},
    };
    ExpectAll(constants);
    ASSERT_EQ(Run(R"(
        parent = ProbeWidget('parent')
        tw = brio.gui.CTransformationWidget('tw')
        parent.AddWidget(tw)
        tw.Move(brio.misc.FloatVector(3, 4))
        tw.BeginMoving(brio.misc.FloatVector(1.7, 2.2))
        drag = tw.GetDragType()
        tw.EndMoving()
        loc = brio.misc.Location()
        none = tw.GetFirstTransformingLocation(loc)
        tw.AddTransformingLocation(brio.misc.Location())
        one = tw.GetFirstTransformingLocation(loc)
        two = tw.GetNextTransformingLocation(loc)
    )"),
              "");
    EXPECT_EQ(std::string(Native<ProbeWidget>("parent")->events.begin(), Native<ProbeWidget>("parent")->events.end()),
              "changed;");
    EXPECT_EQ(Eval("drag .. ' ' .. tw.GetDragType()"), "4 0");
    EXPECT_EQ(Eval("tostring(none) .. ' ' .. tostring(one) .. ' ' .. tostring(two)"), "false true false");
    // The identifier crosses as a std.wstring: a string or a std.wstring value, never a const one.
    EXPECT_EQ(Eval("tostring(brio.gui.CTransformationWidget(std.wstring('w')).GetId())"), "w");
    const std::string report = Run("brio.gui.CTransformationWidget(1)");
    EXPECT_NE(report.find("CTransformationWidget(std.wstring)"), std::string::npos) << report;
}

}  // namespace
}  // namespace brio::gui::test
