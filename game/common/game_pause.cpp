#include "game/common/game_pause.h"

#include <utility>

namespace tarn {

struct CPauseToken::State {
    int held = 0;
    std::function<void(bool)> apply;
};

CPauseToken::CPauseToken(const std::shared_ptr<State>& state) : m_Held(state) {}

CPauseToken::CPauseToken(CPauseToken&& other) noexcept : m_Held(std::move(other.m_Held)) {
    other.m_Held.reset();
}

CPauseToken& CPauseToken::operator=(CPauseToken&& other) noexcept {
    if (this != &other) {
        Release();
        m_Held = std::move(other.m_Held);
        other.m_Held.reset();
    }
    return *this;
}

CPauseToken::~CPauseToken() { Release(); }

void CPauseToken::Release() {
    const std::shared_ptr<State> state = m_Held.lock();
    m_Held.reset();
    if (!state || state->held <= 0) return;
    if (--state->held == 0 && state->apply) state->apply(false);
}

CGamePause::CGamePause(std::function<void(bool)> apply) : m_State(std::make_shared<CPauseToken::State>()) {
    m_State->apply = std::move(apply);
}

CGamePause::~CGamePause() { m_State->apply = nullptr; }

CPauseToken CGamePause::Take() {
    if (m_State->held++ == 0 && m_State->apply) m_State->apply(true);
    return CPauseToken(m_State);
}

bool CGamePause::IsPaused() const { return m_State->held > 0; }

int CGamePause::GetHeld() const { return m_State->held; }

}  // namespace tarn
