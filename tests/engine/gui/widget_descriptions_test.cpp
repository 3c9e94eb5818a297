// Every widget of the toolkit loaded from one window description with its templates, bad keys
// logged, and the list, its scroll bar and an open combo box drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/lua_widget.h"
#include "engine/gui/progress_bar_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/gui/tab_widget.h"
#include "engine/gui/table_widget.h"
#include "engine/gui/toolbar_widget.h"
#include "tests/engine/gui/widget_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using namespace test_content;

const char* const Templates = R"(<?xml version="1.0"?><GUITemplates>
    <checkbox_template id="check" box_image="blue" check_image="red" grey_box_image="grey"
                       grey_check_image="white" font="small" check_time="0"/>
    <edit_template id="field" image="navy" cursor_image="white" font="small" max_chars="8">
      <insets left="1" top="1" right="1" bottom="1"/></edit_template>
    <scroll_template id="bar" back_image="grey" thumb_image="green" top_image="button" bottom_image="button"
                     mouse_wheel_k="2" button_value="3"/>
    <slider_template id="slide" image="grey" thumb_image="red"><insets left="2" right="2"/></slider_template>
    <progress_bar_template id="progress" frame_image="grey" progress_image="green"/>
    <list_template id="lines" image="navy" font="small" scroll_template="bar" color_selection="#255 255 0 0"
                   list_height="5"/>
    <combobox_template id="drop" image="blue" font="small" button_template="drop_button"
                       list_template="drop_list"/>
    <button_template id="drop_button" image="button"/>
    <list_template id="drop_list" image="magenta" font="small" list_height="2"/>
    <table_template id="grid" cell_image="grey" selection_image="red" title_row="true"/>
    <tab_template id="tabs" button_template="tab_button"/>
    <button_template id="tab_button" image="button" font="small"/>
    <radio_group_template id="radios" columns="3" gap="2" checkbox_template="check"/>
  </GUITemplates>)";

const char* const Windows = R"(<?xml version="1.0"?><GUI>
    <window id="all" width="128" height="96">
      <checkbox_widget id="check" checkbox_template="check" text="ab"/>
      <edit_widget id="edit" edit_template="field" text="abc" width="40" height="10"/>
      <scroll_widget id="scroll" scroll_template="bar" height="40"/>
      <slider_widget id="slider" slider_template="slide" width="40"/>
      <progress_bar_widget id="progress" progress_bar_template="progress" value="0.5" width="20"/>
      <toolbar_widget id="tools"><image_widget image="red"/><image_widget id="second" image="green"/></toolbar_widget>
      <image_box_widget id="box" width="20" height="20"/>
      <lua_widget id="lua"/>
      <list_widget id="list" list_template="lines" width="40">
        <line text="a"/><line text="b"/><line text="c"/><line text="ab"/></list_widget>
      <combobox_widget id="combo" combobox_template="drop" width="40"><line text="a"/><line text="b"/></combobox_widget>
      <table_widget id="table" table_template="grid">
        <row><cell width="10" height="8"/><cell width="6" height="8"/></row>
        <row><cell id="last"><label_widget id="in_cell" font="small" text="c"/></cell></row>
      </table_widget>
      <tab_widget id="tabs" tab_template="tabs">
        <panel id="one" text="a" width="30" height="10"/><panel id="two" text="b"/></tab_widget>
      <radio_group_widget id="radio" radio_group_template="radios">
        <radio_button text="a"/><radio_button text="b"/><radio_button text="c"/></radio_group_widget>
    </window>
    <window id="bad">
      <list_widget id="l" list_template="nope"/><checkbox_widget id="c" box_image="nopic"/>
    </window>
    <window id="pixels" width="128" height="96">
      <list_widget id="list" list_template="lines" width="40">
        <line text="a"/><line text="b"/><line text="c"/><line text="a"/><line text="b"/>
        <line text="c"/><line text="a"/><line text="b"/><line text="c"/><line text="a"/></list_widget>
      <combobox_widget id="combo" combobox_template="drop" x="44" width="40">
        <line text="a"/><line text="b"/><line text="c"/></combobox_widget>
      <image_widget id="under" image="cyan" x="44" y="10" width="40" height="30"/>
    </window>
  </GUI>)";

class WidgetDescriptions : public WidgetContent {
protected:
    void SetUp() override {
        WidgetContent::SetUp();
        LoadSettings({Windows, Templates});
    }
    template <class T>
    boost::intrusive_ptr<T> Get(CBaseWidget& w, const wchar_t* id) {
        auto widget = boost::dynamic_pointer_cast<T>(w.GetWidget(id, false));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
};

TEST_F(WidgetDescriptions, EveryWidgetLoadsFromTheWindowDescription) {
    const boost::intrusive_ptr<CWindow> all = LoadWindow(L"all");
    EXPECT_EQ(reports, "");
    EXPECT_FALSE(log.HasRecord(L"gui", L""));  // nothing to complain about

    auto check = Get<CCheckboxWidget>(*all, L"check");
    EXPECT_EQ(check->GetCaption()->GetText(), L"ab");
    EXPECT_EQ(check->GetSize(), Vector<float>(8 + 4 + 10, 8));
    EXPECT_EQ(check->GetBroadcastMask(), 8);

    auto edit = Get<CEditWidget>(*all, L"edit");
    EXPECT_EQ(edit->GetText(), L"abc");
    EXPECT_EQ(edit->GetInsets(), Insets<float>(1, 1, 1, 1));
    edit->SetText(L"abcabcabc");
    EXPECT_EQ(edit->GetText(), L"abcabcab");  // the template's maximum
    EXPECT_EQ(edit->GetSize(), Vector<float>(40, 10));

    auto scroll = Get<CScrollWidget>(*all, L"scroll");
    EXPECT_TRUE(scroll->IsVertical());
    EXPECT_EQ(scroll->GetSize(), Vector<float>(8, 40));
    EXPECT_EQ(scroll->GetMouseWheelK(), 2.0f);
    EXPECT_EQ(scroll->GetButtonValue(), 3.0f);

    auto slider = Get<CSliderWidget>(*all, L"slider");
    EXPECT_EQ(slider->GetSize(), Vector<float>(40, 8));
    EXPECT_EQ(slider->GetInsets(), Insets<float>(2, 0, 2, 0));
    auto progress = Get<CProgressBarWidget>(*all, L"progress");
    EXPECT_EQ(progress->GetValue(), 0.5f);
    EXPECT_EQ(progress->GetProgressImage()->GetSize().x, 10.0f);

    auto tools = Get<CToolbarWidget>(*all, L"tools");
    EXPECT_EQ(tools->GetWidget(L"second", false)->GetOffset(), Vector<float>(8, 0));
    Get<CImageBoxWidget>(*all, L"box");
    EXPECT_STREQ(Get<CLuaWidget>(*all, L"lua")->GetOverloadTable(), "");

    auto list = Get<CListWidget>(*all, L"list");
    EXPECT_EQ(list->EnumLines(), 4u);
    EXPECT_EQ(list->GetListHeight(), 5);
    EXPECT_EQ(list->GetSize(), Vector<float>(40, 40));
    EXPECT_EQ(list->GetScrollWidth(), 8.0f);
    auto combo = Get<CComboBoxWidget>(*all, L"combo");
    EXPECT_EQ(combo->EnumLines(), 2u);
    EXPECT_EQ(combo->GetSize(), Vector<float>(40, 8));
    EXPECT_EQ(combo->GetList()->GetListHeight(), 2);

    auto table = Get<CTableWidget>(*all, L"table");
    EXPECT_EQ(table->GetCellsCount(), Vector<int>(2, 2));
    EXPECT_EQ(table->GetSize(), Vector<float>(16, 16));  // the label "c" makes the last cell 5 by 8
    EXPECT_EQ(table->GetCell(1, 0)->GetId(), L"last");
    EXPECT_NE(table->GetCell(1, 0)->GetWidget(L"in_cell", false), nullptr);
    table->SelectRow(0);  // the title row
    EXPECT_EQ(table->GetSelectedRow(), -1);

    auto tabs = Get<CTabWidget>(*all, L"tabs");
    EXPECT_EQ(tabs->EnumPanels(), 2u);
    EXPECT_EQ(tabs->GetSelectedPanel(), 0);
    ASSERT_NE(tabs->GetPanelContent(L"two"), nullptr);
    EXPECT_EQ(tabs->GetPanelContent(0)->GetSize(), Vector<float>(30, 10));
    EXPECT_EQ(tabs->GetPanelButton(1)->GetLabel()->GetText(), L"b");

    auto radio = Get<CRadioButtonGroupWidget>(*all, L"radio");
    ASSERT_EQ(radio->GetButtonCount(), 3u);
    EXPECT_EQ(radio->GetButton(2)->GetOffset(), Vector<float>(2 * (17 + 2), 0));  // three columns
    EXPECT_EQ(radio->GetButton(1)->GetCaption()->GetText(), L"b");
    EXPECT_EQ(radio->GetChecked(), -1);
}

TEST_F(WidgetDescriptions, UnknownTemplatesAndPicturesAreLogged) {
    const boost::intrusive_ptr<CWindow> bad = LoadWindow(L"bad");
    EXPECT_EQ(bad->GetChildren().size(), 2u);
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"no list_template \"nope\""));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"<checkbox_widget> id=\"c\": no picture \"nopic\""));
}

TEST_F(WidgetDescriptions, ListSelectionScrollThumbAndOpenComboBoxDrawn) {
    const boost::intrusive_ptr<CWindow> w = LoadWindow(L"pixels");
    auto list = Get<CListWidget>(*w, L"list");
    auto combo = Get<CComboBoxWidget>(*w, L"combo");
    list->SelectLine(1, false);
    struct Probe {
        int x, y;
        std::uint32_t color;
        const char* what;
    };
    auto expect = [&](std::initializer_list<Probe> probes, const char* step) {
        for (const Probe& p : probes)
            EXPECT_EQ(PixelAfterDraw(*w, p.x, p.y), p.color) << step << ": " << p.what;
    };
    // The list is 40 by 40 with five lines of 8; its bar (8 wide) has a track from 8 to 32 where a
    // thumb of 12 stands for five of ten lines.
    expect({{30, 12, Red, "the selection behind line 1"},
            {1, 10, White, "line 1's text"},
            {30, 20, Navy, "line 2"},
            {36, 14, Green, "the thumb at the top"},
            {36, 25, Grey, "the track below it"},
            {36, 3, Yellow, "the top button"},
            {60, 14, Cyan, "the picture below the closed combo box"},
            {60, 4, Blue, "the caption"},
            {80, 4, Yellow, "the drop-down button"}},
           "at first");
    list->GetScrollBar()->SetValue(5);
    expect({{36, 14, Grey, "the track above the thumb"},
            {36, 25, Green, "the thumb at the bottom"},
            {30, 12, Navy, "line 6, not selected"}},
           "scrolled");
    Click(*w, {80, 4});  // the drop-down button
    EXPECT_TRUE(combo->IsListShown());
    expect({{60, 14, Magenta, "the open list over the picture"}, {45, 10, White, "its line 0"}}, "open");
    Click(*w, {46, 18});  // line 1 of the open list, over the picture
    EXPECT_FALSE(combo->IsListShown());
    EXPECT_EQ(combo->GetCaption()->GetText(), L"b");
    expect({{60, 14, Cyan, "closed again"}, {45, 3, White, "the caption \"b\""}}, "chosen");
}

}  // namespace
}  // namespace brio::gui
