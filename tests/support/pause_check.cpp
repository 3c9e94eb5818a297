// Every test program checks, after each update of a game window, that the holds on the game's pause
// agree with what the window applied: paused exactly while a hold is taken, the timer "game" standing
// then. A test whose steps let the two part fails where they do.
#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "game/app/game_window.h"
#include "game/common/game_timers.h"

namespace {

void CheckPause(const tarn::CGameWindow& window) {
    const int holds = window.GetPauseHolds();
    EXPECT_EQ(window.IsPaused(), holds > 0) << holds << " holds on the game's pause";
    if (holds > 0)
        if (const brio::core::CTimer* game = tarn::FindGameTimer(L"game")) {
            EXPECT_TRUE(game->IsPaused()) << holds << " holds on the game's pause, its timer running";
        }
}

const bool g_PauseCheck = [] {
    tarn::CGameWindow::SetPauseCheck(&CheckPause);
    return true;
}();

}  // namespace
