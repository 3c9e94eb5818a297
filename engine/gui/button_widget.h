// A push button: one picture holding its four state pictures side by side (normal, over, pressed,
// disabled), an optional caption label (a child, coloured per state), a cross-fade between the state
// pictures and a press sound. A left press and release on it (the release may come anywhere: the
// window's capture brings it) raise "pressed" to the parent through OnButtonPressed.
#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/gui/effect_timer.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"

namespace brio::gui {

class CButtonWidget : public CWidget {
public:
    enum States { StateNormal = 0, StateOver = 1, StatePressed = 2, StateDisabled = 3 };
    static constexpr int StateCount = 4;
    using LabelPtr = boost::intrusive_ptr<CLabelWidget>;
    using ImagePtr = boost::intrusive_ptr<CImageWidget>;

    /// No picture and no label (the factory's "button_widget").
    CButtonWidget();
    /// The label (may be null) becomes a child; the mask gains mouse moves and releases.
    CButtonWidget(const graphics::CImage& image, const LabelPtr& label, const std::wstring& id,
                  unsigned int layer, int broadcastMask);

    /// Cuts the picture into the four state pictures and sizes the button (a quarter of the picture
    /// wide, or the label's size when larger).
    void SetImage(const graphics::CImage& image);
    /// The state's picture (states 0 to 3; null otherwise).
    CImageWidget* GetStateImage(int state) const;
    const LabelPtr& GetLabel() const { return m_Label; }

    /// The label's text; nothing without a label.
    void SetText(const std::wstring& text);
    /// The caption colour of a state (0 to 3; others are ignored).
    void SetLabelColor(States state, const graphics::Color& color);
    States GetButtonState() const { return m_State; }
    /// The disabled state (only the disabled picture shows), or back to normal; nothing when unchanged.
    void DisableButton(bool disable);
    /// Cross-fades from the first state's picture to the second's over the fade time (at once
    /// without one); the label takes the shown state's colour.
    void SetButtonState(States from, States to);
    /// Milliseconds of the cross-fade; 0 switches at once.
    void SetFadeTime(float time) { m_FadeTime = time; }
    void SetPressSound(const std::wstring& id) { m_PressSound = id; }

    /// Plays the press sound, then raises "pressed" to the parent.
    virtual void OnButtonPressed();

    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;

    /// From the "button_template" and then the element: "image", "color_normal", "color_over",
    /// "color_pressed", "color_disabled", "press_sound", "fade_time", and for the caption "font",
    /// "text" and "font_scale"; then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    /// The state pictures (the fading one under the shown one), then the children.
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    bool Contains(const misc::Vector<int>& point) const;
    /// To the state, through SetButtonState, when it differs.
    void ChangeState(States to);
    void FitSize();
    /// The caption becomes a child, centred, following the button's size.
    void TakeLabel(const LabelPtr& label);
    void LoadKeys(const core::CSettingsGroup& group);

    States m_State = StateNormal;
    States m_FadeFrom = StateNormal;
    float m_FadeStart = 0.0f;
    float m_FadeTime = 0.0f;
    bool m_Pressed = false;
    std::array<ImagePtr, StateCount> m_Images;
    std::array<graphics::Color, StateCount> m_LabelColors;
    LabelPtr m_Label;
    std::wstring m_PressSound;
    CEffectTimer m_Timer{nullptr};
};

}  // namespace brio::gui
