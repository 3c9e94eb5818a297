#include "editors/level/special_object_dialogs.h"

#include <algorithm>

#include "editors/level/image_control.h"
#include "editors/level/layer.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "game/render/info_panel.h"

namespace tarn::le {

namespace {

using GenericDialog = CObjectsChangeDialog<CSpecialObjectControl>;
/// The heaviest black hole a box takes.
constexpr double MaxHoleMass = 1.0e9;

/// The parameter blocks of kind Param of the controls, in order.
template <class Param>
std::vector<Param*> ParamsOf(const std::vector<CSpecialObjectControl*>& controls) {
    std::vector<Param*> params;
    for (const CSpecialObjectControl* control : controls)
        if (auto* param = dynamic_cast<Param*>(control->GetParam())) params.push_back(param);
    return params;
}

template <class Get>
std::wstring CommonText(const std::vector<CBlackHoleParam*>& holes, Get get) {
    const std::optional<float> common = CommonValue(holes, get);
    return common ? FloatText(*common) : std::wstring();
}

EditDialogPtr MakeDialog(EditDialogKind kind, CLevelEditorMainWindow* owner,
                         const SpecialObjectControls& controls, LayerList* layers,
                         const CObjectDialogBase::PathsPtr& paths) {
    if (controls.empty()) return nullptr;
    boost::intrusive_ptr<CObjectDialogBase> dialog;
    const wchar_t* id = L"dialog_special_object_edit";
    switch (kind) {
        case EditDialogKind::BlackHole:
            dialog = new CBlackHoleDialog(owner, controls, layers, paths);
            id = L"dialog_black_hole_edit";
            break;
        case EditDialogKind::Portal:
            dialog = new CPortalDialog(owner, controls, layers, paths);
            id = L"dialog_portal_edit";
            break;
        case EditDialogKind::Generic:
            dialog = new GenericDialog(owner, controls, layers, paths);
            break;
    }
    LoadObjectDialog(*dialog, id);
    return dialog;
}

}  // namespace

// --- black holes ---

CBlackHoleDialog::~CBlackHoleDialog() = default;

std::vector<CBlackHoleParam*> CBlackHoleDialog::Holes() const {
    return ParamsOf<CBlackHoleParam>(m_Selection);
}

void CBlackHoleDialog::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    GenericDialog::Load(description, templates);
    GetChildWidget(m_Mass, *this, L"edit_mass", false);
    GetChildWidget(m_Radius, *this, L"edit_radius", false);
    GetChildWidget(m_Clockwise, *this, L"check_clockwise", false);
}

void CBlackHoleDialog::UpdateFields() {
    GenericDialog::UpdateFields();
    const std::vector<CBlackHoleParam*> holes = Holes();
    if (m_Mass)
        m_Mass->SetText(CommonText(holes, [](const CBlackHoleParam& hole) { return hole.GetMass(); }));
    if (m_Radius)
        m_Radius->SetText(CommonText(holes, [](const CBlackHoleParam& hole) { return hole.GetRadius(); }));
    if (m_Clockwise) {
        const bool clockwise =
            !holes.empty() && std::all_of(holes.begin(), holes.end(),
                                          [](const CBlackHoleParam* hole) { return hole->IsClockwise(); });
        m_Clockwise->Check(clockwise, false);
    }
}

void CBlackHoleDialog::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    GenericDialog::OnChildAction(event, sender);
    if (!sender) return;
    if (event == L"lost_focus" &&
        ((m_Mass && sender == m_Mass.get()) || (m_Radius && sender == m_Radius.get()))) {
        const bool mass = m_Mass && sender == m_Mass.get();
        brio::gui::CEditWidget& edit = mass ? *m_Mass : *m_Radius;
        const std::vector<CBlackHoleParam*> holes = Holes();
        if (const auto typed = ReadObjectsBox(edit.GetText(), holes.size(), NumberKind::Real, 0.0,
                                              mass ? MaxHoleMass : MaxPlacement, this)) {
            const float value = static_cast<float>(*typed);
            for (CBlackHoleParam* hole : holes) {
                if (mass)
                    hole->SetMass(value);
                else
                    hole->SetRadius(value);
            }
        }
        edit.SetText(mass ? CommonText(holes, [](const CBlackHoleParam& hole) { return hole.GetMass(); })
                          : CommonText(holes, [](const CBlackHoleParam& hole) { return hole.GetRadius(); }));
        RefitSelection();
    } else if (event == L"check_changed" && m_Clockwise && sender == m_Clockwise.get()) {
        const bool clockwise = m_Clockwise->IsChecked();
        for (CBlackHoleParam* hole : Holes()) hole->SetClockwise(clockwise);
        UpdateFields();
        RefitSelection();
    }
}

// --- portals ---

CPortalDialog::~CPortalDialog() = default;

std::vector<CPortalParam*> CPortalDialog::Portals() const {
    return ParamsOf<CPortalParam>(m_Selection);
}

void CPortalDialog::AppendPortalIds(const std::vector<std::wstring>& ids) {
    m_PortalIds.insert(m_PortalIds.end(), ids.begin(), ids.end());
}

void CPortalDialog::Load(const brio::core::CSettingsGroup& description,
                         const brio::core::CSettingsGroup& templates) {
    GenericDialog::Load(description, templates);
    GetChildWidget(m_PortalList, *this, L"combobox_portal_ids", false);
}

void CPortalDialog::FillLists() {
    GenericDialog::FillLists();
    if (!m_PortalList) return;
    m_PortalList->ClearLines();
    for (const std::wstring& id : m_PortalIds) m_PortalList->AddLine(id);
}

void CPortalDialog::UpdateFields() {
    GenericDialog::UpdateFields();
    if (!m_PortalList || m_Selection.empty()) return;
    const auto* first = dynamic_cast<const CPortalParam*>(m_Selection.front()->GetParam());
    std::wstring target = first ? first->GetExitPortal() : std::wstring();
    for (const CPortalParam* portal : Portals())
        if (portal->GetExitPortal() != target) {
            target.clear();
            break;
        }
    const int line = target.empty() ? -1 : static_cast<int>(m_PortalList->FindLine(target));
    if (line >= 0)
        m_PortalList->SelectLine(line, true);
    else
        m_PortalList->SelectLine(-1, false);
}

void CPortalDialog::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    GenericDialog::OnChildAction(event, sender);
    if (event != L"line_selected" || !m_PortalList || sender != m_PortalList.get()) return;
    const int line = m_PortalList->GetSelectedLine();
    if (line < 0) return;
    const std::wstring exit = m_PortalList->GetLine(static_cast<unsigned int>(line));
    for (CPortalParam* portal : Portals()) portal->SetExitPortal(exit);
    RefitSelection();
}

// --- opening ---

void InstallSpecialObjectDialogs() {
    SetEditDialogMaker(&MakeDialog);
}

std::vector<std::wstring> ExitPortalIds(const LayerList& layers) {
    std::vector<std::wstring> ids;
    for (const LayerPtr& layer : layers.GetLayers())
        for (const ControlPtr& control : layer->GetControls())
            if (const auto* special = dynamic_cast<const CSpecialObjectControl*>(control.get()))
                if (special->GetData().Template == ExitPortalTemplateId) ids.push_back(special->GetName());
    return ids;
}

boost::intrusive_ptr<CObjectDialogBase> MakeSpecialObjectDialog(CLevelEditorMainWindow* owner,
                                                                const SpecialObjectControls& controls,
                                                                LayerList* layers,
                                                                const CObjectDialogBase::PathsPtr& paths) {
    if (controls.empty()) return nullptr;
    const std::wstring& firstTemplate = controls.front()->GetData().Template;
    const bool same = std::all_of(
        controls.begin(), controls.end(),
        [&firstTemplate](const CSpecialObjectControl* c) { return c->GetData().Template == firstTemplate; });
    SpecialObjectParamPtr param(controls.front()->GetParam());
    if (!param) param = new CSpecialObjectParam;
    const auto dialog = boost::dynamic_pointer_cast<CObjectDialogBase>(
        param->CreateEditDialog(owner, controls, layers, paths, same));
    if (auto* portal = dynamic_cast<CPortalDialog*>(dialog.get()))
        if (layers) portal->AppendPortalIds(ExitPortalIds(*layers));
    return dialog;
}

}  // namespace tarn::le
