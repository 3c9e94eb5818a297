// game/player: the player data (options, profiles, difficulty, records, statistics) and their saves.
// The player of the running game: the campaign, lives, gems, score and current level index. The game
// window owns one and every change refreshes its HUD; collecting gems past each multiple of the
// difficulty's gems_for_getting_life earns a life.
#pragma once

namespace tarn {

namespace le {
class CCampaign;
}
class IGameWindowCalls;

class CPlayer {
public:
    /// All numbers 0, no campaign; the game window is not owned and may be null.
    explicit CPlayer(IGameWindowCalls* gameWindow);

    void SetLevelIndex(int index);
    void SetLives(int lives);
    void SetScore(int score);
    /// Lives and score grow by n, held within the range of int (no count wraps around).
    void AddLives(int n);
    void AddScore(int n);
    /// With the check set, first earns the lives that the new count brings (see the .cpp).
    void SetGems(int count, bool checkForLives);

    int GetLives() const { return m_Lives; }
    int GetGems() const { return m_Gems; }
    int GetScore() const { return m_Score; }
    int GetLevelIndex() const { return m_LevelIndex; }
    le::CCampaign* GetCampaign() const { return m_Campaign; }
    void SetCampaign(le::CCampaign* campaign) { m_Campaign = campaign; }
    IGameWindowCalls* GetGameWindow() const { return m_GameWindow; }

private:
    void RefreshHud();

    le::CCampaign* m_Campaign = nullptr;
    int m_Lives = 0;
    int m_Gems = 0;
    int m_Score = 0;
    int m_LevelIndex = 0;
    IGameWindowCalls* m_GameWindow;
};

}  // namespace tarn
