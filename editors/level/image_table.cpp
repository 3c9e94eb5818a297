#include "editors/level/image_table.h"

#include <cwchar>
#include <iterator>
#include <string>

#include "editors/common/brick_cell.h"
#include "editors/level/template_tables.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/image.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/image_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"

namespace tarn::le {

namespace {

/// The shape filter's lines 1 to 3.
const wchar_t* const ShapeSuffixes[] = {L"_rect_", L"_tri_", L"_circ_"};
/// The set whose images live under another group id.
constexpr const wchar_t* RenamedSet = L"hi-tech";
constexpr const wchar_t* RenamedSetGroup = L"hitech";
constexpr const wchar_t* NormalMapMark = L"_nm";

/// A box with lines whose selection names none of them goes back to line 0, silently.
void ResetStraySelection(brio::gui::CComboBoxWidget* box) {
    if (!box || box->EnumLines() == 0) return;
    const int line = box->GetSelectedLine();
    if (line < 0 || line >= static_cast<int>(box->EnumLines())) box->SelectLine(0, false);
}

/// Normal maps ("_nm" from the last "_" on) and names ending in "_" are no palette images; a name
/// without "_" is one.
bool IsPaletteImage(const std::wstring& name) {
    const std::size_t last = name.rfind(L'_');
    if (last == std::wstring::npos) return true;
    if (last + 1 == name.size()) return false;
    return name.compare(last, std::wcslen(NormalMapMark), NormalMapMark) != 0;
}

const brio::core::CSettingsGroup* FindSetGroup(const brio::core::CSettingsGroup& bricks,
                                               const std::wstring& set) {
    if (const brio::core::CSettingsGroup* group = bricks.GetChildByAttributeRef(L"group", L"id", set, true))
        return group;
    return set == RenamedSet ? bricks.GetChildByAttributeRef(L"group", L"id", RenamedSetGroup, true)
                             : nullptr;
}

}  // namespace

void FillImageTable(CFixedTableWidget* table, brio::gui::CComboBoxWidget* setFilter,
                    brio::gui::CComboBoxWidget* shapeFilter) {
    if (!table) return;
    table->Clear();
    ResetStraySelection(setFilter);
    ResetStraySelection(shapeFilter);
    const int shapeLine = shapeFilter ? shapeFilter->GetSelectedLine() : -1;
    const std::wstring suffix = shapeLine >= 1 && shapeLine <= static_cast<int>(std::size(ShapeSuffixes))
                                    ? ShapeSuffixes[shapeLine - 1]
                                    : L"";
    if (!setFilter) return;
    const brio::core::CSettingsGroup* bricks =
        GetSettingsRoot().GetChildByAttributeRef(L"group", L"id", L"bricks", true);
    if (!bricks) return;
    const int setLine = setFilter->GetSelectedLine();
    for (int line = 1; line < static_cast<int>(setFilter->EnumLines()); ++line) {
        const brio::core::CSettingsGroup* group = FindSetGroup(*bricks, setFilter->GetLine(line));
        if (!group || (setLine != line && setLine != 0)) continue;
        for (const brio::core::CSettingsGroup::Ptr& image : group->GetChildren()) {
            const std::wstring& name = image->GetValue(L"id");
            if (!suffix.empty() && name.find(suffix) == std::wstring::npos) continue;
            if (!IsPaletteImage(name)) continue;
            PutPaletteCell(*table, MakeImageCell(brio::graphics::CImage(name), table->GetCellSize()), name);
        }
    }
}

}  // namespace tarn::le
