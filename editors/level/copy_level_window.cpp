#include "editors/level/copy_level_window.h"

#include "editors/common/label_text_window.h"
#include "editors/level/le_main_window.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/misc/string_table.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/render/info_panel.h"

namespace tarn::le {

namespace {

bool IsEditable(const CCampaign* campaign) {
    return campaign && (campaign->GetFlags() & CCampaign::FlagEditable);
}

}  // namespace

CCopyLevelWindow::CCopyLevelWindow(Level& source, CLevelEditorMainWindow& mainWindow)
    : m_SourceLevel(source), m_MainWindow(&mainWindow) {}

CCopyLevelWindow::~CCopyLevelWindow() = default;

void CCopyLevelWindow::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    GetChildWidget(m_CampaignCombo, *this, L"campaigns", true);
    if (m_CampaignCombo) {
        CCampaigns& campaigns = CCampaigns::Instance();
        for (int i = 0; i < campaigns.EnumCampaigns(); ++i)
            if (const CCampaign* campaign = campaigns.GetCampaign(i); IsEditable(campaign))
                m_CampaignCombo->AddLine(campaign->GetId());
        if (m_CampaignCombo->EnumLines() > 1) m_CampaignCombo->SelectLine(1, true);
    }
    GetChildWidget(m_LevelNameEdit, *this, L"level_id", true);
    if (m_LevelNameEdit)
        if (const Level* source = m_SourceLevel.Get())
            m_LevelNameEdit->SetText(brio::misc::CStringTable::Instance().FormatByStringsID(source->Name));
}

int CCopyLevelWindow::TargetIndex() const {
    const int line = m_CampaignCombo ? m_CampaignCombo->GetSelectedLine() : -1;
    if (line < 0) return -1;
    CCampaigns& campaigns = CCampaigns::Instance();
    int count = 0;
    for (int i = 0; i < campaigns.EnumCampaigns(); ++i)
        if (IsEditable(campaigns.GetCampaign(i)) && count++ == line) return i;
    return -1;
}

void CCopyLevelWindow::CopyInto(const Level& source, Level& copy) const {
    // The source's contents must be in memory: the copy has no archive entry to read them from.
    const_cast<Level&>(source).GetData();
    const std::wstring id = copy.Id;
    CCampaign* campaign = copy.Campaign;
    copy = source;
    copy.Id = id;
    copy.Campaign = campaign;
    copy.Name = m_LevelNameEdit ? m_LevelNameEdit->GetText() : source.Name;
    copy.File.clear();
}

void CCopyLevelWindow::OnOk() {
    const int index = TargetIndex();
    CCampaign* target = m_SourceLevel.Get() ? CCampaigns::Instance().GetCampaign(index) : nullptr;
    if (m_SourceLevel.Get() && !target) {
        // No campaign chosen: the dialog stays open for the choice.
        MessageWindow(L"dialog_copy_level_no_campaign", this);
        return;
    }
    boost::intrusive_ptr<brio::gui::CWidget> panel;
    if (target) GetChildWidget(panel, *m_MainWindow, L"panel", true);
    if (panel) {
        boost::intrusive_ptr<brio::gui::CComboBoxWidget> campaignList;
        GetChildWidget(campaignList, *panel, L"campaign_list", true);
        if (campaignList) {
            campaignList->SelectLine(index, true);
            // A campaign the editor refused to open (its version) gets no level.
            if (m_MainWindow->GetCurrentCampaign() == target) {
                m_MainWindow->AddLevel();
                Level* copy = m_MainWindow->GetCurrentLevel();
                // The selection changes ran the editor's handlers: the source is found again.
                const Level* source = m_SourceLevel.Get();
                if (copy && source && target->IndexOfLevel(*copy) >= 0) {
                    // The new level's canvas goes first: written back later, it would replace the copy.
                    m_MainWindow->SelectLevel(-1);
                    CopyInto(*source, *copy);
                    target->SetModified();
                }
            }
            campaignList->SelectLine(-1, true);
            campaignList->SelectLine(index, true);
        }
        boost::intrusive_ptr<brio::gui::CListWidget> levelList;
        GetChildWidget(levelList, *panel, L"level_list", true);
        if (levelList) {
            levelList->SelectLine(-1, true);
            if (levelList->EnumLines() > 0)
                levelList->SelectLine(static_cast<int>(levelList->EnumLines()) - 1, true);
        }
    }
    CDialog::OnOk();
}

}  // namespace tarn::le
