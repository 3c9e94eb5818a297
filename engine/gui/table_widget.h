// A grid of cells, each a widget with its own back picture and the widgets of its description. The
// columns take their widest cell's width and the rows their tallest cell's height. A left press on a
// row selects it: its cells show the selection back picture and "row_selected" goes to the parent. A
// title row (row 0) cannot be selected.
#pragma once

#include <vector>

#include "engine/graphics/image.h"
#include "engine/gui/widget.h"

namespace brio::gui {

class CTableWidget : public CWidget {
public:
    CTableWidget(const std::wstring& id = std::wstring(), unsigned int layer = LayerTop,
                 int broadcastMask = 0);

    /// The cell's widget; null outside the table.
    CWidget* GetCell(int row, int column);
    /// (columns, rows).
    misc::Vector<int> GetCellsCount() const;
    /// Appends one row made of the group's "cell" children (see Load).
    void LoadRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates);
    /// The table takes its preferred size.
    void FitCells();
    /// Removes every cell: no rows, no columns, no selected row. A focus inside goes.
    void ClearTable();
    /// Ignored for a row outside the table, the selected row and a title row.
    void SelectRow(int row);
    int GetSelectedRow() const { return m_Selected; }
    void SetTitleRow(bool title) { m_TitleRow = title; }
    bool HasTitleRow() const { return m_TitleRow; }

    /// The columns' widths and the rows' heights summed.
    misc::Vector<float> GetPreferredSize() const override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// From the "table_template" and then the element: "cell_image" (every cell's back),
    /// "selection_image" (the back of the selected row's cells), "title_row"; then the base keys; then
    /// the element's "row" children, each of "cell" children with the base keys, an "image" of their
    /// own and child widgets. A table given no "width" and "height" takes its preferred size.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;

private:
    class CCell;
    using CellPtr = boost::intrusive_ptr<CCell>;

    /// Places the cells on the grid of column widths and row heights.
    void Arrange();
    int RowAt(const misc::Vector<int>& point) const;

    std::vector<std::vector<CellPtr>> m_Rows;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    int m_Columns = 0;
    int m_Selected = -1;
    bool m_TitleRow = false;
    graphics::CImage m_CellImage;
    graphics::CImage m_SelectionImage;
};

}  // namespace brio::gui
