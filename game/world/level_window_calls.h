// What the level asks of the game window that runs it: the end-of-level effects and fade, the
// difficulty menu, the campaign's length and the gem-catch particles. The game window implements it
// and hands itself to the level; tests give a recording double.
#pragma once

#include <cstdint>
#include <string>

namespace tarn {

class ILevelWindowCalls {
public:
    /// Fade states.
    enum FadeState : std::int32_t { FadeDark = 0, FadeInRequested = 1, FadingIn = 2, FadeLit = 3,
                                    FadeOutRequested = 4, FadingOut = 5 };

    virtual ~ILevelWindowCalls() = default;

    /// The final effect background, the lowered music and the final sound.
    virtual void PlayFinalEffect() = 0;
    /// The game fades to dark; the level waits for FadeDark.
    virtual void StartFadeOut() = 0;
    virtual std::int32_t GetFadeState() const = 0;
    /// Opens the difficulty menu once per profile options, while the flag is set.
    virtual void ShowDifficultyMenu() = 0;
    /// Number of levels of the campaign being played; 0 without one.
    virtual int GetCampaignLevelCount() const = 0;
    /// The final effect and sound of that setting.
    virtual void LoadFinalEffects(const std::wstring& settingName, bool lastLevel) = 0;
    virtual void StopFinalEffect() = 0;
    /// The gem-catch particles.
    virtual void PlayGemCaughtEffect() = 0;
};

}  // namespace tarn
