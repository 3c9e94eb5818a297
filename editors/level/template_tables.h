// The level editor's brick-template palette: a cell table refilled from four filter combo boxes,
// one template picture per cell with the template's id as hint. Callers run the filler when their
// window is built and again on "line_selected" from one of the filters; each call rebuilds the table.
//
//   FillBrickTemplateTable(table.get(), setFilter.get(), shapeFilter.get(), hpFilter.get(),
//   flagFilter.get());
//
// Only the position of a filter's selected line counts (and the text of a set filter's line):
//   set filter:   0 every set, then one line per set id in the order of the template sets
//   shape filter: 0 every shape, k the template shape k - 1 (rectangle, triangle, circle)
//   hp filter:    0 every template, k max_hp k, the line before the last max_hp 3 or more, the last
//                 line the immortal templates
//   flag filter:  0 every template, 1..5 the flags 1, 2, 4, 32, 16; other lines filter nothing
// A null filter counts as one without lines or selection; a null table is left alone.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

namespace brio::gui {
class CComboBoxWidget;
class CWidget;
}  // namespace brio::gui

namespace tarn {
class CFixedTableWidget;
}

namespace tarn::le {

/// One brick-template picture per template that passes the filters: the sets in list order, each
/// set's templates by id (a template held by two sets shows twice).
void FillBrickTemplateTable(CFixedTableWidget* table, const brio::gui::CComboBoxWidget* setFilter,
                            const brio::gui::CComboBoxWidget* shapeFilter,
                            const brio::gui::CComboBoxWidget* hpFilter,
                            const brio::gui::CComboBoxWidget* flagFilter);

/// The table's next free cell (a new row when every cell is taken) gets the widget, the hint and the
/// flags enabled, visible and showing its hint.
void PutPaletteCell(CFixedTableWidget& table, const boost::intrusive_ptr<brio::gui::CWidget>& widget,
                    const std::wstring& hint);

}  // namespace tarn::le
