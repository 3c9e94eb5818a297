// The brick-template editor's window for a template's visual effects and its destruction effect: the
// effect-list dialog's chosen and free lists with a preview of the selected effect on the template, a
// combo of the destruction effects of the settings (line 0: none) and a preview that replays the chosen
// one after a pause. Changes reach the template at once; Cancel puts back both the effect list and the
// destruction effect it opened with.
//
//   boost::intrusive_ptr<CEffectsChangeWindow> window(new CEffectsChangeWindow(*copy));
//   RunModalWindowFromGUI(*window, L"brick_template_editor_effects_change_window", editor);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "editors/common/effect_list_dialogs.h"
#include "game/level_data/brick_template.h"

namespace brio::core {
class CTimer;
}
namespace brio::gui {
class CComboBoxWidget;
}
namespace tarn {
class CBrickTemplateRendererWidget;
}

namespace tarn::be {

class CEffectsChangeWindow : public CDialogEffectEditBase {
public:
    /// The template (not owned) must outlive the window.
    explicit CEffectsChangeWindow(CBrickTemplate& edited);
    ~CEffectsChangeWindow() override;

    /// The lists (the template's effects chosen), the previews and the destruction effects.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Replays the destruction preview 700 ms after it finished.
    void DoUpdate() override;
    /// Ends with 0 and gives the template back its effects and destruction effect.
    void OnCancel() override;
    /// Refills the lists, then the template carries clones of the chosen effects.
    void UpdateLists() override;
    const EffectList& GetEditedEffects() const override { return m_Working->GetEffects(); }
    void SetCurrentEffect(const EffectDataPtr& effect) override;
    EffectDataPtr GetCurrentEffect() const override;
    /// The combo's line as the template's destruction effect; line 0 clears it.
    void OnDestructionEffectSelected();

private:
    BrickTemplatePtr m_Working;
    BrickTemplatePtr m_Backup;
    CBrickTemplate& m_Edited;
    BrickTemplatePtr m_Scratch;
    bool m_Waiting = false;
    brio::core::CTimer* m_Timer = nullptr;
    boost::intrusive_ptr<CBrickTemplateRendererWidget> m_EffectPreview;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_DestructionCombo;
    boost::intrusive_ptr<CBrickTemplateRendererWidget> m_DestructionPreview;
};

}  // namespace tarn::be
