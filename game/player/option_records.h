// The records the game options are made of: the per-profile options, the machine-wide options with
// the values their graphics quality level brings, the screen mode as scripts see it, the state of the
// update check, and the lists of campaigns already sent and already viewed.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/vector.h"
#include "game/common/system_time.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// The first direct child "option" of the group whose id is the key; the empty group when none.
const brio::core::CSettingsGroup& FindOption(const brio::core::CSettingsGroup& group, const wchar_t* id);
/// The attribute value of that option, as the field's type; the field stays without a value attribute.
void ReadOption(const brio::core::CSettingsGroup& group, const wchar_t* id, int& field);
void ReadOption(const brio::core::CSettingsGroup& group, const wchar_t* id, float& field);
void ReadOption(const brio::core::CSettingsGroup& group, const wchar_t* id, bool& field);

struct ProfileOptions {
    /// Reads the profile defaults of Constants/default_options over the fields.
    void LoadDefaults();
    /// Reads the six option elements of the group (defaults or a profile_options element).
    void ReadOptions(const brio::core::CSettingsGroup& group);

    float TransparencyHUD = 0.0f;
    float SoundVolume = 0.0f;
    float MusicVolume = 0.0f;
    bool ShowHint = false;
    bool UseIESettings = true;
    std::wstring GUID;
    bool DifDialogShowed = false;
};

enum GraphQualityType { GraphQualityTypeLow = 0, GraphQualityTypeMedium = 1, GraphQualityTypeHigh = 2 };
enum BackType { BackTypeNone = 0, BackTypeStill = 1, BackTypeAnimated = 2 };

struct CommonOptions {
    /// Reads the common defaults of Constants/default_options, then applies their quality level.
    void LoadDefaults();
    /// custom_cursor, full_screen, screen_width, screen_height and bpp32 of the group.
    void ReadScreenOptions(const brio::core::CSettingsGroup& group);
    /// The value of graph_quality (0 when missing), then ApplyGraphQuality with it.
    void ReadGraphQuality(const brio::core::CSettingsGroup& group);
    /// Takes the values of the level's graph_quality entry in default_options and pushes the particle
    /// factor and the mipmap switch to the graphics layer; a level without an entry changes nothing.
    void ApplyGraphQuality(int level);

    int ScreenWidth = 0;
    int ScreenHeight = 0;
    bool Bpp32 = false;
    bool FullScreen = false;
    bool CustomCursor = false;
    int GraphQuality = GraphQualityTypeLow;
    bool Light = false;
    int BackType = BackTypeNone;
    bool ShowShadows = false;
    float ParticleEmissionK = 0.0f;
    bool MipMapsDisabled = false;
    int ScreenWidthWindowed = 1024;
    int ScreenHeightWindowed = 768;
    bool Bpp32Windowed = false;
};

struct ScreenModeInfo {
    int Width = 0;
    int Height = 0;
    bool Bpp = false;
    bool FullScreen = false;
};

struct GameUpdateOptions {
    enum AttemptResult { Allowed = 0, Denied = 1, RemindLater = 2 };

    struct NewVersionInfo {
        brio::misc::Vector<int> Version{-1, -1};
        bool CriticalChanges = false;
    };

    bool AvailableNewVersion = false;
    NewVersionInfo VersionInfo;
    SYSTEMTIME LastAttemptTime;
    int LastAttemptResult = Allowed;
};

class CampaignSendingOptions {
public:
    bool IsSendedCampaign(std::uint32_t crc) const;
    /// Appends, also when the CRC is there already.
    void AddSendedCampaign(std::uint32_t crc) { m_Crcs.push_back(crc); }

    std::vector<std::uint32_t>& GetCrcs() { return m_Crcs; }
    const std::vector<std::uint32_t>& GetCrcs() const { return m_Crcs; }

private:
    std::vector<std::uint32_t> m_Crcs;
};

class CampaignDownloadOptions {
public:
    struct ViewedCampaign {
        std::wstring GUIDStr;
        SYSTEMTIME ViewTime;
    };

    /// The record of that GUID when there is one (unchanged); otherwise appends one stamped with the
    /// local time and returns null, so a null result means the campaign is new to the user.
    ViewedCampaign* AddViewedCampaign(const std::wstring& guid);

    /// A deque: records handed out stay in place when more are added.
    std::deque<ViewedCampaign>& GetViewed() { return m_Viewed; }
    const std::deque<ViewedCampaign>& GetViewed() const { return m_Viewed; }

private:
    std::deque<ViewedCampaign> m_Viewed;
};

}  // namespace tarn
