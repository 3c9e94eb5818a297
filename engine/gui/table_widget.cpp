#include "engine/gui/table_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/image_widget.h"

namespace brio::gui {

/// One cell: its back picture under its widgets, and the size it asks for.
class CTableWidget::CCell : public CWidget {
public:
    explicit CCell(const graphics::CImage& back)
        : m_Back(new CImageWidget(back, std::wstring(), LayerTop, 0)) {
        m_Own = back;
    }

    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override {
        if (description::ReadPicture(description, L"image", m_Own)) m_Back->SetImage(m_Own);
        const misc::Vector<float> picture = m_Back->GetSize();
        CWidget::SetSize(picture.x, picture.y);
        CWidget::Load(description, templates);
        m_Wanted = m_Size;
        if (!description.IsValue(L"width") && !description.IsValue(L"height"))
            for (const WidgetPtr& child : m_Children)
                m_Wanted = {std::max(m_Wanted.x, child->GetOffset().x + child->GetSize().x),
                            std::max(m_Wanted.y, child->GetOffset().y + child->GetSize().y)};
    }
    void SetSize(float width, float height) override {
        CWidget::SetSize(width, height);
        m_Back->SetSize(width, height);
    }
    void ShowBack(bool selected, const graphics::CImage& selection) {
        m_Back->GetImage() = selected ? selection : m_Own;
    }
    void DoDraw(graphics::CRenderer* renderer) override {
        m_Back->Render(renderer);
        CWidget::DoDraw(renderer);
    }
    const misc::Vector<float>& GetWanted() const { return m_Wanted; }

private:
    boost::intrusive_ptr<CImageWidget> m_Back;
    graphics::CImage m_Own;
    misc::Vector<float> m_Wanted;
};

CTableWidget::CTableWidget(const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask) {}

CWidget* CTableWidget::GetCell(int row, int column) {
    if (row < 0 || column < 0 || row >= static_cast<int>(m_Rows.size())) return nullptr;
    const std::vector<CellPtr>& cells = m_Rows[static_cast<std::size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)].get() : nullptr;
}

misc::Vector<int> CTableWidget::GetCellsCount() const {
    return {m_Columns, static_cast<int>(m_Rows.size())};
}

void CTableWidget::LoadRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates) {
    std::vector<CellPtr> cells;
    for (const core::CSettingsGroup::Ptr& element : row.GetChildren()) {
        if (element->GetId() != L"cell") continue;
        CellPtr cell(new CCell(m_CellImage));
        cell->Load(*element, templates);
        AddWidget(cell);
        cells.push_back(cell);
    }
    m_Columns = std::max(m_Columns, static_cast<int>(cells.size()));
    m_Rows.push_back(std::move(cells));
    Arrange();
}

void CTableWidget::Arrange() {
    m_ColumnWidths.assign(static_cast<std::size_t>(m_Columns), 0.0f);
    m_RowHeights.assign(m_Rows.size(), 0.0f);
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
        for (std::size_t c = 0; c < m_Rows[r].size(); ++c) {
            const misc::Vector<float>& wanted = m_Rows[r][c]->GetWanted();
            m_ColumnWidths[c] = std::max(m_ColumnWidths[c], wanted.x);
            m_RowHeights[r] = std::max(m_RowHeights[r], wanted.y);
        }
    float y = 0.0f;
    for (std::size_t r = 0; r < m_Rows.size(); ++r) {
        float x = 0.0f;
        for (std::size_t c = 0; c < m_Rows[r].size(); ++c) {
            m_Rows[r][c]->SetOffset(x, y);
            m_Rows[r][c]->SetSize(m_ColumnWidths[c], m_RowHeights[r]);
            x += m_ColumnWidths[c];
        }
        y += m_RowHeights[r];
    }
}

misc::Vector<float> CTableWidget::GetPreferredSize() const {
    float width = 0.0f, height = 0.0f;
    for (float w : m_ColumnWidths) width += w;
    for (float h : m_RowHeights) height += h;
    return {width, height};
}

void CTableWidget::FitCells() {
    const misc::Vector<float> size = GetPreferredSize();
    SetSize(size.x, size.y);
}

void CTableWidget::ClearTable() {
    if (!m_Rows.empty()) SetChildFocused(nullptr);
    for (const std::vector<CellPtr>& cells : m_Rows)
        for (const CellPtr& cell : cells) {
            cell->AddFlags(FlagHidden);
            RemoveWidget(cell.get());
        }
    m_Rows.clear();
    m_Columns = 0;
    m_Selected = -1;
    Arrange();
}

void CTableWidget::SelectRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size()) || row == m_Selected || (row == 0 && m_TitleRow))
        return;
    if (m_Selected >= 0)
        for (const CellPtr& cell : m_Rows[static_cast<std::size_t>(m_Selected)])
            cell->ShowBack(false, m_SelectionImage);
    for (const CellPtr& cell : m_Rows[static_cast<std::size_t>(row)]) cell->ShowBack(true, m_SelectionImage);
    m_Selected = row;
    RaiseEvent(L"row_selected");
}

int CTableWidget::RowAt(const misc::Vector<int>& point) const {
    if (point.x < 0 || point.y < 0 || point.x >= GetPreferredSize().x) return -1;
    float y = 0.0f;
    for (std::size_t r = 0; r < m_RowHeights.size(); ++r) {
        y += m_RowHeights[r];
        if (static_cast<float>(point.y) < y) return static_cast<int>(r);
    }
    return -1;
}

bool CTableWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                               bool broadcast) {
    if (CWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast || button != LeftButton) return false;
    const int row = RowAt(point);
    if (row < 0) return false;
    const boost::intrusive_ptr<CTableWidget> hold(this);
    SelectRow(row);
    return true;
}

void CTableWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    for (const core::CSettingsGroup* group :
         {&description::FindTemplate(description, templates, L"table"), &description}) {
        description::ReadPicture(*group, L"cell_image", m_CellImage);
        description::ReadPicture(*group, L"selection_image", m_SelectionImage);
        description::ReadBool(*group, L"title_row", m_TitleRow);
    }
    CWidget::Load(description, templates);
    for (const core::CSettingsGroup::Ptr& element : description.GetChildren())
        if (element->GetId() == L"row") LoadRow(*element, templates);
    if (!description.IsValue(L"width") && !description.IsValue(L"height")) FitCells();
}

}  // namespace brio::gui
