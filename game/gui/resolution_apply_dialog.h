// The confirmation of a new screen mode: a script window that runs a named script function (with the
// dialog as its argument) each time its time-out has passed while it is open. Its time runs on a timer
// of its own under the root of the timer tree, so pausing "main" or "game" does not hold it.
#pragma once

#include <string>

#include "engine/gui/window.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CResolutionApplyDialog : public brio::gui::CWindow {
public:
    /// An empty window; an empty function name only counts. Time-out in milliseconds.
    CResolutionApplyDialog(const std::wstring& function, float timeout);
    ~CResolutionApplyDialog() override;

    /// Counts the frame; past the time-out calls the function on the window's script state (else on
    /// "main") and counts again from 0; then the window's own update.
    void DoUpdate() override;

    float GetElapsed() const { return m_Elapsed; }

private:
    brio::core::CTimer* m_Timer = nullptr;  // owned
    std::wstring m_Function;
    float m_Timeout;
    float m_Elapsed = 0.0f;
};

}  // namespace tarn
