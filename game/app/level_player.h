// What the level asks of the player whose game it runs: the level index, the score and the length of
// the campaign. The game window's player implements it; tests give a plain double.
#pragma once

namespace tarn {

class ILevelPlayer {
public:
    virtual ~ILevelPlayer() = default;

    /// Index of the level being played, 0 for the first of the campaign.
    virtual int GetLevelIndex() const = 0;
    virtual int GetScore() const = 0;
    virtual void SetScore(int score) = 0;
    /// Number of levels of the campaign being played; 0 without a campaign.
    virtual int GetCampaignLevelCount() const = 0;
};

}  // namespace tarn
