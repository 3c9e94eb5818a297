#include "game/player/option_records.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/surface.h"
#include "game/common/game_utils.h"
#include "game/common/xml_value_reader.h"

namespace tarn {

namespace {

const brio::core::CSettingsGroup& DefaultOptions() {
    return GetConstantsSettings().GetChild(L"default_options");
}

}  // namespace

const brio::core::CSettingsGroup& FindOption(const brio::core::CSettingsGroup& group, const wchar_t* id) {
    return group.GetChildByAttribute(L"option", L"id", id);
}

void ReadOption(const brio::core::CSettingsGroup& group, const wchar_t* id, int& field) {
    ReadXmlInt(FindOption(group, id), L"value", field);
}

void ReadOption(const brio::core::CSettingsGroup& group, const wchar_t* id, float& field) {
    ReadXmlFloat(FindOption(group, id), L"value", field);
}

void ReadOption(const brio::core::CSettingsGroup& group, const wchar_t* id, bool& field) {
    ReadXmlBool(FindOption(group, id), L"value", field);
}

void ProfileOptions::LoadDefaults() {
    ReadOptions(DefaultOptions());
}

void ProfileOptions::ReadOptions(const brio::core::CSettingsGroup& group) {
    ReadOption(group, L"sound_volume", SoundVolume);
    ReadOption(group, L"music_volume", MusicVolume);
    ReadOption(group, L"transparensy_hud", TransparencyHUD);
    ReadOption(group, L"show_hint", ShowHint);
    ReadOption(group, L"use_ie_settings", UseIESettings);
    ReadOption(group, L"dif_dialog_showed", DifDialogShowed);
}

void CommonOptions::ReadScreenOptions(const brio::core::CSettingsGroup& group) {
    ReadOption(group, L"custom_cursor", CustomCursor);
    ReadOption(group, L"full_screen", FullScreen);
    ReadOption(group, L"screen_width", ScreenWidth);
    ReadOption(group, L"screen_height", ScreenHeight);
    ReadOption(group, L"bpp32", Bpp32);
}

void CommonOptions::ReadGraphQuality(const brio::core::CSettingsGroup& group) {
    int level = 0;
    ReadOption(group, L"graph_quality", level);
    ApplyGraphQuality(level);
}

void CommonOptions::LoadDefaults() {
    const brio::core::CSettingsGroup& defaults = DefaultOptions();
    ReadScreenOptions(defaults);
    ReadOption(defaults, L"screen_width_windowed", ScreenWidthWindowed);
    ReadOption(defaults, L"screen_height_windowed", ScreenHeightWindowed);
    ReadOption(defaults, L"bpp32_windowed", Bpp32Windowed);
    ReadGraphQuality(defaults);
}

void CommonOptions::ApplyGraphQuality(int level) {
    const brio::core::CSettingsGroup* entry =
        DefaultOptions().GetChildByAttributeRef(L"graph_quality", L"level", std::to_wstring(level));
    if (!entry) return;
    GraphQuality = level;
    ReadXmlBool(*entry, L"light", Light);
    ReadXmlBool(*entry, L"show_shadows", ShowShadows);
    ReadXmlInt(*entry, L"back_type", BackType);
    ReadXmlFloat(*entry, L"particle_emission_k", ParticleEmissionK);
    ReadXmlBool(*entry, L"disable_mip_maps", MipMapsDisabled);
    brio::graphics::SetParticleEmissionFactor(ParticleEmissionK);
    brio::graphics::SetMipMapsDisabled(MipMapsDisabled);
}

bool CampaignSendingOptions::IsSendedCampaign(std::uint32_t crc) const {
    return std::find(m_Crcs.begin(), m_Crcs.end(), crc) != m_Crcs.end();
}

CampaignDownloadOptions::ViewedCampaign* CampaignDownloadOptions::AddViewedCampaign(const std::wstring& guid) {
    for (ViewedCampaign& viewed : m_Viewed) {
        if (viewed.GUIDStr == guid) return &viewed;
    }
    m_Viewed.push_back({guid, GetCurrTime()});
    return nullptr;
}

}  // namespace tarn
