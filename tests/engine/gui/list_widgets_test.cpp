// The list-type widgets under synthetic input: list, combo box, table, tab widget and radio group,
// each inside a parent that records their events.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/tab_widget.h"
#include "engine/gui/table_widget.h"
#include "tests/engine/gui/widget_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using namespace test_content;
using B = CBaseWidget;

class ListWidgets : public WidgetContent {
protected:
    boost::intrusive_ptr<CListWidget> MakeList(std::initializer_list<const wchar_t*> lines) {
        boost::intrusive_ptr<CListWidget> list(
            new CListWidget(graphics::CImage(), nullptr, font, L"list", 0, 0));
        list->SetSize(40, 0);
        list->SetListHeight(3);
        for (const wchar_t* line : lines) list->AddLine(line);
        parent->AddWidget(list);
        return list;
    }
    boost::intrusive_ptr<EventLog> parent{new EventLog()};
};

TEST_F(ListWidgets, ListLinesSelectionAndRemoval) {
    const auto list = MakeList({L"a", L"b", L"c"});
    EXPECT_EQ(list->GetBroadcastMask(), 8 | 64);
    EXPECT_EQ(list->FindLine(L"b"), 1u);
    EXPECT_EQ(list->FindLine(L"zz"), 4294967295u);
    EXPECT_EQ(list->GetLine(7), L"");
    list->SetLine(9, L"x");  // ignored
    EXPECT_EQ(list->EnumLines(), 3u);
    struct Step {
        std::function<void()> act;
        int selected;
        unsigned int lines;
        const wchar_t* events;
        const char* what;
    };
    const Step steps[] = {
        {[&] { list->SelectLine(2, false); }, 2, 3, L"", "selected silently"},
        {[&] { list->RemoveLine(0); }, 1, 2, L"list line_selected", "a line before the selection"},
        {[&] { list->RemoveLine(1); }, -1, 1, L"list line_selected", "the selected line"},
        {[&] { list->RemoveLine(5); }, -1, 1, L"", "past the end"},
        {[&] { list->AddLine(L"b"), list->AddLine(L"c"); }, -1, 3, L"", "added"},
        {[&] { list->RemoveLine(2); }, -1, 2, L"", "after nothing selected"},
        {[&] { list->AddLine(L"c"); }, -1, 3, L"", "added"},
        {[&] { list->SelectLine(1, true); }, 1, 3, L"list line_selected", "with notify"},
        {[&] { list->SelectLine(3, true); }, 1, 3, L"", "past the end"},
        {[&] { list->SelectLine(-4, true); }, -1, 3, L"list line_selected", "negative: none"},
        {[&] {
             Click(*parent, {5, 20});
         },
         2, 3, L"list line_selected", "a click on line 2"},
        {[&] {
             Click(*parent, {5, 30});
         },
         2, 3, L"", "below the shown lines"},
        {[&] { list->ClearLines(); }, -1, 0, L"", "cleared: nothing selected, no event"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(list->GetSelectedLine(), s.selected) << s.what;
        EXPECT_EQ(list->EnumLines(), s.lines) << s.what;
        EXPECT_EQ(parent->Take(), s.events) << s.what;
    }
}

TEST_F(ListWidgets, ListHeightsColoursAndScrolling) {
    const auto list = MakeList({L"a", L"b", L"c", L"ab", L"ba"});
    list->SetInsets(Insets<float>(0, 2, 0, 3));
    EXPECT_FLOAT_EQ(list->CalcHeightToFitLines(3), 2 + 3 + 24);
    list->SetListHeight(0);
    EXPECT_EQ(list->GetListHeight(), 5);
    EXPECT_FLOAT_EQ(list->GetSize().y, 45);
    EXPECT_EQ(list->GetScrollWidth(), 0.0f);
    CListWidget fontless(graphics::CImage(), nullptr, nullptr, L"", 0, 0);
    fontless.AddLine(L"a");
    EXPECT_EQ(fontless.EnumLines(), 0u);
    EXPECT_EQ(fontless.CalcHeightToFitLines(3), 0.0f);

    list->SetListColors(CListWidget::ListColorTextOver, graphics::Color(1, 2, 3));
    list->SetListColors(CListWidget::ListColorTextSelected, graphics::Color(4, 5, 6));
    list->SetListColors(static_cast<CListWidget::ListColors>(4), graphics::Color(7, 7, 7));  // ignored
    list->SelectLine(1, false);
    parent->OnMouseMove({3, 20}, 0, false);  // line 2
    EXPECT_EQ(list->GetOverLine(), 2);
    for (bool broadcast : {false, true}) parent->OnMouseMove({100, 90}, 0, broadcast);
    EXPECT_EQ(list->GetOverLine(), -1);  // the pointer left the list

    boost::intrusive_ptr<CScrollWidget> bar(new CScrollWidget(graphics::CImage(L"grey"),
                                                              graphics::CImage(L"green"), graphics::CImage(),
                                                              graphics::CImage(), true, L"", 0, 0));
    boost::intrusive_ptr<CListWidget> scrolled(new CListWidget(graphics::CImage(), bar, font, L"", 0, 0));
    scrolled->SetSize(40, 0);
    scrolled->SetListHeight(2);
    for (const wchar_t* line : {L"a", L"b", L"c", L"ab"}) scrolled->AddLine(line);
    EXPECT_EQ(scrolled->GetScrollWidth(), 8.0f);
    EXPECT_EQ(bar->GetMaxValue(), 4.0f);
    EXPECT_EQ(bar->GetPageSize(), 2.0f);
    EXPECT_TRUE(scrolled->OnMouseWheel({5, 5}, -1, 0, false));
    EXPECT_EQ(scrolled->GetFirstShownLine(), 1);
    scrolled->OnMouseDown({5, 3}, B::LeftButton, 0, false);  // the first shown line is line 1
    EXPECT_EQ(scrolled->GetSelectedLine(), 1);
}

TEST_F(ListWidgets, ComboBoxCaptionListAndEvents) {
    boost::intrusive_ptr<CComboBoxWidget> combo(new CComboBoxWidget(L"combo", 0, 0));
    EXPECT_EQ(combo->GetBroadcastMask(), 32);
    combo->GetList()->SetFont(font);
    combo->GetList()->SetListHeight(3);
    combo->SetSize(40, 8);
    for (const wchar_t* line : {L"a", L"b", L"c"}) combo->AddLine(line);
    parent->AddWidget(combo);
    struct Step {
        std::function<void()> act;
        int selected;
        const wchar_t* caption;
        bool open;
        float height;
        const wchar_t* events;
        const char* what;
    };
    const Step steps[] = {
        {[&] { combo->SelectLine(0, false); }, 0, L"a", false, 8, L"", "silently"},
        {[&] { combo->SelectLine(1, true); }, 1, L"b", false, 8, L"combo line_selected", "with notify"},
        {[&] { combo->SelectLine(1, true); }, 1, L"b", false, 8, L"combo line_selected",
         "the same line again"},
        {[&] { combo->SelectLine(5, true); }, 1, L"b", false, 8, L"", "past the end"},
        {[&] { combo->ShowList(true); }, 1, L"b", true, 32, L"combo list_showed", "opened"},
        {[&] {
             Click(*parent, {5, 26});
         },
         2, L"c", false, 8, L"combo line_selected", "a click on the open list"},
        {[&] {
             Click(*parent, {5, 4});
         },
         2, L"c", true, 32, L"combo list_showed", "a click on the caption opens"},
        {[&] {
             Click(*parent, {60, 60});
         },
         2, L"c", false, 8, L"", "a click outside closes"},
        {[&] { combo->SelectLine(-1, false); }, -1, L"", false, 8, L"", "none"},
        {[&] { combo->SelectLine(2, false); }, 2, L"c", false, 8, L"", "again"},
        {[&] { combo->SetLine(2, L"ab"); }, 2, L"ab", false, 8, L"", "the selected line's text"},
        {[&] { combo->RemoveLine(2); }, -1, L"", false, 8, L"combo line_selected",
         "the selected line removed"},
        {[&] { combo->SelectLine(0, false), combo->ClearLines(); }, -1, L"", false, 8, L"combo line_selected",
         "cleared"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(combo->GetSelectedLine(), s.selected) << s.what;
        EXPECT_EQ(combo->GetCaption()->GetText(), s.caption) << s.what;
        EXPECT_EQ(combo->IsListShown(), s.open) << s.what;
        EXPECT_FLOAT_EQ(combo->GetSize().y, s.height) << s.what;
        EXPECT_EQ(parent->Take(), s.events) << s.what;
    }
    EXPECT_EQ(combo->EnumLines(), 0u);
}

TEST_F(ListWidgets, AComboBoxNearTheBottomOfItsWindowOpensAboveItsCaptionAndShowsWhenDisabled) {
    // A 40-high holder (as a window); the box at 30 leaves 2 px below for a 24-px list.
    boost::intrusive_ptr<CBaseWidget> window(new CBaseWidget());
    window->SetSize(100, 40);
    parent->SetSize(100, 40);
    window->AddWidget(parent);
    boost::intrusive_ptr<CComboBoxWidget> combo(new CComboBoxWidget(L"combo", 0, 0));
    combo->GetList()->SetFont(font);
    combo->GetList()->SetListHeight(3);
    combo->SetSize(40, 8);
    combo->SetOffset(0, 30);
    for (const wchar_t* line : {L"a", L"b", L"c"}) combo->AddLine(line);
    parent->AddWidget(combo);

    Click(*window, {5, 33});  // the caption opens the list above it
    ASSERT_TRUE(combo->IsListShown());
    EXPECT_TRUE(combo->IsListAbove());
    EXPECT_EQ(combo->GetOffset(), Vector<float>(0, 6));
    EXPECT_EQ(combo->GetCaption()->GetOffset().y, 24.0f);
    EXPECT_EQ(combo->GetList()->GetOffset().y, 0.0f);
    Click(*window, {5, 16});  // the second line of the list, above the caption
    EXPECT_EQ(combo->GetSelectedLine(), 1);
    EXPECT_FALSE(combo->IsListShown());
    EXPECT_EQ(combo->GetOffset(), Vector<float>(0, 30));
    EXPECT_EQ(combo->GetCaption()->GetOffset().y, 0.0f);

    combo->ShowList(true);  // a box placed anew while open stays where it was placed
    combo->SetOffset(0, 2);
    combo->ShowList(false);
    EXPECT_EQ(combo->GetOffset(), Vector<float>(0, 2));

    combo->SetOffset(0, 4);  // room below: downward again
    combo->ShowList(true);
    EXPECT_FALSE(combo->IsListAbove());
    EXPECT_EQ(combo->GetList()->GetOffset().y, 8.0f);

    combo->AddFlags(FlagDisabled);  // closes and looks it
    EXPECT_FALSE(combo->IsListShown());
    EXPECT_EQ(combo->GetButton()->GetButtonState(), CButtonWidget::StateDisabled);
    EXPECT_EQ(combo->GetColor().a, 127);
    combo->RemFlags(FlagDisabled);
    EXPECT_EQ(combo->GetButton()->GetButtonState(), CButtonWidget::StateNormal);
    EXPECT_EQ(combo->GetColor().a, 255);
    window->RemoveAllWidgets();
}

TEST_F(ListWidgets, TableCellsRowsAndSelection) {
    core::CSettings rows;
    const std::string xml = R"(<?xml version="1.0"?><T>
        <row><cell id="c00" width="10" height="8"/><cell id="c01" width="12" height="6"/><cell id="c02"/></row>
        <row><cell id="c10" width="6" height="4"/><cell id="c11"/><cell id="c12" width="8" height="5"/></row></T>)";
    ASSERT_TRUE(rows.ParseXml(xml.data(), xml.size()));
    boost::intrusive_ptr<CTableWidget> table(new CTableWidget(L"table", 0, 0));
    parent->AddWidget(table);
    const core::CSettingsGroup& root = rows.GetChild(L"T");
    for (const core::CSettingsGroup::Ptr& row : root.GetChildren()) table->LoadRow(*row, rows);
    table->FitCells();
    EXPECT_EQ(table->GetCellsCount(), Vector<int>(3, 2));
    EXPECT_EQ(table->GetSize(), Vector<float>(10 + 12 + 8, 8 + 5));
    ASSERT_NE(table->GetCell(1, 2), nullptr);
    EXPECT_EQ(table->GetCell(1, 2)->GetId(), L"c12");
    EXPECT_EQ(table->GetCell(1, 2)->GetOffset(), Vector<float>(22, 8));
    EXPECT_EQ(table->GetCell(2, 0), nullptr);
    EXPECT_EQ(table->GetCell(0, -1), nullptr);
    EXPECT_EQ(table->GetCell(0, 3), nullptr);
    struct Step {
        std::function<void()> act;
        int selected;
        const wchar_t* events;
    };
    const Step steps[] = {
        {[&] { table->SelectRow(2); }, -1, L""},
        {[&] { table->SelectRow(-1); }, -1, L""},
        {[&] { table->SelectRow(1); }, 1, L"table row_selected"},
        {[&] { table->SelectRow(1); }, 1, L""},
        {[&] {
             Click(*parent, {15, 3});
         },
         0, L"table row_selected"},
        {[&] { table->SetTitleRow(true), table->SelectRow(1), table->SelectRow(0); }, 1,
         L"table row_selected"},
        {[&] { table->ClearTable(); }, -1, L""},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(table->GetSelectedRow(), s.selected);
        EXPECT_EQ(parent->Take(), s.events);
    }
    EXPECT_EQ(table->GetCellsCount(), Vector<int>(0, 0));
    EXPECT_EQ(table->GetCell(0, 0), nullptr);
}

TEST_F(ListWidgets, TabPanelsShowOneContent) {
    boost::intrusive_ptr<CTabWidget> tabs(new CTabWidget(L"tabs", 0, 0));
    parent->AddWidget(tabs);
    std::vector<boost::intrusive_ptr<CWidget>> contents;
    for (const wchar_t* id : {L"one", L"two", L"three"}) {
        contents.push_back(new CWidget(id));
        tabs->AddPanel(
            new CButtonWidget(graphics::CImage(L"button"), nullptr, std::wstring(L"tab ") + id, 0, 0),
            contents.back());
    }
    tabs->AddPanel(nullptr, contents[0]);  // nothing
    EXPECT_EQ(tabs->EnumPanels(), 3u);
    EXPECT_EQ(tabs->GetSelectedPanel(), -1);
    EXPECT_EQ(tabs->GetPanelButton(2)->GetOffset(), Vector<float>(16, 0));
    EXPECT_EQ(contents[2]->GetOffset(), Vector<float>(0, 8));
    struct Step {
        std::function<void()> act;
        int selected;
        const wchar_t* events;
    };
    const Step steps[] = {
        {[&] { tabs->SelectPanel(1); }, 1, L"tabs panel_selected"},
        {[&] { tabs->SelectPanel(1); }, 1, L""},
        {[&] { tabs->SelectPanel(3); }, 1, L""},
        {[&] { tabs->SelectPanel(-1); }, 1, L""},
        {[&] {
             Click(*parent, {19, 4});
         },
         2, L"tabs panel_selected"},  // the third tab's button
        {[&] {
             Click(*parent, {19, 4});
         },
         2, L""},  // disabled now
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(tabs->GetSelectedPanel(), s.selected);
        EXPECT_EQ(parent->Take(), s.events);
        for (int i = 0; i < 3; ++i) {
            const bool shown = i == s.selected;
            EXPECT_EQ((contents[i]->GetFlags() & FlagHidden) == 0, shown) << i;
            EXPECT_EQ(tabs->GetPanelButton(i)->GetButtonState() == CButtonWidget::StateDisabled, shown) << i;
        }
    }
    EXPECT_EQ(tabs->GetPanelContent(5), nullptr);
    EXPECT_EQ(tabs->GetPanelContent(-1), nullptr);
    EXPECT_EQ(tabs->GetPanelContent(0), contents[0].get());
    EXPECT_EQ(tabs->GetPanelContent(L"three"), contents[2].get());
    EXPECT_EQ(tabs->GetPanelContent(L"four"), nullptr);
}

TEST_F(ListWidgets, RadioGroupRingAndClicks) {
    boost::intrusive_ptr<CRadioButtonGroupWidget> radio(
        new CRadioButtonGroupWidget(L"x", L"y", font, L"radio", 0, 0));
    parent->AddWidget(radio);
    radio->Check(1);  // no buttons: nothing
    EXPECT_EQ(parent->Take(), L"");
    for (int i = 0; i < 3; ++i)
        radio->AddButton(new CCheckboxWidget(graphics::CImage(L"blue"), graphics::CImage(L"red"), nullptr,
                                             L"", L"b" + std::to_wstring(i), 0, 0));
    EXPECT_EQ(radio->GetChecked(), -1);
    EXPECT_EQ(radio->GetButton(2)->GetOffset(), Vector<float>(0, 16));  // one column
    struct Case {
        int index, checked;
        const wchar_t* events;
    };
    const Case cases[] = {
        {2, 2, L"radio change_checked"},  {-1, -1, L""},
        {-2, 2, L"radio change_checked"}, {3, -1, L""},
        {4, 0, L"radio change_checked"},  {-5, -1, L""},
        {-6, 2, L"radio change_checked"}, {0, 0, L"radio change_checked"},
    };
    for (const Case& c : cases) {
        radio->Check(c.index);
        EXPECT_EQ(radio->GetChecked(), c.checked) << c.index;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(radio->GetButton(i)->IsChecked(), i == c.checked) << c.index;
        EXPECT_EQ(parent->Take(), c.events) << c.index;
    }
    Click(*parent, {3, 11});  // button 1
    EXPECT_EQ(radio->GetChecked(), 1);
    EXPECT_FALSE(radio->GetButton(0)->IsChecked());
    EXPECT_EQ(parent->Take(), L"radio change_checked");
    Click(*parent, {3, 11});  // the checked one stays checked
    EXPECT_EQ(radio->GetChecked(), 1);
    EXPECT_EQ(parent->Take(), L"");
    radio->SetColumns(2);
    EXPECT_EQ(radio->GetButton(1)->GetOffset(), Vector<float>(8, 0));
}

}  // namespace
}  // namespace brio::gui
