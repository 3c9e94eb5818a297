// The brick-template editor's window for one hit-point picture of a template: the picture chosen from
// the brick image groups of the settings (only those of the template's shape), its hp threshold (kept
// unique among the template's pictures) and its colour, with a preview turned like the template.
//
//   boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(&copy));
//   if (RunModalWindowFromGUI(*window, L"brick_template_editor_image_change_window", editor) == 1)
//       copy.AddHpImage(window->GetImageEntry(), window->GetHp());
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/gui/window.h"
#include "game/level_data/brick_template.h"

namespace brio::gui {
class CButtonWidget;
class CComboBoxWidget;
class CEditWidget;
class CImageWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn::be {

class CEditorBrickTemplate;
class CImageListWidget;

/// The window shown when a new picture's hp already has a picture.
constexpr const wchar_t* HpTakenWindowId = L"brick_template_hp_taken_window";

/// The slider's value (0..1) times 255, truncated, stored when it differs; false for a null slider.
bool UpdateColorChannelFromSlider(int& target, const boost::intrusive_ptr<brio::gui::CSliderWidget>& slider);

class CImageChangeWindow : public brio::gui::CWindow {
public:
    using MessageWindow = std::function<void(const std::wstring& windowId)>;

    /// A new picture for the template (not owned; may be null): no image yet, at the lowest hp from 1
    /// that has no picture (1 when all have one).
    explicit CImageChangeWindow(CEditorBrickTemplate* brickTemplate);
    /// The template's picture at hp, edited; it keeps its image and colour until another is picked.
    CImageChangeWindow(CEditorBrickTemplate* brickTemplate, const CBrickTemplate::Image& entry, int hp);
    ~CImageChangeWindow() override;

    const CBrickTemplate::Image& GetImageEntry() const { return m_Entry; }
    int GetHp() const { return m_Hp; }

    /// The window, its controls (direct children), the image groups of the "bricks" group with the
    /// one holding the picture selected, the list of its pictures and the preview.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// The controls' events; the window's script handler is not called.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Enter answers OK, which first applies a focused hp edit: a whole number 1 to max hp, or refused
    /// through ReadNumberBox (the window then stays, the edit showing the kept hp). Escape cancels.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;

    /// The hp, clamped to 1..max hp and moved to the lowest free hp when another picture has it
    /// (an edited picture keeps the template's shown hp, and may take a taken one when none is free:
    /// the two then swap).
    void SetHp(int hp);
    /// Ends with 1, or with 0 without an image; a typed hp is taken first. A new picture on an hp
    /// that has one is refused: the message window shows and the window stays open.
    void OnOk();
    /// Replaces how message windows are shown (by default modally over this window).
    void SetMessageWindow(MessageWindow show) { m_ShowMessage = std::move(show); }

private:
    void FillImageList();
    void OnImageSelected(bool force);
    /// False when the typed hp was refused.
    bool ApplyHpFromEdit();
    void OnColorSliderChanged(int channel);
    void ApplyToPreview();
    void UpdateControls();

    CBrickTemplate::Image m_Entry;
    int m_Hp = 0;
    CEditorBrickTemplate* m_Template;
    /// A new picture, not an edited one.
    bool m_Adding = false;
    MessageWindow m_ShowMessage;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_Groups;
    boost::intrusive_ptr<CImageListWidget> m_Images;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Preview;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_HpEdit;
    /// Alpha, red, green, blue.
    boost::intrusive_ptr<brio::gui::CSliderWidget> m_Sliders[4];
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_Ok;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_Cancel;
    bool m_UpdatingControls = false;
};

}  // namespace tarn::be
