// The effects a window element names in "show_effect" and "hide_effect": the window grows or shrinks
// about its centre and fades in or out while the screen behind it darkens or clears, all on the
// application clock. Their settings are the "gui_effect" elements "show_window_effect",
// "hide_window_effect" and "shadow_window_effect" of the group "Effects". A closed window leaves its
// parent's child-window slot at once; a CDrawWindowWidget in the parent window keeps drawing it while
// the hide animation plays and releases it when it is removed.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/matrix.h"
#include "engine/base/color.h"
#include "engine/gui/base_window.h"
#include "engine/gui/effect.h"
#include "engine/gui/effect_timer.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// The "gui_effect" element with that id anywhere below "Effects"; null when there is none.
const brio::core::CSettingsGroup* FindGuiEffect(const std::wstring& id);

/// Scales the widget about its centre from the begin to the end scale; the widget is disabled (not
/// updated) while it runs.
class CWindowShowHideBaseEffect : public brio::gui::CEffect {
public:
    /// "begin_scale" and "end_scale" ("x y"; 1 1 when absent, a missing number 0), "time" and
    /// "shift_time" of that gui_effect.
    explicit CWindowShowHideBaseEffect(const std::wstring& id);

    void InitWidget(brio::gui::CBaseWidget& widget) override;
    void UpdateWidget(brio::gui::CBaseWidget& widget) override;

private:
    void ApplyScale(brio::gui::CBaseWidget& widget, float sx, float sy) const;

    float m_BeginScale[2] = {1.0f, 1.0f};
    float m_EndScale[2] = {1.0f, 1.0f};
    brio::misc::Matrix<float> m_Matrix = brio::misc::MatrixIdentity();
    brio::gui::EffectSchedule m_Schedule{0.0f, 0.0f};
    brio::misc::Vector<float> m_Size;
    brio::misc::Vector<float> m_Offset;
};

/// "show_window_effect": the scaling, and with a "shadow_window_effect" a growing shadow and a fade
/// from "begin_color" to the window's own colour.
class CWindowShowEffect : public CWindowShowHideBaseEffect {
public:
    CWindowShowEffect();
    void InitWidget(brio::gui::CBaseWidget& widget) override;
};

/// "hide_window_effect": ends the window's constant shadow and hands the window to a
/// CDrawWindowWidget in its parent window, which plays the scaling, the fade to "end_color" and the
/// clearing shadow, and is removed after "shift_time" + "time". Without both gui_effect elements the
/// window simply vanishes.
class CWindowHideEffect : public CWindowShowHideBaseEffect {
public:
    CWindowHideEffect();
    void InitWidget(brio::gui::CBaseWidget& widget) override;
    /// One scaling step, then dead: the animation runs on the draw widget.
    void UpdateWidget(brio::gui::CBaseWidget& widget) override;
};

/// Fills the whole screen behind the widget with a colour fading from one to another; at its end a
/// constant CWindowShadowEffect takes over when keep shadow is set.
class CWindowChangeShadowEffect : public brio::gui::CEffect {
public:
    CWindowChangeShadowEffect(const brio::graphics::Color& from, const brio::graphics::Color& to,
                              float duration, float delay, bool keepShadow);

    void InitWidget(brio::gui::CBaseWidget& widget) override;
    void UpdateWidget(brio::gui::CBaseWidget& widget) override;
    void PreDraw(brio::gui::CBaseWidget& widget, brio::graphics::CRenderer* renderer) override;

private:
    brio::graphics::Color m_From;
    brio::graphics::Color m_To;
    brio::gui::EffectSchedule m_Schedule;
    bool m_KeepShadow;
};

/// Fills the whole screen behind the widget with "shadow_color" of "shadow_window_effect" until it is
/// marked dead.
class CWindowShadowEffect : public brio::gui::CEffect {
public:
    CWindowShadowEffect();
    void PreDraw(brio::gui::CBaseWidget& widget, brio::graphics::CRenderer* renderer) override;
    const brio::graphics::Color& GetShadowColor() const { return m_Color; }

private:
    brio::graphics::Color m_Color;
};

/// Keeps drawing a closed window inside its former parent window: takes the window's offset and size
/// (the window's offset becomes 0, 0), joins the parent window's children, draws the window under its
/// own offset, scale and colour, and releases it when destroyed.
class CDrawWindowWidget : public brio::gui::CWidget {
public:
    explicit CDrawWindowWidget(const brio::gui::CBaseWindow::WindowPtr& window);

    void DoDraw(brio::graphics::CRenderer* renderer) override;
    brio::gui::CBaseWindow* GetWindow() const { return m_Window.get(); }

protected:
    void ListDrawnWidgets(std::vector<const brio::gui::CBaseWidget*>& drawn) const override {
        CWidget::ListDrawnWidgets(drawn);
        drawn.push_back(m_Window.get());
    }

private:
    brio::gui::CBaseWindow::WindowPtr m_Window;
};

/// Registers "show_window_effect" and "hide_window_effect" in the GUI-effect factory.
struct RegisterWindowShowEffect {
    RegisterWindowShowEffect();
};
struct RegisterWindowHideEffect {
    RegisterWindowHideEffect();
};

}  // namespace tarn
