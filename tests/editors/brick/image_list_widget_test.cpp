// The image grid: its scroll range and the rows it shows, selection from the owner and by clicks with
// the events they raise, the cells it draws, and its creation from a window description.
#include "editors/brick/image_list_widget.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/gui/gui_content.h"

namespace tarn::be {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Vector;
using namespace brio::gui::test_content;

const char* const Templates = R"(<GUITemplates>
    <scroll_template id="bar" back_image="grey" thumb_image="green" top_image="button"
                     bottom_image="button"/></GUITemplates>)";

/// 4 columns of 16 by 16 cells, 2 visible rows, with or without the scroll bar.
std::string Grid(bool scroll, const char* columns = "4") {
    return std::string(R"(<image_list_widget id="grid" size_in_imagebox_x=")") + columns +
           R"(" size_in_imagebox_y="2" imagebox_size_x="16" imagebox_size_y="16"
           selected_image_block="red" image_block="navy" no_image_block="grey")" +
           (scroll ? R"( scroll_template="bar")" : "") + "/>";
}

class ImageListWidgetTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        LoadPictures({{"thumb", 4, 4, [](int) { return Cyan; }}});
        templates = Parse(Templates);
    }
    boost::intrusive_ptr<CImageListWidget> Make(const std::string& element, int items) {
        boost::intrusive_ptr<CImageListWidget> grid(new CImageListWidget());
        grid->Load(Parse(element)->GetFirstChild(), templates->GetFirstChild());
        parent->AddWidget(grid);
        // As its owner fills it: emptied, then one image after the other.
        grid->Clear();
        const brio::graphics::CImage thumb = brio::graphics::CImage(L"thumb");
        for (int i = 0; i < items; ++i) grid->AddImage(thumb, L"img" + std::to_wstring(i));
        parent->Take();
        return grid;
    }
    void Click(CImageListWidget& grid, Vector<int> point,
               CBaseWidget::MouseButtons button = CBaseWidget::LeftButton) {
        grid.OnMouseDown(point, button, 0, false);
        grid.OnMouseUp(point, button, 0, false);
    }

    std::unique_ptr<brio::core::CSettings> templates;
    boost::intrusive_ptr<EventLog> parent{new EventLog()};
};

TEST_F(ImageListWidgetTest, TheScrollRangeFollowsTheItemsAndTheSelection) {
    struct Case {
        const char* name;
        int items;
        bool barShown;
        float maxValue;  // the largest value the bar takes
    };
    const Case cases[] = {{"nine items", 9, true, 1}, {"eight items", 8, false, 0}, {"no item", 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = Make(Grid(true), c.items);
        brio::gui::CScrollWidget* bar = grid->GetScrollBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled),
                  c.barShown ? 0 : brio::gui::FlagHidden | brio::gui::FlagDisabled);
        bar->SetValue(5);
        EXPECT_EQ(bar->GetValue(), c.maxValue);
        EXPECT_EQ(grid->GetSize(), Vector<float>(64 + bar->GetSize().x, 32));
        EXPECT_EQ(bar->GetOffset(), Vector<float>(64, 0));
    }

    const auto grid = Make(Grid(true), 12);
    grid->SetSelected(9, false);
    EXPECT_EQ(grid->GetTopRow(), 1);  // row 2 is the last visible row
    grid->SetSelected(0, false);
    EXPECT_EQ(grid->GetTopRow(), 0);
    grid->GetScrollBar()->SetMaxValue(4);
    grid->GetScrollBar()->SetValue(1.5f);
    EXPECT_EQ(grid->GetTopRow(), 1);
    grid->GetScrollBar()->SetValue(1.51f);
    EXPECT_EQ(grid->GetTopRow(), 2);
    EXPECT_EQ(parent->Take(),
              L"grid image_selected; grid image_selected");  // the bar's events stay in the grid
}

TEST_F(ImageListWidgetTest, SelectingRaisesTheEventEvenWhenForcedOrForNone) {
    const auto grid = Make(Grid(true), 5);
    grid->SetSelected(2, false);
    EXPECT_EQ(parent->Take(), L"grid image_selected");
    grid->SetSelected(2, false);
    EXPECT_EQ(parent->Take(), L"");
    grid->SetSelected(2, true);
    EXPECT_EQ(parent->Take(), L"grid image_selected");
    grid->SetSelected(5, false);
    EXPECT_EQ(grid->GetSelectedIndex(), -1);
    EXPECT_EQ(parent->Take(), L"grid image_selected");

    grid->SetSelected(1, false);
    grid->Clear();
    EXPECT_EQ(grid->GetSelectedIndex(), 1);  // kept over Clear
    grid->AddImage(brio::graphics::CImage(L"thumb"), L"again");
    parent->Take();
    grid->SetSelected(1, false);
    EXPECT_EQ(parent->Take(), L"");
    ASSERT_NE(grid->GetItemAt(0), nullptr);
    EXPECT_EQ(grid->GetItemAt(0)->imageId, L"again");
    EXPECT_EQ(grid->GetItemAt(1), nullptr);
    EXPECT_EQ(grid->GetItemAt(-1), nullptr);
}

TEST_F(ImageListWidgetTest, ClicksSelectTheThumbnailUnderThePointer) {
    const auto grid = Make(Grid(false), 5);
    Draw(*parent);  // thumbnails are hit where they were last drawn
    Click(*grid, {20, 4});
    EXPECT_EQ(grid->GetSelectedIndex(), 1);
    EXPECT_EQ(parent->Take(), L"grid image_selected");
    Click(*grid, {20, 4});  // the selected one again
    Click(*grid, {40, 4}, CBaseWidget::RightButton);
    Click(*grid, {40, 20});  // a cell without a thumbnail
    Click(*grid, {16, 8});   // on the edge between two cells
    EXPECT_EQ(grid->GetSelectedIndex(), 1);
    EXPECT_EQ(parent->Take(), L"");
    Click(*grid, {4, 20});
    EXPECT_EQ(grid->GetSelectedIndex(), 4);
}

TEST_F(ImageListWidgetTest, TheLastRowsShowTheRemainingItemsAndEmptyCells) {
    const auto grid = Make(Grid(true), 9);
    grid->SetSelected(8, false);
    ASSERT_EQ(grid->GetTopRow(), 1);
    const auto pixels = Draw(*parent);
    // Row 1 at the top: items 4 to 7 on navy backs; row 2: item 8 on the selected (red) back, then empty
    // (grey) cells. Each thumbnail (cyan, 4 by 4) sits in the middle of its cell.
    EXPECT_EQ(At(pixels, 1, 1), Navy);
    EXPECT_EQ(At(pixels, 8, 8), Cyan);
    EXPECT_EQ(At(pixels, 49, 1), Navy);
    EXPECT_EQ(At(pixels, 1, 17), Red);
    EXPECT_EQ(At(pixels, 8, 24), Cyan);
    for (int x : {17, 24, 40, 56}) EXPECT_EQ(At(pixels, x, 24), Grey) << x;
}

TEST_F(ImageListWidgetTest, NoColumnsDivideNothing) {
    const auto grid = Make(Grid(true, "none"), 3);
    EXPECT_EQ(grid->GetColumns(), 0);
    grid->SetSelected(2, false);
    EXPECT_EQ(grid->GetTopRow(), 0);
    Draw(*parent);
    Click(*grid, {4, 4});
    EXPECT_EQ(grid->GetSelectedIndex(), 2);
}

TEST_F(ImageListWidgetTest, AWindowDescriptionMakesTheGrid) {
    boost::intrusive_ptr<brio::gui::CWidget> window(new brio::gui::CWidget());
    window->Load(Parse("<window>" + Grid(true) + "</window>")->GetFirstChild(), templates->GetFirstChild());
    const auto* grid = dynamic_cast<const CImageListWidget*>(window->GetWidget(L"grid", false).get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumns(), 4);
    EXPECT_EQ(grid->GetCellSize(), Vector<float>(16, 16));
    EXPECT_NE(grid->GetScrollBar(), nullptr);
}

}  // namespace
}  // namespace tarn::be
