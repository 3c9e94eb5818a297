// brio.gui: the check box, edit, scroll, slider, progress bar and Lua widgets and the list-type
// widgets from scripts, each inside a probe parent that records the events they raise.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/graphics/font.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/progress_bar_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/tab_widget.h"
#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

class WidgetEventsTest : public GuiBindingTest {
protected:
    WidgetEventsTest() {
        lua_State* L = m_Lua.GetLuaState();
        corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(L, &m_Lua, &font);
        lua_setglobal(L, "font");
        EXPECT_EQ(Run("parent = ProbeWidget('parent') img = brio.graphics.CImage(nil)"), "");
    }
    /// The events raised to the parent since the last call.
    std::string Events() {
        ProbeWidget* parent = Native<ProbeWidget>("parent");
        std::string text(parent->events.begin(), parent->events.end());
        parent->events.clear();
        return text;
    }
    struct Step {
        const char* code;
        const char* result;  // an expression's value after the code
        const char* events;
    };
    template <std::size_t N>
    void RunSteps(const char* result, const Step (&steps)[N]) {
        for (const Step& s : steps) {
            EXPECT_EQ(Run(s.code), "") << s.code;
            EXPECT_EQ(Eval(result), s.result) << s.code;
            EXPECT_EQ(Events(), s.events) << s.code;
        }
    }

    graphics::CFont font;
};

TEST_F(WidgetEventsTest, CheckBoxSliderScrollEditAndProgressBar) {
    ASSERT_EQ(Run(R"(
        box = brio.gui.CCheckboxWidget(img, img, nil, 'caption', 'box', 0, 0) parent.AddWidget(box)
        slider = brio.gui.CSliderWidget(img, img, 'slider', 0, 0) parent.AddWidget(slider)
        scroll = brio.gui.CScrollWidget(img, img, img, img, true, 'scroll', 0, 0) parent.AddWidget(scroll)
        bar = brio.gui.CProgressBarWidget()
    )"),
              "");
    const Step box[] = {
        {"box.Check(true, false)", "true", ""},
        {"box.Check(false, true)", "false", "check_changed;"},
        {"box.Check(true, true)", "true", "check_changed;"},
        {"box.SetUnspecifiedState()", "false", ""},
        {"box.OnCheckChanged()", "false", "check_changed;"},
    };
    RunSteps("box.IsChecked()", box);
    const Step slider[] = {
        {"slider.SetValue(1.5, false)", "1", ""},
        {"slider.SetValue(0.25, true)", "0.25", "value_changed;"},
    };
    RunSteps("slider.GetValue()", slider);
    const Step scroll[] = {
        {"scroll.SetMaxValue(10) scroll.SetPageSize(2)", "0", ""},
        {"scroll.SetValue(20)", "8", "value_changed;"},
        {"scroll.SetValue(-1)", "0", "value_changed;"},
        {"scroll.SetMaxValue(0.5)", "0", ""},
    };
    Events();
    RunSteps("scroll.GetValue()", scroll);
    EXPECT_EQ(Eval("scroll.GetMaxValue()"), "1");
    ASSERT_EQ(Run("edit = brio.gui.CEditWidget(img, img, 'start', nil, brio.gui.FloatInsets(), 'edit', 0, 0) "
                  "parent.AddWidget(edit)"),
              "");
    const Step edit[] = {
        {"edit.SetMaxChars(3) edit.SetText('abcdef')", "abc", ""},
        {"edit.SelectText(5, 1) edit.SetEditColors(2, brio.graphics.Color(1, 2, 3)) "
         "edit.SetTextJustification(brio.gui.JustifyRight)",
         "abc", ""},
        {"edit.OnTextChanged()", "abc", "text_changed;"},
    };
    RunSteps("edit.GetText()", edit);
    ASSERT_EQ(Run("bar.SetValue(2)"), "");
    EXPECT_FLOAT_EQ(Native<CProgressBarWidget>("bar")->GetValue(), 1.0f);
}

TEST_F(WidgetEventsTest, LuaWidgetStoresItsTableWithoutAState) {
    ASSERT_EQ(Run("lw = brio.gui.CLuaWidget('lw', 0, 0)"), "");
    EXPECT_EQ(Eval("lw.GetOverloadTable()"), "");
    EXPECT_EQ(Eval("type(lw.GetOverloadTable())"), "string");
    ASSERT_EQ(Run("lw.SetOverloadTable('menu_table')"), "");
    EXPECT_EQ(Eval("lw.GetOverloadTable()"), "menu_table");
}

TEST_F(WidgetEventsTest, ListFindsSelectsAndRemovesLines) {
    ASSERT_EQ(Run(R"(
        list = brio.gui.CListWidget(img, nil, font, 'list', 0, 0) parent.AddWidget(list)
        list.AddLine('a') list.AddLine('b') list.AddLine('c')
        bare = brio.gui.CListWidget(img, nil, nil, 'bare', 0, 0) bare.AddLine('a')
    )"),
              "");
    const Case cases[] = {
        {"list.EnumLines()", "3"},
        {"list.FindLine('b')", "1"},
        {"list.FindLine('none')", "4294967295"},
        {"list.GetLine(7)", ""},
        {"__get_typeex(list.GetLine(0))", "std.wstring owned"},
        {"list.GetScrollWidth()", "0"},
        {"bare.EnumLines()", "0"},
        {"brio.gui.CListWidget.ListColorSelection", "3"},
    };
    ExpectAll(cases);
    const Step steps[] = {
        {"list.SelectLine(1, false)", "1", ""}, {"list.SelectLine(2, true)", "2", "line_selected;"},
        {"list.SelectLine(3, true)", "2", ""},  {"list.RemoveLine(0)", "1", "line_selected;"},
        {"list.RemoveLine(5)", "1", ""},        {"list.RemoveLine(1)", "-1", "line_selected;"},
    };
    RunSteps("list.GetSelectedLine()", steps);
    ASSERT_EQ(
        Run("list.SetListHeight(0) list.SetListColors(brio.gui.CListWidget.ListColorTextOver, 0xFF00FF00)"),
        "");
    EXPECT_EQ(Native<CListWidget>("list")->GetListHeight(), 5);
}

TEST_F(WidgetEventsTest, ComboBoxTableTabAndRadioGroup) {
    ASSERT_EQ(Run(R"(
        combo = brio.gui.CComboBoxWidget('combo', 0, 0) parent.AddWidget(combo)
        table = brio.gui.CTableWidget('table', 0, 0) parent.AddWidget(table)
        tab = brio.gui.CTabWidget('tab', 0, 0) parent.AddWidget(tab)
        radio = brio.gui.CRadioButtonGroupWidget('', '', nil, 'radio', 0, 0) parent.AddWidget(radio)
    )"),
              "");
    const Case cases[] = {
        {"combo.EnumLines()", "0"},        {"combo.GetSelectedLine()", "-1"},
        {"table.GetCell(0, 0)", "nil"},    {"table.GetCellsCount().X .. table.GetCellsCount().Y", "00"},
        {"table.GetSelectedRow()", "-1"},  {"tab.EnumPanels()", "0"},
        {"tab.GetPanelContent(0)", "nil"}, {"tab.GetPanelContent('none')", "nil"},
        {"radio.GetChecked()", "-1"},
    };
    ExpectAll(cases);
    auto* combo = Native<CComboBoxWidget>("combo");
    combo->GetList()->SetFont(&font);
    ASSERT_EQ(Run("combo.AddLine('first') combo.AddLine('second') combo.SelectLine(1, false)"), "");
    EXPECT_EQ(combo->GetCaption()->GetText(), L"second");
    EXPECT_EQ(Eval("combo.GetSelectedLine() .. ' ' .. combo.EnumLines() .. ' ' .. combo.FindLine('first')"),
              "1 2 0");
    EXPECT_EQ(Events(), "");
    ASSERT_EQ(Run("combo.ClearLines() table.SelectRow(2)"), "");
    EXPECT_EQ(Events(), "line_selected;");
    EXPECT_EQ(combo->GetCaption()->GetText(), L"");

    // Two rows of three cells.
    core::CSettings rows;
    const std::string xml = R"(<?xml version="1.0"?><T><row><cell/><cell/><cell/></row>
        <row><cell/><cell/><cell/></row></T>)";
    ASSERT_TRUE(rows.ParseXml(xml.data(), xml.size()));
    lua_State* L = m_Lua.GetLuaState();
    ASSERT_EQ(rows.GetChildren().size(), 1u);  // <T>
    for (const core::CSettingsGroup::Ptr& row : rows.GetChildren().front()->GetChildren()) {
        corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(L, &m_Lua, row.get());
        lua_setglobal(L, "row");
        ASSERT_EQ(Run("table.LoadRow(row, row)"), "");
    }
    const Case cells[] = {
        {"table.GetCellsCount().X .. ' ' .. table.GetCellsCount().Y", "3 2"},
        {"table.GetCell(1, 2) ~= nil", "true"},
        {"table.GetCell(2, 0)", "nil"},
        {"table.GetCell(0, -1)", "nil"},
    };
    ExpectAll(cells);
    const Step selection[] = {
        {"table.SelectRow(2)", "-1", ""},
        {"table.SelectRow(1)", "1", "row_selected;"},
        {"table.SelectRow(1)", "1", ""},
        {"table.ClearTable()", "-1", ""},
    };
    RunSteps("table.GetSelectedRow()", selection);

    auto* tab = Native<CTabWidget>("tab");
    auto* radio = Native<CRadioButtonGroupWidget>("radio");
    for (int i = 0; i < 3; ++i) {
        const std::wstring id = std::to_wstring(i);
        tab->AddPanel(new CButtonWidget(), new CWidget(L"content" + id));
        radio->AddButton(new CCheckboxWidget());
    }
    const Step panels[] = {
        {"tab.SelectPanel(1)", "1", "panel_selected;"},
        {"tab.SelectPanel(1)", "1", ""},
        {"tab.SelectPanel(3)", "1", ""},
    };
    RunSteps("tab.GetSelectedPanel()", panels);
    EXPECT_EQ(Eval("tab.GetPanelContent(2).GetId()"), "content2");
    EXPECT_EQ(Eval("tab.GetPanelContent('content0').GetId()"), "content0");
    EXPECT_EQ(Eval("tab.EnumPanels()"), "3");
    const Step checks[] = {
        {"radio.Check(2)", "2", "change_checked;"},
        {"radio.OnChangeChecked()", "2", "change_checked;"},
    };
    RunSteps("radio.GetChecked()", checks);
}

}  // namespace
}  // namespace brio::gui::test
