// The update check: a thread widget that, once it has a parent, downloads the version list
// "versions.xml" from its URL on its worker thread and finds the newest published version and whether
// any version newer than the running one has critical changes. Back on the main thread it records a
// newer version in the update options of the game options; the options file keeps them.
//
// Version list: the first element "version" anywhere in the document and its following siblings
// named "version", each with the integers "x" and "y" (0 when missing or empty) and "changes"
// ("critical" marks critical changes). Versions order by x, then by y.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/vector.h"
#include "game/gui/thread_widget.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

class CNewVersionChecker : public CThreadWidget {
public:
    /// Takes the system-proxy switch from the current profile options.
    CNewVersionChecker(const std::wstring& id, const std::wstring& url,
                       const brio::misc::Vector<int>& runningVersion);
    ~CNewVersionChecker() override;

    /// Stamps LastAttemptTime of the update options when the check starts, then starts it.
    void SetParent(brio::gui::CBaseWidget* parent) override;
    /// Once the work is done: a version newer than the running one sets AvailableNewVersion, Version
    /// and CriticalChanges; a Denied answer given to another version becomes Allowed.
    void DoUpdate() override;

    /// Valid once IsDone: the newest version seen (the running one when none is newer).
    const brio::misc::Vector<int>& GetNewestVersion() const { return m_NewestVersion; }
    bool HasCriticalChanges() const { return m_CriticalChanges; }

    /// (a.x, a.y) comes after (b.x, b.y).
    static bool IsNewer(const brio::misc::Vector<int>& a, const brio::misc::Vector<int>& b);

protected:
    void DoWork() override;

private:
    /// Reads the version elements of a loaded list into the results.
    void ReadVersions(const brio::core::CSettingsGroup& root);

    std::wstring m_Url;
    brio::misc::Vector<int> m_RunningVersion;
    bool m_UseIESettings;
    brio::misc::Vector<int> m_NewestVersion;
    bool m_CriticalChanges = false;
};

using CNewVersionCheckerPtrT = boost::intrusive_ptr<CNewVersionChecker>;

}  // namespace tarn
