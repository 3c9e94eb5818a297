#include "game/player/game_options.h"

#include <loki/Singleton.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/gui/cursor.h"
#include "engine/misc/system_utils.h"
#include "engine/sound/audio_manager.h"
#include "game/common/save_file.h"
#include "platform/window.h"

namespace tarn {

namespace {

constexpr const wchar_t* kOptionsFile = L"saves\\options.xml";

unsigned int ModeSize(int size) {
    return static_cast<unsigned int>(std::max(size, 0));
}

/// The smallest window the game is played in, and the size that replaces one the display cannot show.
constexpr int MinWindowWidth = 640, MinWindowHeight = 480;
constexpr int FallbackWidth = 1024, FallbackHeight = 768;
/// The longest side a window may have on a display that reports no mode.
constexpr unsigned int UnknownDisplaySide = 16384;

/// A zero side asks for the desktop's mode; a negative one in full screen as well.
bool FitsDisplay(int width, int height, bool fullScreen) {
    if (width == 0 || height == 0 || (fullScreen && (width < 0 || height < 0))) return true;
    if (width < MinWindowWidth || height < MinWindowHeight) return false;
    const brio::platform::CWindowSystem& system = brio::platform::GetWindowSystem();
    brio::platform::DesktopMode largest = system.GetDesktopMode();
    for (const brio::platform::DesktopMode& mode : system.GetDisplayModes()) {
        largest.width = std::max(largest.width, mode.width);
        largest.height = std::max(largest.height, mode.height);
    }
    if (largest.width == 0 || largest.height == 0) largest.width = largest.height = UnknownDisplaySide;
    return static_cast<unsigned int>(width) <= largest.width && static_cast<unsigned int>(height) <= largest.height;
}

/// Replaces a size the display cannot show by the fallback, with a log line naming the size asked for.
void FitToDisplay(int& width, int& height, bool fullScreen) {
    if (FitsDisplay(width, height, fullScreen)) return;
    brio::core::GetLog().LogFormat(brio::core::Warning,
                                   "The window size %i x %i of the options cannot be shown; %i x %i is used", width,
                                   height, FallbackWidth, FallbackHeight);
    width = FallbackWidth;
    height = FallbackHeight;
}

}  // namespace

CGameOptions& CGameOptions::Instance() {
    return Loki::SingletonHolder<CGameOptions, Loki::CreateUsingNew, Loki::NoDestroy>::Instance();
}

CGameOptions::CGameOptions() {
    m_Profile.LoadDefaults();
    m_SavedProfile.LoadDefaults();
    m_Common.LoadDefaults();
    m_SavedCommon.LoadDefaults();
    Load();
}

std::wstring CGameOptions::GetFilePath() const {
    return brio::misc::AppendPath(m_SavesFolder, kOptionsFile);
}

void CGameOptions::SetSavesFolder(const std::wstring& folder) {
    m_SavesFolder = folder;
    CreateSaveFolder(folder);
}

void CGameOptions::Load() {
    LoadSaveFile(m_File, GetFilePath(), L"Options");
    m_ProfileOptions.clear();
    ReadFile();
    m_SavedCommon = m_Common;
    // Without a current profile the options kept with none are the current ones.
    const auto kept = m_ProfileOptions.find(std::wstring());
    if (m_Profile.GUID.empty() && kept != m_ProfileOptions.end()) m_Profile = m_SavedProfile = kept->second;
}

bool CGameOptions::Save() {
    if (!WriteSaveFile(GetFilePath(), WriteFile())) return false;
    m_SavedProfile = m_Profile;
    m_SavedCommon = m_Common;
    return true;
}

void CGameOptions::SetCurrentProfile(const std::wstring& guid) {
    if (guid.empty()) {
        // No profile: the options kept with none, else the defaults; no entry is made for them here.
        const auto kept = m_ProfileOptions.find(guid);
        ProfileOptions none;
        none.LoadDefaults();
        m_Profile = kept != m_ProfileOptions.end() ? kept->second : none;
    } else {
        m_Profile = GetProfileOptions(guid);
    }
    m_SavedProfile = m_Profile;
}

ProfileOptions& CGameOptions::GetProfileOptions(const std::wstring& guid) {
    auto found = m_ProfileOptions.find(guid);
    if (found != m_ProfileOptions.end()) return found->second;
    ProfileOptions record;
    const auto kept = guid.empty() ? m_ProfileOptions.end() : m_ProfileOptions.find(std::wstring());
    if (kept != m_ProfileOptions.end())
        record = kept->second;
    else
        record.LoadDefaults();
    record.GUID = guid;
    return m_ProfileOptions.emplace(guid, record).first->second;
}

void CGameOptions::UpdateLocalSettings() {
    // Options chosen before any profile exists are kept under the empty GUID for the profiles to come.
    if (m_Profile.GUID.empty()) {
        m_ProfileOptions[std::wstring()] = m_Profile;
        return;
    }
    auto found = m_ProfileOptions.find(m_Profile.GUID);
    if (found != m_ProfileOptions.end()) found->second = m_Profile;
}

void CGameOptions::RestoreOptions() {
    m_Profile = m_SavedProfile;
    m_Common = m_SavedCommon;
    m_Common.ApplyGraphQuality(m_Common.GraphQuality);
    ApplyOptionsChanges();
}

void CGameOptions::RestoreResolution() {
    m_Common.ScreenWidth = m_SavedCommon.ScreenWidth;
    m_Common.ScreenHeight = m_SavedCommon.ScreenHeight;
    m_Common.Bpp32 = m_SavedCommon.Bpp32;
    m_Common.FullScreen = m_SavedCommon.FullScreen;
    ApplyOptionsChanges();
}

ScreenModeInfo CGameOptions::GetScreenMode() const {
    if (m_Common.FullScreen) return {m_Common.ScreenWidth, m_Common.ScreenHeight, m_Common.Bpp32, true};
    return {m_Common.ScreenWidthWindowed, m_Common.ScreenHeightWindowed, m_Common.Bpp32Windowed, false};
}

bool CGameOptions::SetScreenMode(const ScreenModeInfo& mode) {
    if (mode.FullScreen) {
        m_Common.ScreenWidth = mode.Width;
        m_Common.ScreenHeight = mode.Height;
        m_Common.Bpp32 = mode.Bpp;
        m_Common.FullScreen = true;
    } else {
        m_Common.FullScreen = false;
        m_Common.ScreenWidthWindowed = mode.Width;
        m_Common.ScreenHeightWindowed = mode.Height;
        m_Common.Bpp32Windowed = mode.Bpp;
    }
    return true;
}

void CGameOptions::ApplyMusicChanges() {
    brio::sound::CAudioManager* audio = brio::sound::GetApplicationAudioManager();
    if (!audio) return;
    audio->SetGroupVolume(L"music", m_Profile.MusicVolume);
    audio->SetGroupVolume(L"sound", m_Profile.SoundVolume);
}

bool CGameOptions::ApplyOptionsChanges() {
    ApplyMusicChanges();
    brio::gui::CCursor::Instance().EnableCustomCursors(m_Common.CustomCursor);
    brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return false;
    // A negative size, which no setter refuses, asks for the desktop's mode like 0 in full screen.
    if (m_Common.FullScreen) FitToDisplay(m_Common.ScreenWidth, m_Common.ScreenHeight, true);
    else FitToDisplay(m_Common.ScreenWidthWindowed, m_Common.ScreenHeightWindowed, false);
    const bool changed =
        m_Common.FullScreen
            ? app->ChangeScreenMode(true, m_Common.Bpp32, ModeSize(m_Common.ScreenWidth), ModeSize(m_Common.ScreenHeight))
            : app->ChangeScreenMode(false, m_Common.Bpp32Windowed, ModeSize(m_Common.ScreenWidthWindowed),
                                    ModeSize(m_Common.ScreenHeightWindowed));
    if (const brio::core::CFrameRenderer* renderer = app->GetRenderer()) {
        m_Common.FullScreen = renderer->IsFullscreen();
        if (m_Common.FullScreen) {
            m_Common.Bpp32 = renderer->Is32BitColor();
            m_Common.ScreenWidth = static_cast<int>(renderer->GetWidth());
            m_Common.ScreenHeight = static_cast<int>(renderer->GetHeight());
        } else {
            m_Common.Bpp32Windowed = renderer->Is32BitColor();
            m_Common.ScreenWidthWindowed = static_cast<int>(renderer->GetWidth());
            m_Common.ScreenHeightWindowed = static_cast<int>(renderer->GetHeight());
        }
    }
    return changed;
}

}  // namespace tarn
