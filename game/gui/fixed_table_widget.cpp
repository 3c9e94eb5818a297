#include "game/gui/fixed_table_widget.h"

#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/base_window.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/gui_sound.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/scroll_widget.h"
#include "game/common/gui_helpers.h"
#include "game/common/widget_registration.h"

namespace tarn {

using brio::gui::CImageWidget;
using brio::misc::Vector;

namespace {

const Vector<int> NoCell{-1, -1};

boost::intrusive_ptr<CImageWidget> MakeCellPicture(const std::wstring& name) {
    boost::intrusive_ptr<CImageWidget> picture(new CImageWidget(name, std::wstring(), 0, 0));
    picture->AddFlags(brio::gui::FlagHidden);
    picture->GetImage().SetFlags(picture->GetImage().GetFlags() | brio::graphics::CImage::FlagBoxImage |
                                 brio::graphics::CImage::FlagIntDest);
    return picture;
}

int ReadInt(const brio::core::CSettingsGroup& group, const wchar_t* key) {
    int value = 0;
    ReadTemplateInt(group, key, value);
    return value;
}

}  // namespace

CFixedTableWidget::CFixedTableWidget() : CWidget(std::wstring(), 0, brio::gui::BroadcastOnMouseMove) {
    if (brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager())
        m_HintTimer = manager->AttachTimer(std::wstring());
}

CFixedTableWidget::~CFixedTableWidget() {
    if (m_HintTimer && brio::graphics::CImage::GetTimeManager()) m_HintTimer->Destroy();
}

CFixedTableWidget::Cell* CFixedTableWidget::FindCell(int row, int column) {
    if (row < 0 || column < 0 || row >= static_cast<int>(m_Rows.size())) return nullptr;
    std::vector<Cell>& cells = m_Rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size()) || column >= m_Columns) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

const CFixedTableWidget::Cell* CFixedTableWidget::FindCell(int row, int column) const {
    return const_cast<CFixedTableWidget*>(this)->FindCell(row, column);
}

void CFixedTableWidget::AddRow() {
    std::vector<Cell> row;
    for (int c = 0; c < m_Columns; ++c) {
        Cell cell;
        cell.content = new brio::gui::CWidget(std::wstring(), 0, 0);
        cell.content->AddFlags(brio::gui::FlagHidden);
        cell.selectedBackImageName = m_DefaultSelectedCellBackImage;
        cell.selectedBackImage = MakeCellPicture(cell.selectedBackImageName);
        cell.backImageName = m_DefaultCellBackImage;
        cell.backImage = MakeCellPicture(cell.backImageName);
        AddWidget(cell.backImage);
        AddWidget(cell.content);
        row.push_back(std::move(cell));
    }
    for (Cell& cell : row) {
        cell.width = m_CellSizeX;
        cell.height = m_CellSizeY;
        for (brio::gui::CBaseWidget* w : {static_cast<brio::gui::CBaseWidget*>(cell.content.get()),
                                          static_cast<brio::gui::CBaseWidget*>(cell.backImage.get()),
                                          static_cast<brio::gui::CBaseWidget*>(cell.selectedBackImage.get())})
            w->SetSize(m_CellSizeX, m_CellSizeY);
    }
    m_Rows.push_back(std::move(row));
    ++m_RowCount;
    UpdateScroll();
}

void CFixedTableWidget::SetFlagToCell(int row, int column, int flag, bool on) {
    if (Cell* cell = FindCell(row, column)) {
        if (on)
            cell->flags |= static_cast<unsigned int>(flag);
        else
            cell->flags &= ~static_cast<unsigned int>(flag);
    }
}

void CFixedTableWidget::SetFlagsToCell(int row, int column, int flags) {
    if (Cell* cell = FindCell(row, column)) cell->flags = static_cast<unsigned int>(flags);
}

void CFixedTableWidget::SetHintToCell(int row, int column, const std::wstring& text) {
    if (Cell* cell = FindCell(row, column)) cell->hint = text;
}

void CFixedTableWidget::SetVisibleSizeInCells(int rows, int columns) {
    m_VisibleRows = rows;
    m_VisibleColumns = columns;
    CWidget::SetSize(m_CellSizeX * static_cast<float>(columns), m_CellSizeY * static_cast<float>(rows));
    UpdateScroll();
}

void CFixedTableWidget::SetSelectedCell(int row, int column, bool force) {
    const Vector<int> cell = FindCell(row, column) ? Vector<int>(column, row) : NoCell;
    if (cell != m_Selected || force) {
        m_Selected = cell;
        RaiseEvent(L"cell_selected");
    }
    UpdateScroll();
}

brio::gui::CWidget* CFixedTableWidget::GetCell(int row, int column) {
    Cell* cell = FindCell(row, column);
    return cell ? cell->content.get() : nullptr;
}

const brio::gui::CWidget* CFixedTableWidget::GetCell(int row, int column) const {
    const Cell* cell = FindCell(row, column);
    return cell ? cell->content.get() : nullptr;
}

Vector<int> CFixedTableWidget::PutWidget(const WidgetPtr& widget, int row, int column) {
    if (Cell* cell = FindCell(row, column); cell && cell->content) {
        cell->content->AddWidget(widget);
        cell->flags |= FlagCellEnabled;
        return {column, row};
    }
    int free = -1;
    if (!m_Rows.empty()) {
        const std::vector<Cell>& last = m_Rows.back();
        for (std::size_t c = 0; c < last.size() && free < 0; ++c)
            if (last[c].content && last[c].content->GetChildren().empty()) free = static_cast<int>(c);
    }
    if (free < 0) {
        AddRow();
        free = 0;
    }
    const int lastRow = static_cast<int>(m_Rows.size()) - 1;
    Cell* cell = FindCell(lastRow, free);
    if (!cell) return NoCell;  // no columns: nowhere to put it
    cell->content->AddWidget(widget);
    cell->flags |= FlagCellEnabled;
    return {free, lastRow};
}

void CFixedTableWidget::Clear() {
    for (std::vector<Cell>& row : m_Rows)
        for (Cell& cell : row)
            for (brio::gui::CWidget* w :
                 {cell.content.get(), static_cast<brio::gui::CWidget*>(cell.backImage.get()),
                  static_cast<brio::gui::CWidget*>(cell.selectedBackImage.get())})
                if (w) RemoveWidget(w);
    m_Rows.clear();
    m_RowCount = 0;
}

const std::wstring& CFixedTableWidget::GetHintOfCell(int row, int column) const {
    static const std::wstring empty;
    const Cell* cell = FindCell(row, column);
    return cell ? cell->hint : empty;
}

void CFixedTableWidget::UpdateScroll() {
    if (m_Columns <= 0 || m_RowCount <= 0) return;
    if (m_Scroll) {
        if (m_VisibleRows > 0 && m_VisibleRows < m_RowCount) {
            m_Scroll->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
            m_Scroll->SetMaxValue(static_cast<float>(m_RowCount) * m_CellSizeY);
            m_Scroll->SetPageSize(static_cast<float>(m_VisibleRows) * m_CellSizeY);
            m_Scroll->SetMouseWheelK(m_CellSizeY * 0.5f);
            m_Scroll->SetButtonValue(m_CellSizeY);
            m_Scroll->SetOffset(m_Size.x - m_Scroll->GetSize().x, 0);
            m_Scroll->SetSize(m_Scroll->GetSize().x, m_Size.y - m_Scroll->GetOffset().y);
        } else {
            m_Scroll->AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
            m_Scroll->SetValue(0);
        }
    }
    UpdateCellsPosition();
}

void CFixedTableWidget::UpdateCellsPosition() {
    const float scroll = m_Scroll ? m_Scroll->GetValue() : 0.0f;
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
        for (std::size_t c = 0; c < m_Rows[r].size(); ++c) {
            const float x = static_cast<float>(c) * m_CellSizeX;
            const float y = static_cast<float>(r) * m_CellSizeY - scroll;
            const Cell& cell = m_Rows[r][c];
            for (brio::gui::CBaseWidget* w :
                 {static_cast<brio::gui::CBaseWidget*>(cell.content.get()),
                  static_cast<brio::gui::CBaseWidget*>(cell.backImage.get()),
                  static_cast<brio::gui::CBaseWidget*>(cell.selectedBackImage.get())})
                if (w) w->SetOffset(x, y);
        }
}

bool CFixedTableWidget::IsInside(const Vector<int>& point) const {
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    return x >= 0 && x < m_Size.x && y >= 0 && y < m_Size.y;
}

Vector<int> CFixedTableWidget::EnabledCellAt(const Vector<int>& point) const {
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
        for (std::size_t c = 0; c < m_Rows[r].size(); ++c) {
            const Cell& cell = m_Rows[r][c];
            if ((cell.flags & FlagCellEnabled) && cell.content && cell.content->GetPoly().IsContains(point))
                return {static_cast<int>(c), static_cast<int>(r)};
        }
    return NoCell;
}

void CFixedTableWidget::SelectByUser(const Vector<int>& cell, const Vector<int>& point) {
    if (cell != m_Selected && IsInside(point)) brio::gui::PlayGuiSound(m_SoundOnSelect);
    SetSelectedCell(cell.y, cell.x, true);
}

void CFixedTableWidget::HideHint() {
    m_HintElapsed = 0.0f;
    m_HintState = HintHidden;
}

bool CFixedTableWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    if (m_Rows.empty() || m_Rows.front().empty() || !m_Rows.front().front().content) return false;
    const Vector<float> origin = m_Rows.front().front().content->GetOffset();
    const Cell* cell = nullptr;
    Vector<int> at = NoCell;
    if (m_CellSizeX > 0.0f && m_CellSizeY > 0.0f) {
        at = {static_cast<int>((static_cast<float>(point.x) - origin.x) / m_CellSizeX),
              static_cast<int>((static_cast<float>(point.y) - origin.y) / m_CellSizeY)};
        cell = FindCell(at.y, at.x);
        if (cell && !cell->content->GetPoly().IsContains(point)) cell = nullptr;
    }
    if (!cell) {
        HideHint();
        if (m_SelectMode == ModeOverSelect) SetSelectedCell(-1, -1, true);
        m_Hover = NoCell;
    } else {
        if (at != m_Hover && m_SelectMode != ModeOverSelect && IsInside(point))
            brio::gui::PlayGuiSound(m_SoundOnOver);
        if (m_SelectMode == ModeOverSelect) {
            if (cell->flags & FlagCellEnabled)
                SelectByUser(at, point);
            else
                SetSelectedCell(-1, -1, true);
        }
        const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
        if (m_ShowHints && m_HintState != HintShown && (cell->flags & FlagCellShowHint) &&
            !cell->hint.empty() && x >= 0 && x <= m_Size.x && y >= 0 && y <= m_Size.y) {
            m_HintState = HintPending;
            m_HintText = cell->hint;
            m_HintPosition = {x + m_HintFromCursorOffsetX, y + m_HintFromCursorOffsetY};
        }
        if (at != m_Hover) {
            HideHint();
            m_Hover = at;
        }
    }
    return CWidget::OnMouseMove(point, keys, broadcast);
}

bool CFixedTableWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (button == LeftButton) {
        // A press beside every enabled cell keeps the selection.
        if (m_SelectMode == ModeClickSelect)
            if (const Vector<int> cell = EnabledCellAt(point); cell != NoCell) SelectByUser(cell, point);
        RaiseEvent(L"mouse_click");
    }
    CWidget::OnMouseDown(point, button, keys, broadcast);
    return true;
}

bool CFixedTableWidget::OnDoubleClick(const Vector<int>& point, int keys, bool broadcast) {
    const Vector<int> cell = EnabledCellAt(point);
    if (cell != NoCell) {
        SelectByUser(cell, point);
        RaiseEvent(L"double_click");
    }
    CWidget::OnDoubleClick(point, keys, broadcast);
    return true;
}

bool CFixedTableWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    UpdateCellsPosition();
    return CWidget::OnMouseUp(point, button, keys, broadcast);
}

bool CFixedTableWidget::OnMouseWheel(const Vector<int>& point, int delta, int keys, bool broadcast) {
    if (CWidget::OnMouseWheel(point, delta, keys, broadcast)) return true;
    if (m_Scroll && !(m_Scroll->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled)))
        return m_Scroll->OnMouseWheel(point, delta, keys, broadcast);
    return false;
}

void CFixedTableWidget::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    CWidget::OnChildAction(event, sender);
    if (m_Scroll && sender == m_Scroll.get() && event == L"value_changed") UpdateCellsPosition();
}

void CFixedTableWidget::DoUpdate() {
    if (m_HintTimer) m_HintElapsed += m_HintTimer->GetFrameDelta();
    if (m_HintState == HintPending && m_HintElapsed >= m_ShowHintDelay) m_HintState = HintShown;
}

void CFixedTableWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!renderer) return;
    const float visibleHeight = static_cast<float>(m_VisibleRows) * m_CellSizeY;
    {
        renderer->PushState();
        const brio::graphics::CRendererStateGuard pop(renderer);
        renderer->SetClipPoly(RectPoly(0, 0, static_cast<float>(m_Columns) * m_CellSizeX, visibleHeight));
        for (std::size_t r = 0; r < m_Rows.size(); ++r) {
            const std::vector<Cell>& row = m_Rows[r];
            if (row.empty() || !row.front().content) continue;
            const brio::gui::CWidget& first = *row.front().content;
            if (first.GetOffset().y + first.GetSize().y <= 0 || first.GetOffset().y >= visibleHeight)
                continue;
            for (std::size_t c = 0; c < row.size(); ++c) {
                const Cell& cell = row[c];
                if (!(cell.flags & FlagCellVisible)) continue;
                const bool selected = m_Selected == Vector<int>(static_cast<int>(c), static_cast<int>(r));
                cell.backImage->Render(renderer);
                if (selected && m_DrawSelectionBeforeCell) cell.selectedBackImage->Render(renderer);
                cell.content->Render(renderer);
                if (selected && !m_DrawSelectionBeforeCell) cell.selectedBackImage->Render(renderer);
            }
        }
    }
    if (m_HintState == HintShown) DrawHint(renderer);
}

void CFixedTableWidget::DrawHint(brio::graphics::CRenderer* renderer) {
    // Without a font or a hint picture there is nothing to measure or draw.
    if (!m_HintFont || !m_HintImage) return;
    const float textWidth = static_cast<float>(m_HintFont->GetStringWidth(m_HintText));
    const float textHeight = static_cast<float>(m_HintFont->GetPixelHeight());
    Vector<float> absolute;
    for (const brio::gui::CBaseWidget* w = this; w;) {
        absolute = absolute + w->GetOffset();
        if (const auto* widget = dynamic_cast<const brio::gui::CWidget*>(w))
            w = widget->GetParent();
        else if (const auto* window = dynamic_cast<const brio::gui::CBaseWindow*>(w))
            w = window->GetParentWindow();
        else
            w = nullptr;
    }
    const float width = textWidth + m_HintTextOffsetLeft + m_HintTextOffsetRight;
    const float height = textHeight + m_HintTextOffsetTop + m_HintTextOffsetBottom;
    m_HintImage->SetOffset(m_HintPosition.x, m_HintPosition.y);
    m_HintImage->SetSize(width, height);
    const Vector<int> screen = renderer->GetSourceResolution();
    const float overX = m_HintPosition.x + width + absolute.x - static_cast<float>(screen.x);
    const float overY = m_HintPosition.y + height + absolute.y - static_cast<float>(screen.y);
    const float dx = overX > 0 ? -overX : 0.0f;
    const float dy = overY > 0 ? -overY : 0.0f;
    m_HintImage->SetOffset(m_HintPosition.x + dx, m_HintPosition.y + dy);
    m_HintImage->Render(renderer);
    renderer->RenderString(m_HintFont, m_HintText, m_HintPosition.x + dx + m_HintTextOffsetLeft,
                           m_HintPosition.y + dy + m_HintTextOffsetTop, -1, -1, 1.0f,
                           brio::graphics::Color(255, 255, 255, 255), brio::graphics::Color(0, 0, 0, 0));
}

void CFixedTableWidget::Load(const brio::core::CSettingsGroup& description,
                             const brio::core::CSettingsGroup& templates) {
    if (description.IsValue(L"draw_selection_before_cell"))
        m_DrawSelectionBeforeCell = description.GetValue(L"draw_selection_before_cell") == L"true";
    const brio::core::CSettingsGroup& tmpl =
        brio::gui::description::FindTemplate(description, templates, L"fixed_table");
    CWidget::Load(description, templates);
    if (tmpl.IsValue(L"sound_on_over")) m_SoundOnOver = tmpl.GetValue(L"sound_on_over");
    if (tmpl.IsValue(L"sound_on_select")) m_SoundOnSelect = tmpl.GetValue(L"sound_on_select");
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    m_HintFont = resources ? resources->GetFont(tmpl.GetValue(L"hint_font")) : nullptr;
    m_HintFromCursorOffsetX = TemplateFloat(tmpl, L"hint_from_cursor_offset_x");
    m_HintFromCursorOffsetY = TemplateFloat(tmpl, L"hint_from_cursor_offset_y");
    m_HintTextOffsetLeft = TemplateFloat(tmpl, L"hint_text_offset_left");
    m_HintTextOffsetTop = TemplateFloat(tmpl, L"hint_text_offset_top");
    m_HintTextOffsetRight = TemplateFloat(tmpl, L"hint_text_offset_right");
    m_HintTextOffsetBottom = TemplateFloat(tmpl, L"hint_text_offset_bottom");
    m_HintImageBlock = tmpl.GetValue(L"hint_image_block");
    m_HintImage = MakeCellPicture(m_HintImageBlock);
    m_HintImage->RemFlags(brio::gui::FlagHidden);
    m_ShowHintDelay = TemplateFloat(tmpl, L"show_hint_delay");
    m_DefaultCellBackImage = tmpl.GetValue(L"default_cell_back_image");
    m_DefaultSelectedCellBackImage = tmpl.GetValue(L"default_selected_cell_back_image");
    m_CellSizeX = TemplateFloat(description, L"cell_size_x");
    m_CellSizeY = TemplateFloat(description, L"cell_size_y");
    m_Columns = m_VisibleColumns = ReadInt(description, L"size_in_imagebox_x");
    const int rows = ReadInt(description, L"size_in_imagebox_y");
    m_VisibleRows = ReadInt(description, L"visible_height");
    m_ShowHints = description.GetValue(L"show_hints") == L"true";
    m_RowCount = 0;
    for (int r = 0; r < rows; ++r) AddRow();
    const float width = static_cast<float>(m_Columns) * m_CellSizeX;
    const float height = static_cast<float>(m_VisibleRows) * m_CellSizeY;
    if (!tmpl.GetValue(L"scroll_template").empty()) {
        if (m_Scroll) RemoveWidget(m_Scroll);
        m_Scroll = new brio::gui::CScrollWidget(brio::graphics::CImage(), brio::graphics::CImage(),
                                                brio::graphics::CImage(), brio::graphics::CImage(), true,
                                                std::wstring(), 0, 0);
        m_Scroll->Load(tmpl, templates);
        m_Scroll->SetLayer(GetLayer());
        m_Scroll->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
        m_Scroll->SetMouseWheelK(1);
        m_Scroll->SetValue(0);
        m_Scroll->SetAnchors(brio::gui::AnchorTop | brio::gui::AnchorBottom);
        m_Scroll->SetSize(m_Scroll->GetSize().x, height);
        m_Scroll->SetPageSize(static_cast<float>(m_VisibleRows));
        m_Scroll->SetOffset(width, 0);
        CWidget::SetSize(width + m_Scroll->GetSize().x, height);
        AddWidget(m_Scroll);
        UpdateScroll();
    } else {
        CWidget::SetSize(width, height);
    }
    UpdateCellsPosition();
}

RegisterFixedTableWidget::RegisterFixedTableWidget() {
    RegisterWidgetType<CFixedTableWidget>(L"fixed_table_widget");
}

}  // namespace tarn
