#include "engine/gui/smtp_client.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/misc/base64.h"
#include "platform/net/tcp_connection.h"
#include "platform/path.h"

namespace brio::gui {

namespace {

using platform::CTcpConnection;

constexpr int DefaultSmtpPort = 25;
constexpr int MaxPort = 65535;
// Base64 lines of the parts, and UTF-8 bytes per encoded word of the subject.
constexpr std::size_t Base64LineLength = 76;
constexpr std::size_t EncodedWordBytes = 45;
// The message goes out in pieces of this size, the progress moving after each.
constexpr std::size_t SendPieceSize = 4096;
// Longest reply line and reply the client reads.
constexpr std::size_t MaxReplyLine = 4096;
constexpr std::size_t MaxReplySize = 65536;
// No base64 text holds '=' followed by '_', so no part can contain the boundary.
constexpr const char* Boundary = "=_brio_mixed_part";

bool HasControl(const std::wstring& text) {
    for (wchar_t c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool ParseServer(const std::wstring& server, std::string& host, int& port) {
    const std::size_t colon = server.rfind(L':');
    const std::wstring name = server.substr(0, colon);
    port = DefaultSmtpPort;
    if (colon != std::wstring::npos) {
        const std::wstring digits = server.substr(colon + 1);
        if (digits.empty() || digits.size() > 5) return false;
        port = 0;
        for (wchar_t c : digits) {
            if (c < L'0' || c > L'9') return false;
            port = port * 10 + (c - L'0');
        }
        if (port < 1 || port > MaxPort) return false;
    }
    host.clear();
    for (wchar_t c : name) {
        const bool hostChar = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                              (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
        if (!hostChar) return false;
        host += static_cast<char>(c);
    }
    return !host.empty();
}

std::string Base64(const std::string& bytes) {
    std::string out;
    misc::CBase64().Encode(out, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<int>(bytes.size()));
    return out;
}

// Base64 of the bytes in lines of the MIME length, each ended by CRLF.
std::string Base64Lines(const std::string& bytes) {
    const std::string text = Base64(bytes);
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += Base64LineLength)
        out += text.substr(at, Base64LineLength) + "\r\n";
    return out;
}

// Printable ASCII as it is; anything else as encoded words in UTF-8, whole characters per word.
std::string EncodeSubject(const std::wstring& subject) {
    bool plain = true;
    for (wchar_t c : subject) plain = plain && c >= 0x20 && c < 0x7F;
    if (plain) return misc::WideToUtf8(subject);
    std::string out;
    std::string word;
    const auto flush = [&] {
        if (word.empty()) return;
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(word) + "?=";
        word.clear();
    };
    for (wchar_t c : subject) {
        const std::string bytes = misc::WideToUtf8(std::wstring(1, c));
        if (word.size() + bytes.size() > EncodedWordBytes) flush();
        word += bytes;
    }
    flush();
    return out;
}

std::string DateHeader() {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The attachment's name for its headers: the last path segment, with quotes, backslashes and
// characters outside printable ASCII replaced.
std::string AttachmentName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    std::string name;
    for (wchar_t c : path.substr(slash == std::wstring::npos ? 0 : slash + 1))
        name += c >= 0x20 && c < 0x7F && c != L'"' && c != L'\\' ? static_cast<char>(c) : '_';
    return name;
}

bool ReadFileBytes(const std::wstring& path, std::string& out) {
    const std::string native = platform::NativePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error)) return false;
    std::ifstream file(native, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The message as it goes after DATA, ending in CRLF. Every line of a part is base64 or a header,
// so none starts with a dot.
std::string BuildMessage(const std::wstring& sender, const std::wstring& recipient,
                         const std::wstring& subject, const std::wstring& text,
                         const std::wstring& attachmentPath, const std::string& attachment) {
    const std::string boundary = Boundary;
    std::string message =
        "Date: " + DateHeader() + "\r\nFrom: " + misc::WideToUtf8(sender) +
        "\r\nTo: " + misc::WideToUtf8(recipient) + "\r\nSubject: " + EncodeSubject(subject) +
        "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    message += "--" + boundary +
               "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               Base64Lines(misc::WideToUtf8(text));
    if (!attachmentPath.empty()) {
        const std::string name = AttachmentName(attachmentPath);
        message += "--" + boundary + "\r\nContent-Type: text/xml; name=\"" + name +
                   "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" +
                   name + "\"\r\n\r\n" + Base64Lines(attachment);
    }
    return message + "--" + boundary + "--\r\n";
}

// Replies of the server: a code on each line, "-" after it on every line but the last.
class CReplyReader {
public:
    explicit CReplyReader(CTcpConnection& connection) : m_Connection(connection) {}

    /// The code of the next whole reply; a reply that is not SMTP gives Failed.
    CTcpConnection::Result Read(int& code) {
        std::size_t total = 0;
        for (;;) {
            std::string line;
            const CTcpConnection::Result result = ReadLine(line);
            if (result != CTcpConnection::Ok) return result;
            total += line.size();
            if (line.size() < 3 || total > MaxReplySize) return CTcpConnection::Failed;
            code = 0;
            for (int i = 0; i < 3; ++i) {
                if (line[i] < '0' || line[i] > '9') return CTcpConnection::Failed;
                code = code * 10 + (line[i] - '0');
            }
            if (line.size() == 3 || line[3] != '-') return CTcpConnection::Ok;
        }
    }

private:
    CTcpConnection::Result ReadLine(std::string& line) {
        for (;;) {
            const std::size_t end = m_Buffer.find("\r\n");
            if (end != std::string::npos) {
                line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 2);
                return CTcpConnection::Ok;
            }
            if (m_Buffer.size() > MaxReplyLine) return CTcpConnection::Failed;
            char piece[512];
            std::size_t count = 0;
            const CTcpConnection::Result result = m_Connection.Receive(piece, sizeof(piece), count);
            if (result != CTcpConnection::Ok) return result;
            m_Buffer.append(piece, count);
        }
    }

    CTcpConnection& m_Connection;
    std::string m_Buffer;
};

}  // namespace

CSMTPClient::CSMTPClient(const std::wstring& id) : CWidget(id, LayerTop, 0) {}

CSMTPClient::~CSMTPClient() {
    m_Worker.Abort();
}

void CSMTPClient::Send(const std::wstring& server, const std::wstring& recipient, const std::wstring& sender,
                       const std::wstring& subject, const std::wstring& text,
                       const std::wstring& attachment) {
    if (!m_Worker.Begin("CSMTPClient::Send")) return;
    if (HasControl(server) || HasControl(recipient) || HasControl(sender) || HasControl(subject) ||
        !ParseServer(server, m_Host, m_Port)) {
        GetLog().LogString(core::Warning,
                           L"CSMTPClient::Send: the server, recipient, sender or subject is not usable; "
                           L"nothing is sent");
        m_Worker.Refuse(StateConnectingFailed);
        return;
    }
    m_Recipient = recipient;
    m_Sender = sender;
    m_Subject = subject;
    m_Text = text;
    m_Attachment = attachment;
    m_Worker.Run([this] { Deliver(); }, true);
}

void CSMTPClient::Deliver() {
    std::string attachment;
    if (!m_Attachment.empty() && !ReadFileBytes(m_Attachment, attachment)) {
        GetLog().LogFormat(core::Warning, L"CSMTPClient: cannot read the attachment \"%ls\"",
                           m_Attachment.c_str());
        return m_Worker.SetState(StateTransferringFailed);
    }
    const std::string message =
        BuildMessage(m_Sender, m_Recipient, m_Subject, m_Text, m_Attachment, attachment);

    CTcpConnection connection(&m_Worker.GetAbortFlag());
    CTcpConnection::Result result = connection.Connect(m_Host, m_Port);
    if (result != CTcpConnection::Ok)
        return m_Worker.SetState(result == CTcpConnection::Aborted ? StateCancelled : StateConnectingFailed);
    m_Worker.SetState(StateConnectingSuccessful);
    m_Worker.SetState(StateTransferring);

    CReplyReader replies(connection);
    int code = 0;
    // Sends the command (none for the greeting) and reads the reply; false ends the message.
    const auto exchange = [&](const std::string& command, int expected, int alternative = 0) {
        if (!command.empty()) result = connection.Send(command + "\r\n");
        if (result == CTcpConnection::Ok) result = replies.Read(code);
        if (result != CTcpConnection::Ok) return false;
        return code == expected || (alternative && code == alternative);
    };
    const auto refused = [&](const char* step) {
        if (result == CTcpConnection::Ok)
            GetLog().LogFormat(core::Warning, "CSMTPClient: the server answered %d to %s", code, step);
        m_Worker.SetState(result == CTcpConnection::Aborted ? StateCancelled : StateTransferringFailed);
    };

    if (!exchange(std::string(), 220)) return refused("the connection");
    const std::string domain = connection.GetLocalAddressLiteral();
    if (!exchange("EHLO " + domain, 250)) {
        if (result != CTcpConnection::Ok) return refused("EHLO");
        if (!exchange("HELO " + domain, 250)) return refused("HELO");
    }
    if (!exchange("MAIL FROM:<" + misc::WideToUtf8(m_Sender) + ">", 250)) return refused("MAIL FROM");
    if (!exchange("RCPT TO:<" + misc::WideToUtf8(m_Recipient) + ">", 250, 251)) return refused("RCPT TO");
    if (!exchange("DATA", 354)) return refused("DATA");
    for (std::size_t sent = 0; sent < message.size(); sent += SendPieceSize) {
        const std::size_t size = std::min(SendPieceSize, message.size() - sent);
        result = connection.Send(message.data() + sent, size);
        if (result != CTcpConnection::Ok) return refused("the message");
        // 1 waits for the server's acceptance.
        if (sent + size < message.size())
            m_Worker.SetProgress(static_cast<float>(static_cast<double>(sent + size) / message.size()));
    }
    if (!exchange(".", 250)) return refused("the end of the message");
    exchange("QUIT", 221);  // the message is delivered whatever the answer
    m_Worker.SetProgress(1.0f);
    m_Worker.SetState(StateTransferringSuccessful);
}

}  // namespace brio::gui
