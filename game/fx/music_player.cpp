#include "game/fx/music_player.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/misc/system_utils.h"
#include "engine/sound/audio_manager.h"
#include "game/common/game_utils.h"
#include "platform/path.h"

namespace tarn {

namespace {

// Where the music groups' folders lie.
constexpr const wchar_t* MusicFolder = L"music";
// How many started files the history keeps.
constexpr std::size_t HistorySize = 3;
// Music files are streamed: one sound of a definition at a time.
constexpr int MusicMaxConcurrent = 1;
constexpr float FullVolume = 100.0f;

std::wstring JoinMusicPath(const std::wstring& folder, const std::wstring& file) {
    return std::wstring(MusicFolder) + L"\\" + folder + L"\\" + file;
}

/// The names of the folder's files matching the pattern (case ignored), sorted by code unit.
std::vector<std::wstring> FindFiles(const std::wstring& folder, const char* pattern) {
    std::vector<std::wstring> names;
    const std::string native = brio::platform::NativePath(std::wstring(MusicFolder) + L"\\" + folder);
    DIR* dir = opendir(native.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (fnmatch(pattern, name.c_str(), FNM_CASEFOLD) != 0) continue;
        std::error_code ec;
        if (std::filesystem::is_directory(native + "/" + name, ec)) continue;
        names.push_back(brio::misc::Utf8ToWide(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

CMusicPlayer& CMusicPlayer::Instance() {
    static CMusicPlayer player;
    return player;
}

brio::sound::CAudioManager* CMusicPlayer::GetAudioManager() const {
    if (m_AudioManager) return m_AudioManager;
    return brio::sound::GetApplicationAudioManager();
}

const brio::core::CSettingsGroup& CMusicPlayer::GetMusicSettings() const {
    return GetConstantsSettings().GetChild(L"music");
}

std::vector<std::wstring> CMusicPlayer::GetGroupFiles(const std::wstring& group) const {
    std::vector<std::wstring> files;
    const brio::core::CSettingsGroup& music = GetConstantsSettings().GetChild(L"music", true);
    const brio::core::CSettingsGroup* setting = music.GetChildByAttributeRef(L"setting", L"id", group, true);
    if (!setting) return files;
    for (const brio::core::CSettingsGroup* child = setting->GetFirstChildRef(); child;
         child = child->GetNextSiblingRef()) {
        const std::wstring& folder = child->GetValue(L"folder_name");
        if (child->GetId() == L"folder") {
            for (const char* pattern : {"*.ogg", "*.mp3"})
                for (const std::wstring& name : FindFiles(folder, pattern))
                    files.push_back(JoinMusicPath(folder, name));
        } else if (child->GetId() == L"file") {
            const std::vector<std::wstring> names =
                FindFiles(folder, brio::misc::WideToUtf8(child->GetValue(L"file_name")).c_str());
            if (!names.empty()) files.push_back(JoinMusicPath(folder, names.front()));
        }
    }
    return files;
}

std::wstring CMusicPlayer::PickNextFile(const std::wstring& group) const {
    std::vector<std::wstring> files = GetGroupFiles(group);
    // A file plays at most twice in a row when its group has others.
    const std::size_t n = m_History.size();
    if (n >= 2 && files.size() >= 2 && m_History[n - 1] == m_History[n - 2]) {
        const std::wstring twice = m_History[n - 1];
        files.erase(std::remove(files.begin(), files.end(), twice), files.end());
    }
    if (files.empty()) return std::wstring();
    const brio::core::CTimeManager* time = m_TimeManager;
    if (!time)
        if (const brio::core::CApplication* app = brio::core::GetApplication()) time = &app->GetTimeManager();
    const float now = time ? time->GetTime() : static_cast<float>(brio::misc::GetTickCount());
    brio::misc::SRand(static_cast<unsigned int>(now));
    return files[static_cast<std::size_t>(brio::misc::Rand()) % files.size()];
}

void CMusicPlayer::PushHistory(const std::wstring& path) {
    m_History.push_back(path);
    while (m_History.size() > HistorySize) m_History.pop_front();
}

std::uint32_t CMusicPlayer::Start(const std::wstring& path, float volume, int repeatCount) {
    brio::sound::CAudioManager* audio = GetAudioManager();
    if (!audio) return 0;
    audio->AddSoundType(path, GetMusicSettings().GetValue(L"group_name"), path, MusicMaxConcurrent);
    using brio::sound::Unchanged;
    using brio::sound::UnchangedInt;
    return audio->Play(path, Unchanged, volume, UnchangedInt, repeatCount, Unchanged);
}

void CMusicPlayer::StopWithoutSlide() {
    if (brio::sound::CAudioManager* audio = GetAudioManager()) {
        audio->Stop(m_Handle, 0.0f);
        if (!m_History.empty()) audio->RemoveSoundType(m_History.back());
    }
    m_Handle = 0;
}

void CMusicPlayer::Play(const std::wstring& group) {
    if (m_PendingFile.empty() || group != m_CurrentGroup) m_PendingFile = PickNextFile(group);
    if (m_PendingFile.empty()) {
        StopWithoutSlide();
        return;
    }
    brio::sound::CAudioManager* audio = GetAudioManager();
    const brio::core::CSettingsGroup& start = GetMusicSettings().GetChild(L"start");
    const bool keepsPlaying =
        !m_History.empty() && m_History.back() == m_PendingFile && audio && audio->IsSoundPlaying(m_Handle);
    if (!keepsPlaying) {
        StopWithoutSlide();
        m_Handle = Start(m_PendingFile, start.GetFloatValue(L"start_volume"), 1);
        if (m_Handle != 0) {
            m_CurrentGroup = group;
            PushHistory(m_PendingFile);
        }
    }
    if (audio)
        audio->SetVolume(m_Handle, start.GetFloatValue(L"end_volume"), start.GetFloatValue(L"time"), 0.0f);
    m_PendingFile.clear();
}

void CMusicPlayer::PlayWithoutSlide(const std::wstring& path) {
    if (!m_History.empty() && m_History.back() == path && m_Handle != 0) return;
    StopWithoutSlide();
    const float volume = GetMusicSettings().GetChild(L"start").GetFloatValue(L"end_volume");
    m_Handle = Start(path, volume, brio::sound::RepeatForever);
    if (m_Handle != 0) {
        m_CurrentGroup.clear();
        PushHistory(path);
    }
}

void CMusicPlayer::Update() {
    brio::sound::CAudioManager* audio = GetAudioManager();
    if (!audio || !audio->IsSoundPlaying(m_Handle)) {
        Play(m_CurrentGroup);
        return;
    }
    const float stopTime = GetMusicSettings().GetChild(L"stop").GetFloatValue(L"time");
    if (stopTime >= audio->GetLength(m_Handle) - audio->GetPosition(m_Handle)) PlayNext(m_CurrentGroup);
}

void CMusicPlayer::PlayNext(const std::wstring& group) {
    m_PendingFile = PickNextFile(group);
    // The same file is to follow itself: no fade.
    if (!m_History.empty() && m_History.back() == m_PendingFile) return;
    FadeOut();
}

void CMusicPlayer::FadeOut() {
    brio::sound::CAudioManager* audio = GetAudioManager();
    if (!audio) return;
    const brio::core::CSettingsGroup& stop = GetMusicSettings().GetChild(L"stop");
    const float time = stop.GetFloatValue(L"time");
    audio->SetVolume(m_Handle, stop.GetFloatValue(L"start_volume"), 0.0f, 0.0f);
    audio->SetVolume(m_Handle, stop.GetFloatValue(L"end_volume"), time, 0.0f);
    audio->Stop(m_Handle, time);
}

bool CMusicPlayer::DuckForLevelEnd(float delay) {
    brio::sound::CAudioManager* audio = GetAudioManager();
    if (!audio) return false;
    audio->SetVolume(m_Handle, GetMusicSettings().GetFloatValue(L"level_end_volume"), 0.0f, 0.0f);
    return audio->SetVolume(m_Handle, FullVolume, 0.0f, delay);
}

}  // namespace tarn
