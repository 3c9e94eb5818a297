// Registration of the application frame's script interface (brio.core): log channels, the
// application, its resource manager, settings trees, timers, timer handles and the time manager.
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "binding/core/timer_class.h"
#include "binding/corvid/corvid.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/log_client.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/core/timer_wrapper.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/gui/base_window.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/sound/audio_manager.h"

namespace brio::core {

/// The deleter of a shared pointer that adopted a script-owned group. While the call that made the
/// pointer runs, it knows the script's record; a pointer that nobody else took by the end of the call
/// (a refused adoption) gives the group back to that record instead of deleting it.
struct AdoptedGroupDeleter {
    struct State {
        bool returned = false;
        corvid::impl::UserdataRecord* record = nullptr;  ///< read only by the holder of a one-call pointer
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    void operator()(CSettingsGroup* group) const {
        if (!state->returned) delete group;
    }
};

}  // namespace brio::core

// A pointer made for one call: an adoption nobody else kept is undone.
template <>
inline corvid::impl::ConcreteImplicitCreatedHolder<
    brio::core::CSettingsGroup::Ptr>::~ConcreteImplicitCreatedHolder() {
    if (!m_Object) return;
    if (auto* deleter = boost::get_deleter<brio::core::AdoptedGroupDeleter>(*m_Object)) {
        auto& state = *deleter->state;
        if (state.record && m_Object->use_count() == 1) {
            state.returned = true;
            state.record->owned = 1;
        }
        state.record = nullptr;
    }
    delete m_Object;
}

namespace brio::core {

namespace {

using GroupPtr = CSettingsGroup::Ptr;

// The frame keeps its managers behind narrow interfaces; scripts see the full classes.
graphics::CRenderer* Renderer(CApplication& app) {
    CFrameRenderer* frame = app.GetRenderer();
    return frame ? frame->GetRenderer() : nullptr;
}
const graphics::CRenderer* ConstRenderer(const CApplication& app) {
    CFrameRenderer* frame = app.GetRenderer();
    return frame ? frame->GetRenderer() : nullptr;
}
/// A surface a script loaded, held by the script's handle (one use, given back when the handle goes):
/// collections keep it meanwhile. Null when the load failed.
graphics::CSurfaceUse* LoadSurface(CResourceManager& resources, const std::wstring& path, bool mipmaps,
                                   bool loadOnDemand) {
    graphics::CSurface* surface = resources.LoadSurface(path, mipmaps, loadOnDemand);
    return surface ? new graphics::CSurfaceUse(surface) : nullptr;
}
void RemoveHeldSurface(CResourceManager& resources, const graphics::CSurfaceUse& held) {
    resources.RemoveSurface(held.Get());
}
/// The held surface; refused once its owner destroyed it anyway.
const graphics::CSurface& HeldSurface(const graphics::CSurfaceUse& held) {
    if (!held.Get()) throw std::out_of_range("the surface is gone");
    return *held.Get();
}
bool HeldIsValid(const graphics::CSurfaceUse& held) {
    return HeldSurface(held).IsValid();
}
int HeldWidth(const graphics::CSurfaceUse& held) {
    return HeldSurface(held).GetWidth();
}
int HeldHeight(const graphics::CSurfaceUse& held) {
    return HeldSurface(held).GetHeight();
}
std::wstring HeldSurfacePath(const CResourceManager& resources, const graphics::CSurfaceUse& held) {
    return resources.GetSurfacePath(HeldSurface(held));
}

// The manager's textures and fonts stay until it goes (removed or not): they live as long as it.
corvid::impl::LivesWith<const graphics::CAnimatedTexture> ManagedTexture(const CResourceManager& resources,
                                                                         const std::wstring& id) {
    return {resources.GetTexture(id), &resources.GetLifetime()};
}
corvid::impl::LivesWith<const graphics::CFont> ManagedFont(const CResourceManager& resources,
                                                           const std::wstring& id) {
    return {resources.GetFont(id), &resources.GetLifetime()};
}

CResourceManager* Resources(CApplication& app) {
    return dynamic_cast<CResourceManager*>(app.GetResourceManager());
}
const CResourceManager* ConstResources(const CApplication& app) {
    return dynamic_cast<const CResourceManager*>(app.GetResourceManager());
}
sound::CAudioManager* Audio(CApplication& app) {
    return dynamic_cast<sound::CAudioManager*>(app.GetAudioManager());
}
const sound::CAudioManager* ConstAudio(const CApplication& app) {
    return dynamic_cast<const sound::CAudioManager*>(app.GetAudioManager());
}
CSubSystemLogClient& AppLog(CApplication&) {
    return CApplication::GetLog();
}
const CSubSystemLogClient& ConstAppLog(const CApplication&) {
    return CApplication::GetLog();
}

// A shared pointer adopts a group only when the script owns it as a plain group; any other group
// (held by the engine, by another shared pointer, or a settings tree) is copied, so no object ever
// gets two owners.
void* MakeGroupPtr(corvid::CHost* host, lua_State* L, int first) {
    using Matcher = corvid::impl::ParameterMatcher<CSettingsGroup*>;
    corvid::impl::ArgumentStorage<CSettingsGroup*> storage;
    if (!corvid::impl::ExtractArguments<CSettingsGroup*>(host, L, first, storage, std::index_sequence<0>{}))
        return nullptr;
    CSettingsGroup* group = Matcher::Get(std::get<0>(storage));
    if (!group) return new GroupPtr();
    corvid::impl::UserdataRecord* record = corvid::impl::ToRecord(L, first);
    if (record && record->owned && !(record->extras & corvid::impl::RecordInline) &&
        record->object == group &&
        record->cls->GetTypeInfo() == corvid::impl::ClassTypeOf<CSettingsGroup>()) {
        record->owned = 0;
        AdoptedGroupDeleter deleter;
        deleter.state->record = record;
        return new GroupPtr(group, deleter);
    }
    auto copy = boost::make_shared<CSettingsGroup>(group->GetId());
    group->CopyTo(*copy);
    return new GroupPtr(copy);
}

CSettingsGroup* GetRaw(const GroupPtr& pointer) {
    return pointer.get();
}
CSettingsGroup* SettingsToGroup(CSettings& settings) {
    return &settings;
}

CTimerWrapper* BorrowTimer(CTimer* timer) {
    return new CTimerWrapper(timer, CTimerWrapper::Hold::Borrowed);
}

using Group = CSettingsGroup;
using GroupLookup = const Group& (Group::*)(const std::wstring&, bool) const;
using GroupLookupRef = Group* (Group::*)(const std::wstring&, bool) const;

}  // namespace

void RegisterBindings(lua::CLua& lua) {
    using namespace corvid::impl;

    auto* settings = new CustomClass<CSettings>("CSettings");
    settings->DeclareUpCast<CSettingsGroup>(&SettingsToGroup);

    auto* logClient = new CustomClass<CLogClient>("CLogClient");
    logClient->AddEnumConstant("Trace", Trace)
        .AddEnumConstant("Info", Info)
        .AddEnumConstant("Warning", Warning)
        .AddEnumConstant("Error", Error)
        .AddEnumConstant("Critical", Critical)
        .AddEnumConstant("Fatal", Fatal);

    auto* application = corvid::Constant("g_Application", GetApplication());

    auto* timeManager = new CustomClass<CTimeManager>("CTimeManager");
    timeManager->DeclareMethod("Pause", &CTimeManager::Pause)
        .DeclareMethod("GetTime", &CTimeManager::GetTime)
        .DeclareMethod("AttachTimer", &CTimeManager::AttachTimer)
        .DeclareMethod("GetTimer", &CTimeManager::GetTimer)
        .DeclareMethod("RemoveTimer", &CTimeManager::RetireTimer);  // the program may hold it

    // A collected wrapper is deleted: its destructor destroys only a timer the wrapper made (a copy's
    // clone); a wrapper of a script's timer pointer borrows it.
    auto* timerWrapper = new CustomClass<CTimerWrapper>("CTimerWrapper");
    timerWrapper->DeclareFactoryConstructor<&BorrowTimer>()
        .DeclareExplicitConstructor<const CTimerWrapper&>()
        .DeclareMethod("Get", static_cast<CTimer* (CTimerWrapper::*)()>(&CTimerWrapper::Get))
        .DeclareMethod("Get", static_cast<const CTimer* (CTimerWrapper::*)() const>(&CTimerWrapper::Get));

    auto* timer = new CustomClass<CTimer>("CTimer");
    timer->DeclareMethod("GetId", &CTimer::GetId)
        .DeclareMethod("AttachTimer", &CTimer::AttachTimer)
        .DeclareMethod("GetChildTimer", &CTimer::GetChildTimer)
        .DeclareMethod("SetK", &CTimer::SetK)
        .DeclareMethod("GetK", &CTimer::GetK)
        .DeclareMethod("GetTime", &CTimer::GetTime)
        .DeclareMethod("SetTime", &CTimer::SetTime)
        .DeclareMethod("GetFrameDelta", &CTimer::GetFrameDelta)
        .DeclareMethod("Pause", &CTimer::Pause)
        .DeclareMethod("IsPaused", &CTimer::IsPaused)
        .DeclareMethod("Destroy", &CTimer::Retire);

    settings->DeclareConstructor<>().DeclareMethod(
        "LoadXml", static_cast<bool (CSettings::*)(const std::wstring&)>(&CSettings::LoadXml));

    auto* groupPtr = new CustomClass<GroupPtr>("SettingsGroupPtrT");
    groupPtr->AddConstructor(new ClassConstructor(ClassTypeOf<GroupPtr>(), &MatchArguments<CSettingsGroup*>,
                                                  &SignatureText<CSettingsGroup*>, &MakeGroupPtr, nullptr,
                                                  false, 1));
    groupPtr->DeclareMethod("get", &GetRaw);

    auto* group = new CustomClass<Group>("CSettingsGroup");
    group->DeclareConstructor<const std::wstring&>()
        .DeclareMethod("GetId", &Group::GetId)
        .DeclareMethod("AddChild", &Group::AddChild)
        .DeclareMethod("RemoveChild", &Group::RemoveChild)
        .DeclareMethod("EnumChildren", &Group::EnumChildren)
        .DeclareMethod("GetFirstChild", &Group::GetFirstChild)
        .DeclareMethod("GetFirstChildRef",
                       static_cast<const Group* (*)(const Group&)>(
                           [](const Group& g) -> const Group* { return g.GetFirstChildRef(); }))
        .DeclareMethod("GetChild", static_cast<GroupLookup>(&Group::GetChild))
        .DeclareMethod("GetChildRef",
                       static_cast<const Group* (*)(const Group&, const std::wstring&, bool)>(
                           [](const Group& g, const std::wstring& name, bool recursive) -> const Group* {
                               return g.GetChildRef(name, recursive);
                           }))
        .DeclareMethod("GetChildByAttribute", &Group::GetChildByAttribute)
        .DeclareMethod("GetChildByAttributeRef",
                       static_cast<const Group* (*)(const Group&, const std::wstring&, const std::wstring&,
                                                    const std::wstring&, bool)>(
                           [](const Group& g, const std::wstring& name, const std::wstring& attribute,
                              const std::wstring& value, bool recursive) -> const Group* {
                               return g.GetChildByAttributeRef(name, attribute, value, recursive);
                           }))
        .DeclareMethod("GetNamedChild", static_cast<GroupLookup>(&Group::GetNamedChild))
        .DeclareMethod("GetNamedChildRef",
                       static_cast<const Group* (*)(const Group&, const std::wstring&, bool)>(
                           [](const Group& g, const std::wstring& name, bool recursive) -> const Group* {
                               return g.GetNamedChildRef(name, recursive);
                           }))
        .DeclareMethod("GetNextSibling", &Group::GetNextSibling)
        .DeclareMethod("GetNextSiblingRef",
                       static_cast<const Group* (*)(const Group&)>(
                           [](const Group& g) -> const Group* { return g.GetNextSiblingRef(); }))
        .DeclareMethod("IsValue", &Group::IsValue)
        .DeclareMethod("GetValue", &Group::GetValue)
        .DeclareMethod("EnumAttributes", &Group::EnumAttributes)
        .DeclareMethod("GetAttribute", &Group::GetAttribute)
        .DeclareMethod("CopyTo", &Group::CopyTo);

    using RM = CResourceManager;
    auto* resources = new CustomClass<RM>("CResourceManager");
    resources->DeclareMethod("LoadResources", &RM::LoadResources)
        .DeclareMethod("GetTexture", &ManagedTexture)
        .DeclareMethod("RemoveTexture", static_cast<void (RM::*)(const std::wstring&)>(&RM::RemoveTexture))
        .DeclareMethod("RemoveTexture",
                       static_cast<void (RM::*)(const graphics::CAnimatedTexture*)>(&RM::RemoveTexture))
        .DeclareMethod("GetFont", &ManagedFont)
        .DeclareMethod("RemoveFont", static_cast<void (RM::*)(const std::wstring&)>(&RM::RemoveFont))
        .DeclareMethod("RemoveFont", static_cast<void (RM::*)(const graphics::CFont*)>(&RM::RemoveFont))
        .DeclareMethod("LoadSurface", &LoadSurface, corvid::impl::NewAdoptPolicy(-1))
        .DeclareMethod("GetSurface", &RM::GetSurface)
        .DeclareMethod("GetSurfacePath", &RM::GetSurfacePath)
        .DeclareMethod("GetSurfacePath", &HeldSurfacePath)
        .DeclareMethod("RemoveSurface", static_cast<void (RM::*)(const std::wstring&)>(&RM::RemoveSurface))
        .DeclareMethod("RemoveSurface",
                       static_cast<void (RM::*)(const graphics::CSurface*)>(&RM::RemoveSurface))
        .DeclareMethod("RemoveSurface", &RemoveHeldSurface)
        .DeclareMethod("CreateSurfaceCopy", &RM::CreateSurfaceCopy)
        .DeclareMethod("CreateTextureCopy", &RM::CreateTextureCopy)
        .DeclareMethod("InvalidateSurfaces", &RM::InvalidateSurfaces)
        .DeclareMethod("RestoreLostSurfaces", &RM::RestoreLostSurfaces)
        .DeclareMethod("CollectUnusedResources", &RM::CollectUnusedResources);

    using A = CApplication;
    auto* app = new CustomClass<A>("CApplication");
    app->DeclareMethod("Load", &A::Load)
        .DeclareMethod("SetMainWindow", &A::SetMainWindow)
        .DeclareMethod("GetMainWindow", &A::GetMainWindow)
        .DeclareMethod("GetTopWindow", &A::GetTopWindow)
        .DeclareMethod("ChangeScreenMode", &A::ChangeScreenMode)
        .DeclareMethod("GetAppDataFolder", &A::GetAppDataFolder)
        .DeclareMethod("Shutdown", &A::Shutdown)
        .DeclareMethod("GetLog", &ConstAppLog)
        .DeclareMethod("GetLog", &AppLog)
        .DeclareMethod("GetSettings", static_cast<const CSettings& (A::*)() const>(&A::GetSettings))
        .DeclareMethod("GetSettings", static_cast<CSettings& (A::*)()>(&A::GetSettings))
        .DeclareMethod("GetTimeManager", static_cast<const CTimeManager& (A::*)() const>(&A::GetTimeManager))
        .DeclareMethod("GetTimeManager", static_cast<CTimeManager& (A::*)()>(&A::GetTimeManager))
        .DeclareMethod("GetRenderer", &ConstRenderer)
        .DeclareMethod("GetRenderer", &Renderer)
        .DeclareMethod("GetResourceManager", &ConstResources)
        .DeclareMethod("GetResourceManager", &Resources)
        .DeclareMethod("GetAudioManager", &ConstAudio)
        .DeclareMethod("GetAudioManager", &Audio);

    auto* surfaceUse = new CustomClass<graphics::CSurfaceUse>("CSurfaceUse");
    surfaceUse->DeclareMethod("IsValid", &HeldIsValid)
        .DeclareMethod("GetWidth", &HeldWidth)
        .DeclareMethod("GetHeight", &HeldHeight);

    auto* getLog = corvid::Function("GetLog", &lua::GetLog);

    using Log = CSubSystemLogClient;
    auto* log = new CustomClass<Log>("CSubSystemLogClient");
    log->DeclareMethod("LogString", static_cast<bool (Log::*)(int, const std::wstring&)>(&Log::LogString))
        .DeclareMethod("LogString", static_cast<bool (Log::*)(int, const std::string&)>(&Log::LogString))
        .DeclareMethod("LogString", static_cast<bool (Log::*)(int, const char*)>(&Log::LogString))
        .DeclareMethod("LogString", static_cast<bool (Log::*)(int, const wchar_t*)>(&Log::LogString));

    auto* core = corvid::Namespace("core");
    core->AddClass(logClient)
        ->AddClass(log)
        ->AddFunction(getLog)
        ->AddClass(app)
        ->AddClass(resources)
        ->AddClass(surfaceUse)
        ->AddClass(group)
        ->AddClass(groupPtr)
        ->AddClass(settings)
        ->AddClass(timer)
        ->AddClass(timerWrapper)
        ->AddClass(timeManager)
        ->AddConstant(application);
    lua.Insert(corvid::Namespace("brio")->AddNamespace(core));
}

}  // namespace brio::core
