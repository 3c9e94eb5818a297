#include "game/gui/file_checker.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/number_text.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/misc/system_utils.h"
#include "game/common/game_utils.h"
#include "platform/path.h"

namespace tarn {

namespace {

// What CalcFileCRC gives for a file it could not read.
constexpr long UnreadableCRC = -1;

}  // namespace

CFileChecker::CFileChecker(const std::wstring& id) : brio::gui::CWidget(id, brio::gui::LayerTop, 0) {}

CFileChecker::~CFileChecker() {
    m_Worker.Abort();
}

void CFileChecker::Run(const std::wstring& path) {
    if (m_Worker.IsBusy()) {
        GetLuaLogChannel().LogString(brio::core::Warning,
                                     "CFileChecker::Run: a check is running; the new one is refused");
        return;
    }
    // Begin clears the pause; a pause asked for before the run holds for it.
    const bool paused = m_Worker.IsPaused();
    if (!m_Worker.Begin("CFileChecker::Run")) return;
    m_Worker.Pause(paused);
    m_ListPath = path;
    ++m_RunCount;
    m_ChangedFiles.clear();
    m_Worker.Run([this] { CheckFiles(); }, true);
}

long CFileChecker::CalcFileCRC(const std::wstring& name) const {
    return brio::misc::CalcFileCRC(name);
}

void CFileChecker::CheckFiles() {
    m_WorkerFiles.clear();
    m_Worker.SetState(StateChecking);
    m_Worker.SetProgress(0.0f);
    brio::core::CSettings list;
    // A list that does not parse whole counts as none.
    const brio::core::CSettingsGroup* files = list.LoadXml(m_ListPath) ? list.GetChildRef(L"files") : nullptr;
    if (files) {
        const unsigned int count = files->EnumChildren();
        unsigned int i = 1;
        for (const brio::core::CSettingsGroup* entry = files->GetFirstChildRef(); entry;
             entry = entry->GetNextSiblingRef(), ++i) {
            if (m_Worker.IsAborted()) {
                m_Worker.SetState(StateAborted);
                return;
            }
            FileInfo info;
            info.Location = entry->GetValue(L"location");
            info.Name = entry->GetValue(L"name");
            const std::wstring& sizeText = entry->GetValue(L"size");
            if (!brio::misc::ParseWholeNumber(sizeText, info.Size)) info.Size = 0;
            info.Zip = entry->GetValue(L"zip") == L"true";
            // An expected CRC that is no number can match no file.
            const std::wstring& crcText = entry->GetValue(L"crc");
            int expected = 0;
            const bool crcKnown = crcText.empty() || brio::misc::ParseWholeNumber(crcText, expected);
            std::error_code ec;
            bool changed = !std::filesystem::exists(brio::platform::NativePath(info.Name), ec);
            if (!changed) {
                const long crc = CalcFileCRC(info.Name);
                changed = crc != UnreadableCRC && (!crcKnown || crc != expected);
            }
            if (changed) m_WorkerFiles.push_back(info);
            m_Worker.SetProgress(std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f));
        }
    }
    m_Worker.SetProgress(1.0f);
    m_Worker.SetState(StateCheckingEnded);
}

void CFileChecker::TakeChangedFiles() {
    if (m_Worker.GetState() == StateChecking || m_TakenRun == m_RunCount) return;
    m_ChangedFiles = m_WorkerFiles;
    m_TakenRun = m_RunCount;
}

unsigned int CFileChecker::EnumChangedFiles() {
    TakeChangedFiles();
    return static_cast<unsigned int>(m_ChangedFiles.size());
}

CFileChecker::IterFileInfsT CFileChecker::GetChangedFiles() {
    TakeChangedFiles();
    return IterFileInfsT(m_ChangedFiles);
}

void CFileChecker::DoUpdate() {
    brio::gui::CWidget::DoUpdate();
    m_Worker.Announce(*this);
}

}  // namespace tarn
