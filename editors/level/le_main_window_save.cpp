// The level editor's window: writing the canvas back into the level's records, saving the campaigns
// and brick templates, and play-testing the level in the game's own window.
#include <filesystem>
#include <vector>

#include "editors/common/label_text_window.h"
#include "editors/common/path_editor.h"
#include "editors/common/path_editor_control.h"
#include "editors/level/brick_control.h"
#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/le_main_window.h"
#include "editors/level/light_control.h"
#include "editors/level/path_distribution.h"
#include "editors/level/selections.h"
#include "editors/level/simple_dialogs.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/app/game_window.h"
#include "game/common/game_utils.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"

namespace tarn::le {

namespace {

using brio::gui::CTreeWidget;

/// The first top-level node of that type.
const TreeNode* FindFolder(const CTreeWidget& tree, int type) {
    for (const TreeNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling())
        if (node->GetUserType() == type) return node;
    return nullptr;
}

/// The node after node in a depth-first walk below folder; null when the walk is back at folder.
const TreeNode* NextInWalk(const TreeNode* node, const TreeNode& folder) {
    if (const TreeNode* child = node->GetFirstChild()) return child;
    for (; node && node != &folder; node = node->GetParent())
        if (const TreeNode* sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

/// One record per node below the folder "Layers", in tree order: each layer numbered 0 and its
/// objects on from 1, a group before its members, the members in the group's own lists.
void WriteLayers(const TreeNode& folder, std::vector<Layer>& layers) {
    Layer* layer = nullptr;
    ObjectLists* target = nullptr;
    int counter = 0;
    for (const TreeNode* node = folder.GetFirstChild(); node; node = NextInWalk(node, folder)) {
        const TreeNode* parent = node->GetParent();
        if (layer && (!parent || parent->GetUserType() != TreeNodeGroup)) target = &layer->Objects;
        const int type = node->GetUserType();
        if (type == TreeNodeLayer) {
            counter = 0;
            layer = &layers.emplace_back();
            target = &layer->Objects;
            if (const CLayer* source = NodeLayer(node)) {
                layer->Id = source->GetName();
                source->WriteRecord(*layer);
            }
            layer->Layer = static_cast<std::uint32_t>(counter++);
            continue;
        }
        // Objects outside every layer belong to no record.
        if (!target) continue;
        CControl* control = NodeControl(node);
        if (type == TreeNodeGroup) {
            if (const auto* group = dynamic_cast<const CGroupControl*>(control)) {
                ObjectGroup& record = layer->Groups.emplace_back();
                group->WriteRecord(record.Object);
                record.Object.Layer = counter++;
                target = &record.Objects;
            }
        } else if (type == TreeNodeBrick) {
            CBrickControl::AppendBrickRecord(*node, target->Bricks, counter);
        } else if (type == TreeNodeImage) {
            if (const auto* image = dynamic_cast<const CImageControl*>(control))
                image->AppendImageRecord(target->Images, counter);
        } else if (type == TreeNodeSpecialObject) {
            CSpecialObjectControl::AppendSpecialObjectRecord(*node, target->SpecialObjects, counter);
        } else if (type == TreeNodeLight) {
            if (const auto* light = dynamic_cast<const CLightControl*>(control))
                light->AppendLightRecord(target->Lights, counter);
        }
    }
}

/// The file names (without their folders), comma-separated.
std::wstring FileNames(const std::vector<std::wstring>& paths) {
    std::wstring names;
    for (const std::wstring& path : paths) {
        if (!names.empty()) names += L", ";
        names += std::filesystem::path(path).filename().wstring();
    }
    return names;
}

/// The campaign is still one of the process's collection (compared by address, never read).
bool IsCampaignListed(const CCampaign* campaign) {
    CCampaigns& campaigns = CCampaigns::Instance();
    for (int i = 0; i < campaigns.EnumCampaigns(); ++i)
        if (campaigns.GetCampaign(i) == campaign) return true;
    return false;
}

/// The level is still one of the campaign's (compared by address, never read).
bool IsLevelOf(CCampaign& campaign, const Level* level) {
    for (const Level& candidate : campaign.GetLevels())
        if (&candidate == level) return true;
    return false;
}

}  // namespace

void CLevelEditorMainWindow::CommitLevel(bool showRefusal) {
    if (!m_CurrentLevel || !m_CurrentCampaign) return;
    if (!IsLevelOf(*m_CurrentCampaign, m_CurrentLevel)) {
        GetLuaLogChannel().LogString(brio::core::Warning,
                                     L"Level editor: the open level is gone; the canvas is not written");
        m_CurrentLevel = nullptr;
        return;
    }
    if (!IsCampaignListed(m_CurrentCampaign)) {
        // Removed or reloaded under the window: nothing saves it. The hold keeps it (and the level the
        // callers took from it) alive while it is open here.
        GetLuaLogChannel().LogString(
            brio::core::Warning,
            L"Level editor: the open level's campaign is gone; the canvas is not written");
        return;
    }
    if (!(m_CurrentCampaign->GetFlags() & CCampaign::FlagEditable)) {
        if (showRefusal) MessageWindow(L"dialog_cannot_save_campaign", this);
        return;
    }
    if (m_CurrentLevel->LoadFailed) {
        // Its canvas opened empty: the entry the campaign could not read is kept, not written over.
        GetLuaLogChannel().LogString(brio::core::Warning, L"Level editor: the level \"" + m_CurrentLevel->Name +
                                                              L"\" could not be read; it is not written back");
        return;
    }
    DistributeAllPaths(*m_Layers, *m_PathEditorControl);
    m_CurrentCampaign->SetModified();
    LevelData& data = m_CurrentLevel->GetContent();
    data.Layers.clear();
    data.Paths.clear();
    data.Selections.clear();
    if (const TreeNode* layers = FindFolder(*m_ObjectTree, TreeNodeLayers)) WriteLayers(*layers, data.Layers);
    if (const TreeNode* paths = FindFolder(*m_ObjectTree, TreeNodePaths)) {
        for (const TreeNode* node = paths->GetFirstChild(); node; node = node->GetNextSibling())
            if (node->GetUserType() == TreeNodePath && node->GetUserData())
                data.Paths.push_back(reinterpret_cast<const CPathEditor*>(node->GetUserData())->GetPath());
    }
    WriteSelections(*m_ObjectTree, data.Selections);
}

bool CLevelEditorMainWindow::SaveFiles(std::vector<std::wstring>& failed) {
    bool saved = GetSettingIdList().Save(&failed);
    saved = CCampaigns::Instance().Save(&failed) && saved;
    for (const std::wstring& path : failed)
        GetLuaLogChannel().LogString(brio::core::Error,
                                     L"Level editor: the file \"" + path + L"\" could not be saved");
    return saved;
}

void CLevelEditorMainWindow::Save() {
    CommitLevel(true);
    std::vector<std::wstring> failed;
    if (SaveFiles(failed)) return;
    const boost::intrusive_ptr<CLabelTextWindow> message(new CLabelTextWindow(L"files", FileNames(failed)));
    RunModalWindowFromGUI(*message, L"dialog_cannot_save_files", this);
}

void CLevelEditorMainWindow::SaveOnClose() {
    CommitLevel(false);
    std::vector<std::wstring> failed;
    // After a failed write the levels keep their data in memory, so that a later save still has it.
    if (!SaveFiles(failed)) return;
    // Written: the open level's contents may go with the others' (they read back as saved).
    Level* open = m_CurrentLevel;
    m_CurrentLevel = nullptr;
    CCampaigns::Instance().ClearCache();
    m_CurrentLevel = open;
}

bool CLevelEditorMainWindow::OnClose() {
    if (!CWindow::OnClose()) return false;
    if (!m_Closed) SaveOnClose();
    m_Closed = true;
    return true;
}

void CLevelEditorMainWindow::PlayTest() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    CommitLevel(true);
    const std::wstring guid = m_CurrentCampaign ? m_CurrentCampaign->GetGUIDStr() : std::wstring();
    CCampaign* campaign = CCampaigns::Instance().GetCampaignByGUID(guid);
    const int index = campaign && m_CurrentLevel ? campaign->IndexOfLevel(*m_CurrentLevel) : -1;
    if (index < 0) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Level editor: no play-test, the campaign \"" +
                                                            guid + L"\" does not hold the level");
        return;
    }
    const boost::intrusive_ptr<CGameWindow> game(new CGameWindow(true));
    game->SetRightClickPause(false);
    // A level that cannot be loaded is reported by the game window; an empty one would not end.
    if (!game->InitGame(guid, index, 0, 0, 3)) return;
    AddFlags(brio::gui::FlagHidden);
    DoModal(game);
    RestoreEditorMusic();
    RemFlags(brio::gui::FlagHidden);
}

}  // namespace tarn::le
