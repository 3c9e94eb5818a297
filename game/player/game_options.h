// The user's options: screen modes, cursor, graphics quality, the options of each profile and the
// records of the update check and campaign exchange. One object per process; it reads its defaults
// from Constants/default_options and its values from "saves\options.xml", keeps a saved copy to go
// back to, and pushes the values that take effect at once to the engine. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/core/settings.h"
#include "game/player/option_records.h"

namespace tarn {

class CGameOptions {
public:
    /// The one object, created on first use (reading the file at the relative path); never destroyed.
    static CGameOptions& Instance();

    /// Defaults, then Load.
    CGameOptions();
    CGameOptions(const CGameOptions&) = delete;
    CGameOptions& operator=(const CGameOptions&) = delete;

    /// Reads the options file over the current values; parts missing from the file keep theirs. With no
    /// current profile, the entry of the empty GUID becomes current when the file has one.
    void Load();
    /// Writes the options file and takes the saved copies; on failure (logged) nothing changes.
    bool Save();
    /// Base folder of "saves\options.xml", made with its parents when missing; Load reads it anew.
    void SetSavesFolder(const std::wstring& folder);
    std::wstring GetFilePath() const;

    /// Makes the options of that profile current (created when new); an empty GUID stands for no
    /// profile: the options kept with none, else the defaults.
    void SetCurrentProfile(const std::wstring& guid);
    /// The entry of that GUID; a new one starts from the options kept with no profile, else the defaults.
    ProfileOptions& GetProfileOptions(const std::wstring& guid);
    const std::map<std::wstring, ProfileOptions>& GetProfileMap() const { return m_ProfileOptions; }

    /// Stores the current profile options into their map entry, when the map has one; with no profile
    /// (an empty GUID) into the entry of the empty GUID, which the file keeps.
    void UpdateLocalSettings();
    /// Back to the saved copies, then applied.
    void RestoreOptions();
    /// Back to the saved full-screen mode (not the windowed one), then applied.
    void RestoreResolution();

    ScreenModeInfo GetScreenMode() const;
    /// Stores the full-screen or the windowed triple, as the mode says; always true.
    bool SetScreenMode(const ScreenModeInfo& mode);
    /// Pushes the volumes, the cursor mode and the screen mode to the engine, then takes the mode the
    /// renderer settled on; true when the mode changed.
    bool ApplyOptionsChanges();
    /// Pushes the group volumes "music" and "sound" to the audio manager.
    void ApplyMusicChanges();
    /// ApplyGraphQuality on the current common options.
    void SetGraphQuality(int level) { m_Common.ApplyGraphQuality(level); }

    // Script accessors; setters only store.
    bool GetCustomCursors() const { return m_Common.CustomCursor; }
    void SetCustomCursors(bool value) { m_Common.CustomCursor = value; }
    float GetTransparencyHUD() const { return m_Profile.TransparencyHUD; }
    void SetTransparencyHUD(float value) { m_Profile.TransparencyHUD = value; }
    float GetSoundVolume() const { return m_Profile.SoundVolume; }
    void SetSoundVolume(float value) { m_Profile.SoundVolume = value; }
    float GetMusicVolume() const { return m_Profile.MusicVolume; }
    void SetMusicVolume(float value) { m_Profile.MusicVolume = value; }
    bool GetShowHint() const { return m_Profile.ShowHint; }
    void SetShowHint(bool value) { m_Profile.ShowHint = value; }
    bool GetUseIESettings() const { return m_Profile.UseIESettings; }
    void SetUseIESettings(bool value) { m_Profile.UseIESettings = value; }
    bool GetLight() const { return m_Common.Light; }
    bool GetShowShadows() const { return m_Common.ShowShadows; }
    int GetBackType() const { return m_Common.BackType; }
    int GetGraphQuality() const { return m_Common.GraphQuality; }
    bool GetFullScreenMode() const { return m_Common.FullScreen; }
    void SetFullScreenMode(bool value) { m_Common.FullScreen = value; }

    GameUpdateOptions& GetUpdateOptions() { return m_UpdateOptions; }
    CampaignSendingOptions& GetSendingOptions() { return m_SendingOptions; }
    CampaignDownloadOptions& GetDownloadOptions() { return m_DownloadOptions; }

    ProfileOptions& GetCurrentProfileOptions() { return m_Profile; }
    CommonOptions& GetCommonOptions() { return m_Common; }
    const ProfileOptions& GetSavedProfileOptions() const { return m_SavedProfile; }
    const CommonOptions& GetSavedCommonOptions() const { return m_SavedCommon; }

private:
    void ReadFile();
    std::string WriteFile() const;

    std::map<std::wstring, ProfileOptions> m_ProfileOptions;
    brio::core::CSettings m_File;
    ProfileOptions m_Profile;
    CommonOptions m_Common;
    GameUpdateOptions m_UpdateOptions;
    CampaignSendingOptions m_SendingOptions;
    CampaignDownloadOptions m_DownloadOptions;
    ProfileOptions m_SavedProfile;
    CommonOptions m_SavedCommon;
    std::wstring m_SavesFolder;
};

}  // namespace tarn
