// The first main window of the game: it lets the branding play, then starts the background loading
// and shows its own content; once loading is done it starts the game's scripts and marks itself
// dead, and the scripts' windows take over.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/gui/window.h"

namespace tarn {

class CBranch;

class CLoadWindow : public brio::gui::CWindow {
public:
    /// With the branding "loading" of "branch\\branch.xml" in the game's folder, above everything.
    CLoadWindow();
    ~CLoadWindow() override;

    /// As every window, then fully transparent until loading starts.
    void Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates) override;
    /// Starts loading once the branding has finished, and the scripts once loading is done.
    void DoUpdate() override;
    /// Null only when it could not be made.
    CBranch* GetBranch() const { return m_Branch.get(); }

private:
    boost::intrusive_ptr<CBranch> m_Branch;
    bool m_ScriptsStarted = false;

};

}  // namespace tarn
