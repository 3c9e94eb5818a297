// What the player data ask of the game window that runs the game: its HUD refresh, the gem-to-life
// animation, the info-panel message, and the campaign it plays. The game window implements it; tests
// give a recording double.
#pragma once

#include <string>

namespace tarn {

class IGameWindowCalls {
public:
    virtual ~IGameWindowCalls() = default;

    /// Shows the player's numbers again.
    virtual void RefreshHud() = 0;
    /// Plays the gem-to-life animation, which adds the lives when it lands.
    virtual void AddLivesForGems(int lives) = 0;
    /// The info panel's message of the text key, its first "%i" replaced by the value text.
    virtual void ShowInfoPanelMessageWithValue(const std::wstring& textKey, const std::wstring& value) = 0;
    /// Id (shown as its name) and GUID text of the campaign being played; empty without one.
    virtual std::wstring GetCampaignId() const = 0;
    virtual std::wstring GetCampaignGUID() const = 0;
    /// True in the level editor's test play.
    virtual bool IsTestMode() const = 0;
};

}  // namespace tarn
