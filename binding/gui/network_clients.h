// The network clients of brio.gui (CBaseHTTPClient, CSocketHTTPClient, CWinHTTPClient with
// CreateHTTPClient, CSMTPClient) and the class Time; declared at their places in brio.gui.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

void DeclareHttpClients(corvid::impl::DeclaratedNamespace& gui);
void DeclareSmtpClient(corvid::impl::DeclaratedNamespace& gui);
void DeclareTimeClass(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
