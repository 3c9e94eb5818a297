#include "editors/level/simple_dialogs.h"

#include <iterator>
#include <utility>

#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "editors/level/template_tables.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/render/info_panel.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::le {

namespace {

constexpr const wchar_t* CannotSaveCampaignMessage = L"dialog_cannot_save_campaign";
constexpr const wchar_t* IdEdit = L"edit_id";
/// The campaign dialog's filters, in the order the palette filler takes them.
const wchar_t* const CampaignFilterIds[] = {L"filter_setting", L"filter_shape", L"filter_hp", L"filter_flag"};

bool IsIdCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'(' ||
           c == L')' || c == L'_' || c == L' ';
}

/// The edit box's text; empty without one.
std::wstring TextOf(const boost::intrusive_ptr<brio::gui::CEditWidget>& edit) {
    return edit ? edit->GetText() : std::wstring();
}

/// The id a dialog's edit box may hold, checked with the editor's two messages.
bool ValidateEditedId(brio::gui::CBaseWindow* dialog, const std::wstring& text) {
    return ValidateId(dialog, text, IdEmptyMessage, IncorrectCharactersMessage, std::wstring());
}

/// The template a palette cell draws; null for an empty cell or another kind of picture.
const CBrickTemplate* TemplateOfCell(const CFixedTableWidget& table, int row, int column) {
    const brio::gui::CWidget* cell = table.GetCell(row, column);
    if (!cell || cell->GetChildren().empty()) return nullptr;
    const auto* picture =
        dynamic_cast<const CBrickTemplateRendererWidget*>(cell->GetChildren().front().get());
    if (!picture || !picture->GetRenderer()) return nullptr;
    return picture->GetRenderer()->GetTemplate().get();
}

}  // namespace

bool IsValidId(const std::wstring& text, const std::wstring& extra) {
    for (const wchar_t c : text)
        if (!IsIdCharacter(c) && extra.find(c) == std::wstring::npos) return false;
    return true;
}

bool ValidateId(brio::gui::CBaseWindow* parent, const std::wstring& text, const std::wstring& emptyMessage,
                const std::wstring& badMessage, const std::wstring& extra) {
    if (text.empty()) {
        MessageWindow(emptyMessage, parent);
        return false;
    }
    if (!IsValidId(text, extra)) {
        MessageWindow(badMessage, parent);
        return false;
    }
    return true;
}

CDialogSelectionEdit::~CDialogSelectionEdit() = default;

void CDialogSelectionEdit::Load(const brio::core::CSettingsGroup& description,
                                const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    GetChildWidget(m_Edit, *this, IdEdit, false);
    SetChildFocused(m_Edit.get());
    if (m_Edit) m_Edit->SetText(m_GetName());
}

void CDialogSelectionEdit::OnOk() {
    const std::wstring name = TextOf(m_Edit);
    if (!ValidateEditedId(this, name)) return;
    CDialog::OnOk();
    m_SetName(name);
}

CDialogNewCampaign::CDialogNewCampaign(std::wstring proposal) : m_Id(std::move(proposal)) {}

CDialogNewCampaign::~CDialogNewCampaign() = default;

void CDialogNewCampaign::Load(const brio::core::CSettingsGroup& description,
                              const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    GetChildWidget(m_Edit, *this, IdEdit, false);
    if (!m_Edit) return;
    SetChildFocused(m_Edit.get());
    m_Edit->SetText(m_Id);
    m_Edit->SelectText(0, static_cast<int>(m_Edit->GetText().size()));
}

void CDialogNewCampaign::OnOk() {
    const std::wstring id = TextOf(m_Edit);
    if (!ValidateEditedId(this, id)) return;
    CDialog::OnOk();
    m_Id = id;
}

CDialogCampaignEdit::CDialogCampaignEdit(const CCampaign& campaign)
    : m_Guid(campaign.GetGUIDStr()),
      m_SavedTemplate(campaign.GetBonusBrickTemplate()),
      m_Filters(std::size(CampaignFilterIds)) {}

CCampaign* CDialogCampaignEdit::Campaign() const { return CCampaigns::Instance().GetCampaignByGUID(m_Guid); }

CDialogCampaignEdit::~CDialogCampaignEdit() = default;

void CDialogCampaignEdit::Load(const brio::core::CSettingsGroup& description,
                               const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    for (std::size_t i = 0; i < m_Filters.size(); ++i) {
        boost::intrusive_ptr<brio::gui::CComboBoxWidget>& filter = m_Filters[i];
        GetChildWidget(filter, *this, CampaignFilterIds[i], false);
        // The descriptions cannot preselect a line: the palette opens unfiltered.
        SelectFirstLineIfNone(filter);
    }
    GetChildWidget(m_Table, *this, L"brick_templates_list", true);
    if (const auto& sets = m_Filters.front())
        for (const GameSetting& setting : GetSettingIdList()) sets->AddLine(setting.id);
    UpdateTemplateTable();
    if (const CCampaign* campaign = Campaign()) ShowBonusBrick(campaign->GetBonusBrickTemplate());
}

void CDialogCampaignEdit::ShowBonusBrick(const std::wstring& id) {
    if (auto label =
            boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(GetWidget(L"brick_template_id", true)))
        label->SetText(id);
}

void CDialogCampaignEdit::UpdateTemplateTable() {
    FillBrickTemplateTable(m_Table.get(), m_Filters[0].get(), m_Filters[1].get(), m_Filters[2].get(),
                           m_Filters[3].get());
    const CCampaign* campaign = Campaign();
    if (!m_Table) return;
    const std::wstring current = campaign ? campaign->GetBonusBrickTemplate() : std::wstring();
    const brio::misc::Vector<int> size = m_Table->GetSizeInCells();  // (columns, rows)
    int foundRow = -1, foundColumn = -1;
    for (int row = 0; row < size.y && foundRow < 0; ++row)
        for (int column = 0; column < size.x; ++column) {
            const brio::gui::CWidget* cell = m_Table->GetCell(row, column);
            if (!cell || cell->GetChildren().empty()) break;
            const CBrickTemplate* shown = TemplateOfCell(*m_Table, row, column);
            if (shown && campaign && shown->GetId() == current) {
                foundRow = row;
                foundColumn = column;
                break;
            }
        }
    m_Selecting = true;
    m_Table->SetSelectedCell(foundRow, foundColumn, false);
    m_Selecting = false;
}

void CDialogCampaignEdit::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    CDialog::OnChildAction(event, sender);
    if (!sender || !IsRunning()) return;
    if (event == L"line_selected") {
        for (const auto& filter : m_Filters)
            if (filter && sender == filter.get()) {
                UpdateTemplateTable();
                return;
            }
    } else if (event == L"cell_selected" && m_Table && sender == m_Table.get() && !m_Selecting) {
        const brio::misc::Vector<int> cell = m_Table->GetSelectedCell();  // (column, row)
        const CBrickTemplate* chosen = TemplateOfCell(*m_Table, cell.y, cell.x);
        CCampaign* campaign = Campaign();
        if (!chosen || !campaign) return;
        campaign->SetBonusBrickTemplate(chosen->GetId());
        ShowBonusBrick(chosen->GetId());
    }
}

void CDialogCampaignEdit::OnOk() {
    CCampaign* campaign = Campaign();
    if (!campaign) return OnCancel();
    if (!(campaign->GetFlags() & CCampaign::FlagEditable)) {
        MessageWindow(CannotSaveCampaignMessage, this);
        OnCancel();
        return;
    }
    campaign->SetModified();
    CDialog::OnOk();
}

void CDialogCampaignEdit::OnCancel() {
    CDialog::OnCancel();
    // The message window of OnOk may have run scripts: the campaign is looked up again.
    if (CCampaign* campaign = Campaign()) campaign->SetBonusBrickTemplate(m_SavedTemplate);
}

}  // namespace tarn::le
