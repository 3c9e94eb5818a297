// The game's pause and who holds it: the window that runs a game owns one CGamePause, and every holder
// (a hint, a menu opened by the game's flow, a debug key) takes a token from it and gives it back once.
// The game stands still while any token is held. The game window implements IGamePause; the bubble
// help window below it reaches it through that.
#pragma once

#include <functional>
#include <memory>

namespace tarn {

class CGamePause;

/// One hold on a game's pause. Move-only; given back by Release or by its destructor, once. A token
/// that outlives its owner gives back nothing.
class CPauseToken {
public:
    CPauseToken() = default;
    CPauseToken(CPauseToken&& other) noexcept;
    CPauseToken& operator=(CPauseToken&& other) noexcept;
    CPauseToken(const CPauseToken&) = delete;
    CPauseToken& operator=(const CPauseToken&) = delete;
    ~CPauseToken();

    /// Gives the hold back; later calls do nothing.
    void Release();
    bool IsHeld() const { return !m_Held.expired(); }

private:
    friend class CGamePause;
    struct State;
    explicit CPauseToken(const std::shared_ptr<State>& state);

    std::weak_ptr<State> m_Held;
};

/// Counts the tokens held and tells its owner when the game must stop (the first token) and when it
/// may run on (the last one given back).
class CGamePause {
public:
    /// `apply` (true: stop, false: run on) is called on each change of the paused state.
    explicit CGamePause(std::function<void(bool)> apply);
    ~CGamePause();
    CGamePause(const CGamePause&) = delete;
    CGamePause& operator=(const CGamePause&) = delete;

    CPauseToken Take();
    bool IsPaused() const;
    int GetHeld() const;

private:
    std::shared_ptr<CPauseToken::State> m_State;
};

class IGamePause {
public:
    virtual ~IGamePause() = default;

    /// A hold on the game's pause; the game runs on once every hold is given back.
    virtual CPauseToken TakePause() = 0;
};

}  // namespace tarn
