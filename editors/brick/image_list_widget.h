// A scrollable grid of image thumbnails with one selected cell (widget type "image_list_widget"):
// the image change window lists the pictures of an image group in it. The element gives the grid:
//
//   <image_list_widget size_in_imagebox_x="4" size_in_imagebox_y="2" imagebox_size_x="64"
//       imagebox_size_y="64" selected_image_block="cell_on" image_block="cell" no_image_block="cell_off"
//       scroll_template="list_scroll"/>
//
// A vertical scroll bar on the right (only with "scroll_template") moves the visible rows; its value
// is the first visible row. A choice raises "image_selected" with the grid as sender.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "engine/gui/image_widget.h"
#include "engine/gui/scroll_widget.h"

namespace tarn::be {

class CImageListWidget : public brio::gui::CWidget {
public:
    /// One thumbnail and the image id it was added with.
    struct Item {
        boost::intrusive_ptr<brio::gui::CImageWidget> thumbnail;
        std::wstring imageId;
    };

    /// No cells, no scroll bar, nothing selected.
    CImageListWidget();
    ~CImageListWidget() override;

    /// Appends a thumbnail of a copy of the image, shown at its size when it fits a cell and scaled
    /// down to fit otherwise.
    void AddImage(const brio::graphics::CImage& image, const std::wstring& imageId);
    /// Removes every item; the selected index stays as it was.
    void Clear();
    int GetImageCount() const { return static_cast<int>(m_Items.size()); }
    /// Null outside 0 .. GetImageCount() - 1.
    const Item* GetItemAt(int index) const;
    /// -1 for none.
    int GetSelectedIndex() const { return m_Selected; }
    /// Selects the item (none for an index outside the items), scrolls it into view and raises
    /// "image_selected"; an unchanged index does nothing unless forced.
    void SetSelected(int index, bool force);
    /// Scrolls the selected row into view: as the last visible row, or back to the top when it lies
    /// in the first rows.
    void EnsureSelectedVisible();
    /// The scroll range after the items changed; the bar hides while every item fits.
    void UpdateScrollRange();
    /// The first visible row: the scroll value rounded (a half rounds down); 0 without a scroll bar.
    int GetTopRow() const;

    int GetColumns() const { return m_Columns; }
    int GetRows() const { return m_Rows; }
    const brio::misc::Vector<float>& GetCellSize() const { return m_CellSize; }
    /// Null without "scroll_template".
    brio::gui::CScrollWidget* GetScrollBar() const { return m_Scroll.get(); }

    /// The base keys, the three cell blocks, the grid's numbers and the scroll bar; the widget takes
    /// the grid's size (and the bar's width).
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// A left press on a thumbnail selects it; the press goes on to the scroll bar. Always handled.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    /// Scrolls the grid wherever the pointer is over it.
    bool OnMouseWheel(const brio::misc::Vector<int>& point, int delta, int keys, bool broadcast) override;
    /// The scroll bar's events stay here.
    void OnChildAction(const std::wstring& /*event*/, brio::gui::CWidget* /*sender*/) override {}
    /// Every visible cell with its block and thumbnail, then the scroll bar.
    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    /// The number of rows the items fill; 0 without columns.
    int RowsNeeded() const;
    void SetScrollValue(float value);

    boost::intrusive_ptr<brio::gui::CScrollWidget> m_Scroll;
    std::vector<Item> m_Items;
    int m_Columns = 0;
    int m_Rows = 0;
    int m_Selected = -1;
    brio::misc::Vector<float> m_CellSize;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_SelectedBlock;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_ImageBlock;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_EmptyBlock;
};

/// A new grid; the widget factory's and the scripts' creator.
CImageListWidget* CreateImageListWidget();

/// Registers "image_list_widget" with the widget factory when constructed.
struct RegisterImageListWidget {
    RegisterImageListWidget();
};

}  // namespace tarn::be
