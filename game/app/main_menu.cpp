#include "game/app/main_menu.h"

#include <atomic>
#include <cwctype>

namespace tarn {

namespace {

constexpr wchar_t CheatCode[] = {L'v', L'i', L'x', L'e', L'n'};
constexpr int CheatCodeLength = static_cast<int>(sizeof(CheatCode) / sizeof(CheatCode[0]));

std::atomic<bool> g_Cheats{false};

}  // namespace

bool CMainMenu::IsCheatsEnabled() {
    return g_Cheats;
}

void CMainMenu::SetCheatsEnabled(bool enabled) {
    g_Cheats = enabled;
}

bool CMainMenu::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    if (CWindow::OnChar(ch, keys, data, broadcast)) {
        m_Typed = 0;
        return true;
    }
    if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch))) != CheatCode[m_Typed]) {
        m_Typed = 0;
        return false;
    }
    if (++m_Typed == CheatCodeLength) {
        m_Typed = 0;
        g_Cheats = !g_Cheats;
    }
    return true;
}

}  // namespace tarn
