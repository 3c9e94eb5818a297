// The window class of the game's main menu. Its layout and behaviour come from its description and
// script table; it adds a hidden typed code that switches the game window's cheat keys on and off.
#pragma once

#include "engine/gui/window.h"

namespace tarn {

class CMainMenu : public brio::gui::CWindow {
public:
    CMainMenu() = default;

    /// The window (its script's ".OnChar", else its children) first; a character it takes restarts
    /// the code. Otherwise a letter of the code (in either case) is taken, any other restarts it.
    bool OnChar(wchar_t ch, int keys, int data, bool broadcast) override;

    /// The process-wide switch the code flips; off at start, never saved.
    static bool IsCheatsEnabled();
    static void SetCheatsEnabled(bool enabled);

private:
    int m_Typed = 0;
};

}  // namespace tarn
