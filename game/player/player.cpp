#include "game/player/player.h"

#include <algorithm>
#include <limits>

#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/player/difficulty.h"
#include "game/player/game_window_calls.h"

namespace tarn {

namespace {

constexpr const wchar_t* kGemsForLifeKey = L"gems_for_getting_life";

}  // namespace

CPlayer::CPlayer(IGameWindowCalls* gameWindow) : m_GameWindow(gameWindow) {}

void CPlayer::RefreshHud() {
    if (m_GameWindow) m_GameWindow->RefreshHud();
}

void CPlayer::SetLevelIndex(int index) {
    m_LevelIndex = index;
    RefreshHud();
}

void CPlayer::SetLives(int lives) {
    m_Lives = lives;
    RefreshHud();
}

void CPlayer::SetScore(int score) {
    m_Score = score;
    RefreshHud();
}

namespace {

int SaturatingSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void CPlayer::AddLives(int n) { SetLives(SaturatingSum(m_Lives, n)); }

void CPlayer::AddScore(int n) { SetScore(SaturatingSum(m_Score, n)); }

void CPlayer::SetGems(int count, bool checkForLives) {
    if (checkForLives && count >= 0 && count > m_Gems) {
        const CDifficulty& difficulty = CDifficulty::Instance();
        const int step = difficulty.GetIntValue(kGemsForLifeKey);
        // A missing, zero or negative step grants nothing rather than dividing by it.
        if (step > 0) {
            const int lives = count / step - m_Gems / step;
            if (lives > 0 && m_GameWindow) {
                const std::wstring& textKey =
                    GetConstantsSettings().GetChild(L"live").GetChild(L"gem").GetValue(L"text");
                m_GameWindow->ShowInfoPanelMessageWithValue(textKey, difficulty.GetValue(kGemsForLifeKey));
                m_GameWindow->AddLivesForGems(lives);
            }
        }
    }
    m_Gems = count;
    RefreshHud();
}

}  // namespace tarn
