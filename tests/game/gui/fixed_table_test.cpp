// The cell table loaded from a description: its scroll bar, the events of the selection modes,
// filling cells from code, and the delayed hint held on the screen.
#include "engine/graphics/font.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/scroll_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;
using namespace brio::gui::test_content;
using T = CFixedTableWidget;

class FixedTableTest : public test::GameGuiFixture {
protected:
    /// Three columns of 32 by 32 cells, four visible rows, with the given rows and template keys.
    boost::intrusive_ptr<T> Load(
        int rows, const std::string& templateKeys = R"(hint_font="small" scroll_template="sc")") {
        const std::string xml = R"(<?xml version="1.0"?><R><GUITemplates>
            <fixed_table_template id="t" default_cell_back_image="grey" default_selected_cell_back_image="green"
                hint_image_block="white" show_hint_delay="100" hint_from_cursor_offset_x="2"
                hint_from_cursor_offset_y="3" hint_text_offset_left="1" hint_text_offset_top="1"
                hint_text_offset_right="1" hint_text_offset_bottom="1" )" +
                                templateKeys + R"(/>
            <scroll_template id="sc" back_image="navy" thumb_image="cyan" top_image="blue" bottom_image="blue"/>
            </GUITemplates><fixed_table_widget id="table" fixed_table_template="t" cell_size_x="32"
                cell_size_y="32" size_in_imagebox_x="3" size_in_imagebox_y=")" +
                                std::to_string(rows) + R"(" visible_height="4" show_hints="true"/></R>)";
        brio::core::CSettings description;
        EXPECT_TRUE(description.ParseXml(xml.data(), xml.size()));
        const brio::core::CSettingsGroup& root = description.GetChild(L"R");
        boost::intrusive_ptr<T> table(new T());
        table->Load(root.GetChild(L"fixed_table_widget"), root.GetChild(L"GUITemplates"));
        parent->AddWidget(table);
        for (int c = 0; c < 2; ++c) table->SetFlagToCell(0, c, T::FlagCellEnabled, true);
        parent->Take();
        return table;
    }
    boost::intrusive_ptr<EventLog> parent{new EventLog()};
};

TEST_F(FixedTableTest, ScrollBarCoversTheRowsThatDoNotFit) {
    const auto table = Load(10);
    EXPECT_EQ(table->GetSizeInCells(), Vector<int>(3, 10));
    brio::gui::CScrollWidget* scroll = table->GetScrollBar();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled));
    EXPECT_EQ(scroll->GetMaxValue(), 320);
    EXPECT_EQ(scroll->GetPageSize(), 128);
    EXPECT_EQ(table->GetSize().y, 128);
    scroll->SetValue(64);
    EXPECT_EQ(table->GetCell(2, 1)->GetOffset(), Vector<float>(32, 0));
    EXPECT_EQ(table->GetCell(0, 0)->GetOffset(), Vector<float>(0, -64));
    // The scroll bar's event passes through; the bar took the id of the template it was loaded from.
    EXPECT_EQ(parent->Take(), L"t value_changed");
    const auto fits = Load(3);
    EXPECT_TRUE(fits->GetScrollBar()->GetFlags() & brio::gui::FlagHidden);
    EXPECT_TRUE(fits->GetScrollBar()->GetFlags() & brio::gui::FlagDisabled);
    EXPECT_EQ(fits->GetScrollBar()->GetValue(), 0);
}

TEST_F(FixedTableTest, SelectionModesSendTheirEvents) {
    enum Action { Click, RightClick, DoubleClick, Move };
    // Cells (row 0, columns 0 and 1) are enabled; (0, 2) is not; the table is 96 + scroll bar wide.
    const struct {
        int mode;
        Action action;
        Vector<int> point;
        const wchar_t* events;
        Vector<int> selected;
    } cases[] = {
        {T::ModeClickSelect, Click, {40, 10}, L"table cell_selected; table mouse_click", {1, 0}},
        {T::ModeClickSelect, Click, {72, 10}, L"table mouse_click", {1, 0}},
        {T::ModeClickSelect, RightClick, {10, 10}, L"", {1, 0}},
        {T::ModeClickSelect, Click, {40, 10}, L"table cell_selected; table mouse_click", {1, 0}},
        {T::ModeNoSelect, Click, {10, 10}, L"table mouse_click", {1, 0}},
        {T::ModeNoSelect, DoubleClick, {10, 10}, L"table cell_selected; table double_click", {0, 0}},
        {T::ModeNoSelect, DoubleClick, {72, 10}, L"", {0, 0}},
        {T::ModeOverSelect, Move, {40, 10}, L"table cell_selected", {1, 0}},
        {T::ModeOverSelect, Move, {72, 10}, L"table cell_selected", {-1, -1}},
        {T::ModeOverSelect, Move, {500, 500}, L"table cell_selected", {-1, -1}},
        {T::ModeClickSelect, Move, {40, 10}, L"", {-1, -1}},
    };
    const auto table = Load(2, "");  // without a scroll bar, whose value_changed every selection would add
    int n = 0;
    for (const auto& c : cases) {
        table->SetSelectMode(c.mode);
        switch (c.action) {
            case Click:
                table->OnMouseDown(c.point, brio::gui::CBaseWidget::LeftButton, 0, false);
                break;
            case RightClick:
                table->OnMouseDown(c.point, brio::gui::CBaseWidget::RightButton, 0, false);
                break;
            case DoubleClick:
                table->OnDoubleClick(c.point, 0, false);
                break;
            case Move:
                table->OnMouseMove(c.point, 0, true);
                break;
        }
        EXPECT_EQ(parent->Take(), c.events) << "case " << n;
        EXPECT_EQ(table->GetSelectedCell(), c.selected) << "case " << n;
        ++n;
    }
    table->SetSelectedCell(0, 1, false);
    EXPECT_EQ(parent->Take(), L"table cell_selected");
    table->SetSelectedCell(0, 1, false);
    EXPECT_EQ(parent->Take(), L"");
    table->SetSelectedCell(7, 1, false);
    EXPECT_EQ(table->GetSelectedCell(), Vector<int>(-1, -1));
    EXPECT_EQ(parent->Take(), L"table cell_selected");
}

TEST_F(FixedTableTest, WidgetsPutIntoNoCellFillTheLastRowThenANewOne) {
    const auto table = Load(2);
    auto widget = [] { return boost::intrusive_ptr<brio::gui::CWidget>(new brio::gui::CWidget()); };
    EXPECT_EQ(table->PutWidget(widget(), 0, 2), Vector<int>(2, 0));
    const Vector<int> expected[] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}};
    for (const Vector<int>& e : expected) EXPECT_EQ(table->PutWidget(widget(), -1, -1), e);
    EXPECT_EQ(table->GetSizeInCells(), Vector<int>(3, 3));
    table->SetSelectMode(T::ModeClickSelect);
    table->OnMouseDown({72, 10}, brio::gui::CBaseWidget::LeftButton, 0, false);  // (0, 2) is enabled now
    EXPECT_EQ(table->GetSelectedCell(), Vector<int>(2, 0));
    table->Clear();
    EXPECT_EQ(table->GetSizeInCells(), Vector<int>(3, 0));
    EXPECT_EQ(table->GetCell(0, 0), nullptr);
    EXPECT_EQ(table->GetHintOfCell(0, 0), L"");
}

TEST_F(FixedTableTest, HintNeedsASecondMoveAndTheDelayAndStaysOnTheScreen) {
    const auto table = Load(4);
    table->SetOffset(30, 0);
    table->SetFlagToCell(2, 2, T::FlagCellShowHint, true);
    table->SetHintToCell(2, 2, L"ab");
    table->OnMouseMove({90, 90}, 0, true);  // enters the cell
    Advance(60);
    table->UpdateTree();
    EXPECT_EQ(table->GetHintState(), T::HintHidden);
    table->OnMouseMove({92, 90}, 0, true);
    EXPECT_EQ(table->GetHintState(), T::HintPending);
    Advance(39);
    table->UpdateTree();
    EXPECT_EQ(table->GetHintState(), T::HintPending);
    Advance(1);  // 100 ms since the pointer entered the cell
    table->UpdateTree();
    ASSERT_EQ(table->GetHintState(), T::HintShown);
    EXPECT_EQ(table->GetHintText(), L"ab");
    PixelAfterDraw(*table, 0, 0);
    // At 94, 93 the hint (text width + 2 by 8 + 2) would pass the 128 by 96 screen by its excess.
    const float width = static_cast<float>(font->GetStringWidth(L"ab")) + 2;
    EXPECT_EQ(table->GetHintImage()->GetSize(), Vector<float>(width, 10));
    EXPECT_EQ(table->GetHintImage()->GetOffset(), Vector<float>(94 - (30 + 94 + width - 128), 86));
    table->OnMouseMove({40, 10}, 0, true);  // another cell
    EXPECT_EQ(table->GetHintState(), T::HintHidden);

    const auto fontless = Load(4, R"(scroll_template="sc")");
    fontless->SetFlagToCell(0, 0, T::FlagCellShowHint, true);
    fontless->SetHintToCell(0, 0, L"ab");
    fontless->OnMouseMove({5, 5}, 0, true);
    fontless->OnMouseMove({6, 5}, 0, true);
    Advance(100);
    fontless->UpdateTree();
    EXPECT_EQ(fontless->GetHintState(), T::HintShown);
    EXPECT_EQ(PixelAfterDraw(*fontless, 8, 8), Grey);  // the hint is not drawn, nothing fails
}

}  // namespace
}  // namespace tarn
