// The first main window of the game: it lets the branding ("branch\\branch.xml", id "loading") play,
// then starts the background loading and shows its own content; once loading is done it starts the
// game's scripts and marks itself dead, and the scripts' windows take over.
#pragma once

#include "engine/gui/window.h"

namespace tarn {
class CBranch;
}

namespace tarn {

class CLoadWindow : public brio::gui::CWindow {
public:
    CLoadWindow();
    ~CLoadWindow() override;

    /// As every window, then fully transparent until loading starts.
    void Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates) override;
    /// Starts loading at once, and the scripts once loading is done.
    void DoUpdate() override;

    CBranch* GetBranding() const { return m_Branding; }

private:
    CBranch* m_Branding = nullptr;  // held as a child
    bool m_ScriptsStarted = false;
};

}  // namespace tarn
