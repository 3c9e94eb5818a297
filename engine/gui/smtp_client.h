// The mail client widget: Send delivers one message over SMTP on a worker thread of its own, the text
// as the first part and an optional file as an XML attachment. State and progress are polled as for
// the HTTP client; while the client has a parent and is not paused, its widget update raises
// "changed" to the parent after every change.
#pragma once

#include <string>

#include "engine/gui/transfer_worker.h"
#include "engine/gui/widget.h"

namespace brio::gui {

class CSMTPClient : public CWidget {
public:
    enum State {
        StateConnecting = 0,
        StateConnectingFailed = 1,
        StateConnectingSuccessful = 2,
        StateTransferring = 3,
        StateTransferringFailed = 4,
        StateTransferringSuccessful = 5,
        StateCancelled = 6,
    };

    explicit CSMTPClient(const std::wstring& id);
    /// Aborts a running message and waits for it.
    ~CSMTPClient() override;

    /// Starts delivering one message in the background. server is "host" or "host:port" (port 25
    /// when absent); an empty attachment path sends none. A control character in the server,
    /// recipient, sender or subject refuses the message before connecting (StateConnectingFailed);
    /// an attachment that cannot be read ends it in StateTransferringFailed before anything is sent.
    /// Every reply of the server is checked: a refusal ends in StateTransferringFailed. Refused with
    /// a log line while a message is on its way.
    void Send(const std::wstring& server, const std::wstring& recipient, const std::wstring& sender,
              const std::wstring& subject, const std::wstring& text, const std::wstring& attachment);
    /// Stops the running message (StateCancelled) and returns once its worker has ended.
    void Abort() { m_Worker.Abort(); }
    /// True holds back the "changed" announcements; the message goes on.
    void Pause(bool pause) { m_Worker.Pause(pause); }
    int GetState() const { return m_Worker.GetState(); }
    /// Share of the message sent, 0..1; 1 only once the server took it.
    float GetProgress() const { return m_Worker.GetProgress(); }

    /// Announces a change to the parent.
    void DoUpdate() override { m_Worker.Announce(*this); }

private:
    void Deliver();

    CTransferWorker m_Worker;
    std::string m_Host;
    int m_Port = 0;
    std::wstring m_Recipient;
    std::wstring m_Sender;
    std::wstring m_Subject;
    std::wstring m_Text;
    std::wstring m_Attachment;
};

}  // namespace brio::gui
