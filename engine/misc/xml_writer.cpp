#include "engine/misc/xml_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_value.h"
#include "platform/atomic_file.h"
#include "platform/path.h"

namespace brio::misc {

namespace {

constexpr const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::size_t ReservedBlocks = 16;

// Text mode: every line feed goes out as CR LF.
void AppendText(std::string& out, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') out.push_back('\r');
        out.push_back(data[i]);
    }
}

// True when the file is a regular file that holds exactly these bytes.
bool HoldsBytes(const std::string& file, const std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) != bytes.size() || error)
        return false;
    std::ifstream in(file, std::ios::binary);
    std::string old(bytes.size(), '\0');
    return in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes;
}

}  // namespace

std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                if (byte < 0x20) {
                    char reference[8];
                    std::snprintf(reference, sizeof(reference), "&#x%02X;", byte);
                    out += reference;
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

std::string XmlEscapeWide(const std::wstring& text) {
    return XmlEscape(WideToUtf8(text));
}

std::string ToXmlUtf8(const std::string& text) {
    return XmlEscape(ConvertToUtf8(text, CodePageAnsi));
}

// --- CXmlWriter ---

CXmlWriter::CXmlWriter(bool withDeclaration) {
    m_Blocks.reserve(ReservedBlocks);
    m_Blocks.push_back(static_cast<char*>(std::malloc(BlockSize)));
    if (!m_Blocks.back()) m_Blocks.clear();
    if (withDeclaration) Write(Declaration);
}

CXmlWriter::~CXmlWriter() {
    for (char* block : m_Blocks) std::free(block);
}

void CXmlWriter::Write(const char* text, int length) {
    if (!text) return;
    std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    while (size > 0) {
        if (m_Blocks.empty() || m_Fill == BlockSize) {
            char* block = static_cast<char*>(std::malloc(BlockSize));
            if (!block) return;
            m_Blocks.push_back(block);
            m_Fill = 0;
        }
        const std::size_t room = BlockSize - m_Fill;
        const std::size_t part = size < room ? size : room;
        std::memcpy(m_Blocks.back() + m_Fill, text, part);
        m_Fill += part;
        text += part;
        size -= part;
    }
}

void CXmlWriter::Write(const wchar_t* text) {
    if (!text) return;
    const std::string escaped = XmlEscapeWide(text);
    Write(escaped.data(), static_cast<int>(escaped.size()));
}

std::size_t CXmlWriter::GetSize() const {
    return m_Blocks.empty() ? 0 : (m_Blocks.size() - 1) * BlockSize + m_Fill;
}

bool CXmlWriter::GetBuffer(char*& buffer, std::size_t& size) const {
    if (m_Blocks.empty()) return false;
    size = GetSize();
    buffer = static_cast<char*>(std::malloc(size ? size : 1));
    if (!buffer) return false;
    for (std::size_t i = 0; i < m_Blocks.size(); ++i) {
        const std::size_t used = i + 1 < m_Blocks.size() ? BlockSize : m_Fill;
        std::memcpy(buffer + i * BlockSize, m_Blocks[i], used);
    }
    return true;
}

bool CXmlWriter::SaveToFile(const std::wstring& path) const {
    if (m_Blocks.empty()) return false;
    std::string text;
    for (std::size_t i = 0; i < m_Blocks.size(); ++i)
        AppendText(text, m_Blocks[i], i + 1 < m_Blocks.size() ? BlockSize : m_Fill);
    // A file that already holds the text is left untouched, its time of change too.
    if (HoldsBytes(platform::NativePath(path), text)) return true;
    platform::CAtomicFile file;
    if (!file.Open(path)) {
        GetLog().LogFormat(core::Warning, "Cannot open file to save (\"%s\")", ToNarrowString(path).c_str());
        return false;
    }
    file.Write(text.data(), text.size());
    if (!file.Commit()) {
        GetLog().LogFormat(core::Warning, "Cannot save file (\"%s\")", ToNarrowString(path).c_str());
        return false;
    }
    return true;
}

// --- CXmlElement ---

CXmlElement::CXmlElement(CXmlWriter& writer, const char* name)
    : m_Name(name), m_Writer(&writer), m_WriterAlive(writer) {
    OpenTag();
}

CXmlElement::CXmlElement(CXmlElement& parent, const char* name)
    : m_Name(name), m_Writer(parent.m_Writer), m_WriterAlive(parent.m_WriterAlive) {
    CXmlWriter* writer = Writer();
    if (writer && !parent.m_HasChildren && !parent.m_Closed) {
        writer->Write(">\n");
        parent.m_HasChildren = true;
    }
    OpenTag();
}

void CXmlElement::OpenTag() {
    CXmlWriter* writer = Writer();
    if (!writer) return;
    writer->Write("<");
    writer->Write(m_Name);
    writer->Write(" ");
}

void CXmlElement::Attr(const char* name, const char* value) {
    CXmlWriter* writer = Writer();
    if (!writer) return;
    writer->Write(name);
    writer->Write("=\"");
    const std::string escaped = XmlEscape(value ? value : "");
    writer->Write(escaped.data(), static_cast<int>(escaped.size()));
    writer->Write("\" ");
}

void CXmlElement::Attr(const char* name, const std::wstring& value) {
    Attr(name, WideToUtf8(value));
}

void CXmlElement::Attr(const char* name, int value) {
    Attr(name, core::IntToString(value));
}

void CXmlElement::Flush() {
    if (m_Closed) return;
    m_Closed = true;
    CXmlWriter* writer = Writer();
    if (!writer) return;
    if (!m_HasChildren) {
        writer->Write("/>\n");
    } else {
        writer->Write("</");
        writer->Write(m_Name);
        writer->Write(">\n");
    }
}

}  // namespace brio::misc
