// A check box: a box picture with a check mark over it, a grey box and grey mark for the unspecified
// state, and a caption to the right. A left click (press and release on it) checks an unchecked or
// unspecified box and unchecks a checked one, raising "check_changed" through OnCheckChanged. With a
// check time the mark fades in or out over that many milliseconds.
#pragma once

#include "engine/graphics/image.h"
#include "engine/gui/effect_timer.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"

namespace brio::gui {

class CCheckboxWidget : public CWidget {
public:
    enum CheckStates { StateUnchecked = 0, StateChecked = 1, StateUnspecified = 2 };

    /// No pictures, no caption (the factory's "checkbox_widget").
    CCheckboxWidget();
    /// The font is not owned (null: no caption drawn); the mask gains mouse moves.
    CCheckboxWidget(const graphics::CImage& boxImage, const graphics::CImage& checkImage,
                    const graphics::CFont* font, const std::wstring& caption, const std::wstring& id,
                    unsigned int layer, int broadcastMask);

    /// Checked or unchecked; with notify OnCheckChanged, also when the state stays.
    void Check(bool checked, bool notify);
    bool IsChecked() const { return m_State == StateChecked; }
    /// The grey box and mark show; no event.
    void SetUnspecifiedState();
    int GetState() const { return m_State; }
    /// Milliseconds the mark takes to appear or go (0: at once).
    void SetCheckTime(float time) { m_CheckTime = time; }
    CLabelWidget* GetCaption() const { return m_Caption.get(); }

    /// "check_changed" to the parent.
    virtual void OnCheckChanged();

    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// From the "checkbox_template" and then the element: "box_image", "check_image",
    /// "grey_box_image", "grey_check_image", "check_time", and for the caption "font", "text",
    /// "justify_h", "justify_v", "font_scale"; then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void Build();
    void LoadKeys(const core::CSettingsGroup& group);
    /// The box at the left, the caption beside it; the widget takes their joint size.
    void Arrange();
    void ShowImages();

    int m_State = StateUnchecked;
    float m_CheckTime = 0.0f;
    float m_ChangeStart = 0.0f;
    bool m_Pressed = false;
    boost::intrusive_ptr<CImageWidget> m_Box, m_CheckMark, m_GreyBox, m_GreyCheck;
    boost::intrusive_ptr<CLabelWidget> m_Caption;
    CEffectTimer m_Timer{nullptr};
};

}  // namespace brio::gui
