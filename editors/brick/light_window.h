// The brick-template editor's window for its preview light: the kind (0 none; the main window gives
// the others their meaning), the light's two circles and its colour. Changes apply at once to the
// main window's light, so the preview behind shows them; OK keeps them, Cancel or Escape puts back
// the light and kind the window opened with. A box refuses text that is no number or a number out of
// its range (the small circle 0 to the big one, the big one the small one to MaxPlacement, a channel
// 0 to 255) through CheckTypedRange and shows the kept value again.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <set>
#include <vector>

#include "engine/gui/window.h"
#include "game/world/point_light.h"

namespace brio::gui {
class CComboBoxWidget;
class CEditWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn {
class CBrickTemplateRendererWidget;
}

namespace tarn::be {

class CLightWindow : public brio::gui::CWindow {
public:
    using LightPtr = boost::intrusive_ptr<CPointLight>;
    using PreviewPtr = boost::intrusive_ptr<CBrickTemplateRendererWidget>;
    using WidgetPtr = boost::intrusive_ptr<brio::gui::CWidget>;

    /// The main window's light (empty for none), the lights its preview draws with and the light
    /// kind, each kept by reference and changed in place; the preview and the bulb marker over it.
    CLightWindow(LightPtr& light, std::vector<const CLight*>& previewLights, int& lightKind,
                 const PreviewPtr& preview, const WidgetPtr& marker);
    ~CLightWindow() override;

    /// The window, the light widgets (direct children "light_..." except "light_type_..."), the
    /// controls (direct children), then the kind line of the opening kind and the controls' values.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// The controls' events; the window's script handler is not called.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Enter applies the focused edit; Escape cancels.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;

    /// Keeps the changes; ends with 1.
    void OnOk();
    /// Puts back the opening light and kind; ends with 0.
    void Cancel();
    /// The kind of the combo's selected line; a light is made for a first kind other than 0 and
    /// removed for kind 0.
    void OnLightKindSelected();

private:
    enum Edit { EditBigRadius, EditSmallRadius, EditAlpha, EditRed, EditGreen, EditBlue, EditCount };
    void ApplyEdit(int edit);
    void OnColorSliderChanged(int channel);
    void UpdateControls();
    void HandPreviewLights();

    LightPtr& m_Light;
    std::vector<const CLight*>& m_PreviewLights;
    int& m_LightKind;
    LightPtr m_SavedLight;
    int m_SavedKind;
    std::set<WidgetPtr> m_LightWidgets;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_KindCombo;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Edits[EditCount];
    /// Alpha, red, green, blue.
    boost::intrusive_ptr<brio::gui::CSliderWidget> m_Sliders[4];
    PreviewPtr m_Preview;
    WidgetPtr m_Marker;
    bool m_UpdatingControls = false;
};

}  // namespace tarn::be
