// The editor window's template browser (the four filters, the brick table and its selection) and the
// form that shows the edited copy.
#include <cstdio>

#include "editors/brick/main_window.h"
#include "editors/common/brick_cell.h"
#include "engine/core/log.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::be {

namespace {

/// The flag word of every table cell: enabled, visible, showing its hint.
constexpr int CellFlags = CFixedTableWidget::FlagCellEnabled | CFixedTableWidget::FlagCellVisible |
                          CFixedTableWidget::FlagCellShowHint;
constexpr int HiddenAndDisabled = brio::gui::FlagHidden | brio::gui::FlagDisabled;
constexpr std::uint32_t FlagBits[5] = {1, 2, 4, 8, 16};
/// The hit-point filter's line n - 2 also passes templates above this.
constexpr int ManyHitPoints = 3;

std::wstring Text(int value) {
    return std::to_wstring(value);
}

/// Seven significant digits: 0.5, 100, 0.3333333.
std::wstring Text(float value) {
    wchar_t text[32];
    std::swprintf(text, sizeof text / sizeof text[0], L"%.7g", static_cast<double>(value));
    return text;
}

void Enable(brio::gui::CWidget* widget, bool enabled) {
    if (!widget) return;
    if (enabled)
        widget->RemFlags(HiddenAndDisabled);
    else
        widget->AddFlags(HiddenAndDisabled);
}

template <class Edit>
void SetText(const Edit& edit, const std::wstring& text) {
    if (edit) edit->SetText(text);
}

int SelectedLine(const boost::intrusive_ptr<brio::gui::CComboBoxWidget>& combo) {
    return combo ? combo->GetSelectedLine() : 0;
}

bool PassesShape(int line, const CBrickTemplate& t) {
    if (line <= 0) return true;
    const CBrickTemplate::Shapes shape = line == 2   ? CBrickTemplate::ShapeTriangle
                                         : line == 3 ? CBrickTemplate::ShapeCircle
                                                     : CBrickTemplate::ShapeRectangle;
    return t.GetShape() == shape;
}

bool PassesFlags(int line, const CBrickTemplate& t) {
    if (line <= 0 || line > 5) return true;
    const std::uint32_t bit = FlagBits[line - 1];
    return (t.GetFlags() & bit) == bit;
}

/// Line s of n: max hp s; line n - 2 also above 3, line n - 1 also the immortal ones.
bool PassesHitPoints(int line, int lines, const CBrickTemplate& t) {
    if (t.GetMaxHp() == line || line <= 0) return true;
    if (line == lines - 2 && t.GetMaxHp() > ManyHitPoints) return true;
    return line == lines - 1 && (t.GetFlags() & CBrickTemplate::FlagImmortal) != 0;
}

}  // namespace

void CMainWindow::FilterTemplates() {
    const int setLine = SelectedLine(m_SettingFilter);
    const std::wstring setId =
        setLine > 0 ? m_SettingFilter->GetLine(static_cast<unsigned int>(setLine)) : L"";
    const int shapeLine = SelectedLine(m_ShapeFilter), flagLine = SelectedLine(m_FlagsFilter);
    const int hpLine = SelectedLine(m_HpFilter);
    const int hpLines = m_HpFilter ? static_cast<int>(m_HpFilter->EnumLines()) : 0;
    m_Working.clear();
    for (const GameSetting& set : CBrickTemplateSets::Instance().GetSettings()) {
        if (setLine > 0 && set.id != setId) continue;
        for (const auto& [id, t] : set.templates)
            if (PassesShape(shapeLine, *t) && PassesFlags(flagLine, *t) &&
                PassesHitPoints(hpLine, hpLines, *t))
                m_Working.push_back(t);
    }
}

CMainWindow::WidgetPtr CMainWindow::MakeCell(CBrickTemplate& shown) const {
    return MakeBrickCell(shown, m_Table->GetCellSize());
}

void CMainWindow::FillBrickTable() {
    if (!m_Table) return;
    m_Table->Clear();
    int selectRow = m_Working.empty() ? -1 : 0, selectColumn = selectRow;
    const CTemplateEditing::CopyMap& copies = m_Editing.GetCopies();
    for (const BrickTemplatePtr& t : m_Working) {
        const auto copy = copies.find(t);
        CBrickTemplate& shown = copy != copies.end() ? *copy->second : *t;
        const brio::misc::Vector<int> cell = m_Table->PutWidget(MakeCell(shown), -1, -1);
        m_Table->SetHintToCell(cell.y, cell.x, shown.GetId());
        m_Table->SetFlagsToCell(cell.y, cell.x, CellFlags);
        if (&shown == m_Editing.GetSelected().get() || &shown == GetEdited()) {
            selectRow = cell.y;
            selectColumn = cell.x;
        }
    }
    m_Table->SetSelectedCell(selectRow, selectColumn, true);
    m_Table->UpdateCellsPosition();
}

void CMainWindow::FillSettingCombo() {
    if (!m_SettingCombo) return;
    m_SettingCombo->ClearLines();
    for (const GameSetting& set : CBrickTemplateSets::Instance().GetSettings())
        m_SettingCombo->AddLine(set.id);
}

BrickTemplatePtr CMainWindow::GetListedTemplate(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Working.size())) return nullptr;
    return m_Working[static_cast<std::size_t>(index)];
}

void CMainWindow::ShowTemplateWidgets(bool shown) {
    for (const WidgetPtr& widget : m_TemplateWidgets) Enable(widget.get(), shown);
}

void CMainWindow::OnTemplateCellSelected() {
    const brio::misc::Vector<int> cell =
        m_Table ? m_Table->GetSelectedCell() : brio::misc::Vector<int>(-1, -1);
    BrickTemplatePtr selected;
    if (cell.x >= 0 && cell.y >= 0) {
        selected = GetListedTemplate(cell.y * m_Table->GetSizeInCells().x + cell.x);
        if (selected == m_Editing.GetSelected()) return;
    }
    if (selected) {
        ShowTemplateWidgets(true);
        m_Editing.Select(selected);
        if (m_Preview) m_Preview->SetRenderer(GetEdited()->CreateRenderer(true));
        if (brio::gui::CWidget* content = m_Table->GetCell(cell.y, cell.x)) content->RemoveAllWidgets();
        m_Table->PutWidget(MakeCell(*GetEdited()), cell.y, cell.x);
        m_Table->SetHintToCell(cell.y, cell.x, selected->GetId());
        m_Table->SetFlagsToCell(cell.y, cell.x, CellFlags);
    } else {
        ShowTemplateWidgets(false);
        m_Editing.Select(nullptr);
        if (m_Preview) m_Preview->SetRenderer(nullptr);
    }
    FillForm();
    UpdateEffectPreviews();
}

void CMainWindow::SelectTemplateCell(bool resetFilters, const CBrickTemplate* shown) {
    if (resetFilters) {
        if (m_FlagsFilter) m_FlagsFilter->SelectLine(0, true);
        if (m_HpFilter) m_HpFilter->SelectLine(0, true);
    }
    if (!m_Table) return;
    // A cell draws the template or, once it has one, its edited copy.
    const CTemplateEditing::CopyMap& copies = m_Editing.GetCopies();
    const CBrickTemplate* copy = nullptr;
    for (const auto& [registered, edited] : copies)
        if (registered.get() == shown) copy = edited.get();
    const brio::misc::Vector<int> size = m_Table->GetSizeInCells();
    for (int row = 0; row < size.y; ++row) {
        for (int column = 0; column < size.x; ++column) {
            const brio::gui::CWidget* content = m_Table->GetCell(row, column);
            if (!content) break;
            const auto& children = content->GetChildren();
            const auto* widget =
                children.empty() ? nullptr
                                 : dynamic_cast<const CBrickTemplateRendererWidget*>(children.front().get());
            const CBrickTemplate* drawn =
                widget && widget->GetRenderer() ? widget->GetRenderer()->GetTemplate().get() : nullptr;
            if (drawn && (drawn == shown || drawn == copy)) {
                m_Table->SetSelectedCell(row, column, true);
                return;
            }
        }
    }
    m_Table->SetSelectedCell(0, 0, true);
}

void CMainWindow::UpdateEffectPreviews() {
    if (m_Preview) m_Preview->UpdateEffectRenderers();
    if (!m_Table) return;
    const brio::misc::Vector<int> cell = m_Table->GetSelectedCell();
    const brio::gui::CWidget* content = m_Table->GetCell(cell.y, cell.x);
    if (!content || content->GetChildren().empty()) return;
    if (auto* widget = dynamic_cast<CBrickTemplateRendererWidget*>(content->GetChildren().front().get()))
        widget->UpdateEffectRenderers();
}

void CMainWindow::SelectByText(const Ptr<brio::gui::CComboBoxWidget>& combo, const std::wstring& value,
                               bool keepMissing) {
    if (!combo) return;
    int line = 0;
    for (int i = static_cast<int>(combo->EnumLines()) - 1; i >= 1; --i) {
        if (combo->GetLine(static_cast<unsigned int>(i)) == value) {
            line = i;
            break;
        }
    }
    // Line 0 stands for none: its event would clear a name the list does not hold.
    if (line == 0 && keepMissing && !value.empty()) {
        GetLuaLogChannel().LogString(
            brio::core::Warning, L"The brick template \"" + GetEdited()->GetId() + L"\" names \"" + value +
                                     L"\", which \"" + combo->GetId() + L"\" does not list; it is kept");
        combo->SelectLine(0, false);
        return;
    }
    combo->SelectLine(line, true);
}

void CMainWindow::FillForm() {
    const EditorBrickTemplatePtr t(GetEdited());
    if (!t) return;
    if (m_ShapeCombo) m_ShapeCombo->SelectLine(t->GetShape(), true);
    if (m_PhysicalStateCombo) m_PhysicalStateCombo->SelectLine(t->GetPhysicalState(), true);
    if (m_LightSlider) m_LightSlider->SetValue(t->GetLightCoefficient(), true);
    for (int i = 0; i < 5; ++i)
        if (m_FlagChecks[i]) m_FlagChecks[i]->Check((t->GetFlags() & FlagBits[i]) != 0, true);
    SetText(m_IdEdit, t->GetId());
    SetText(m_AngleEdit, Text(AngleInDegrees(t->GetAngle())));
    SetText(m_MaxHpEdit, Text(t->GetMaxHp()));
    SetText(m_ScoreEdit, Text(t->GetScore()));
    SetText(m_RestrainXEdit, Text(t->GetRestrainDirection().x));
    SetText(m_RestrainYEdit, Text(t->GetRestrainDirection().y));
    SetText(m_MassEdit, Text(t->GetMass()));
    SetText(m_WidthEdit, Text(t->GetShapeSize().x));
    if (t->GetShape() == CBrickTemplate::ShapeRectangle) SetText(m_HeightEdit, Text(t->GetShapeSize().y));
    const bool hardSide = (t->GetFlags() & CBrickTemplate::FlagHardSide) != 0;
    if (hardSide) SetText(m_HardSideHpEdit, Text(t->GetHpFromHardSide()));

    const CBrickTemplate::ImageMap& images = t->GetImages();
    if (!images.count(t->GetCurrentHp()))
        t->SetCurrentHp(images.empty() ? t->GetMaxHp() : images.rbegin()->first);
    if (m_ImagesList) {
        m_ImagesList->ClearLines();
        for (const auto& [hp, image] : images)
            if (hp <= t->GetMaxHp()) m_ImagesList->AddLine(image.GetImageId());
        m_ImagesList->SelectLine(t->GetHpImageIndex(t->GetCurrentHp()), true);
    }
    SelectByText(m_SettingCombo, t->GetSetting(), false);
    if (m_IdImage && t->GetCurrentImage()) m_IdImage->SetText(t->GetCurrentImage()->GetImageId());
    SelectByText(m_SoundCombo, t->GetSound(), true);
    SelectByText(m_HardSideSoundCombo, t->GetInvulnerableSound(), true);
    SelectByText(m_FeedBackCombo, t->GetFeedBack(), true);

    const int imageCount = static_cast<int>(images.size());
    // Add stays when every hit point has a picture: pressed, it says why it adds none.
    Enable(m_AddImageButton.get(), true);
    Enable(m_EditImageButton.get(), imageCount >= 1);
    Enable(m_DeleteImageButton.get(), imageCount >= 2 && m_ImagesList && m_ImagesList->EnumLines() >= 2);
    Enable(m_NextImageButton.get(), t->HasNextHpImage());
    Enable(m_SwapNextButton.get(), t->HasNextHpImage());
    Enable(m_PrevImageButton.get(), t->HasPrevHpImage());
    Enable(m_SwapPrevButton.get(), t->HasPrevHpImage());
    Enable(m_HardSideHpEdit.get(), hardSide);
    Enable(m_HardSideHpLabel.get(), hardSide);
    const bool rectangle = t->GetShape() == CBrickTemplate::ShapeRectangle;
    Enable(m_HeightLabel.get(), rectangle);
    Enable(m_HeightEdit.get(), rectangle);
}

}  // namespace tarn::be
