// A first-time hint: a window placed beside the thing it explains (a rectangle in screen coordinates)
// with an arrow picture pointing at it from whichever quadrant of the screen the thing lies in, closed
// by its "ok_button" or "ok" button, or by Enter or Escape (the actions "key_down_enter" and
// "key_down_escape" that the game window raises on its topmost open window). A game window as host is
// paused while the bubble is open, until it is answered or goes otherwise. A bubble opened over other
// bubbles stands apart from them, and every bubble stands wholly on the screen. Settings: Constants
// "bubble_help" (arrow_image, arrow_bonus_size, window_arrow_size).
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/base/rect.h"
#include "engine/base/tracked_object.h"
#include "engine/gui/window.h"
#include "game/common/game_pause.h"

namespace brio::gui {
class CImageWidget;
class CLabelWidget;
}

namespace tarn {

class CBubbleHelpWindow : public brio::gui::CWindow {
public:
    /// The target's centre and size; the top window at this moment is the host window, paused when it
    /// runs a game.
    CBubbleHelpWindow(float targetX, float targetY, float targetWidth, float targetHeight);
    ~CBubbleHelpWindow() override;

    /// The window's own loading, then the arrow, the placement and no dragging. The placement beside
    /// the target is moved onto the screen, and off the bubbles open below this one.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// Moves the arrow by the opposite of the change, so that it stays where it is on the screen.
    void SetOffset(float x, float y) override;
    /// Closes (FlagDead, arrow hidden, the host's game resumed) on "pressed" from "ok_button" or "ok",
    /// and on the key actions; once.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// A bubble that goes unanswered gives the host's game back all the same.
    void OnLeftParent() override;

    brio::gui::CImageWidget* GetArrow() const { return m_Arrow.get(); }
    /// The window that was on top when the bubble opened, while it lives (null without one).
    brio::gui::CBaseWindow* GetHostWindow() const { return m_HostAlive ? m_HostWindow : nullptr; }
    /// Whether the bubble was answered (and is going).
    bool IsAnswered() const { return m_Answered; }
    /// Whether the bubble holds its host's game still.
    bool HoldsPause() const { return m_Pause.IsHeld(); }

private:
    /// The bubble's rectangle on the screen, room for its arrow included.
    brio::misc::Rect<float> GetScreenRect() const;
    /// The window's offset for the screen position, under the host window and its parents.
    brio::misc::Vector<float> HostOrigin() const;
    /// The screen position nearest `at` where the bubble (its arrow `arrowAt` inside it) lies on the
    /// screen and clear of the bubbles below it.
    brio::misc::Vector<float> PlaceApart(brio::misc::Vector<float> at,
                                         const brio::misc::Vector<float>& arrowAt) const;

    CPauseToken m_Pause;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Arrow;
    /// Not counted: the host holds the bubble as its child window (a counted link back would keep both,
    /// and a bubble opened over another bubble, alive for ever).
    brio::gui::CBaseWindow* m_HostWindow = nullptr;
    brio::misc::CWeakRef m_HostAlive;
    float m_TargetX, m_TargetY, m_TargetWidth, m_TargetHeight;
    bool m_Answered = false;
};

/// The text broken at blanks into lines that fit the label's width in its font (a word longer than
/// the width stands on a line of its own); the text as it is without a font or a width.
std::wstring BreakToLabelWidth(const brio::gui::CLabelWidget& label, const std::wstring& text);

/// Degrees to radians.
constexpr float DegreesToRadians(float degrees) {
    return degrees * 3.14159265358979323846f / 180.0f;
}

}  // namespace tarn
