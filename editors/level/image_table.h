// The level editor's image palette: a cell table refilled from a set filter and a shape filter, one
// brick image per cell with the image's name as hint. The images are listed by the settings: below
// the group "bricks", one group per set, whose children name the images.
//
//   <group id="bricks"><group id="hitech"><image id="brick_rect_blue_1"/> ...</group></group>
//
// The set filter's line 0 stands for every set and the later lines hold set ids (the set "hi-tech"
// keeps its images under "hitech"); the shape filter's lines 1, 2 and 3 ask for "_rect_", "_tri_"
// and "_circ_" in the name, any other line for every image.
#pragma once

namespace brio::gui {
class CComboBoxWidget;
}

namespace tarn {
class CFixedTableWidget;
}

namespace tarn::le {

/// Rebuilds the table. Normal maps ("_nm" from the name's last "_") and names ending in "_" are left
/// out. A filter whose selection lies outside its lines is put back on line 0 without an event. A
/// null filter counts as one without lines; a null table is left alone.
void FillImageTable(CFixedTableWidget* table, brio::gui::CComboBoxWidget* setFilter,
                    brio::gui::CComboBoxWidget* shapeFilter);

}  // namespace tarn::le
