#include "editors/background/resource_lists.h"

#include <algorithm>
#include <vector>

#include "engine/core/settings_group.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/list_widget.h"

namespace tarn::bge {

using brio::core::CSettingsGroup;

namespace {

const std::wstring kId = L"id";

/// The selected line is the last one.
bool LastSelected(const brio::gui::CComboBoxWidget& groups) {
    return groups.GetSelectedLine() >= 0 &&
           static_cast<unsigned int>(groups.GetSelectedLine()) + 1 == groups.EnumLines();
}

bool HasSelection(const brio::gui::CComboBoxWidget* groups, const brio::gui::CListWidget* images) {
    return groups && images && groups->EnumLines() > 0 && groups->GetSelectedLine() >= 0 &&
           images->EnumLines() > 0 && images->GetSelectedLine() >= 0;
}

/// A picture larger than the box shrinks to fit it, keeping its proportions.
void FitIntoBox(brio::gui::CWidget& preview, const brio::misc::Vector<float>& box) {
    const brio::misc::Vector<float> size = preview.GetSize();
    if (size.x <= 0 || size.y <= 0) return;
    const float k = std::min(box.x / size.x, box.y / size.y);
    if (k < 1.0f) preview.SetSize(size.x * k, size.y * k);
}

}  // namespace

CResourceLists::CResourceLists(PreviewMaker makePreview) : m_MakePreview(std::move(makePreview)) {}

void CResourceLists::SetControls(brio::gui::CComboBoxWidget* groups, brio::gui::CListWidget* images,
                                 brio::gui::CImageBoxWidget* preview) {
    m_Groups = groups;
    m_Images = images;
    m_PreviewBox = preview;
}

void CResourceLists::FillGroups(const CSettingsGroup& root) {
    if (!m_Groups) return;
    if (const CSettingsGroup* groups = root.GetChildRef(L"bge_groups", true))
        for (const CSettingsGroup::Ptr& group : groups->GetChildren())
            if (!group->GetValue(kId).empty()) m_Groups->AddLine(group->GetValue(kId));
    m_Groups->AddLine(kParticlesLine);
    if (m_Groups->EnumLines() > 0) m_Groups->SelectLine(0, true);
}

void CResourceLists::FillResources(const CSettingsGroup& root) {
    if (!m_Groups || m_Groups->EnumLines() == 0 || !m_Images) return;
    m_Images->ClearLines();
    if (LastSelected(*m_Groups)) {
        if (const CSettingsGroup* particles = root.GetChildRef(L"Particles", true))
            AddParticleIds(*particles);
    } else {
        const int line = m_Groups->GetSelectedLine();
        const CSettingsGroup* group =
            line < 0 ? nullptr : root.GetChildByAttributeRef(L"group", kId, m_Groups->GetLine(line), true);
        if (!group) return;
        AddImageIds(*group);
    }
    if (m_Images->EnumLines() > 0) m_Images->SelectLine(0, true);
}

void CResourceLists::AddImageIds(const CSettingsGroup& group) {
    if (!m_Images) return;
    for (const CSettingsGroup::Ptr& child : group.GetChildren()) {
        AddImageIds(*child);
        if (child->GetId() == L"image" && !child->GetValue(kId).empty())
            m_Images->AddLine(child->GetValue(kId));
    }
}

void CResourceLists::AddParticleIds(const CSettingsGroup& group) {
    if (!m_Images) return;
    for (const CSettingsGroup::Ptr& child : group.GetChildren())
        if (child->GetId() == L"particle" && !child->GetValue(kId).empty())
            m_Images->AddLine(child->GetValue(kId));
}

void CResourceLists::ShowPreview() {
    if (!m_Images || !m_PreviewBox || !m_Groups) return;
    const bool made = m_Images->EnumLines() > 0 && m_Images->GetSelectedLine() >= 0;
    if (made) {
        m_PreviewBox->SetContent(nullptr);
        m_Preview.reset();
        if (m_MakePreview)
            m_Preview =
                m_MakePreview(m_Images->GetLine(m_Images->GetSelectedLine()), LastSelected(*m_Groups));
        if (m_Preview && !LastSelected(*m_Groups)) FitIntoBox(*m_Preview, m_PreviewBox->GetSize());
    }
    m_PreviewBox->SetContent(made ? m_Preview.get() : nullptr);
}

bool CResourceLists::IsParticlesSelected() const {
    return m_Groups && LastSelected(*m_Groups);
}

std::optional<ResourceSelection> CResourceLists::GetSelection() const {
    if (!HasSelection(m_Groups, m_Images)) return std::nullopt;
    return ResourceSelection{LastSelected(*m_Groups), m_Images->GetLine(m_Images->GetSelectedLine())};
}

void FillSettings(brio::gui::CComboBoxWidget& settings, const CSettingsGroup& root) {
    std::vector<std::wstring> ids;
    const auto add = [&ids](const CSettingsGroup* group) {
        if (!group) return;
        for (const CSettingsGroup::Ptr& setting : group->GetChildren()) {
            const std::wstring& id = setting->GetValue(kId);
            if (setting->GetId() == L"setting" && !id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    };
    add(root.GetChildRef(L"TarnSettings"));
    // The settings a level plays a background in: its music group and its final effects.
    if (const CSettingsGroup* constants = root.GetChildRef(L"Constants")) {
        add(constants->GetChildRef(L"music", true));
        add(constants->GetChildRef(L"final_effects"));
    }
    for (const std::wstring& id : ids) settings.AddLine(id);
}

}  // namespace tarn::bge
