#include "binding/gui/network_clients.h"

#include "binding/gui/gui_classes.h"
#include "engine/gui/base_http_client.h"
#include "engine/gui/smtp_client.h"
#include "engine/gui/socket_http_client.h"
#include "engine/gui/win_http_client.h"
#include "engine/misc/system_time.h"

namespace brio::gui::binding {

namespace {

/// The state numbers, which both client kinds register as constants of their own.
template <class C>
void DeclareStates(ci::CustomClass<C>& cls) {
    cls.AddEnumConstant("StateConnecting", C::StateConnecting)
        .AddEnumConstant("StateConnectingFailed", C::StateConnectingFailed)
        .AddEnumConstant("StateConnectingSuccessful", C::StateConnectingSuccessful)
        .AddEnumConstant("StateTransferring", C::StateTransferring)
        .AddEnumConstant("StateTransferringFailed", C::StateTransferringFailed)
        .AddEnumConstant("StateTransferringSuccessful", C::StateTransferringSuccessful)
        .AddEnumConstant("StateCancelled", C::StateCancelled);
}

template <class C>
void DeclareTransfer(ci::CustomClass<C>& cls) {
    cls.DeclareMethod("Abort", &C::Abort)
        .DeclareMethod("Pause", &C::Pause)
        .DeclareMethod("GetState", &C::GetState)
        .DeclareMethod("GetProgress", &C::GetProgress);
}

/// A transport: no member of its own, constructed as its base is.
template <class C>
void DeclareTransport(ci::DeclaratedNamespace& gui, const char* name) {
    auto* cls = new ci::CustomClass<C>(name);
    cls->template DeclareBase<CBaseHTTPClient>().template DeclareConstructor<const std::wstring&, bool>();
    DeclareWithPtr(gui, cls);
}

}  // namespace

void DeclareHttpClients(ci::DeclaratedNamespace& gui) {
    using C = CBaseHTTPClient;
    auto* base = new ci::CustomClass<C>("CBaseHTTPClient");
    base->DeclareBase<CWidget>().DeclareConstructor<const std::wstring&, bool>();
    DeclareStates(*base);
    base->DeclareMethod("Get", &C::Get).DeclareMethod("Post", &C::Post);
    DeclareTransfer(*base);
    gui.AddClass(base);
    DeclareTransport<CSocketHTTPClient>(gui, "CSocketHTTPClient");
    DeclareTransport<CWinHTTPClient>(gui, "CWinHTTPClient");
    gui.AddFunction(corvid::Function("CreateHTTPClient", &CreateHTTPClient, ci::NewAdoptPolicy(-1)));
}

void DeclareSmtpClient(ci::DeclaratedNamespace& gui) {
    using C = CSMTPClient;
    auto* cls = new ci::CustomClass<C>("CSMTPClient");
    cls->DeclareBase<CWidget>().DeclareConstructor<const std::wstring&>();
    DeclareStates(*cls);
    cls->DeclareMethod("Send", &C::Send);
    DeclareTransfer(*cls);
    DeclareWithPtr(gui, cls);
}

void DeclareTimeClass(ci::DeclaratedNamespace& gui) {
    using T = misc::SYSTEMTIME;
    auto* cls = new ci::CustomClass<T>("Time");
    cls->DeclareConstructor<>()
        .DeclareMember("wMilliseconds", &T::wMilliseconds)
        .DeclareMember("wSecond", &T::wSecond)
        .DeclareMember("wMinute", &T::wMinute)
        .DeclareMember("wHour", &T::wHour)
        .DeclareMember("wDay", &T::wDay)
        .DeclareMember("wMonth", &T::wMonth)
        .DeclareMember("wYear", &T::wYear)
        .DeclareMember("wDayOfWeek", &T::wDayOfWeek);
    gui.AddClass(cls);
}

}  // namespace brio::gui::binding
