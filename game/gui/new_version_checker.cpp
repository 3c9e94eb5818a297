#include "game/gui/new_version_checker.h"

#include <filesystem>

#include "engine/base/number_text.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/gui/base_http_client.h"
#include "game/common/game_utils.h"
#include "game/player/game_options.h"

namespace tarn {

namespace {

// The answer's file in the current folder, removed once read.
constexpr const wchar_t* VersionsTempFile = L"versions.xml.tmp";

/// An integer attribute, 0 when missing or empty; false for any other text that is not one.
bool ReadVersionPart(const brio::core::CSettingsGroup& version, const wchar_t* name, int& out) {
    const std::wstring& text = version.GetValue(name);
    out = 0;
    return text.empty() || brio::misc::ParseWholeNumber(text, out);
}

}  // namespace

CNewVersionChecker::CNewVersionChecker(const std::wstring& id, const std::wstring& url,
                                       const brio::misc::Vector<int>& runningVersion)
    : CThreadWidget(id),
      m_Url(url),
      m_RunningVersion(runningVersion),
      m_UseIESettings(CGameOptions::Instance().GetUseIESettings()),
      m_NewestVersion(runningVersion) {}

CNewVersionChecker::~CNewVersionChecker() {
    JoinWorker();
}

bool CNewVersionChecker::IsNewer(const brio::misc::Vector<int>& a, const brio::misc::Vector<int>& b) {
    return a.x > b.x || (a.x == b.x && a.y > b.y);
}

void CNewVersionChecker::SetParent(brio::gui::CBaseWidget* parent) {
    if (parent && !IsWorkStarted())
        CGameOptions::Instance().GetUpdateOptions().LastAttemptTime = GetCurrTime();
    CThreadWidget::SetParent(parent);
}

void CNewVersionChecker::DoWork() {
    boost::intrusive_ptr<brio::gui::CBaseHTTPClient> client(
        brio::gui::CreateHTTPClient(L"http_client", m_UseIESettings));
    client->Get(m_Url, VersionsTempFile, false);
    if (client->GetState() != brio::gui::CBaseHTTPClient::StateTransferringSuccessful) return;
    brio::core::CSettings list;
    const bool loaded = list.LoadXml(VersionsTempFile);
    std::error_code ec;
    std::filesystem::remove(VersionsTempFile, ec);
    // Of a list that does not parse whole nothing is taken.
    if (loaded) ReadVersions(list);
}

void CNewVersionChecker::ReadVersions(const brio::core::CSettingsGroup& root) {
    for (const brio::core::CSettingsGroup* version = root.GetChildRef(L"version", true); version;
         version = version->GetNextSiblingRef()) {
        if (version->GetId() != L"version") continue;
        brio::misc::Vector<int> found;
        // A part that is not a number makes the entry unreadable: it is never taken as newer.
        if (!ReadVersionPart(*version, L"x", found.x) || !ReadVersionPart(*version, L"y", found.y)) continue;
        if (IsNewer(found, m_NewestVersion)) m_NewestVersion = found;
        if (IsNewer(found, m_RunningVersion) && !m_CriticalChanges)
            m_CriticalChanges = version->GetValue(L"changes") == L"critical";
    }
}

void CNewVersionChecker::DoUpdate() {
    CThreadWidget::DoUpdate();
    if (!IsDone() || m_NewestVersion == m_RunningVersion) return;
    GameUpdateOptions& options = CGameOptions::Instance().GetUpdateOptions();
    options.AvailableNewVersion = true;
    if (options.VersionInfo.Version != m_NewestVersion &&
        options.LastAttemptResult == GameUpdateOptions::Denied)
        options.LastAttemptResult = GameUpdateOptions::Allowed;
    options.VersionInfo.Version = m_NewestVersion;
    options.VersionInfo.CriticalChanges = m_CriticalChanges;
}

}  // namespace tarn
