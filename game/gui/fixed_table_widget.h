// A grid of equal cells, each with a back picture, a back picture for the selected state and a
// container for its content. Cells are selected by a click, by the pointer moving over them or by a
// double click, after the selection mode; a cell that shows hints gets a bubble (a stretched picture
// with text) after the pointer has rested on it for show_hint_delay; a vertical scroll bar appears
// when more rows exist than are visible. Events to the parent, the table as sender: "cell_selected",
// "mouse_click", "double_click". The widget type "fixed_table_widget"; cells are addressed (row,
// column), and the vectors handed back are (column, row).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "engine/gui/widget.h"

namespace brio::core {
class CTimer;
}
namespace brio::graphics {
class CFont;
}
namespace brio::gui {
class CImageWidget;
class CScrollWidget;
}  // namespace brio::gui

namespace tarn {

class CFixedTableWidget : public brio::gui::CWidget {
public:
    enum CellFlags : unsigned int { FlagCellEnabled = 1, FlagCellVisible = 2, FlagCellShowHint = 4 };
    enum SelectModes : int { ModeNoSelect = 1, ModeClickSelect = 2, ModeOverSelect = 3 };
    enum HintStates : int { HintPending = 1, HintShown = 2, HintHidden = 4 };

    struct Cell {
        WidgetPtr content;
        boost::intrusive_ptr<brio::gui::CImageWidget> backImage;
        boost::intrusive_ptr<brio::gui::CImageWidget> selectedBackImage;
        std::wstring backImageName;
        std::wstring selectedBackImageName;
        float width = 0.0f;
        float height = 0.0f;
        unsigned int flags = FlagCellVisible;
        std::wstring hint;
    };

    CFixedTableWidget();
    ~CFixedTableWidget() override;

    /// (columns, rows).
    brio::misc::Vector<int> GetSizeInCells() const { return {m_Columns, m_RowCount}; }
    /// (column, row), or (-1, -1).
    brio::misc::Vector<int> GetSelectedCell() const { return m_Selected; }
    brio::misc::Vector<float> GetCellSize() const { return {m_CellSizeX, m_CellSizeY}; }
    /// A row of new cells sized to the cell size with the default back pictures.
    void AddRow();
    void SetFlagToCell(int row, int column, int flag, bool on);
    void SetFlagsToCell(int row, int column, int flags);
    void SetHintToCell(int row, int column, const std::wstring& text);
    /// The table's size becomes that many cells (without room for a scroll bar).
    void SetVisibleSizeInCells(int rows, int columns);
    void SetSelectMode(int mode) { m_SelectMode = mode; }
    int GetSelectMode() const { return m_SelectMode; }
    /// Sends "cell_selected" when the selection changes, or always with force; a cell that does not
    /// exist selects (-1, -1).
    void SetSelectedCell(int row, int column, bool force);
    /// The cell's content container, or null.
    brio::gui::CWidget* GetCell(int row, int column);
    const brio::gui::CWidget* GetCell(int row, int column) const;

    /// Puts the widget into the cell's container, or, for a cell that does not exist, into the first
    /// empty container of the last row (a new row when it is full); the cell becomes enabled. The cell
    /// used, (column, row).
    brio::misc::Vector<int> PutWidget(const WidgetPtr& widget, int row, int column);
    /// Takes every cell's widgets out and drops the rows.
    void Clear();
    const std::wstring& GetHintOfCell(int row, int column) const;
    void UpdateCellsPosition();

    int GetHintState() const { return m_HintState; }
    const std::wstring& GetHintText() const { return m_HintText; }
    brio::gui::CScrollWidget* GetScrollBar() const { return m_Scroll.get(); }
    brio::gui::CImageWidget* GetHintImage() const { return m_HintImage.get(); }

    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    bool OnDoubleClick(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseWheel(const brio::misc::Vector<int>& point, int delta, int keys, bool broadcast) override;
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    void DoUpdate() override;

private:
    Cell* FindCell(int row, int column);
    const Cell* FindCell(int row, int column) const;
    void UpdateScroll();
    /// The first enabled cell the point hits in row-major order, as (column, row); (-1, -1) for none.
    brio::misc::Vector<int> EnabledCellAt(const brio::misc::Vector<int>& point) const;
    bool IsInside(const brio::misc::Vector<int>& point) const;
    /// A selection the table makes itself: the select sound when it changes inside the table.
    void SelectByUser(const brio::misc::Vector<int>& cell, const brio::misc::Vector<int>& point);
    void HideHint();
    void DrawHint(brio::graphics::CRenderer* renderer);

    std::vector<std::vector<Cell>> m_Rows;
    boost::intrusive_ptr<brio::gui::CScrollWidget> m_Scroll;
    int m_VisibleColumns = 0;
    int m_VisibleRows = 0;
    float m_CellSizeX = 0.0f;
    float m_CellSizeY = 0.0f;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_HintImage;
    brio::misc::Vector<int> m_Selected{-1, -1};
    int m_Columns = 0;
    int m_RowCount = 0;
    std::wstring m_DefaultCellBackImage;
    std::wstring m_DefaultSelectedCellBackImage;
    std::wstring m_HintImageBlock;
    int m_SelectMode = ModeClickSelect;
    const brio::graphics::CFont* m_HintFont = nullptr;
    std::wstring m_HintText;
    brio::misc::Vector<float> m_HintPosition;
    brio::misc::Vector<int> m_Hover{0, 0};
    brio::core::CTimer* m_HintTimer = nullptr;  // owned
    float m_ShowHintDelay = 400.0f;
    float m_HintElapsed = 0.0f;
    int m_HintState = HintHidden;
    float m_HintTextOffsetLeft = 0.0f, m_HintTextOffsetTop = 0.0f;
    float m_HintTextOffsetRight = 0.0f, m_HintTextOffsetBottom = 0.0f;
    float m_HintFromCursorOffsetX = 0.0f, m_HintFromCursorOffsetY = 0.0f;
    bool m_ShowHints = false;
    std::wstring m_SoundOnOver;
    std::wstring m_SoundOnSelect;
    bool m_DrawSelectionBeforeCell = true;
};

struct RegisterFixedTableWidget {
    RegisterFixedTableWidget();
};

}  // namespace tarn
