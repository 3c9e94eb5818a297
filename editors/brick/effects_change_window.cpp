#include "editors/brick/effects_change_window.h"

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/gui/combo_box_widget.h"
#include "game/common/game_utils.h"
#include "game/level_data/effect_data.h"
#include "game/render/info_panel.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::be {

namespace {

/// The pause (ms) before the destruction preview plays again.
constexpr float ReplayPause = 700.0f;

void ShowOn(const boost::intrusive_ptr<CBrickTemplateRendererWidget>& preview, CBrickTemplate& shown) {
    if (preview) preview->SetRenderer(shown.CreateRenderer(true));
}

}  // namespace

CEffectsChangeWindow::CEffectsChangeWindow(CBrickTemplate& edited)
    : m_Working(edited.Clone()), m_Backup(edited.Clone()), m_Edited(edited), m_Scratch(new CBrickTemplate()) {
    if (brio::core::CApplication* app = brio::core::GetApplication())
        m_Timer = app->GetTimeManager().AttachTimer(std::wstring());
    for (const EffectDataPtr& effect : m_Working->GetEffects())
        if (effect) AddPossibleEffect(effect->Clone());
}

CEffectsChangeWindow::~CEffectsChangeWindow() {
    if (m_Timer) m_Timer->Destroy();
}

void CEffectsChangeWindow::Load(const brio::core::CSettingsGroup& description,
                                const brio::core::CSettingsGroup& templates) {
    CDialogEffectEditBase::Load(description, templates);
    GetChildWidget(m_EffectPreview, *this, L"brick_effect_preview", true);
    GetChildWidget(m_DestructionCombo, *this, L"destruction_effect_combobox", true);
    GetChildWidget(m_DestructionPreview, *this, L"destruction_effect_preview", true);
    UpdateLayout();
    if (m_DestructionCombo) {
        m_DestructionCombo->SelectLine(0, false);
        const brio::core::CSettingsGroup* effects =
            GetSettingsRoot().GetChild(L"AllPossibleEffect").GetChildRef(L"BrickPossibleDestructionEffects");
        if (effects) {
            for (const brio::core::CSettingsGroup::Ptr& child : effects->GetChildren()) {
                const std::wstring id = child->GetValue(L"id");
                m_DestructionCombo->AddLine(id);
                const EffectDataPtr& current = m_Working->GetDestroyEffect();
                if (current && current->GetId() == id)
                    m_DestructionCombo->SelectLine(static_cast<int>(m_DestructionCombo->EnumLines()) - 1,
                                                   true);
            }
        }
    }
    UpdateLists();
}

void CEffectsChangeWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    const boost::intrusive_ptr<CEffectsChangeWindow> hold(this);
    CDialogEffectEditBase::OnChildAction(event, sender);
    if (event == L"line_selected" && m_DestructionCombo && sender == m_DestructionCombo.get())
        OnDestructionEffectSelected();
}

void CEffectsChangeWindow::DoUpdate() {
    CDialogEffectEditBase::DoUpdate();
    if (!m_DestructionPreview || !m_DestructionPreview->IsFinished() || !m_Timer) return;
    if (!m_Waiting) {
        m_Waiting = true;
        m_Timer->SetTime(0.0f);
    } else if (m_Timer->GetTime() > ReplayPause) {
        m_Waiting = false;
        ShowOn(m_DestructionPreview, *m_Scratch);
    }
}

void CEffectsChangeWindow::OnCancel() {
    CDialogEffectEditBase::OnCancel();
    // Both the effects and the destruction effect go back to what the window opened with.
    m_Edited.ClearEffects();
    for (const EffectDataPtr& effect : m_Backup->GetEffects())
        m_Edited.AddEffect(effect ? effect->Clone() : effect);
    m_Edited.SetDestroyEffect(m_Backup->GetDestroyEffect());
}

void CEffectsChangeWindow::UpdateLists() {
    CDialogEffectEditBase::UpdateLists();
    m_Edited.ClearEffects();
    for (const EffectDataPtr& effect : WithUnofferedEffects(m_Backup->GetEffects(), GetChosenEffects()))
        m_Edited.AddEffect(effect);
}

void CEffectsChangeWindow::SetCurrentEffect(const EffectDataPtr& effect) {
    m_Working->ClearEffects();
    if (effect) m_Working->AddEffect(effect);
    ShowOn(m_EffectPreview, *m_Working);
}

EffectDataPtr CEffectsChangeWindow::GetCurrentEffect() const {
    const EffectList& effects = m_Working->GetEffects();
    return effects.empty() ? EffectDataPtr() : effects.front();
}

void CEffectsChangeWindow::OnDestructionEffectSelected() {
    if (!m_DestructionCombo) return;
    m_Scratch->ClearEffects();
    const int line = m_DestructionCombo->GetSelectedLine();
    if (line == 0) {
        m_Edited.SetDestroyEffect(nullptr);
        return;
    }
    brio::core::CSettingsGroup node{std::wstring()};
    node.AddAttribute(L"destruction_effect", m_DestructionCombo->GetLine(static_cast<unsigned int>(line)));
    m_Scratch->AddEffect(CreateEffectData<CDestructionEffectData>(node));
    ShowOn(m_DestructionPreview, *m_Scratch);
    m_Edited.SetDestroyEffect(m_Scratch->GetEffects().empty() ? EffectDataPtr()
                                                              : m_Scratch->GetEffects().front());
}

}  // namespace tarn::be
