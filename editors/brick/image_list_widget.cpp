#include "editors/brick/image_list_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/common/widget_registration.h"

namespace tarn::be {

using brio::gui::CImageWidget;

CImageListWidget* CreateImageListWidget() {
    return new CImageListWidget();
}

RegisterImageListWidget::RegisterImageListWidget() {
    RegisterWidgetType(L"image_list_widget", []() -> brio::gui::CWidget* { return CreateImageListWidget(); });
}

CImageListWidget::CImageListWidget() : CWidget(std::wstring(), 0, 0) {}

CImageListWidget::~CImageListWidget() = default;

void CImageListWidget::AddImage(const brio::graphics::CImage& image, const std::wstring& imageId) {
    boost::intrusive_ptr<CImageWidget> thumbnail(new CImageWidget(image, std::wstring(), 0, 0));
    m_Items.push_back({thumbnail, imageId});
    thumbnail->SetStretchMode(CImageWidget::StretchCentre);
    thumbnail->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    thumbnail->SetLayer(GetLayer());
    UpdateScrollRange();
}

void CImageListWidget::Clear() {
    m_Items.clear();
    UpdateScrollRange();
}

const CImageListWidget::Item* CImageListWidget::GetItemAt(int index) const {
    return index >= 0 && index < GetImageCount() ? &m_Items[static_cast<std::size_t>(index)] : nullptr;
}

void CImageListWidget::SetSelected(int index, bool force) {
    if (index == m_Selected && !force) return;
    m_Selected = index >= 0 && index < GetImageCount() ? index : -1;
    EnsureSelectedVisible();
    RaiseEvent(L"image_selected");
}

int CImageListWidget::GetTopRow() const {
    if (!m_Scroll) return 0;
    const float value = m_Scroll->GetValue();
    const float whole = std::floor(value);
    return static_cast<int>(whole) + (value - whole > 0.5f ? 1 : 0);
}

int CImageListWidget::RowsNeeded() const {
    if (m_Columns <= 0) return 0;
    return static_cast<int>(std::trunc(static_cast<double>(GetImageCount() + m_Columns - 1) / m_Columns));
}

void CImageListWidget::SetScrollValue(float value) {
    if (m_Scroll) m_Scroll->SetValue(value);
}

void CImageListWidget::UpdateScrollRange() {
    if (!m_Scroll) return;
    m_Scroll->SetMaxValue(static_cast<float>(std::max(RowsNeeded(), 0)));
    m_Scroll->SetPageSize(static_cast<float>(m_Rows));
    constexpr int Off = brio::gui::FlagHidden | brio::gui::FlagDisabled;
    if (m_Scroll->GetMaxValue() <= m_Scroll->GetPageSize())
        m_Scroll->AddFlags(Off);
    else
        m_Scroll->RemFlags(Off);
    EnsureSelectedVisible();
}

void CImageListWidget::EnsureSelectedVisible() {
    if (!m_Scroll) return;
    if (m_Selected < 0) {
        SetScrollValue(0);
        return;
    }
    const int row = m_Columns > 0 ? m_Selected / m_Columns : 0;
    const int top = GetTopRow();
    if (row >= top && row < top + m_Rows) return;
    SetScrollValue(static_cast<float>(std::max(0, row + 1 - m_Rows)));
}

void CImageListWidget::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    CWidget::Load(description, templates);
    boost::intrusive_ptr<CImageWidget>* const blocks[] = {&m_SelectedBlock, &m_ImageBlock, &m_EmptyBlock};
    const wchar_t* const keys[] = {L"selected_image_block", L"image_block", L"no_image_block"};
    for (int i = 0; i < 3; ++i) {
        *blocks[i] = new CImageWidget(description.GetValue(keys[i]), std::wstring(), 0, 0);
        (*blocks[i])->SetStretchMode(CImageWidget::StretchFill);
    }
    // Numbers read as their leading digits, 0 without any; a negative count is no cell at all.
    m_Columns = std::max(StringToInt(description.GetValue(L"size_in_imagebox_x")), 0);
    m_Rows = std::max(StringToInt(description.GetValue(L"size_in_imagebox_y")), 0);
    m_CellSize = {StringToFloat(description.GetValue(L"imagebox_size_x")),
                  StringToFloat(description.GetValue(L"imagebox_size_y"))};
    for (auto* block : blocks) (*block)->SetSize(m_CellSize.x, m_CellSize.y);

    const float gridWidth = static_cast<float>(m_Columns) * m_CellSize.x;
    const float gridHeight = static_cast<float>(m_Rows) * m_CellSize.y;
    if (!description.GetValue(L"scroll_template").empty()) {
        if (m_Scroll) RemoveWidget(m_Scroll);
        m_Scroll = new brio::gui::CScrollWidget(brio::graphics::CImage(), brio::graphics::CImage(),
                                                brio::graphics::CImage(), brio::graphics::CImage(), true,
                                                std::wstring(), 0, 0);
        m_Scroll->Load(description, templates);
    }
    if (m_Scroll) {
        m_Scroll->SetLayer(GetLayer());
        m_Scroll->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
        m_Scroll->SetMouseWheelK(1);
        m_Scroll->SetValue(0);
        m_Scroll->SetAnchors(brio::gui::AnchorTop | brio::gui::AnchorBottom);
        m_Scroll->SetSize(m_Scroll->GetSize().x, gridHeight);
        m_Scroll->SetPageSize(static_cast<float>(m_Rows));
        m_Scroll->SetOffset(gridWidth, 0);
        SetSize(gridWidth + m_Scroll->GetSize().x, gridHeight);
        AddWidget(m_Scroll);
    } else {
        SetSize(gridWidth, gridHeight);
    }
}

bool CImageListWidget::OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                                   bool broadcast) {
    if (button == LeftButton) {
        const int top = GetTopRow();
        std::size_t item = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(top);
        bool done = false;
        for (int r = 0; r < m_Rows && !done; ++r)
            for (int c = 0; c < m_Columns && !done; ++c, ++item) {
                if (item >= m_Items.size()) {
                    done = true;
                    break;
                }
                if (!m_Items[item].thumbnail->GetPoly().IsContains(point)) continue;
                done = true;
                const int index = (top + r) * m_Columns + c;
                if (index == m_Selected) break;
                m_Selected = index < GetImageCount() ? index : -1;
                EnsureSelectedVisible();
                RaiseEvent(L"image_selected");
            }
    }
    CWidget::OnMouseDown(point, button, keys, broadcast);
    return true;
}

bool CImageListWidget::OnMouseWheel(const brio::misc::Vector<int>& point, int delta, int keys,
                                    bool broadcast) {
    if (CWidget::OnMouseWheel(point, delta, keys, broadcast)) return true;
    return m_Scroll && m_Scroll->OnMouseWheel(point, delta, keys, broadcast);
}

void CImageListWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    const int top = GetTopRow();
    const std::size_t first = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(top);
    std::size_t item = first;
    const brio::gui::Insets<float>& insets = GetInsets();
    for (int r = 0; r < m_Rows; ++r)
        for (int c = 0; c < m_Columns; ++c) {
            const float x = insets.Left + static_cast<float>(c) * m_CellSize.x;
            const float y = insets.Top + static_cast<float>(r) * m_CellSize.y;
            if (item < m_Items.size()) {
                const int index = (top + r) * m_Columns + c;
                if (CImageWidget* block = (index == m_Selected ? m_SelectedBlock : m_ImageBlock).get()) {
                    block->SetOffset(x, y);
                    block->Render(renderer);
                }
                CImageWidget& thumbnail = *m_Items[item].thumbnail;
                thumbnail.SetOffset(x, y);
                thumbnail.SetSize(m_CellSize.x, m_CellSize.y);
                thumbnail.Render(renderer);
                ++item;
            } else if (m_EmptyBlock) {
                m_EmptyBlock->SetOffset(x, y);
                m_EmptyBlock->Render(renderer);
            }
        }
    CWidget::DoDraw(renderer);
}

}  // namespace tarn::be
