#include "editors/level/template_tables.h"

#include <cstdint>
#include <iterator>

#include "editors/common/brick_cell.h"
#include "engine/gui/combo_box_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::le {

namespace {

constexpr int PaletteCellFlags = CFixedTableWidget::FlagCellEnabled | CFixedTableWidget::FlagCellVisible |
                                 CFixedTableWidget::FlagCellShowHint;
/// The flag filter's lines 1 to 5.
constexpr std::uint32_t FlagFilterMasks[] = {CBrickTemplate::FlagNotNeedToWin, CBrickTemplate::FlagHardSide,
                                             CBrickTemplate::FlagImmortal, CBrickTemplate::FlagIgnoresBalls,
                                             CBrickTemplate::FlagIgnoresBricks};
/// max_hp from which the hp filter's line before the last passes a template.
constexpr int ManyHitPoints = 3;

int SelectedLine(const brio::gui::CComboBoxWidget* box) {
    return box ? box->GetSelectedLine() : -1;
}

int LineCount(const brio::gui::CComboBoxWidget* box) {
    return box ? static_cast<int>(box->EnumLines()) : 0;
}

/// What the shape, hp and flag filters ask of a template.
struct TemplateFilter {
    int shape = 0;
    int hpLine = 0;
    int hpLines = 0;
    std::uint32_t flagMask = 0;

    bool Passes(const CBrickTemplate& brickTemplate) const {
        if (shape != 0 && static_cast<int>(brickTemplate.GetShape()) != shape - 1) return false;
        if (hpLine == hpLines - 1) {
            if (!(brickTemplate.GetFlags() & CBrickTemplate::FlagImmortal)) return false;
        } else if (hpLine == hpLines - 2) {
            if (brickTemplate.GetMaxHp() < ManyHitPoints) return false;
        } else if (hpLine >= 1 && brickTemplate.GetMaxHp() != hpLine) {
            return false;
        }
        return (brickTemplate.GetFlags() & flagMask) == flagMask;
    }
};

}  // namespace

void PutPaletteCell(CFixedTableWidget& table, const boost::intrusive_ptr<brio::gui::CWidget>& widget,
                    const std::wstring& hint) {
    const brio::misc::Vector<int> cell = table.PutWidget(widget, -1, -1);  // (column, row)
    table.SetHintToCell(cell.y, cell.x, hint);
    table.SetFlagsToCell(cell.y, cell.x, PaletteCellFlags);
}

void FillBrickTemplateTable(CFixedTableWidget* table, const brio::gui::CComboBoxWidget* setFilter,
                            const brio::gui::CComboBoxWidget* shapeFilter,
                            const brio::gui::CComboBoxWidget* hpFilter,
                            const brio::gui::CComboBoxWidget* flagFilter) {
    if (!table) return;
    table->Clear();
    const int setLine = SelectedLine(setFilter);
    // Empty: every set (also for a selection that names no line).
    const std::wstring wanted =
        setLine > 0 ? setFilter->GetLine(static_cast<unsigned int>(setLine)) : std::wstring();
    TemplateFilter filter;
    filter.shape = SelectedLine(shapeFilter);
    filter.hpLine = SelectedLine(hpFilter);
    filter.hpLines = LineCount(hpFilter);
    const int flagLine = SelectedLine(flagFilter);
    if (flagLine >= 1 && flagLine <= static_cast<int>(std::size(FlagFilterMasks)))
        filter.flagMask = FlagFilterMasks[flagLine - 1];

    const brio::misc::Vector<float> cellSize = table->GetCellSize();
    for (GameSetting& setting : GetSettingIdList()) {
        if (!wanted.empty() && setting.id != wanted) continue;
        for (auto& [id, brickTemplate] : setting.templates) {
            if (!brickTemplate || !filter.Passes(*brickTemplate)) continue;
            PutPaletteCell(*table, MakeBrickCell(*brickTemplate, cellSize), brickTemplate->GetId());
        }
    }
}

}  // namespace tarn::le
