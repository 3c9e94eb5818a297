// The window in which a game is played, in least form: the members the running level calls at a
// level's finish (the final effect, the fade-out and its state, the difficulty menu). The HUD, game
// flow and menus come with the game application's work; a test derives a recording double.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/window.h"

namespace tarn {

class CGameWindow : public brio::gui::CWindow {
public:
    /// Fade states.
    enum FadeState : std::int32_t { FadeDark = 0, FadeInRequested = 1, FadingIn = 2, FadeLit = 3,
                                    FadeOutRequested = 4, FadingOut = 5 };

    CGameWindow() = default;

    /// The level's finish begins: the final effect background, the lowered music and the final
    /// sound; nothing while the window has no final effect background.
    virtual void PlayFinalEffect() {}
    /// The game fades to dark; the level waits for FadeDark.
    virtual void StartFadeOut() { m_FadeState = FadeOutRequested; }
    virtual std::int32_t GetFadeState() const { return m_FadeState; }
    /// Opens the difficulty menu once, while the show-difficulty-dialog flag is set.
    virtual void ShowDifficultyMenu() { m_ShowDifDialog = false; }
    void SetShowDifDialog(bool show) { m_ShowDifDialog = show; }
    /// Number of levels of the campaign being played; 0 until the window plays a campaign (its
    /// records come with the campaign's work).
    virtual int GetCampaignLevelCount() const { return 0; }
    /// Called by the level's load for every level: the final effects of that setting.
    virtual void LoadFinalEffects(const std::wstring& settingName, bool lastLevel) { (void)settingName; (void)lastLevel; }
    /// Stops the final effect background, when there is one.
    virtual void StopFinalEffect() {}
    /// A gem was caught: the window's gem-catch particles.
    virtual void PlayGemCaughtEffect() {}

protected:
    std::int32_t m_FadeState = FadeDark;
    bool m_ShowDifDialog = false;
};

}  // namespace tarn
