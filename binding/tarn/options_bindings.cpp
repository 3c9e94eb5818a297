// The player's options as scripts see them: the options object with its update, sending and download
// records, and the screen mode record.
#include "binding/tarn/game_classes.h"
#include "game/player/game_options.h"
#include "game/player/option_records.h"

namespace tarn::binding {

namespace ci = corvid::impl;

namespace {

ScreenModeInfo* NewScreenMode(bool fullScreen, bool bpp, int width, int height) {
    return new ScreenModeInfo{width, height, bpp, fullScreen};
}

CGameOptions& GameOptions() { return CGameOptions::Instance(); }

ci::GenericClass* DeclareScreenMode() {
    auto* cls = new ci::CustomClass<ScreenModeInfo>("ScreenModeInfo");
    cls->DeclareFactoryConstructor<&NewScreenMode>()
        .DeclareMember("Width", &ScreenModeInfo::Width)
        .DeclareMember("Height", &ScreenModeInfo::Height)
        .DeclareMember("Bpp", &ScreenModeInfo::Bpp)
        .DeclareMember("FullScreen", &ScreenModeInfo::FullScreen);
    return cls;
}

ci::GenericClass* DeclareGameOptions() {
    using O = CGameOptions;
    auto* cls = new ci::CustomClass<O>("CGameOptions");
    cls->AddEnumConstant("BackTypeNone", BackTypeNone)
        .AddEnumConstant("BackTypeStill", BackTypeStill)
        .AddEnumConstant("BackTypeAnimated", BackTypeAnimated)
        .AddEnumConstant("GraphQualityTypeLow", GraphQualityTypeLow)
        .AddEnumConstant("GraphQualityTypeMedium", GraphQualityTypeMedium)
        .AddEnumConstant("GraphQualityTypeHigh", GraphQualityTypeHigh)
        .DeclareMethod("UpdateLocalSettings", &O::UpdateLocalSettings)
        .DeclareMethod("Save", &O::Save)
        .DeclareMethod("RestoreOptions", &O::RestoreOptions)
        .DeclareMethod("RestoreResolution", &O::RestoreResolution)
        .DeclareMethod("GetCustomCursors", &O::GetCustomCursors)
        .DeclareMethod("SetCustomCursors", &O::SetCustomCursors)
        .DeclareMethod("SetTransparencyHUD", &O::SetTransparencyHUD)
        .DeclareMethod("GetTransparencyHUD", &O::GetTransparencyHUD)
        .DeclareMethod("SetSoundVolume", &O::SetSoundVolume)
        .DeclareMethod("GetSoundVolume", &O::GetSoundVolume)
        .DeclareMethod("SetMusicVolume", &O::SetMusicVolume)
        .DeclareMethod("GetMusicVolume", &O::GetMusicVolume)
        .DeclareMethod("GetShowHint", &O::GetShowHint)
        .DeclareMethod("SetShowHint", &O::SetShowHint)
        .DeclareMethod("GetUseIESettings", &O::GetUseIESettings)
        .DeclareMethod("SetUseIESettings", &O::SetUseIESettings)
        .DeclareMethod("GetLight", &O::GetLight)
        .DeclareMethod("GetShowShadows", &O::GetShowShadows)
        .DeclareMethod("GetBackType", &O::GetBackType)
        .DeclareMethod("GetGraphQuality", &O::GetGraphQuality)
        .DeclareMethod("SetGraphQuality", &O::SetGraphQuality)
        .DeclareMethod("GetScreenMode", &O::GetScreenMode)
        .DeclareMethod("SetScreenMode", &O::SetScreenMode)
        .DeclareMethod("GetFullScreenMode", +[](O& options) { return options.GetFullScreenMode(); })
        .DeclareMethod("SetFullScreenMode", &O::SetFullScreenMode)
        .DeclareMethod("ApplyOptionsChanges", &O::ApplyOptionsChanges)
        .DeclareMethod("ApplyMusicChanges", &O::ApplyMusicChanges)
        .DeclareMethod("GetUpdateOptions", &O::GetUpdateOptions)
        .DeclareMethod("GetSendingOptions", &O::GetSendingOptions)
        .DeclareMethod("GetDownloadOptions", &O::GetDownloadOptions);
    return cls;
}

ci::DeclaratedNamespace* DeclareUpdateOptions() {
    using U = GameUpdateOptions;
    using V = GameUpdateOptions::NewVersionInfo;
    auto* cls = new ci::CustomClass<U>("UpdateOptions");
    cls->AddEnumConstant("Allowed", U::Allowed)
        .AddEnumConstant("Denied", U::Denied)
        .AddEnumConstant("RemindLater", U::RemindLater)
        .DeclareMember("AvailableNewVersion", &U::AvailableNewVersion)
        .DeclareMember("LastAttemptTime", &U::LastAttemptTime)
        .DeclareMember("LastAttemptResult", &U::LastAttemptResult)
        .DeclareMember("VersionInfo", &U::VersionInfo);
    auto* version = new ci::CustomClass<V>("NewVersionInfo");
    version->DeclareMember("Version", &V::Version).DeclareMember("CriticalChanges", &V::CriticalChanges);
    return corvid::Namespace("")->AddClass(cls)->AddNamespace(corvid::Namespace("UpdateOptions")->AddClass(version));
}

ci::DeclaratedNamespace* DeclareDownloadOptions() {
    using D = CampaignDownloadOptions;
    using V = D::ViewedCampaign;
    auto* cls = new ci::CustomClass<D>("DownloadOptions");
    cls->DeclareMethod("AddViewedCampaign", &D::AddViewedCampaign);
    auto* viewed = new ci::CustomClass<V>("ViewedCampaign");
    viewed->DeclareMember("GUIDStr", &V::GUIDStr).DeclareMember("ViewTime", &V::ViewTime);
    return corvid::Namespace("")->AddClass(cls)->AddNamespace(corvid::Namespace("DownloadOptions")->AddClass(viewed));
}

}  // namespace

/// Bound non-const, as scripts know it.
bool IsSendedCampaign(CampaignSendingOptions& options, std::uint32_t crc) { return options.IsSendedCampaign(crc); }

void DeclareOptions(ci::DeclaratedNamespace& tarn) {
    using S = CampaignSendingOptions;
    auto* sending = new ci::CustomClass<S>("SendingOptions");
    sending->DeclareMethod("IsSendedCampaign", &IsSendedCampaign)
        .DeclareMethod("AddSendedCampaign", &S::AddSendedCampaign);
    auto* nested = corvid::Namespace("CGameOptions");
    nested->AddNamespace(DeclareUpdateOptions())->AddClass(sending)->AddNamespace(DeclareDownloadOptions());
    tarn.AddClass(DeclareScreenMode())
        ->AddClass(DeclareGameOptions())
        ->AddNamespace(nested)
        ->AddNamespace(corvid::Namespace("g_GameOptions")->AddFunction(corvid::Function("Instance", &GameOptions)));
}

}  // namespace tarn::binding
