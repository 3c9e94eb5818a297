// The window in which a game is played and the controller of that game: it owns the running level
// and the player, loads its HUD from "tarn_game_window", starts a campaign at a level (InitGame),
// fades every level in and out, moves on to the next level, adds records and saves progress, hands
// the win and the loss to the scripts, keeps the HUD current (sliding panels, gem-to-life flight,
// finish effects), pauses into the script menus and answers the cheat and debug keys. Main thread.
//
//   boost::intrusive_ptr<CGameWindow> window(new CGameWindow(false));
//   window->InitGame(campaignGuid, 0, 0, 0, 3);     // every frame after: window->UpdateTree()
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/vector.h"
#include "engine/gui/window.h"
#include "game/common/game_pause.h"
#include "game/level_data/campaign.h"
#include "game/player/game_window_calls.h"
#include "game/world/level_window_calls.h"

namespace brio::core {
class CTimer;
}
namespace brio::gui {
class CImageWidget;
class CLabelWidget;
}  // namespace brio::gui
namespace brio::lua {
class CLua;
}

namespace tarn {

class CBackgroundWidget;
class CLevel;
class CLevelWidget;
class CParticleWidget;
class CPlayer;
namespace le {
class CCampaign;
}

class CGameWindow : public brio::gui::CWindow, public IGameWindowCalls, public ILevelWindowCalls, public IGamePause {
public:
    /// One HUD panel that slides in at every level's start.
    struct InfoPanelGroup {
        float beforeMoveDelay = 0;
        float moveTime = 0;
        brio::misc::Vector<float> startOffset;
        /// Each widget with its home position.
        std::vector<std::pair<boost::intrusive_ptr<brio::gui::CWidget>, brio::misc::Vector<float>>> widgets;
        /// The group's start sound plays once in the window's life.
        bool soundPlayed = false;
    };

    /// The whole window: timers under "game", level and player, `game.g_Level` in the main script
    /// state, the HUD from the GUI settings. Test mode is the level editor's test play.
    explicit CGameWindow(bool testMode);
    ~CGameWindow() override;

    /// The window, then the HUD: fade time, flight speed, panels, HUD widgets, level texts, level widget.
    void Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates) override;

    /// Starts the game at that level of the campaign. False when there is no such level (logged on
    /// "lua", the player's level index kept) or it cannot be loaded (logged, a message box); either
    /// way the window is left without a level and nothing is saved.
    bool InitGame(const std::wstring& campaignGuid, int levelIndex, int score, int gems, int lives);
    /// The scripts' hold: true takes one, false gives back the newest of those the scripts took and
    /// of those of the menus the window opened for them to answer (pause menu, difficulty question);
    /// nothing when none is held. The end of a game (won, lost, unplayable) is held by the window
    /// itself until the game is left or starts afresh: no script gives it back.
    void PauseGame(bool pause);
    /// The timer "game" and the sounds of the group "sound" stand while any hold is taken.
    CPauseToken TakePause() override { return m_Pause.Take(); }
    /// True while any hold is taken.
    bool IsPaused() const { return m_Paused; }
    /// Holds taken and not given back.
    int GetPauseHolds() const { return m_Pause.GetHeld(); }
    /// Lives += n, with the add-life particles.
    void AddLivesToPlayer(int n);
    int GetLevelIndex() const;
    void SetShowDifDialog(bool show) { m_ShowDifDialog = show; }
    /// The next update pauses into the game menu, unless a window has opened over the game by then.
    void ShowOptionsOnNextUpdate() { m_OpenMenuOnNextUpdate = true; }
    void SetRightClickPause(bool allowed) { m_RightClickPause = allowed; }
    /// The player's progress into the current profile (nothing in test mode or without one).
    void SaveProgress(bool gameEnded);

    // What the player asks of the window.
    void RefreshHud() override;
    /// Starts the gem-to-life flight (a call during a flight only plays the sound).
    void AddLivesForGems(int lives) override;
    void ShowInfoPanelMessageWithValue(const std::wstring& textKey, const std::wstring& value) override;
    /// Empty before any InitGame.
    std::wstring GetCampaignId() const override;
    std::wstring GetCampaignGUID() const override;
    bool IsTestMode() const override { return m_TestMode; }

    // What the level asks of the window.
    void PlayFinalEffect() override;
    void StartFadeOut() override { m_FadeState = FadeOutRequested; }
    std::int32_t GetFadeState() const override { return m_FadeState; }
    void ShowDifficultyMenu() override;
    int GetCampaignLevelCount() const override;
    void LoadFinalEffects(const std::wstring& settingName, bool lastLevel) override;
    void StopFinalEffect() override;
    void PlayGemCaughtEffect() override;

    // Input and frame.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// The game flow of one frame.
    void DoUpdate() override;
    /// The window, then the fade overlay; the child window is drawn above both.
    void DoDraw(brio::graphics::CRenderer* renderer) override;

    CLevel* GetLevel() const { return m_Level.get(); }
    CPlayer* GetPlayer() const { return m_Player.get(); }
    float GetOverlayAlpha() const { return m_OverlayAlpha; }
    float GetFadeTime() const { return m_FadeTime; }
    int GetPanelState() const { return m_PanelState; }
    bool IsGameEnded() const { return m_GameEnded; }
    bool IsFlying() const { return m_Flying; }
    bool IsLanding() const { return m_Landing; }
    const std::vector<InfoPanelGroup>& GetInfoPanelGroups() const { return m_InfoPanelGroups; }
    brio::core::CTimer* GetLevelTimer() const { return m_LevelTimer; }
    const std::wstring& GetFinalSoundName() const { return m_FinalSoundName; }
    float GetMusicDuckTime() const { return m_MusicDuckTime; }
    /// The in-game mouse mode ("ingame_mouse"), read by the first window built in the process.
    static int GetInGameMouseMode();
    /// Tests: the next window built reads the mode again.
    static void ForgetInGameMouseMode();
    /// Tests: a check of the window's pause that runs after every update of a window with a level
    /// (null: none).
    using PauseCheck = void (*)(const CGameWindow&);
    static void SetPauseCheck(PauseCheck check) { s_PauseCheck = check; }

protected:
    /// A bare window for doubles of the level's tests: no level, player, timers or HUD.
    CGameWindow();

    std::int32_t m_FadeState = FadeDark;
    bool m_ShowDifDialog = false;

private:
    struct HudLabels;

    void LoadHud();
    void FindHudWidgets();
    void UpdatePanels();
    void PlacePanelGroup(const InfoPanelGroup& group, const brio::misc::Vector<float>& offset);
    void UpdateFade();
    void UpdateFlight();
    /// The gem-to-life hint, once its sound has ended and no window is open over the game.
    void UpdateGemToLiveHint();
    /// Level end of step 8; false when the frame ends there (test mode, or the next level cannot be loaded).
    bool EndLevel();
    /// The log line and the message box of a level that cannot be played (index from 0).
    void ReportUnloadedLevel(const le::CCampaign* campaign, int levelIndex) const;
    /// A record of the game's score in "Local" when it beats the list's lowest and a profile is current.
    void EnterRecord();
    void LoseGame();
    void UpdateCursorClip(bool pausing);
    /// Stops or runs on the timer "game" and the sounds of the group "sound".
    void ApplyPause(bool pause);
    /// A hold for a menu the scripts answer: theirs to give back with PauseGame(false).
    void HoldForMenu() { m_CallPauses.push_back(TakePause()); }
    /// Holds the game at its end (once, whichever end comes).
    void HoldAtEnd() {
        if (!m_EndPause.IsHeld()) m_EndPause = TakePause();
    }
    /// Gives back the holds of the game's flow and of the debug key.
    void GiveBackHolds();
    /// Gives back every hold the window has and empties its level: a newer game window plays now.
    void LeaveGame();
    void HandleCheatKey(int key);
    void DropBonus(int key);
    void DropGem();
    void CaptureThumbnail();
    void TriggerBurst(CParticleWidget* pre, CParticleWidget* post);
    /// The script function with the window first and the further arguments; logged when missing.
    template <class... Args>
    void CallScript(const char* name, const Args&... args);
    void RaiseOnChild(const wchar_t* event);
    bool HasStatistics() const;

    bool m_TestMode = false;
    float m_OverlayAlpha = 255.0f;
    float m_FadeTime = 5000.0f;
    brio::core::CTimer* m_FadeTimer = nullptr;   // owned
    brio::core::CTimer* m_LevelTimer = nullptr;  // owned
    brio::core::CTimer* m_PanelTimer = nullptr;  // owned
    brio::misc::Vector<int> m_SavedCursor;
    std::vector<InfoPanelGroup> m_InfoPanelGroups;
    int m_PanelState = 0;
    brio::lua::CLua* m_Lua = nullptr;
    std::unique_ptr<CPlayer> m_Player;
    /// The player's campaign, held while the window lives: it outlives its removal from the collection.
    le::CCampaignHold m_PlayingCampaign;
    std::unique_ptr<CLevel> m_Level;
    bool m_LevelLoaded = false;
    int m_LastSecond = 0;
    bool m_OpenMenuOnNextUpdate = false;

    std::unique_ptr<HudLabels> m_Labels;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_BallImage;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_GemImage;
    boost::intrusive_ptr<CParticleWidget> m_AddLivePre, m_AddLivePost, m_AddGemPre, m_AddGemPost, m_GemParticlePre,
        m_GemParticlePost, m_GemToLive;
    boost::intrusive_ptr<CBackgroundWidget> m_FinalBackground;
    boost::intrusive_ptr<CLevelWidget> m_LevelWidget;
    std::wstring m_FinalSoundName;
    float m_MusicDuckTime = 0;
    std::uint32_t m_GemToLiveSound = 0;
    brio::misc::Vector<float> m_GemIconCentre;
    brio::misc::Vector<float> m_LivesIconCentre;

    /// Sets `game.g_Level` of the main script state to this window's level.
    void PublishLevel();

    static inline PauseCheck s_PauseCheck = nullptr;
    /// The window whose game was started last (its level's bodies are the physics scene's), or null.
    static inline CGameWindow* s_Playing = nullptr;
    bool m_GameEnded = false;
    /// The paused state as applied to the timer and the sounds.
    bool m_Paused = false;
    /// The holds of scripts and of the menus they answer, last taken last; the end of the game's
    /// hold; the debug key's hold.
    std::vector<CPauseToken> m_CallPauses;
    CPauseToken m_EndPause;
    CPauseToken m_DebugPause;
    /// Declared after the holds it gives out, so that it goes first and they give back nothing then.
    CGamePause m_Pause{[this](bool pause) { ApplyPause(pause); }};
    bool m_RightClickPause = true;
    bool m_FinalBackgroundOn = false;
    brio::misc::Vector<float> m_FlightPos;
    brio::misc::Vector<float> m_FlightDirection{1.0f, 0.0f};
    bool m_Flying = false;
    float m_FlightSpeed = 40.0f;
    bool m_Landing = false;
    int m_LivesToAdd = 0;
    std::wstring m_LastFinalSetting;
    int m_LastFinalIndex = -1;
};

}  // namespace tarn
