// A window that runs a game and can hold it still: what a hint opened over it asks of it. The game
// window implements it; the bubble help window below it reaches it through this.
#pragma once

namespace tarn {

class IGamePause {
public:
    virtual ~IGamePause() = default;

    /// Counted: each pause needs one resume.
    virtual void PauseGame(bool pause) = 0;
};

}  // namespace tarn
