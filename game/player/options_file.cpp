// The options file "saves\options.xml": its reading into and writing from the option records.
#include <string>

#include "engine/base/text_conversion.h"
#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/common/xml_attribute_writer.h"
#include "game/common/xml_value_reader.h"
#include "game/player/game_options.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

constexpr const char* kAttemptResultNames[] = {"allowed", "denied", "remind_later"};

int ParseAttemptResult(const std::wstring& text) {
    if (text == L"allowed") return GameUpdateOptions::Allowed;
    if (text == L"denied") return GameUpdateOptions::Denied;
    return GameUpdateOptions::RemindLater;
}

void ReadCommonOptions(const CSettingsGroup& group, CommonOptions& common) {
    common.ReadScreenOptions(group);
    const CSettingsGroup& windowed = FindOption(group, L"screen_width_windowed");
    const bool hasWindowed =
        windowed.IsValue(L"value") && ParseXmlInt(windowed.GetValue(L"value"), L"value") != -1;
    if (hasWindowed || common.FullScreen) {
        ReadOption(group, L"screen_width_windowed", common.ScreenWidthWindowed);
        ReadOption(group, L"screen_height_windowed", common.ScreenHeightWindowed);
        ReadOption(group, L"bpp32_windowed", common.Bpp32Windowed);
    } else {
        // A file from before the windowed options, written in windowed mode.
        ReadOption(group, L"screen_width", common.ScreenWidthWindowed);
        ReadOption(group, L"screen_height", common.ScreenHeightWindowed);
        ReadOption(group, L"bpp32", common.Bpp32Windowed);
    }
    common.ReadGraphQuality(group);
}

void ReadUpdateOptions(const CSettingsGroup& group, GameUpdateOptions& update) {
    ReadXmlBool(group, L"available_new_version", update.AvailableNewVersion);
    ReadXmlBool(group, L"last_version_critical_changes", update.VersionInfo.CriticalChanges);
    update.LastAttemptResult = ParseAttemptResult(group.GetValue(L"last_attempt_result"));
    update.VersionInfo.Version = StringToIntVector(group.GetValue(L"last_version_number"));
    update.LastAttemptTime = StringToTime(group.GetValue(L"last_attempt_time"));
}

void WriteOption(std::string& out, const char* id, const std::string& valueLine) {
    out += "<option";
    WriteXmlRaw(out, "id", id);
    out += valueLine;
    WriteXmlLine(out, "/>");
}

void WriteIntOption(std::string& out, const char* id, int value) {
    std::string v;
    WriteXmlInt(v, "value", value);
    WriteOption(out, id, v);
}

void WriteBoolOption(std::string& out, const char* id, bool value) {
    std::string v;
    WriteXmlBool(v, "value", value);
    WriteOption(out, id, v);
}

void WriteFloatOption(std::string& out, const char* id, float value) {
    std::string v;
    WriteXmlFloat(v, "value", value);
    WriteOption(out, id, v);
}

}  // namespace

void CGameOptions::ReadFile() {
    const CSettingsGroup& options = m_File.GetChild(L"Options");

    const CSettingsGroup& profiles = options.GetChild(L"Profiles_Options");
    for (const CSettingsGroup::Ptr& element : profiles.GetChildren()) {
        if (element->GetId() != L"profile_options") continue;
        ProfileOptions& record = GetProfileOptions(element->GetValue(L"guid"));
        if (element->IsValue(L"guid")) record.GUID = element->GetValue(L"guid");
        record.ReadOptions(*element);
    }

    if (const CSettingsGroup* common = options.GetChildRef(L"Common_Options")) ReadCommonOptions(*common, m_Common);
    if (const CSettingsGroup* update = options.GetChildRef(L"update_options")) ReadUpdateOptions(*update, m_UpdateOptions);

    if (const CSettingsGroup* sending = options.GetChildRef(L"sending_options")) {
        std::vector<std::uint32_t>& crcs = m_SendingOptions.GetCrcs();
        crcs.clear();
        for (const CSettingsGroup::Ptr& element : sending->GetChildren()) {
            // An element without a crc is skipped.
            if (element->GetId() == L"sended_campaign" && element->IsValue(L"crc")) {
                crcs.push_back(ParseXmlUInt(element->GetValue(L"crc"), L"crc"));
            }
        }
    }

    if (const CSettingsGroup* download = options.GetChildRef(L"download_options")) {
        auto& viewed = m_DownloadOptions.GetViewed();
        viewed.clear();
        for (const CSettingsGroup::Ptr& element : download->GetChildren()) {
            if (element->GetId() != L"viewed_campaign") continue;
            viewed.push_back({element->GetValue(L"guid"), StringToTime(element->GetValue(L"view_time"))});
        }
    }
}

std::string CGameOptions::WriteFile() const {
    std::string out;
    WriteXmlLine(out, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    WriteXmlLine(out, "<Options>");

    WriteXmlLine(out, "<Common_Options>");
    WriteIntOption(out, "screen_width", m_Common.ScreenWidth);
    WriteIntOption(out, "screen_height", m_Common.ScreenHeight);
    WriteBoolOption(out, "bpp32", m_Common.Bpp32);
    WriteIntOption(out, "screen_width_windowed", m_Common.ScreenWidthWindowed);
    WriteIntOption(out, "screen_height_windowed", m_Common.ScreenHeightWindowed);
    WriteBoolOption(out, "bpp32_windowed", m_Common.Bpp32Windowed);
    WriteBoolOption(out, "full_screen", m_Common.FullScreen);
    WriteBoolOption(out, "custom_cursor", m_Common.CustomCursor);
    WriteIntOption(out, "graph_quality", m_Common.GraphQuality);
    WriteXmlLine(out, "</Common_Options>");

    WriteXmlLine(out, "<Profiles_Options>");
    for (const auto& entry : m_ProfileOptions) {
        const ProfileOptions& profile = entry.second;
        out += "<profile_options";
        WriteXmlString(out, "guid", profile.GUID);
        WriteXmlLine(out, ">");
        WriteFloatOption(out, "sound_volume", profile.SoundVolume);
        WriteFloatOption(out, "music_volume", profile.MusicVolume);
        WriteFloatOption(out, "transparensy_hud", profile.TransparencyHUD);
        WriteBoolOption(out, "show_hint", profile.ShowHint);
        WriteBoolOption(out, "use_ie_settings", profile.UseIESettings);
        WriteBoolOption(out, "dif_dialog_showed", profile.DifDialogShowed);
        WriteXmlLine(out, "</profile_options>");
    }
    WriteXmlLine(out, "</Profiles_Options>");

    out += "<update_options ";
    WriteXmlBool(out, "available_new_version", m_UpdateOptions.AvailableNewVersion);
    const int result = m_UpdateOptions.LastAttemptResult;
    WriteXmlRaw(out, "last_attempt_result",
                kAttemptResultNames[result >= 0 && result <= 2 ? result : GameUpdateOptions::RemindLater]);
    WriteXmlBool(out, "last_version_critical_changes", m_UpdateOptions.VersionInfo.CriticalChanges);
    WriteXmlRaw(out, "last_version_number", IntVectorToString(m_UpdateOptions.VersionInfo.Version));
    WriteXmlRaw(out, "last_attempt_time", TimeToString(m_UpdateOptions.LastAttemptTime));
    WriteXmlLine(out, "/>");

    WriteXmlLine(out, "<sending_options>");
    for (const std::uint32_t crc : m_SendingOptions.GetCrcs()) {
        out += "<sended_campaign ";
        WriteXmlInt(out, "crc", crc);
        WriteXmlLine(out, "/>");
    }
    WriteXmlLine(out, "</sending_options>");

    WriteXmlLine(out, "<download_options>");
    for (const auto& viewed : m_DownloadOptions.GetViewed()) {
        out += "<viewed_campaign ";
        WriteXmlString(out, "guid", viewed.GUIDStr);
        WriteXmlRaw(out, "view_time", TimeToString(viewed.ViewTime));
        WriteXmlLine(out, "/>");
    }
    WriteXmlLine(out, "</download_options>");

    WriteXmlLine(out, "</Options>");
    return out;
}

}  // namespace tarn
